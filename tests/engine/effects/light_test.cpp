// The light halo added onto the back buffer.
#include "engine/effects/light.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/depthview.h"
#include "tests/engine/effects_root.h"

namespace {

// Checks a light picture blended onto the back buffer: halving and centring on load, per-channel
// caps, the depth test and clipping. SetUp points the global depth view at the fixture's own
// buffers, LoadLight writes and loads a one-colour picture, and a draw between Lock and Unlock
// adds it to the pixels, which are then read back. A test that draws must open the display first,
// since the fixture's SetUp leaves that to it.
class LightTest : public EffectsRootTest {
 protected:
  void SetUp() override {
    EffectsRootTest::SetUp();
    // Depth 0 everywhere lets a halo whose middle row is above 0 pass at each pixel until a test
    // raises some entries.
    m_depth.assign(800 * 600, 0);
    m_columns.resize(800);
    m_rows.resize(600);
    // Identity tables, so screen pixel (x, y) reads m_depth[y * 800 + x].
    for (int i = 0; i < 800; ++i) m_columns[i] = uint16_t(i);
    for (int i = 0; i < 600; ++i) m_rows[i] = uint16_t(i);
    g_DepthView = TDepthView{m_depth.data(), m_columns.data(), m_rows.data()};
  }
  void TearDown() override {
    // The view holds raw pointers into this fixture's vectors, so it is cleared before they are
    // destroyed.
    g_DepthView = TDepthView{};
    EffectsRootTest::TearDown();
  }
  // A light picture of w x h pixels of one colour, loaded and centred on (cx, cy).
  void LoadLight(int w, int h, uint32_t rgb, int cx, int cy) {
    WriteBmp("Gfx/Effects/flare.bmp", w, h, std::vector<uint32_t>(size_t(w) * h, rgb));
    SetDataDir("\\Gfx\\Effects");
    ASSERT_EQ(m_light.Load("flare.bmp"), 1);
    m_light.SetCenter(cx, cy);
  }
  // Fills the back buffer, draws with the variant, returns the pixel at (x, y).
  uint16_t After(uint16_t fill, void (TLightImage::*draw)(), int x, int y) {
    plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, fill);
    const plat::Rect screen{0, 0, 800, 600};
    // The rectangle given to Lock also bounds the drawing; the full screen here leaves the halo
    // uncut.
    EXPECT_EQ(DirectDraw::Lock(&screen), 1);
    (m_light.*draw)();
    DirectDraw::Unlock();
    return DirectDraw::GetBackBuffer()->Row(y)[x];
  }

  TLightImage m_light;
  std::vector<uint16_t> m_depth, m_columns, m_rows;
};

// Channels are in the format's own units, unmasked: r and b up to 31, g up to 63.
uint16_t P565(int r, int g, int b) { return uint16_t(r << 11 | g << 5 | b); }
uint16_t P555(int r, int g, int b) { return uint16_t(r << 10 | g << 5 | b); }

TEST_F(LightTest, LoadsHalvesAndCentres) {
  LoadLight(128, 64, 0xFF6403, 400, 300);
  EXPECT_EQ(m_light.GetLeft(), 336);
  EXPECT_EQ(m_light.GetTop(), 268);
  const uint8_t* d = m_light.GetData();
  // Each channel is halved, rounding down: 255, 100, 3 become 127, 50, 1.
  EXPECT_EQ(d[0], 127);
  EXPECT_EQ(d[1], 50);
  EXPECT_EQ(d[2], 1);
  EXPECT_EQ(m_light.Load("missing.bmp"), 0);
}

