// A game root for the resource-library tests: the libraries emptied, options at their defaults,
// a screen of its own with a guard ring as the locked back buffer, and a depth buffer that the
// depth-tested draws read.
#pragma once

#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/option.h"
#include "engine/display/pixelformat.h"
#include "engine/resources/rle16.h"
#include "engine/resources/shd.h"
#include "tests/engine/data_root.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/sprite_writer.h"

class SpriteRootTest : public DataRootTest {
 protected:
  static constexpr int W = 800, H = 600, kPad = 4, kStride = W + 2 * kPad;
  static constexpr uint16_t kGuard = 0xDEAD;

  void SetUp() override {
    DataRootTest::SetUp();
    FreeLibraries();
    TOption::DynamicLoad = 1;
    TOption::ShadowTrans = 1;
    TOption::MapSutar = 0;
    SetScreenPixelLayout(true);
    SelectBlitters(1);
    SetAlphaLevel(16);
    SetShadowLevel(16);
    m_saved = {DirectDraw::g_pPixels, DirectDraw::g_lPitch, DirectDraw::g_rcClip};
    m_screen.assign(size_t(kStride) * (H + 2 * kPad), kGuard);
    ClearScreen(0);
    DirectDraw::g_pPixels = &m_screen[size_t(kPad) * kStride + kPad];
    DirectDraw::g_lPitch = kStride * 2;
    DirectDraw::g_rcClip = plat::Rect{0, 0, W, H};
    m_depth.assign(size_t(W) * H, 0);
    m_columns.resize(W);
    m_rows.resize(H);
    for (int i = 0; i < W; ++i) m_columns[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < H; ++i) m_rows[i] = static_cast<uint16_t>(i);
    g_DepthView = {m_depth.data(), m_columns.data(), m_rows.data()};
  }
  void TearDown() override {
    FreeLibraries();
    g_DepthView = {};
    DirectDraw::g_pPixels = m_saved.pixels;
    DirectDraw::g_lPitch = m_saved.pitch;
    DirectDraw::g_rcClip = m_saved.clip;
    SetScreenPixelLayout(true);
    SelectBlitters(1);
    TOption::DynamicLoad = 1;
    TOption::ShadowTrans = 1;
    TOption::MapSutar = 0;
    DataRootTest::TearDown();
  }
  static void FreeLibraries() {
    for (int i = 1; i < TMpcLib::kSlots; ++i)
      while (gc_MpcLib.GetRefCount(i)) gc_MpcLib.Release(i);
    for (int i = 1; i < TImgLib::kSlots; ++i)
      while (gc_ImgLib.GetRefCount(i)) gc_ImgLib.Release(i);
    for (int i = 1; i < TRle16Lib::kSlots; ++i)
      while (gc_Rle16Lib.GetRefCount(i)) gc_Rle16Lib.Release(i);
    gc_ShdLib.FreeAll();
    gc_MpcLib.SetTintAll(255, 255, 255);
  }

  uint16_t& Px(int x, int y) { return m_screen[size_t(y + kPad) * kStride + x + kPad]; }
  void ClearScreen(uint16_t c) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Px(x, y) = c;
  }
  bool GuardIntact() {
    for (int y = -kPad; y < H + kPad; ++y)
      for (int x = -kPad; x < W + kPad; ++x)
        if ((x < 0 || y < 0 || x >= W || y >= H) && Px(x, y) != kGuard) return false;
    return true;
  }
  // The pixels that differ from c (in the screen, or in the w x h rectangle at (x0, y0)): their
  // count and bounding box.
  struct Box {
    int count = 0, left = 0, top = 0, right = -1, bottom = -1;
  };
  Box Changed(uint16_t c = 0) { return Changed(c, 0, 0, W, H); }
  Box Changed(uint16_t c, int x0, int y0, int w, int h) {
    Box b;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        if (Px(x, y) == c) continue;
        if (!b.count) b.left = b.right = x, b.top = b.bottom = y;
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
    return b;
  }
  // The w x h block of the screen at (x, y), rows top first.
  std::vector<uint16_t> Block(int x, int y, int w, int h) {
    std::vector<uint16_t> v;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) v.push_back(Px(x + c, y + r));
    return v;
  }
  void SetDepth(int x, int y, uint16_t v) { m_depth[size_t(y) * W + x] = v; }
  void FillDepth(uint16_t v) { std::fill(m_depth.begin(), m_depth.end(), v); }

  std::vector<uint16_t> m_screen, m_depth, m_columns, m_rows;
  struct {
    uint16_t* pixels;
    int32_t pitch;
    plat::Rect clip;
  } m_saved;
};
