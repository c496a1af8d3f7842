// A game root for the tests of the map's background (picture and layers, depth buffer, little
// map): an empty map of the given size with the whole screen as its view, the picture's settings
// at their defaults (the bottom bar closed), a screen-sized back buffer of the test's own with a guard ring, and files
// written below the root's Map directory.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/display/ddraw.h"
#include "engine/display/pixelformat.h"
#include "engine/shell/option.h"
#include "screens/hud/bottom.h"
#include "tests/engine/data_root.h"
#include "tests/engine/drawing_target.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/zbuffer/zbuffer.h"

class BackgroundRootTest : public DataRootTest {
 protected:
  static constexpr int W = 800, H = 600, kPad = 2, kStride = W + 2 * kPad;
  static constexpr uint16_t kGuard = 0xDEAD;

  void SetUp() override {
    DataRootTest::SetUp();
    SetScreenPixelLayout(true);
    ASSERT_TRUE(Map.GetTiles() || Map.Init());
    ASSERT_TRUE(Map.CreateEmpty(40, 80));
    Map.SetViewRect(plat::Rect{0, 0, W, H});
    Map.SetCamera(0, 0);
    DefaultSettings();
    TOption::ShowLittleMap = 0;
    // The little map's window settings from an empty directory table: the defaults, no frame.
    gc_GamePath.Load();
    LittleMap.Init();
    LittleMap.Reset();
    ClearDebugLog();
    ASSERT_TRUE(gc_ZBuffer.AllocScreen());
    m_screen.assign(size_t(kStride) * (H + 2 * kPad), kGuard);
    Fill(0);
    m_target.Use(&m_screen[size_t(kPad) * kStride + kPad], kStride * 2, plat::Rect{0, 0, W, H});
  }
  void TearDown() override {
    Map.ClearState();
    Map.SetViewRect(plat::Rect{0, 0, W, H});
    DefaultSettings();
    LittleMap.Reset();
    TOption::ShowLittleMap = 0;
    SetScreenPixelLayout(true);
    gc_ZBuffer.FreeScreen();
    DataRootTest::TearDown();
  }
  static void DefaultSettings() {
    MapRes.Free();
    MapRes.SetLight(31);
    MapRes.SetTint(31, 31, 31);
    MapRes.SetSaturation(0);
    MapRes.SetViewRect(plat::Rect{0, 0, W, H});
    gc_GuiBottom.Close();
    gc_GuiBottom.m_MainUI.m_nHeight = 0;
  }

  // A file of the Map directory.
  void WriteMap(const std::string& name, const std::string& bytes) { Write("Map/" + name, bytes); }

  uint16_t& Px(int x, int y) { return m_screen[size_t(y + kPad) * kStride + x + kPad]; }
  void Fill(uint16_t c) {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Px(x, y) = c;
  }
  bool GuardIntact() {
    for (int y = -kPad; y < H + kPad; ++y)
      for (int x = -kPad; x < W + kPad; ++x)
        if ((x < 0 || y < 0 || x >= W || y >= H) && Px(x, y) != kGuard) return false;
    return true;
  }

  std::vector<uint16_t> m_screen;
  DrawingTarget m_target;
};
