// The sample maps' scripts in the program started in process on the sample town: the south
// gate's trap script loads the field (keeping the town's people, and playing the field's tune)
// and the field's leads back, the inn's door plays its scene, the chest opens once, the keepers'
// talks open the stable, the barracks and the forge, and the doctor cures for money. The scripts
// are started as their trap, object or person starts them.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/effects/weather.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "screens/boxes/selection.h"
#include "screens/hud/dialog.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "screens/shops/horseshop.h"
#include "screens/shops/soldiershop.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kElder = "\xAA\xF8\xA6\xD1";  // 長老
constexpr const char* kWolf = "\xB3\xA5\xAF\x54";   // 野狼

class SampleMapScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    ASSERT_TRUE(sample_play::StartForMapScripts(m_root.path())) << DebugLogText();
  }
  void TearDown() override {
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_ScriptRunner.ResetTrap();
    sample_play::Stop();
    plat::ClearTestTick();
  }
  // Frames of play 31 ms apart until the runner is idle, at most max; the frames.
  int PlayScript(int max = 2000) {
    int frames = 0;
    for (; gc_ScriptRunner.IsBusy() && frames < max; ++frames) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
    return frames;
  }
  // As the player's character stepping on a trap starts its script.
  static void Trap(int trap, const char* script) {
    gc_ScriptRunner.SetTrap(trap, script);
    gc_ScriptRunner.SetMapScriptDir();
    gc_ScriptRunner.Push(script);
  }
  static void ExpectCleanLog() {
    EXPECT_EQ(DebugLogText().find("Script File Open Failed"), std::string::npos) << DebugLogText();
    EXPECT_EQ(DebugLogText().find("Error"), std::string::npos) << DebugLogText();
  }
  static bool PlayerAt(int x, int y) {
    const TNpc* n = gc_Player.Npc();
    return n && n->m_MapX == x && n->m_MapY == y;
  }

  testing_support::TempDir m_root;
  uint32_t m_tick = 1000;
};

TEST_F(SampleMapScriptTest, TheSouthGateLeadsToTheSnowyFieldAndBack) {
  ASSERT_FALSE(m_root.Exists("Save/Game/town.npc"));
  Trap(1, "ToField.txt");
  EXPECT_LT(PlayScript(), 2000);
  ExpectCleanLog();
  EXPECT_STREQ(Map.GetName(), "field.map");
  EXPECT_TRUE(PlayerAt(11, 6));
  EXPECT_NE(gc_NpcSet.FindByName(kWolf), 0);
  EXPECT_EQ(gc_NpcSet.FindByName(kElder), 0);
  EXPECT_EQ(gc_Weather.IsActive(), 1);
  EXPECT_EQ(TOption::ShowFog, 0);
  EXPECT_EQ(gc_Music.GetName(), "field.wav");
  // The town's people were kept in the working directory for the way back.
  EXPECT_TRUE(m_root.Exists("Save/Game/town.npc"));
  EXPECT_EQ(gc_ScriptRunner.Trap(), -1);

  Trap(1, "ToTown.txt");
  EXPECT_LT(PlayScript(), 2000);
  ExpectCleanLog();
  EXPECT_STREQ(Map.GetName(), "town.map");
  EXPECT_TRUE(PlayerAt(19, 75));
  EXPECT_NE(gc_NpcSet.FindByName(kElder), 0);
  EXPECT_EQ(gc_NpcSet.FindByName(kWolf), 0);
  EXPECT_EQ(TOption::ShowFog, 2);
  EXPECT_EQ(gc_Music.GetName(), "town.wav");
  EXPECT_NE(gc_ObjSet.FindByName("chest"), 0);
}

TEST_F(SampleMapScriptTest, TheHeroWalkingOntoTheSouthGateGoesToTheField) {
  // The new game's traps, as a new game copies them; the town reads them again.
  fs::copy_file(m_root.path() + "/ini/GameInit/Traps.ini", m_root.path() + "/Save/Game/Traps.ini",
                fs::copy_options::overwrite_existing);
  Map.LoadTraps("\\Save\\game\\Traps.ini");
  ASSERT_STREQ(Map.TrapScript(1), "ToField.txt");
  gc_Player.SetPos(19, 74);
  gc_Player.Npc()->SetCommand(2, 19, 78, 0);
  int frames = 0;
  for (; (std::string(Map.GetName()) != "field.map" || gc_ScriptRunner.IsBusy()) && frames < 3000; ++frames) {
    plat::SetTestTick(m_tick += 31);
    RunStateFrame();
  }
  EXPECT_LT(frames, 3000);
  ExpectCleanLog();
  EXPECT_STREQ(Map.GetName(), "field.map");
  EXPECT_TRUE(PlayerAt(11, 6));
}

TEST_F(SampleMapScriptTest, TheInnDoorsSceneMovesTheCameraAndTheElder) {
  const int elder = gc_NpcSet.FindByName(kElder);
  ASSERT_NE(elder, 0);
  const int startX = Map.GetCameraX(), startY = Map.GetCameraY();
  Trap(2, "Inn.txt");
  bool moved = false, followedElder = false;
  int frames = 0;
  for (; gc_ScriptRunner.IsBusy() && frames < 2000; ++frames) {
    plat::SetTestTick(m_tick += 31);
    RunStateFrame();
    moved |= Map.GetCameraX() != startX || Map.GetCameraY() != startY;
    followedElder |= gc_NpcSet.GetFollowed() == elder;
  }
  EXPECT_LT(frames, 2000);
  ExpectCleanLog();
  EXPECT_TRUE(moved);
  EXPECT_TRUE(followedElder);
  EXPECT_EQ(g_Npc[elder].m_MapX, 9);
  EXPECT_EQ(g_Npc[elder].m_MapY, 23);
  // The camera is the player's again.
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_NpcSet.GetFollowed(), gc_Player.Npc()->m_sIndex);
}

