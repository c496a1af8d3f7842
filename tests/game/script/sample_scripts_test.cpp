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
#include "screens/messages/memo.h"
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

// The elder's errand over a loaded player, with the sample's goods, script and memo.
class SampleQuestTest : public PlayerScriptTest {
 protected:
  void SetUp() override {
    PlayerScriptTest::SetUp();
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    for (const char* f :
         {"ini/GamePath.ini", "ini/Goods.ini", "ini/Goods/Token.ini", "Gfx/Goods/Token.rpc", "Gfx/Goods/Token.mpc",
          "script/common/Elder.txt", "ini/ui/memo/Window.ini", "ini/ui/memo/Memo.ini", "ini/ui/memo/ScrollBar.ini"})
      Write(f, sample->ReadFile(f));
    gc_GamePath.Load();
    LoadPlayer();
    gc_GuiMemo.Init();
    gc_GuiMemo.ClearMemo();
  }
  void TearDown() override {
    gc_GuiMemo.ClearMemo();
    PlayerScriptTest::TearDown();
  }
  void Talk() {
    Start("RunScript(\"Elder.txt\");");
    RunToEnd();
  }
};

// The memo notes the errand when the elder asks, once however often he asks, and its end on top
// when the token is back.
TEST_F(SampleQuestTest, TheTokenBroughtToTheElderRaisesHealingOnce) {
  const TMemoList& notes = gc_GuiMemo.m_Memo.m_Lines;
  // 長老託我找回鎮上的令牌。 / 它遺落在池塘邊。
  const std::vector<std::string> errand = {
      "\xAA\xF8\xA6\xD1\xB0\x55\xA7\xDA\xA7\xE4\xA6\x5E\xC2\xED\xA4\x57\xAA\xBA\xA5\x4F\xB5\x50\xA1\x43",
      "\xA5\xA6\xBF\xF2\xB8\xA8\xA6\x62\xA6\xC0\xB6\xED\xC3\xE4\xA1\x43"};
  // 令牌已交還，鎮上平安了。
  const std::string done =
      "\xA5\x4F\xB5\x50\xA4\x77\xA5\xE6\xC1\xD9\xA1\x41\xC2\xED\xA4\x57\xA5\xAD\xA6\x77\xA4\x46\xA1\x43";
  const auto lines = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < notes.Count(); ++i) out.emplace_back(notes.Get(i));
    return out;
  };
  for (int ask = 0; ask < 2; ++ask) {
    Talk();
    EXPECT_EQ(Var("ElderQuest"), 1);  // asked
    EXPECT_EQ(lines(), errand) << ask;
  }
  EXPECT_EQ(gc_Player.m_bySkill[9], 0);

  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  const int32_t exp = Hero0().m_nExp;
  Talk();
  EXPECT_EQ(Var("ElderQuest"), 2);
  EXPECT_EQ(gc_Player.CountGoods(12), 0);  // the token went back
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
  EXPECT_EQ(Hero0().m_nExp, exp + 50);
  EXPECT_EQ(lines(), (std::vector<std::string>{done, errand[0], errand[1]}));

  // Done: another token stays with the player and nothing more is given.
  ASSERT_NE(gc_Player.m_Goods.Add(12, 0, 0), 0);
  Talk();
  EXPECT_EQ(gc_Player.CountGoods(12), 1);
  EXPECT_EQ(gc_Player.m_bySkill[9], 1);
  EXPECT_EQ(notes.Count(), 3);
}

}  // namespace
