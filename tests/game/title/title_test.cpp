// The title, exit and start screens on a copy of the sample tree, the program started in
// process: a button press and the fade-out it starts, the exit pictures' fades and the key that
// waits for the fade-in, and the start's hand-over to title.txt.
#include "game/title/title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/pack.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/sound/music.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/app.h"
#include "platform/system.h"
#include "platform/video.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

namespace fs = std::filesystem;

namespace {

bool MusicPlays() { return gc_Music.GetWavStream().IsPlaying() || gc_Music.GetMp3Stream().IsPlaying(); }

// Every quit message the frames posted, taken off the window's queue.
int TakeQuits() {
  int quits = 0;
  plat::Message m;
  while (plat::PeekMsg(m, true)) quits += m.id == plat::Msg::Quit ? 1 : 0;
  return quits;
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    // The title-text screen is entered once in a process: its timer is fresh for each test, as
    // at a start. So is the exit screen's, which an earlier test may have run on a later clock.
    gc_TitleTextScreen.m_Timer = TTickTimer();
    gc_ExitScreen.m_Timer = TTickTimer();
    // The screens' timers keep on from the start's clock.
    m_tick = plat::TickMs() + 1000;
    plat::SetTestTick(m_tick);
    TakeQuits();
  }
  void TearDown() override {
    TakeQuits();
    sample_play::Stop();
    plat::ClearTestTick();
  }
  void Frame() {
    plat::SetTestTick(m_tick += 31);
    RunStateFrame();
  }

  testing_support::TempDir m_root;
  uint32_t m_tick = 0;
};