TEST_F(SampleMapScriptTest, TheChestOpensOnce) {
  SetDataDir("\\ini\\GameInit");
  gc_ObjSet.Load("town.obj", 1);
  const int slot = gc_ObjSet.FindByName("chest");
  ASSERT_NE(slot, 0);
  TObj* chest = gc_ObjSet.GetLive(slot);
  const int32_t money = gc_Player.m_nMoney;
  chest->RunScript();
  EXPECT_LT(PlayScript(), 2000);
  ExpectCleanLog();
  EXPECT_EQ(gc_Player.m_nMoney, money + 50);
  EXPECT_STREQ(chest->GetScriptFile(), "");
  // It plays its opening once and stays open on its last frame.
  for (int i = 0; i < 100; ++i) {
    plat::SetTestTick(m_tick += 31);
    RunStateFrame();
  }
  EXPECT_EQ(chest->GetAnimCommand(), TObj::kAnimNone);
  EXPECT_GT(chest->GetRes().GetFrame(), 0);
}

// Each keeper's talk opens his screen over the frozen town, the script ending while it is open:
// the stable with the pony (its one horse and the three free records), the barracks with its
// spearman, and the forge, which on the first visit gives a spear and an ice stone and on the
// next gives nothing more.
TEST_F(SampleMapScriptTest, TheKeepersTalksOpenTheStableTheBarracksAndTheForge) {
  const auto horses = [] { return int(gc_GuiHorseBuySell.m_sCount); };
  const auto soldiers = [] { return int(gc_SoldierBuySell.m_sCount); };
  const auto gifts = [] { return gc_Player.CountGoods(2) + gc_Player.CountGoods(14); };
  const struct {
    const char* keeper;
    int panel;
    int (*loaded)();
    int want;
  } cases[] = {
      {"\xB0\xA8\xA4\xD2", GuiPanels::kHorseBuySell, horses, 4},     // 馬夫
      {"\xAE\xD5\xB1\x4C", GuiPanels::kSoldierBuySell, soldiers, 1},  // 校尉
      {"\xC5\x4B\xA6\x4B", GuiPanels::kSmelt, gifts, 2},              // 鐵匠
      {"\xC5\x4B\xA6\x4B", GuiPanels::kSmelt, gifts, 2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const int keeper = gc_NpcSet.FindByName(cases[i].keeper);
    ASSERT_NE(keeper, 0);
    g_Npc[keeper].RunScript();
    EXPECT_LT(PlayScript(), 100);
    ExpectCleanLog();
    EXPECT_EQ(GetGameState(), GS_PANEL);
    ASSERT_NE(GuiPanels::Panel(cases[i].panel), nullptr);
    EXPECT_TRUE(GuiPanels::Panel(cases[i].panel)->IsOpen());
    EXPECT_EQ(cases[i].loaded(), cases[i].want);
    GuiPanels::PurgeImages();
    GuiPanels::CloseAll();
    SetGameState(GS_PLAY);
  }
}

// The doctor's talk answered each way, its lines pressed through and a row of his question
// chosen as the player does: "no" costs nothing; a cure costs 50 and restores the hero's life;
// a cure asked for without the money is refused.
TEST_F(SampleMapScriptTest, TheDoctorCuresForFiftyOnlyWhenAskedAndPaid) {
  const int doctor = gc_NpcSet.FindByName("\xA4\x6A\xA4\xD2");  // 大夫
  ASSERT_NE(doctor, 0);
  ASSERT_NE(gc_Player.Npc(), nullptr);
  TNpc& hero = *gc_Player.Npc();
  const struct {
    int32_t money;
    int16_t answer;
    int32_t paid;
    bool cured;
  } cases[] = {{500, 2, 0, false}, {500, 1, 50, true}, {30, 1, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.money) + " " + std::to_string(c.answer));
    gc_Player.m_nMoney = c.money;
    hero.m_nLife = 10;
    g_Npc[doctor].RunScript();
    bool asked = false;
    int frames = 0;
    for (; gc_ScriptRunner.IsBusy() && frames < 2000; ++frames) {
      plat::SetTestTick(m_tick += 31);
      TMessage key{0, 12, 57};
      if (!gc_GuiDialog.IsFinished()) gc_GuiDialog.Dispatch(&key);
      if (gc_GuiSelection.m_bRunning) {
        asked = true;
        gc_GuiSelection.m_sResult = c.answer;  // the row pressed
        TMessage yes{gc_GuiSelection.m_BtnYes.m_dwId, 203};
        gc_GuiSelection.OnCommand(&yes);
      }
      RunStateFrame();
    }
    EXPECT_LT(frames, 2000);
    EXPECT_TRUE(asked);
    ExpectCleanLog();
    EXPECT_EQ(gc_Player.m_nMoney, c.money - c.paid);
    EXPECT_EQ(hero.m_nLife == hero.m_nLifeMax, c.cured);
  }
}

}  // namespace
