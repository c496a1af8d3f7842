// The commands of dialogs, selections, shops, sound and movies, run as script files in a
// temporary root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/movie.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/dsound.h"
#include "engine/sound/wavlib.h"
#include "screens/boxes/selection.h"
#include "screens/hud/dialog.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "screens/shops/buysell.h"
#include "tests/game/script_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/wav_writer.h"

namespace {

class MediaCommandTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    gc_MsgQueue.Flush();
  }
  void TearDown() override {
    // The shops the commands opened are closed again, as the next test expects them.
    for (int id = 0; id < GuiPanels::kPanelCount; ++id)
      if (GuiPanel* p = GuiPanels::Panel(id)) p->m_bOpen = 0;
    gc_BuySell.m_bCanSell = 1;
    gc_GuiDialog.m_bFinished = 1;
    gc_GuiSelection.FreeOptions();
    gc_GuiSelection.Clear();
    gc_MsgQueue.Flush();
    ScriptRootTest::TearDown();
  }
  static int Posted(uint32_t code) {
    int n = 0;
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) n += m.message == code;
    return n;
  }
};

TEST_F(MediaCommandTest, SayWaitsUntilTheDialogIsClosed) {
  Start("Say(\"Hello there\"); Assign($After, 1);");
  for (int i = 0; i < 5; ++i) gc_ScriptRunner.Run();
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  EXPECT_EQ(Var("After"), 0);
  EXPECT_STREQ(gc_GuiDialog.m_szText, "Hello there");
  gc_GuiDialog.m_bFinished = 1;
  RunToEnd();
  EXPECT_EQ(Var("After"), 1);
}

TEST_F(MediaCommandTest, ShowSelectDlgSetsItsVariableOnlyWhenTheBoxCloses) {
  Start(
      "SetSelectText(0, \"Yes\"); SetSelectText(1, \"No\"); EnableSelectCancel(7, 3); "
      "ShowSelectDlg($Answer); Assign($After, 1);");
  gc_ScriptRunner.Run();
  EXPECT_EQ(GameState, GS_SELECTION);
  EXPECT_EQ(gc_GuiSelection.m_bRunning, 1u);
  EXPECT_EQ(gc_GuiSelection.m_sCount, 2);
  EXPECT_EQ(gc_GuiSelection.m_bCancelForbidden, 1u);  // 7 counts as 1
  // Statements after it do not run while the box is open, whoever steps the runner.
  for (int i = 0; i < 3; ++i) gc_ScriptRunner.Run();
  EXPECT_EQ(Var("After"), 0);
  EXPECT_EQ(Var("Answer"), 0);
  // The second row chosen and confirmed.
  gc_GuiSelection.m_sHovered = 1;
  TMessage press{0, 22};
  gc_GuiSelection.OnCommand(&press);
  TMessage yes{gc_GuiSelection.m_BtnYes.m_dwId, 203};
  gc_GuiSelection.OnCommand(&yes);
  EXPECT_EQ(GameState, GS_PLAY);
  RunToEnd();
  EXPECT_EQ(Var("Answer"), 2);
  EXPECT_EQ(Var("After"), 1);
}

TEST_F(MediaCommandTest, EnableSelectCancelHoldsItsSwitchToZeroOrOne) {
  for (int on : {-4, 0, 1, 9}) {
    SCOPED_TRACE(on);
    RunScript("EnableSelectCancel(" + std::to_string(on) + ", 5);");
    EXPECT_EQ(gc_GuiSelection.m_bCancelForbidden, on >= 1 ? 1u : 0u);
    if (on <= 0) {
      EXPECT_EQ(gc_GuiSelection.m_sCancelValue, 5);
    }
  }
}

TEST_F(MediaCommandTest, AShopLoadsItsFileOpensInThePanelStateAndTakesOneExtraCall) {
  // No shop file exists here: each shop's loading reports its failure; the goods shop has taken
  // the command's CanSell first.
  const char* const kFailures[] = {"BuySell::Load() Failed !", "GuiHorseBuySell::Load() Failed !",
                                   "SoldierBuySell::LoadSoldier() Failed ! "};
  struct Case {
    const char* command;
    int load;     // the failure the shop's loading logged, -1 for none
    int canSell;  // the goods shop's CanSell afterwards
  };
  const Case cases[] = {
      {"BuyGoods", 0, 0}, {"SellGoods", 0, 1}, {"BuyHorse", 1, 1}, {"BuySoldier", 2, 1}, {"Smelt", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ClearDebugLog();
    gc_BuySell.m_bCanSell = 1;
    GameState = GS_PLAY;
    Start(std::string(c.command) + "(\"Inn.ini\"); Assign($After, 1);");
    gc_ScriptRunner.Run();
    EXPECT_EQ(GameState, GS_PANEL);
    EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
    EXPECT_EQ(Var("After"), 0);
    // Whole lines: the horse shop's ends as the goods shop's does.
    const std::string log = testing_support::Cat("\n", DebugLogText());
    for (int f = 0; f < 3; ++f)
      EXPECT_EQ(log.find(testing_support::Cat("\n", kFailures[f], "\r\n")) != std::string::npos, f == c.load)
          << kFailures[f];
    EXPECT_EQ(gc_BuySell.m_bCanSell, static_cast<uint32_t>(c.canSell));
    EXPECT_EQ(Posted(104), 1);
    gc_ScriptRunner.Run();  // the next frame of the panel state ends the wait
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    RunToEnd();
    EXPECT_EQ(Var("After"), 1);
    SetScriptVar("After", 0);
  }
}

TEST_F(MediaCommandTest, AMovieThatCannotBePlayedDoesNotWait) {
  Start("PlayMovie(\"missing.avi\"); Assign($After, 1);");
  gc_ScriptRunner.Run();
  EXPECT_EQ(Var("After"), 1);
  EXPECT_EQ(GameState, GS_PLAY);
}

TEST_F(MediaCommandTest, PlaySoundLetsGoOfTheSoundItHeld) {
  testing_support::ScopedEnv nullAudio{"GAME_NULL", "audio"};
  ASSERT_EQ(DSound_Init(), 1);
  for (const char* name : {"a.wav", "b.wav"})
    Write(std::string("sound/") + name, writers::BuildWav({}, writers::Pcm16Bytes(std::vector<int16_t>(400, 100))));
  RunScript("PlaySound(\"a.wav\");");
  const int a = gc_WavLib.Find("a.wav");
  ASSERT_NE(a, 0);
  EXPECT_EQ(gc_WavLib.GetCount(a), 1);
  RunScript("PlaySound(\"b.wav\");");
  EXPECT_EQ(gc_WavLib.Find("a.wav"), 0);
  const int b = gc_WavLib.Find("b.wav");
  ASSERT_NE(b, 0);
  EXPECT_EQ(gc_WavLib.GetCount(b), 1);
  RunScript("PlaySound(\"b.wav\");");  // the same sound again: still held once
  EXPECT_EQ(gc_WavLib.GetCount(b), 1);
  RunScript("PlaySound(\"none.wav\");");
  EXPECT_EQ(gc_WavLib.GetCount(b), 0);
  DSound_Shutdown();
}

}  // namespace