TEST_F(TitleTest, APressFadesTheTitleOutOverSixteenFramesThenActs) {
  struct Case {
    int button;
    int32_t state;  // the state the action leaves
  };
  const Case cases[] = {
      {TTitleScreen::kNewGame, GS_NEWGAME},
      {TTitleScreen::kQuit, GS_EXIT},
      {TTitleScreen::kLoadGame, GS_PANEL},
      {TTitleScreen::kOption, GS_PANEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    SetGameState(GS_TITLE);
    Frame();
    const bool music = MusicPlays();
    ASSERT_EQ(TOption::Dimmed, 0);
    gc_MsgQueue.Post(gc_TitleScreen.m_Btn[c.button].m_dwId, 201);
    Frame();  // the press is read: the fade-out begins
    EXPECT_EQ(TOption::Dimmed, 1);
    EXPECT_EQ(gc_TitleScreen.m_nLevel, 31);
    for (int i = 1; i <= 16; ++i) {
      Frame();
      ASSERT_EQ(GetGameState(), GS_TITLE) << "fade frame " << i;
      EXPECT_EQ(gc_TitleScreen.m_nLevel, std::max(0, 31 - 2 * i));
      EXPECT_EQ(gc_TitleScreen.m_Bitmap.m_Picture.GetAlpha(), gc_TitleScreen.m_nLevel);
      // The New Game music fades with the picture and stops below level 5.
      if (c.button == TTitleScreen::kNewGame && music) {
        EXPECT_EQ(MusicPlays(), gc_TitleScreen.m_nLevel >= 5) << gc_TitleScreen.m_nLevel;
      }
    }
    Frame();  // the frame after level 0: the action
    EXPECT_EQ(GetGameState(), c.state);
    EXPECT_EQ(gc_TitleScreen.m_dwPressed, 0u);
    if (c.button == TTitleScreen::kQuit) {
      EXPECT_FALSE(gc_ScriptRunner.IsBusy());
    }
  }
  // A new game's frame clears the world and queues the new game's script: play.
  SetGameState(GS_NEWGAME);
  Frame();
  EXPECT_EQ(GetGameState(), GS_PLAY);
}

TEST_F(TitleTest, WithNoButtonUnderTheCursorEveryButtonImageRests) {
  SetGameState(GS_TITLE);
  Frame();
  ASSERT_EQ(gc_TitleScreen.m_sHover, -1);
  for (TvImage& img : gc_TitleScreen.m_ButtonImg) img.m_sFrame = 3;
  Frame();
  // Each was drawn at its rest frame and has its own frame back.
  for (TvImage& img : gc_TitleScreen.m_ButtonImg) EXPECT_EQ(img.m_sFrame, 3);
  // The frame shows every gem at rest, the sample's dull diamond: (80, 150, 200) at its centre,
  // each step out 6 less red and green and 3 less blue; frame 3 glows far brighter.
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(rgb, w, h));
  ASSERT_EQ(w, 800);
  auto presented = [&](int x, int y) {
    const uint8_t* p = &rgb[3 * (size_t(y) * w + x)];
    return uint16_t((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
  };
  auto rgb565 = [](int r, int g, int b) { return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); };
  for (TvImage& img : gc_TitleScreen.m_ButtonImg) {
    SCOPED_TRACE(img.m_rcScreen.top);
    int wrong = 0, seen = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int d = std::abs(x - 10) + std::abs(y - 10);
        if (d > 9) continue;
        ++seen;
        wrong +=
            presented(img.m_rcScreen.left + x, img.m_rcScreen.top + y) != rgb565(80 - 6 * d, 150 - 6 * d, 200 - 3 * d);
      }
    EXPECT_EQ(seen, 181);
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(TitleTest, WithoutItsWindowIniTheTitleShowsItsPictureAlone) {
  fs::remove(m_root.path() + "/ini/ui/title/Window.ini");
  TTitleScreen bare;
  bare.Init();
  EXPECT_EQ(bare.m_szMusic[0], 0);
  EXPECT_EQ(bare.m_Root.m_pFrontChild, nullptr);
  bare.Enter();
  bare.Update();
  bare.Draw();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(rgb, w, h));
  ASSERT_EQ(w, 800);
  const std::string title = m_root.ReadFile("Gfx/ui/title/title.bmp");
  int wrong = 0;
  for (int y = 40; y < 600; y += 9)
    for (int x = 0; x < 800; x += 9) {
      const uint32_t want = testing_support::BmpPixel(title, x, y);
      for (int c = 0; c < 3; ++c)
        wrong += std::abs(rgb[3 * (size_t(y) * w + x) + c] - int(want >> (16 - 8 * c) & 255) * 31 / 32) > 20 ? 1 : 0;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TitleTest, TheExitPicturesFadeInShowAndFadeOutToTheEnd) {
  m_root.WriteFile("Save/Game/game.ini", "[State]\r\n");
  SetGameState(GS_EXIT);
  EXPECT_FALSE(fs::exists(m_root.path() + "/Save/Game"));
  ASSERT_EQ(gc_ExitScreen.m_Picture.GetWidth(), 800);
  // A key while the picture fades in waits for the fade-in's end.
  gc_MsgQueue.Post(0, 12, 57);
  for (int i = 1; i <= 15; ++i) {
    Frame();
    ASSERT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kFadingIn) << i;
    EXPECT_EQ(gc_ExitScreen.m_Picture.GetAlpha(), 2 * i);
  }
  Frame();
  EXPECT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kShowing);
  EXPECT_EQ(gc_ExitScreen.m_sLevel, 31);
  EXPECT_EQ(gc_ExitScreen.m_Picture.GetAlpha(), 30);
  Frame();  // the key is read: the fade-out
  EXPECT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kFadingOut);
  EXPECT_EQ(gc_ExitScreen.m_sLevel, 29);
  for (int i = 0; i < 14; ++i) Frame();
  EXPECT_EQ(gc_ExitScreen.m_sLevel, 1);
  EXPECT_EQ(TakeQuits(), 0);
  Frame();
  EXPECT_EQ(TakeQuits(), 1);
  EXPECT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kShowing);

  // Without a key the picture shows for 5000 ms after its fade-in.
  SetGameState(GS_EXIT);
  for (int i = 0; i < 16; ++i) Frame();
  ASSERT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kShowing);
  const uint32_t shown = m_tick;
  while (gc_ExitScreen.m_dwMode == TFadeScreen::kShowing && m_tick - shown < 6000) Frame();
  EXPECT_EQ(gc_ExitScreen.m_dwMode, TFadeScreen::kFadingOut);
  EXPECT_GE(m_tick - shown, 5000u);
  EXPECT_LT(m_tick - shown, 5000u + 31);
}

TEST_F(TitleTest, TheStartHandsOverToTitleTextRunningItOnceAndQueuingItAgain) {
  SetGameState(GS_TITLETEXT);
  // State 10 was entered, then 6 made current; the runner has the script open, not run.
  EXPECT_EQ(GetGameState(), GS_TITLETEXT);
  EXPECT_TRUE(gc_ScriptRunner.IsBusy());
  Frame();
  // Its first frame ran the opened copy (ReturnToTitle) and queued the second behind it.
  EXPECT_EQ(GetGameState(), GS_TITLE);
  EXPECT_TRUE(gc_ScriptRunner.IsBusy());
  // The title's buttons empty the queue.
  gc_MsgQueue.Post(gc_TitleScreen.m_Btn[TTitleScreen::kQuit].m_dwId, 201);
  for (int i = 0; i < 18; ++i) Frame();
  EXPECT_EQ(GetGameState(), GS_EXIT);
  EXPECT_FALSE(gc_ScriptRunner.IsBusy());
}

