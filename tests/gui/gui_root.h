// A game root for the control tests: a back buffer of the test's own, the controls' art replaced
// by a recorder (fake image libraries of named pictures, a font that records every text, a
// sound player that records every play), the message queue emptied, the mouse in its default
// shape carrying nothing, and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/display/pixelformat.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/option.h"
#include "gui/controls/art.h"
#include "gui/controls/window.h"
#include "platform/system.h"
#include "tests/engine/data_root.h"
#include "tools/writers/layout_writer.h"

// What the controls drew, wrote and played, and the pictures they may load.
class RecordingArt : public TGuiArt {
 public:
  enum Lib : char { kRle = 'R', kImg = 'I', kImgPal = 'P', kImgAlphaPal = 'A' };
  struct Picture {
    int w = 0, h = 0, frames = 1, interval = 100, colours = 4;
    int refs = 0, purges = 0;
    std::vector<int> dynamicAtLoad = {};  // TOption::DynamicLoad at each load
  };
  struct Drawn {
    char lib;
    int slot, x, y, frame;
    const uint16_t* palette;
    plat::Rect clip;  // the clip rectangle at the draw
  };
  struct Written {
    int size;
    uint8_t rgb[3];
    int x, y;
    std::string text;
    int lineWidth, lineStep;  // the size's line at the draw
  };

  // A picture that loads by name; RPC and MPC slots are numbered apart, from 1 and from 101.
  int AddRle(const std::string& name, int w, int h, int frames = 1, int interval = 100) {
    return Add(m_rle, m_rleNames, name, {w, h, frames, interval}, 1);
  }
  int AddImg(const std::string& name, int w, int h, int frames = 1, int interval = 100, int colours = 4) {
    return Add(m_img, m_imgNames, name, {w, h, frames, interval, colours}, 101);
  }
  int AddSound(const std::string& name) { return m_sounds[name] = static_cast<int>(m_sounds.size()) + 1; }

  Picture& Rle(int slot) { return m_rle[slot]; }
  Picture& Img(int slot) { return m_img[slot]; }

  std::vector<Drawn> drawn;
  std::vector<Written> written;
  std::vector<int> played;
  // The last palette request: {'T' tint or 'M' mono, r, g, b}.
  std::vector<int> lastPalette;

  void Clear() {
    drawn.clear();
    written.clear();
    played.clear();
  }

  int RleLoad(const char* name, int mode) override { return mode == 2 ? Load(m_rle, m_rleNames, name) : 0; }
  void RleRelease(int slot) override { Release(m_rle, slot); }
  void RleDraw(int slot, int x, int y, int frame) override { Draw(kRle, m_rle, slot, x, y, frame, nullptr); }
  void RlePurge(int slot) override { Purge(m_rle, slot); }
  int RleWidth(int slot) override { return Find(m_rle, slot).w; }
  int RleHeight(int slot) override { return Find(m_rle, slot).h; }
  int RleFrames(int slot) override { return Find(m_rle, slot).frames; }
  int RleInterval(int slot) override { return Find(m_rle, slot).interval; }

  int ImgLoad(const char* name) override { return Load(m_img, m_imgNames, name); }
  void ImgRelease(int slot) override { Release(m_img, slot); }
  void ImgPurge(int slot) override { Purge(m_img, slot); }
  void ImgDraw(int slot, int x, int y, int frame) override { Draw(kImg, m_img, slot, x, y, frame, nullptr); }
  void ImgDrawPal(int slot, int x, int y, int frame, const uint16_t* p) override {
    Draw(kImgPal, m_img, slot, x, y, frame, p);
  }
  void ImgDrawAlphaPal(int slot, int x, int y, int frame, const uint16_t* p) override {
    Draw(kImgAlphaPal, m_img, slot, x, y, frame, p);
  }
  int ImgWidth(int slot) override { return Find(m_img, slot).w; }
  int ImgHeight(int slot) override { return Find(m_img, slot).h; }
  int ImgFrames(int slot) override { return Find(m_img, slot).frames; }
  int ImgInterval(int slot) override { return Find(m_img, slot).interval; }
  int ImgColors(int slot) override { return Find(m_img, slot).colours; }
  // Entry i of the palette: i + r + g + b, so that a test can tell which call filled it.
  void ImgTintPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* p) override { Fill('T', slot, r, g, b, p); }
  void ImgMonoPalette(int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* p) override { Fill('M', slot, r, g, b, p); }

  void TextLine(int size, int w, int step) override { m_lines[size] = {w, step}; }
  void Text(int size, const uint8_t c[3], int x, int y, const char* text) override {
    const auto line = m_lines[size];
    written.push_back({size, {c[0], c[1], c[2]}, x, y, text, line.first, line.second});
  }

  int SoundLoad(const char* name) override {
    auto it = m_sounds.find(name);
    return it == m_sounds.end() ? 0 : it->second;
  }
  void SoundPlay(int slot) override { played.push_back(slot); }

 private:
  using Table = std::map<int, Picture>;
  int Add(Table& t, std::map<std::string, int>& names, const std::string& name, Picture p, int first) {
    const int slot = first + static_cast<int>(t.size());
    t[slot] = p;
    names[name] = slot;
    return slot;
  }
  int Load(Table& t, std::map<std::string, int>& names, const char* name);
  static void Release(Table& t, int slot) {
    auto it = t.find(slot);
    if (it != t.end() && it->second.refs > 0) --it->second.refs;
  }
  static void Purge(Table& t, int slot) {
    auto it = t.find(slot);
    if (it != t.end()) ++it->second.purges;
  }
  static Picture& Find(Table& t, int slot) {
    static Picture none;
    none = Picture{0, 0, 0, 0, 0};
    auto it = t.find(slot);
    return it == t.end() ? none : it->second;
  }
  // Any slot but 0 (pictures loaded elsewhere, such as goods icons, draw too).
  void Draw(char lib, Table&, int slot, int x, int y, int frame, const uint16_t* p) {
    if (slot) drawn.push_back({lib, slot, x, y, frame, p, DirectDraw::g_rcClip});
  }
  void Fill(char how, int slot, uint8_t r, uint8_t g, uint8_t b, uint16_t* p) {
    lastPalette = {how, r, g, b};
    for (int i = 0; i < Find(m_img, slot).colours; ++i) p[i] = static_cast<uint16_t>(i + r + g + b);
  }

  Table m_rle, m_img;
  std::map<std::string, int> m_rleNames, m_imgNames, m_sounds;
  std::map<int, std::pair<int, int>> m_lines;
};