TEST_F(LightTest, ChannelCapsInBothFormats) {
  // Halved light is added in the format's own channel units, then capped. 0x0A283C gives 5, 20,
  // 30; onto (2, 10, 3) that makes 7, 30 and 33, the last held to 24. The cap also pulls down
  // pixels that were already brighter.
  const struct {
    bool is555;
    uint32_t light;
    uint16_t before;
    void (TLightImage::*draw)();
    uint16_t after;
  } cases[] = {
      {false, 0x020202, 0xFFFF, &TLightImage::DrawRGB, 0xC618},               // white: held to 24, 48, 24
      {false, 0x000000, 0xFFFF, &TLightImage::DrawRGB, 0xFFFF},               // black light: nothing
      {false, 0x0A283C, P565(2, 10, 3), &TLightImage::DrawRGB, P565(7, 30, 24)},
      {false, 0x0A283C, P565(30, 60, 30), &TLightImage::DrawRed, P565(24, 60, 30)},
      {false, 0x0A283C, P565(2, 10, 3), &TLightImage::DrawGreen, P565(2, 30, 3)},
      {false, 0x0A283C, P565(2, 10, 3), &TLightImage::DrawBlue, P565(2, 10, 24)},
      {false, 0x0A283C, P565(2, 10, 3), &TLightImage::DrawYellow, P565(7, 30, 3)},
      {true, 0x020202, 0x7FFF, &TLightImage::DrawRGB, P555(24, 24, 24)},
      {true, 0x0A283C, P555(2, 10, 3), &TLightImage::DrawRGB, P555(7, 24, 24)},
      {true, 0x0A283C, P555(2, 10, 3), &TLightImage::DrawYellow, P555(2, 10, 3)},  // 5-6-5 only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.is555 << " " << std::hex << c.light << " " << c.before);
    // The pixel format is chosen when the display is created, so each case opens its own and
    // releases it.
    ASSERT_TRUE(OpenDisplay(c.is555));
    LoadLight(16, 8, c.light, 100, 100);
    EXPECT_EQ(After(c.before, c.draw, 100, 100), c.after);
    DirectDraw::Release();
  }
}

TEST_F(LightTest, StrictDepthTestAtTheMiddleRow) {
  ASSERT_TRUE(OpenDisplay());
  LoadLight(16, 8, 0x101010, 100, 100);  // rows 96 to 103: depth (96 + 103 + 1) / 2 = 100
  m_depth[size_t(98) * 800 + 100] = 100;  // level with the halo: stays dark
  m_depth[size_t(98) * 800 + 101] = 99;   // behind it: lit
  // The largest depth must stay dark, which holds only if depths compare as unsigned; as a signed
  // 16-bit value it would be -1.
  m_depth[size_t(99) * 800 + 100] = 65535;
  plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0);
  const plat::Rect screen{0, 0, 800, 600};
  ASSERT_EQ(DirectDraw::Lock(&screen), 1);
  m_light.DrawRGB();
  DirectDraw::Unlock();
  const plat::Surface& bb = *DirectDraw::GetBackBuffer();
  EXPECT_EQ(bb.Row(98)[100], 0);
  EXPECT_EQ(bb.Row(98)[101], P565(8, 8, 8));
  EXPECT_EQ(bb.Row(99)[100], 0);
  EXPECT_EQ(bb.Row(97)[92], P565(8, 8, 8));  // the picture's left column
  EXPECT_EQ(bb.Row(97)[91], 0);
  EXPECT_EQ(bb.Row(104)[100], 0);            // below its last row

  // Without a depth buffer nothing is drawn.
  g_DepthView = TDepthView{};
  // This pixel was lit above, so only the missing depth view can keep it dark.
  EXPECT_EQ(After(0, &TLightImage::DrawRGB, 101, 98), 0);
}

TEST_F(LightTest, OnlyTheOverlapWithTheClipIsDrawn) {
  ASSERT_TRUE(OpenDisplay());
  LoadLight(64, 32, 0x101010, 10, 590);  // reaches past the left and bottom edges
  const plat::Rect clip{0, 0, 800, 600};
  plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0);
  ASSERT_EQ(DirectDraw::Lock(&clip), 1);
  m_light.DrawRGB();
  DirectDraw::Unlock();
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(599)[0], P565(8, 8, 8));
  // The picture spans columns -22 to 41 and rows 574 to 605, so 41 is its last lit column.
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(574)[41], P565(8, 8, 8));
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(574)[42], 0);
  // A narrower clip rectangle cuts it too; a picture wholly outside draws nothing.
  const plat::Rect narrow{0, 0, 20, 580};
  plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0);
  ASSERT_EQ(DirectDraw::Lock(&narrow), 1);
  m_light.DrawRGB();
  m_light.SetCenter(-100, -100);
  m_light.DrawRGB();
  DirectDraw::Unlock();
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(579)[19], P565(8, 8, 8));
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(580)[19], 0);
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(579)[20], 0);
  EXPECT_EQ(DirectDraw::GetBackBuffer()->Row(0)[0], 0);
}

}  // namespace
