// The program started in process on the sample town and walked to the field, whose script fades
// the mist out over its drawn frames: every presented frame of play, in the town, after a panel
// and in the field as the mist fades, holds the effects that the plain per-pixel texel loop
// draws over the same picture, whichever instruction set drew the frame, in 5-6-5 and in 5-5-5.
// The colour changes each frame of the fade, so the texture's bake, its sums and its wrapped
// copy are put to the test where the frames meet them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/effects/d3d.h"
#include "engine/effects/weather.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/script/scriptrunner.h"
#include "platform/cpu.h"
#include "platform/raster.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/panels/panels.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"

namespace {

std::vector<uint8_t> Presented() {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  if (!plat::ReadPresentedFrame(rgb, width, height)) rgb.clear();
  return rgb;
}

// The frame's effects drawn again over its picture by the per-pixel loop, as the play state
// draws them, and presented.
std::vector<uint8_t> RedrawnPerPixel() {
  const plat::Rect full{0, 0, 800, 600};
  plat::raster::PerPixelForTest(true);
  DirectDraw::BltToTarget(MapRes.LayerCount() > 0);
  if (TOption::FadeLum > 0 && D3D_BeginScene(&full)) {
    if (TOption::ShowEffect) gc_Weather.Render();
    if (TOption::ShowFog != 2) Cloudy_Render();
    D3D_EndScene();
  }
  DirectDraw::SetClipRect(full);
  DirectDraw::Flip();
  plat::raster::PerPixelForTest(false);
  return Presented();
}

class MistFramesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    if (GetParam()) setenv("GAME_PIXEL_FORMAT", "555", 1);
    ClearDebugLog();
    ASSERT_TRUE(sample_play::StartForMapScripts(m_root.path())) << DebugLogText();
  }
  void TearDown() override {
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_ScriptRunner.ResetTrap();
    sample_play::Stop();
    plat::raster::PerPixelForTest(false);
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
    unsetenv("GAME_PIXEL_FORMAT");
    plat::ClearTestTick();
  }
  // One frame of the program at level frame % 3 (the processor's best at most); in play, its
  // presented frame against the per-pixel loop's.
  void Frame() {
    plat::cpu::LimitForTest(static_cast<plat::cpu::Level>(m_frames % 3));
    const bool fading = TOption::ShowFog == 0;
    plat::SetTestTick(m_tick += 31);
    RunStateFrame();
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
    ++m_frames;
    if (GetGameState() != GS_PLAY) return;
    const std::vector<uint8_t> drawn = Presented();
    ASSERT_FALSE(drawn.empty());
    EXPECT_TRUE(drawn == RedrawnPerPixel()) << "frame " << m_frames << (GetParam() ? " 555" : " 565");
    m_fading += fading;
    m_misty += TOption::ShowFog != 2;
  }

  testing_support::TempDir m_root;
  uint32_t m_tick = 1000;
  int m_frames = 0, m_fading = 0, m_misty = 0;
};

TEST_P(MistFramesTest, EveryFrameOfTheWalkHoldsThePerPixelLoopsEffects) {
  for (int i = 0; i < 4; ++i) Frame();
  // The state screen, as its key opens it, and closed again.
  GuiPanels::OpenStateScreen();
  SetGameState(GS_PANEL);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(GetGameState(), GS_PANEL);
  GuiPanels::CloseStateScreen();
  for (int i = 0; i < 3 && GetGameState() != GS_PLAY; ++i) Frame();
  if (GetGameState() != GS_PLAY) SetGameState(GS_PLAY);
  EXPECT_EQ(m_misty, 0);
  // Down the south gate, as its trap starts the script; the mist fades out in the field.
  gc_ScriptRunner.SetTrap(1, "ToField.txt");
  gc_ScriptRunner.SetMapScriptDir();
  gc_ScriptRunner.Push("ToField.txt");
  for (int i = 0; i < 2000 && gc_ScriptRunner.IsBusy(); ++i) Frame();
  ASSERT_STREQ(Map.GetName(), "field.map");
  for (int i = 0; i < 400 && TOption::ShowFog == 0; ++i) Frame();
  EXPECT_EQ(TOption::ShowFog, 2);
  EXPECT_EQ(GetGameState(), GS_PLAY);
  // A drawn frame for each grey level from 0x88 down.
  EXPECT_GE(m_fading, 0x88);
}

INSTANTIATE_TEST_SUITE_P(Formats, MistFramesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Rgb555" : "Rgb565"; });

}  // namespace
