// Clouds and snow over a picture on the sample tree, through the calls the play frame makes:
// update the clouds and the weather, draw the frame into the back buffer, copy it to the render
// target, draw the effects' scene, present. The presented frame is written as
// effects_frame.bmp in the test's directory.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/effects/d3d.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/data/gamepath.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "engine/effects/weather.h"
#include "platform/cpu.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tests/engine/effects_root.h"

namespace {

// A landscape: a sky darkening upward, hills, a road.
std::vector<uint16_t> Landscape() {
  std::vector<uint16_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const double hill = 330 + 40 * std::sin(x / 90.0) + 18 * std::sin(x / 23.0 + 1);
      uint16_t c;
      if (y < hill) c = MakeColor16(20 + y / 6, 40 + y / 5, 90 + y / 5);
      else if (std::abs(x - 400 - (y - 600) * 0.4) < (y - hill) * 0.35) c = MakeColor16(120, 110, 90);
      else c = MakeColor16(30 + (x * 7 + y * 3) % 23, 90 + (y - int(hill)) / 6, 40);
      px[size_t(y) * 800 + x] = c;
    }
  return px;
}

class EffectsFrameTest : public EffectsRootTest {
 protected:
  void SetUp() override {
    EffectsRootTest::SetUp();
    ASSERT_TRUE(testing_support::MakeSampleData(Root()));
    gc_GamePath.Load();
  }

  // One drawn frame of play after its updates; which effects are drawn is up to the caller.
  void DrawFrame(bool weather, bool clouds) {
    const plat::Rect full{0, 0, 800, 600};
    if (DirectDraw::Lock(&full)) {
      CopyBlock16(0, 0, 800, 600, m_picture.data());
      DirectDraw::Unlock();
    }
    DirectDraw::BltToTarget(0);
    if (TOption::FadeLum > 0 && D3D_BeginScene(&full)) {
      if (weather && TOption::ShowEffect) gc_Weather.Render();
      if (clouds && TOption::ShowFog != 2) Cloudy_Render();
      D3D_EndScene();
    }
    DirectDraw::SetClipRect(full);
    DirectDraw::Flip();
  }
  void Update() {
    if (TOption::ShowFog != 2) Cloudy_Update(1, 0);
    gc_Weather.Update();
  }
  std::vector<uint16_t> Target() const {
    const plat::Surface& t = *DirectDraw::GetRenderTarget();
    std::vector<uint16_t> out;
    for (int y = 0; y < 600; ++y) out.insert(out.end(), t.Row(y), t.Row(y) + 800);
    return out;
  }

  std::vector<uint16_t> m_picture;
};

TEST_F(EffectsFrameTest, CloudsAndSnowOverAPicture) {
  ASSERT_TRUE(OpenDisplay());
  ASSERT_NE(Cloudy_GetTexture(), nullptr) << DebugLogText();
  m_picture = Landscape();
  TOption::ShowEffect = 1;
  ASSERT_EQ(gc_Weather.Create(200), 1);
  gc_Weather.SetState(2);
  gc_Weather.SetState(1);
  gc_Weather.SetBrightness(TOption::FadeLum);
  Cloudy_SetMode(1);
  // Enough drawn frames for the clouds to fade in (136) and all the snow to appear (200).
  for (int frame = 0; frame < 240; ++frame) {
    Update();
    if (frame % 60 == 0) DrawFrame(true, true);
  }
  ASSERT_EQ(TOption::ShowFog, 3);
  ASSERT_EQ(gc_Weather.GetPhase(), 1);

  DrawFrame(false, false);
  const std::vector<uint16_t> plain = Target();
  DrawFrame(false, true);
  const std::vector<uint16_t> cloudy = Target();
  DrawFrame(true, true);
  const std::vector<uint16_t> both = Target();
  ASSERT_TRUE(plat::SnapPresentedFrame("effects_frame.bmp"));

  EXPECT_EQ(plain, m_picture);
  // Clouds only ever brighten, and over a good part of the screen.
  int brighter = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    const uint16_t a = plain[i], b = cloudy[i];
    ASSERT_GE(b >> 11, a >> 11) << i;
    ASSERT_GE(b >> 5 & 63, a >> 5 & 63) << i;
    ASSERT_GE(b & 31, a & 31) << i;
    brighter += a != b;
  }
  EXPECT_GT(brighter, 800 * 600 / 5);
  EXPECT_LT(brighter, 800 * 600);
  // Snow: small grey flakes, each a few pixels, under the clouds.
  int flakes = 0;
  for (size_t i = 0; i < both.size(); ++i) flakes += both[i] != cloudy[i];
  EXPECT_GT(flakes, 200 * 2);
  EXPECT_LT(flakes, 200 * 20);

  const std::string bmp = testing_support::ReadHostFile("effects_frame.bmp");
  EXPECT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
}

// The sample's clouds over the picture, faded in and then moved on over several frames, drawn
// from each state at every instruction set: the same pixels.
TEST_F(EffectsFrameTest, EveryInstructionSetDrawsTheSameClouds) {
  ASSERT_TRUE(OpenDisplay());
  ASSERT_NE(Cloudy_GetTexture(), nullptr) << DebugLogText();
  m_picture = Landscape();
  Cloudy_SetMode(1);
  for (int frame = 0; frame < 140; ++frame) Cloudy_Update(1, 0);
  ASSERT_EQ(TOption::ShowFog, 3);
  const plat::cpu::Level levels[] = {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512};
  for (int state = 0; state < 4; ++state) {
    std::vector<uint16_t> first;
    for (plat::cpu::Level level : levels) {
      plat::cpu::LimitForTest(level);
      DrawFrame(false, true);
      const std::vector<uint16_t> got = Target();
      if (first.empty()) first = got;
      EXPECT_TRUE(got == first) << "state " << state << " level " << int(level);
    }
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
    EXPECT_NE(first, m_picture) << "no clouds drawn";
    for (int frame = 0; frame < 37; ++frame) Cloudy_Update(7 - 5 * state, 3 * state - 4);
  }
}

}  // namespace