// The start asks title.txt to be there and read whole before state 6 queues it, and the new
// game's script before a new game queues it. Any text the runner plays passes: it plays an
// unknown command as nothing and a last statement up to the end of the text.
TEST_F(TitleTest, TheStartsScriptsMustBeThereAndReadWhole) {
  const struct {
    const char* what;
    const char* text;  // null: no file
    int readable;
    bool packed = false;  // in the main package, its block damaged
  } rows[] = {
      {"the sample's", "// The program starts here.\r\nReturnToTitle;\r\n", 1},
      {"two statements and a label", "@Top:\r\nSetFadeLum(0);\r\n{ a comment }\r\nReturnToTitle;", 1},
      {"missing", nullptr, 0},
      {"empty", "", 1},
      {"a comment alone", "// The program st", 1},
      {"the last statement without its ';'", "// The program starts here.\r\nReturnToTitle", 1},
      {"no such command", "ReturnToTheTitle;\r\nReturnToTitle;\r\n", 1},
      {"a package block that does not unpack", "ReturnToTitle;", 0, true},
  };
  const struct {
    const char* file;
    int (*check)();
  } scripts[] = {{"title.txt", TTitleTextScreen::CheckScript}, {"NewGame.txt", TGame::CheckNewGameScript}};
  for (const auto& script : scripts) {
    const std::string path = std::string("script/common/") + script.file;
    const std::string kept = m_root.ReadFile(path);
    for (const auto& r : rows) {
      SCOPED_TRACE(std::string(script.file) + ": " + r.what);
      fs::remove(m_root.path() + "/" + path);
      if (r.packed) {
        m_root.WriteFile("Data/Extra.dat", writers::BuildPack({{"script\\common\\" + std::string(script.file), r.text}},
                                                              {.damage = writers::PackDamage::ShortStream}));
        gc_PackSet.SetPackageName(0, "Extra.dat");
        gc_PackSet.Init();
      } else if (r.text) {
        m_root.WriteFile(path, r.text);
      }
      ClearDebugLog();
      EXPECT_EQ(script.check(), r.readable);
      EXPECT_EQ(DebugLogText().find(std::string(script.file) + " Load fail !") == std::string::npos, r.readable == 1);
      if (r.packed) {
        gc_PackSet.Reset();
        gc_PackSet.SetPackageName(0, "Main.dat");
        gc_PackSet.Init();
      }
    }
    m_root.WriteFile(path, kept);
  }
}

// The program's start-up on a sample tree that lacks one layout file of each of four HUD
// windows, so that each window's Init leaves a line in debug.txt as it runs.
TEST(TitleStartTest, TheTitleIsInitialisedOnceInTheHudsStartUpOrder) {
  testing_support::TempDir root;
  ASSERT_TRUE(testing_support::MakeSampleData(root.path()));
  // The loading window's bar, the warning icons, the title's picture control, the talk box's
  // first portrait: the HUD's start-up initialises them in this order.
  for (const char* file : {"ini/ui/Progress/Progress.ini", "ini/ui/WarnIcon/Window.ini", "ini/ui/title/Bitmap.ini",
                           "ini/ui/Dialog/Head1.ini"})
    ASSERT_TRUE(fs::remove(root.path() + "/" + file)) << file;
  ClearDebugLog();
  const bool started = sample_play::Start(root.path());
  const std::string log = DebugLogText();
  sample_play::Stop();
  ASSERT_TRUE(started) << log;
  const std::string lines[] = {"TvProgressBar::Init(\\ini\\ui\\Progress\\Progress.ini) Open Error",
                               "GuiWarnIcon::Open window.ini Failed!", "TvBitmap::Init(Bitmap.ini) Open Error",
                               "TvImage::Init(Head1.ini) Open Error"};
  size_t before = 0;
  for (const std::string& line : lines) {
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << log;
    EXPECT_GE(at, before) << line;
    before = at;
    // Once.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
  }
}

}  // namespace