class GuiRootTest : public DataRootTest {
 protected:
  static constexpr int W = 800, H = 600;

  void SetUp() override {
    DataRootTest::SetUp();
    SetScreenPixelLayout(true);
    m_saved = {DirectDraw::g_pPixels, DirectDraw::g_lPitch, DirectDraw::g_rcClip};
    m_screen.assign(size_t(W) * H, 0);
    DirectDraw::g_pPixels = m_screen.data();
    DirectDraw::g_lPitch = W * 2;
    DirectDraw::g_rcClip = plat::Rect{0, 0, W, H};
    SetGuiArt(&art);
    gc_MsgQueue.Flush();
    ResetMouse();
    plat::SetTestTick(1000);
  }
  void TearDown() override {
    plat::ClearTestTick();
    ResetMouse();
    gc_MsgQueue.Flush();
    SetGuiArt(nullptr);
    DirectDraw::g_pPixels = m_saved.pixels;
    DirectDraw::g_lPitch = m_saved.pitch;
    DirectDraw::g_rcClip = m_saved.clip;
    DataRootTest::TearDown();
  }
  static void ResetMouse() {
    gc_Mouse.ResumeDrag();  // a drag a box left put aside is forgotten with the rest
    gc_Mouse.m_wShape = 0;
    gc_Mouse.m_pDragHeld = nullptr;
    gc_Mouse.m_nDragPic = gc_Mouse.m_nDragSource = 0;
    gc_Mouse.m_dwDragData = 0;
    gc_Mouse.m_wDragItem = gc_Mouse.m_wDragKind = 0;
    gc_Mouse.m_sHotX = gc_Mouse.m_sHotY = 0;
  }

  // A layout file below the root (slashes), and its game path.
  template <class Control>
  std::string Layout(const std::string& rel, const Control& c) {
    Write(rel, writers::LayoutIni(c));
    std::string path = "\\" + rel;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  // The messages posted so far, in order (the queue is emptied).
  static std::vector<TMessage> Posted() {
    std::vector<TMessage> out;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) out.push_back(m);
    return out;
  }
  // Only their codes.
  static std::vector<uint32_t> Codes() {
    std::vector<uint32_t> out;
    for (const TMessage& m : Posted()) out.push_back(m.message);
    return out;
  }
  // An input message {0, code, x, y} through the tree from root.
  static TMessage Send(TvWindow& root, uint32_t code, int x = 0, int y = 0) {
    TMessage m{0, code, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0};
    root.Dispatch(&m);
    return m;
  }
  static void Place(TvWindow& w, int left, int top, int width, int height) {
    w.m_nLeft = left, w.m_nTop = top, w.m_nWidth = width, w.m_nHeight = height;
    w.m_bVisible = 1;
    w.Move(TPoint{});
  }

  uint16_t& Px(int x, int y) { return m_screen[size_t(y) * W + x]; }

  RecordingArt art;
  std::vector<uint16_t> m_screen;
  struct {
    uint16_t* pixels;
    int32_t pitch;
    plat::Rect clip;
  } m_saved;
};

inline int RecordingArt::Load(Table& t, std::map<std::string, int>& names, const char* name) {
  auto it = names.find(name ? name : "");
  if (it == names.end()) return 0;
  Picture& p = t[it->second];
  ++p.refs;
  p.dynamicAtLoad.push_back(TOption::DynamicLoad);
  return it->second;
}
