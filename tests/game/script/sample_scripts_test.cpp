// The sample game's scripts run through the runner over the sample tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "game/play/game.h"
#include "game/script/scriptvars.h"
#include "screens/hud/bottom.h"
#include "screens/hud/hud.h"
#include "tests/game/script/player_script_root.h"
#include "tests/game/script_root.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

namespace {

class SampleScriptTest : public ScriptRootTest {
 protected:
  void SetUp() override {
    ScriptRootTest::SetUp();
    ASSERT_TRUE(testing_support::MakeSampleData(Root()));
    gc_GamePath.Load();
    // The map's buffers, as the start makes them: a map file is read into them whole.
    if (!Map.GetTiles()) {
      ASSERT_EQ(Map.Init(), 1);
    }
    gc_Player.m_MagicList.Clear();
    gc_Player.m_nMoney = 0;
  }
  void TearDown() override {
    // The gifts go before the libraries that hold their pictures.
    gc_Player.m_Goods.Clear();
    gc_Player.m_MagicList.Clear();
    gc_GoodsKindList.ReleaseAll();
    gc_Player.m_nMoney = 0;
    GuiHud::HideBars();
    ScriptRootTest::TearDown();
  }
  // What the player sees of the interface: the input and the bars.
  static std::string Interface() {
    return std::string("input ") + (gc_Player.m_bCanInput ? "on" : "off") + ", bars " +
           (gc_GuiBottom.IsOpen() ? "shown" : "hidden");
  }
  // Frames of play 31 ms apart until the runner is idle, at most 1000; the interface after each
  // frame where it changed.
  static std::vector<std::string> PlayToEnd(int* frames) {
    std::vector<std::string> seen;
    uint32_t tick = 1000;
    for (*frames = 0; gc_ScriptRunner.IsBusy() && *frames < 1000; ++*frames) {
      plat::SetTestTick(tick += 31);
      gc_ScriptRunner.Run();
      if (seen.empty() || seen.back() != Interface()) seen.push_back(Interface());
    }
    return seen;
  }
};

TEST_F(SampleScriptTest, NewGameRunsToItsEnd) {
  // As a new game queues it, with the play state current, over a game being played.
  GuiHud::ShowBars();
  gc_Player.m_bCanInput = 1;
  gc_ScriptRunner.Push("\\script\\common\\NewGame.txt");
  int frames = 0;
  const std::vector<std::string> seen = PlayToEnd(&frames);
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(DebugLogText().find("Failed"), std::string::npos) << DebugLogText();
  // The opening shot runs without the player's input or the bars; the letterbox's end brings the
  // bars back, and the input follows in the next frame.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"input off, bars hidden", "input off, bars shown", "input on, bars shown"}));
  EXPECT_EQ(TOption::FadeLum, 31);
  EXPECT_EQ(gc_Game.m_bWideScreen, 0u);
  int chapter = 0;
  GetScriptVar("Chapter", &chapter);
  EXPECT_EQ(chapter, 1);
  // LoadGame(0) made the new game's state the working one: its town and hero.
  EXPECT_STREQ(Map.GetName(), "town.map");
  EXPECT_TRUE(Exists("Save/Game/game.ini"));
  ASSERT_NE(gc_Player.Npc(), nullptr);
  // The hero's gifts, on top of what the new game's hero carries.
  const int potions = gc_Player.CountGoods(9), darts = gc_Player.CountGoods(8);
  const int32_t money = gc_Player.m_nMoney;
  EXPECT_EQ(gc_Player.m_MagicList.FindByName("icering.ini"), 2);
  gc_Player.m_Goods.Clear();
  SetDataDir("\\ini\\GameInit");
  gc_Player.Load("player.ini");
  EXPECT_EQ(potions, gc_Player.CountGoods(9) + 2);
  EXPECT_EQ(darts, gc_Player.CountGoods(8) + 3);
  EXPECT_EQ(money, gc_Player.m_nMoney + 300);
}

// A talk, a message or a question a script names is a section of its map's Talk.txt (a map's
// scripts in \script\map\<map>; the common ones are the town people's), and every such section
// has its first line: a name missing there shows an empty box.
TEST_F(SampleScriptTest, EveryTalkSectionAScriptNamesIsInItsMapsTalkFile) {
  namespace fs = std::filesystem;
  const std::regex named(R"re((Talk|ShowMessageEx|SetSelectMessage)\("([^"]*)"\))re");
  int names = 0;
  for (const auto& file : fs::recursive_directory_iterator(Root() + "/script")) {
    if (!file.is_regular_file() || file.path().filename() == "Talk.txt") continue;
    const std::string folder = file.path().parent_path().filename().string();
    const std::string map = folder == "common" ? "town" : folder;
    const std::string text = ReadBack(fs::relative(file.path(), Root()).string());
    for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m) {
      SCOPED_TRACE(file.path().filename().string() + ": " + (*m)[0].str());
      ++names;
      SetDataDir(("\\script\\map\\" + map).c_str());
      TIniFile talk;
      ASSERT_EQ(talk.Load("Talk.txt"), 1) << map;
      EXPECT_NE(talk.GetString((*m)[2].str().c_str(), "1"), "");
    }
  }
  EXPECT_GE(names, 6);  // the elder's two, the doctor's two, the grocer's, the knight's
}

}  // namespace

namespace {

// The elder's errand over a loaded player, with the sample's goods and script.
class SampleQuestTest : public PlayerScriptTest {
 protected:
  void SetUp() override {
    PlayerScriptTest::SetUp();
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    for (const char* f : {"ini/GamePath.ini", "ini/Goods.ini", "ini/Goods/Token.ini", "Gfx/Goods/Token.rpc",
                          "Gfx/Goods/Token.mpc", "script/common/Elder.txt"})
      Write(f, sample->ReadFile(f));
    gc_GamePath.Load();
    LoadPlayer();
  }
  void Talk() {
    Start("RunScript(\"Elder.txt\");");
    RunToEnd();
  }
};

TEST_F(SampleQuestTest, TheTokenBroughtToTheElderRaisesHealingOnce) {
  Talk();
  EXPECT_EQ(Var("ElderQuest"), 1);  // asked
  EXPECT_EQ(gc_Player.m_bySkill[9], 0);

  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  const int32_t exp = Hero0().m_nExp;
  Talk();
  EXPECT_EQ(Var("ElderQuest"), 2);
  EXPECT_EQ(gc_Player.CountGoods(12), 0);  // the token went back
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
  EXPECT_EQ(Hero0().m_nExp, exp + 50);

  // Done: another token stays with the player and nothing more is given.
  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  Talk();
  EXPECT_EQ(gc_Player.CountGoods(12), 1);
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
}

}  // namespace
