// The commands of the player's body, movement and switches, run as script files over a loaded
// player on the empty map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/script/player_script_root.h"
#include "tools/writers/horse_writer.h"
#include "tools/writers/layout_writer.h"
#include "world/map/map.h"

namespace {

class PlayerCommandTest : public PlayerScriptTest {};

TEST_F(PlayerCommandTest, SavePlayerAndLoadPlayerUseTheWorkingDirectory) {
  LoadPlayer({}, Hero(6, 20).Key("Name", "ann"));
  RunScript("SavePlayer(\"p2.ini\"); SavePlayer;");
  EXPECT_TRUE(Exists("Save/Game/p2.ini"));
  EXPECT_TRUE(Exists("Save/Game/player.ini"));

  // Another player in player.ini; p2.ini brings the first one back.
  WritePlayer({}, Hero(9, 22).Key("Name", "bob"));
  RunScript("LoadPlayer;");
  EXPECT_STREQ(Hero0().m_szName, "bob");
  RunScript("LoadPlayer(\"p2.ini\");");
  EXPECT_STREQ(Hero0().m_szName, "ann");
  EXPECT_EQ(Hero0().m_MapX, 6);
  EXPECT_EQ(Hero0().m_MapY, 20);
}

TEST_F(PlayerCommandTest, PlacingClearsTheTileFlagsFirst) {
  LoadPlayer();
  Map.SetCamera(0, 0);
  Map.SetBarrier(10, 30, 1);
  Map.GetTile(10, 30)->byFlags |= kTileHeightNeg | kTileBarrier3;
  RunScript("SetPlayerPosEx(10, 30);");
  EXPECT_EQ(Map.GetTile(10, 30)->byFlags, kTileNpc);  // the barrier went with every other flag
  EXPECT_EQ(Hero0().m_MapX, 10);
  EXPECT_EQ(Hero0().m_MapY, 30);
  EXPECT_EQ(Map.GetNpcAt(10, 30, 0), gc_Player.m_sIndex);
  EXPECT_EQ(Map.GetCameraX(), 0);  // only the character moved

  Map.SetBarrier(4, 36, 0);
  RunScript("SetPlayerPos(4, 36);");
  EXPECT_EQ(Map.GetTile(4, 36)->byFlags, kTileNpc);
  EXPECT_EQ(Hero0().m_MapX, 4);
  EXPECT_EQ(Hero0().m_MapY, 36);
  EXPECT_NE(Map.GetCameraY(), 0);  // the camera follows
}

TEST_F(PlayerCommandTest, SwitchesTakeTheirValues) {
  LoadPlayer();
  struct Case {
    const char* statement;
    uint32_t TPlayer::*member;
    uint32_t before, after;
  };
  const Case cases[] = {
      {"EnableRun;", &TPlayer::m_bCanRun, 0, 1},
      {"DisableRun;", &TPlayer::m_bCanRun, 1, 0},
      {"EnableJump;", &TPlayer::m_bCanJump, 0, 1},
      {"DisableJump;", &TPlayer::m_bCanJump, 1, 0},
      {"EnableFight;", &TPlayer::m_bCanFight, 0, 1},
      {"DisableFight;", &TPlayer::m_bCanFight, 1, 0},
      {"SetPlayerState(0);", &TPlayer::m_bCanFight, 1, 0},
      {"SetPlayerState(1);", &TPlayer::m_bCanFight, 0, 1},
      {"EnableChangeWeapon;", &TPlayer::m_bCanChangeWeapon, 0, 1},
      {"DisableChangeWeapon;", &TPlayer::m_bCanChangeWeapon, 1, 0},
      {"EnableUpHorse;", &TPlayer::m_bCanUpDownHorse, 0, 1},
      {"SetExpendThewMode(5);", &TPlayer::m_bCanExpendThew, 0, 1},
      {"SetExpendThewMode(-2);", &TPlayer::m_bCanExpendThew, 1, 0},
      {"SetExpendThewMode(0);", &TPlayer::m_bCanExpendThew, 1, 0},
      {"SetExpendThewMode(1);", &TPlayer::m_bCanExpendThew, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    gc_Player.*c.member = c.before;
    RunScript(c.statement);
    EXPECT_EQ(gc_Player.*c.member, c.after);
  }
  // Turning fighting off takes the character out of its fight stance.
  Hero0().m_dwFight = 1;
  RunScript("DisableFight;");
  EXPECT_EQ(Hero0().m_dwFight, 0u);
}

TEST_F(PlayerCommandTest, LooksDirectionAndLight) {
  // The character column's faces 100 and 255.
  Write("ini/LittleFace.ini",
        writers::IniText().Section("NameList").Key("0100", "named.mpc").Key("0255", "plain.mpc").Text());
  LoadPlayer();
  RunScript("SetPlayerFace(\"any\");");
  EXPECT_EQ(Hero0().m_byFaceIcon, 100);
  EXPECT_STREQ(gc_GuiColumn.m_szFaceFile, "named.mpc");
  RunScript("SetPlayerFace(\"\");");
  EXPECT_EQ(Hero0().m_byFaceIcon, 255);
  EXPECT_STREQ(gc_GuiColumn.m_szFaceFile, "plain.mpc");

  RunScript("SetPlayerDefImg(\"\"); SetPlayerLum(12); SetPlayerDir(5);");
  EXPECT_STREQ(Hero0().m_szNpcIni, "hero.ini");  // an empty name keeps the body
  EXPECT_EQ(Hero0().m_byLum, 12);
  EXPECT_EQ(Hero0().m_byDir, 5);
  RunScript("SetPlayerDefImg(\"monk.ini\"); SetPlayerStyle(2);");
  EXPECT_STREQ(gc_Player.m_szDefImgFile, "monk.ini");
  EXPECT_STREQ(Hero0().m_szNpcIni, "monk.ini");
  EXPECT_EQ(gc_Player.m_sPlayerState, 2);
}

TEST_F(PlayerCommandTest, MovementWithoutAPlayerNeitherActsNorWaits) {
  for (const char* s : {"PlayerGoto(3, 4);", "PlayerRunto(3, 4);", "PlayerGotoDir(2, 3);", "PlayerGotoEx(3, 4);",
                        "PlayerRuntoEx(3, 4);", "PlayerJumpTo(3, 4);"}) {
    SCOPED_TRACE(s);
    gc_Player.m_bCanRun = gc_Player.m_bCanJump = 0;
    Start(std::string(s) + " Assign($R, 1);");
    gc_ScriptRunner.Run();  // one frame runs the command and the statement after it
    EXPECT_EQ(Var("R"), 1);
    EXPECT_EQ(gc_Player.m_bCanRun, 0u);
    EXPECT_EQ(gc_Player.m_bCanJump, 0u);
    SetScriptVar("R", 0);
  }
}

TEST_F(PlayerCommandTest, OrdersWithoutAWait) {
  LoadPlayer();
  gc_Player.m_bCanRun = gc_Player.m_bCanJump = 0;
  struct Case {
    const char* statement;
    int order;
    uint32_t run, jump;
  } cases[] = {{"PlayerGotoEx(3, 4);", 2, 0, 0}, {"PlayerRuntoEx(3, 4);", 3, 0, 0}, {"PlayerJumpTo(3, 4);", 4, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Start(std::string(c.statement) + " Assign($R, " + std::to_string(c.order) + ");");
    gc_ScriptRunner.Run();
    EXPECT_EQ(Var("R"), c.order);
    EXPECT_EQ(Hero0().m_Order.nOrder, c.order);
    EXPECT_EQ(Hero0().m_Order.nX, 3);
    EXPECT_EQ(Hero0().m_Order.nY, 4);
    EXPECT_EQ(gc_Player.m_bCanRun, c.run);  // running and jumping stay switched once on
    EXPECT_EQ(gc_Player.m_bCanJump, c.jump);
  }
}

// The walking waits, with the character's state and tile set by the test between frames.
class PlayerWalkWaitTest : public PlayerCommandTest {
 protected:
  void SetUp() override {
    PlayerCommandTest::SetUp();
    LoadPlayer();
  }
  // Runs the statement; the frame after it has given the order is the waiting one.
  void StartWait(const std::string& statement) {
    Start(statement + " Assign($R, 1);");
    gc_ScriptRunner.Run();
    ASSERT_EQ(gc_ScriptRunner.GetState(), 2u);
  }
  // One frame with the character in that action state; whether the script still waits.
  bool FrameWith(int state) {
    Hero0().m_Order.nOrder = -1;
    Hero0().m_byActState = static_cast<uint8_t>(state);
    gc_ScriptRunner.Run();
    return gc_ScriptRunner.GetState() == 2 && Var("R") == 0;
  }
};

TEST_F(PlayerWalkWaitTest, WaitsUntilTheCharacterStandsOnTheGoal) {
  gc_Player.m_bCanRun = 0;
  StartWait("PlayerRunto(9, 24);");
  EXPECT_EQ(gc_Player.m_bCanRun, 1u);
  EXPECT_EQ(Hero0().m_Order.nOrder, 3);
  EXPECT_TRUE(FrameWith(3));  // still running: nothing is done
  EXPECT_EQ(Hero0().m_Order.nOrder, -1);
  EXPECT_TRUE(FrameWith(2));  // any state but standing counts as moving
  EXPECT_TRUE(FrameWith(0));  // stands short of the goal: the order again
  EXPECT_EQ(Hero0().m_Order.nOrder, 3);
  EXPECT_EQ(Hero0().m_Order.nX, 9);
  EXPECT_EQ(Hero0().m_Order.nY, 24);
  Hero0().PlaceAt(9, 24);
  EXPECT_TRUE(FrameWith(2));  // on the goal but still moving
  EXPECT_FALSE(FrameWith(0));
  RunToEnd();
  EXPECT_EQ(Var("R"), 1);
}

TEST_F(PlayerWalkWaitTest, AGoalAnotherCharacterHoldsEndsTheWaitOnceTheCharacterStops) {
  TNpc& other = g_Npc[gc_Player.m_sIndex + 1];
  other.Init(static_cast<uint16_t>(gc_Player.m_sIndex + 1));
  other.PlaceAt(8, 24);
  StartWait("PlayerGoto(8, 24);");
  EXPECT_TRUE(FrameWith(2));
  EXPECT_FALSE(FrameWith(0));
  EXPECT_EQ(Hero0().m_Order.nOrder, 2);  // the order was given once more before the wait ended
  other.Remove();
}

TEST_F(PlayerWalkWaitTest, GotoDirWalksThatManyStepsFromTheCharactersTile) {
  int x = kHeroX, y = kHeroY;
  Map::StepN(x, y, 6, 3);
  StartWait("PlayerGotoDir(6, 3);");
  EXPECT_EQ(Hero0().m_Order.nOrder, 2);
  EXPECT_EQ(Hero0().m_Order.nX, x);
  EXPECT_EQ(Hero0().m_Order.nY, y);
  Hero0().PlaceAt(x, y);
  EXPECT_FALSE(FrameWith(0));
}

TEST_F(PlayerWalkWaitTest, TheWaitEndsWhenThePlayersRecordIsNotLive) {
  // The record taken off the map while the player still names it, and the player cleared.
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "cleared" : "removed");
    if (!gc_Player.Npc()) LoadPlayer();
    SetScriptVar("R", 0);
    StartWait("PlayerGoto(9, 24);");
    EXPECT_TRUE(FrameWith(2));
    const int index = gc_Player.m_sIndex;
    if (clear)
      gc_Player.Clear();
    else
      g_Npc[index].Remove();
    gc_ScriptRunner.Run();
    EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
    EXPECT_EQ(g_Npc[index].m_Order.nOrder, -1);  // no order to a free record
    RunToEnd();
    EXPECT_EQ(Var("R"), 1);
  }
}

TEST_F(PlayerCommandTest, FileNamesFromScriptsStayInsideTheRoot) {
  LoadPlayer();
  Write("Ini/player.ini", ReadBack("Save/Game/player.ini"));
  const std::string before = ReadBack("Save/Game/player.ini");
  gc_GuiState.SetPortrait("old.rpc");
  struct Case {
    const char* statement;
  } cases[] = {
      {"LoadPlayer(\"..\\..\\Ini\\player.ini\");"},
      {"LoadPlayer(\"\\Ini\\player.ini\");"},
      {"SavePlayer(\"..\\x.ini\");"},
      {"SavePlayer(\"\\Ini\\x.ini\");"},
      {"SavePlayer(\"C:x.ini\");"},
      {"SetGuiPlayerFace(\"..\\..\\face.rpc\");"},
      {"SetGuiPlayerFace(\"/etc/face.rpc\");"},
      {"SetPlayerDefImg(\"..\\..\\ini\\npcres\\x.ini\");"},
      {"SetPlayerDefImg(\"D:\\x.ini\");"},
  };
  const int index = gc_Player.m_sIndex;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    ClearDebugLog();
    RunScript(c.statement);
    EXPECT_TRUE(LogHas("file name refused"));
    EXPECT_EQ(gc_Player.m_sIndex, index);  // the player was not loaded again
    EXPECT_STREQ(Hero0().m_szNpcIni, "hero.ini");
    EXPECT_STREQ(gc_Player.m_szDefImgFile, "hero.ini");
    EXPECT_STREQ(gc_GuiState.PortraitFile(), "old.rpc");
  }
  EXPECT_FALSE(Exists("Save/x.ini"));
  EXPECT_FALSE(Exists("Ini/x.ini"));
  EXPECT_EQ(ReadBack("Save/Game/player.ini"), before);
  // A name below the root is a picture's name like any other.
  RunScript("SetGuiPlayerFace(\"\\Gfx\\face.rpc\");");
  EXPECT_STREQ(gc_GuiState.PortraitFile(), "\\Gfx\\face.rpc");
}

}  // namespace

namespace {

TEST_F(PlayerCommandTest, HorsesComeGoAndAreRiddenWhereRidingIsAllowed) {
  Write("ini/Horse.ini", writers::HorseNameListIni({{3, "pony.ini"}}));
  writers::HorseFile pony;
  pony.name = "pony";
  pony.level = 1;
  pony.maxLevel = 3;
  Write("ini/Horse/pony.ini", writers::HorseIni(pony));
  LoadPlayer();
  RunScript("AddHorse(3); UpHorse;");
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 3);
  EXPECT_EQ(gc_Player.m_sHorseIdx, 0);
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);

  RunScript("DisableUpHorse;");  // dismounts first
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  EXPECT_EQ(gc_Player.m_bCanUpDownHorse, 0u);
  RunScript("UpHorse;");
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  RunScript("EnableUpHorse; UpHorse;");
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  RunScript("DownHorse;");
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);

  RunScript("DelHorse(0);");  // no horse has number 0
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 3);
  RunScript("DelHorse(3);");
  EXPECT_EQ(gc_Player.m_Horse[0].wId, 0);
  RunScript("AddHorse(3); AddHorse(3); UpHorse; ClearHorse;");
  EXPECT_EQ(gc_Player.m_sPlayerState, 0);
  for (const THorse& h : gc_Player.m_Horse) EXPECT_EQ(h.szIniFile[0], 0);
}

// The system screen's mount button shows what it would do: the mount picture on foot, the
// dismount picture riding. Whatever mounts or dismounts the player turns it over, a script too.
TEST_F(PlayerCommandTest, TheMountButtonFollowsTheMountsOfScripts) {
  Write("ini/Horse.ini", writers::HorseNameListIni({{3, "pony.ini"}}));
  writers::HorseFile pony;
  pony.name = "pony";
  Write("ini/Horse/pony.ini", writers::HorseIni(pony));
  for (const char* tab : {"Equip.ini", "Attrib.ini", "System.ini"})
    Write(std::string("ini/ui/system/") + tab, writers::LayoutIni(writers::CheckBtnIni{.rect = {0, 0, 16, 16}}));
  const int mount = art.AddRle("up.rpc", 16, 16), dismount = art.AddRle("down.rpc", 16, 16);
  const std::pair<const char*, const char*> buttons[] = {
      {"Restore.ini", ""}, {"HorseUp.ini", "up.rpc"}, {"HorseDown.ini", "down.rpc"}};
  for (const auto& [file, image] : buttons)
    Write(std::string("ini/ui/system/") + file,
          writers::LayoutIni(writers::TrackBtnIni{.rect = {0, 0, 16, 16}, .image = image}));
  LoadPlayer();
  gc_GuiSystem.Init();
  const int32_t& button = gc_GuiSystem.m_Mount.m_nImage;
  ASSERT_EQ(button, mount);

  struct Step {
    const char* script;
    int picture;
  } steps[] = {
      {"AddHorse(3); UpHorse;", dismount},
      {"DownHorse;", mount},
      {"UpHorse;", dismount},
      {"DisableUpHorse;", mount},  // dismounts first
      {"EnableUpHorse; UpHorse;", dismount},
      {"ClearHorse;", mount},  // the stable empties
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.script);
    RunScript(s.script);
    EXPECT_EQ(button, s.picture);
    EXPECT_EQ(gc_Player.m_sPlayerState, s.picture == dismount ? 1 : 0);
  }
  // A saved game that was riding loads its button turned.
  RunScript("AddHorse(3); UpHorse; SavePlayer;");
  gc_GuiSystem.m_Mount.m_nImage = mount;
  RunScript("LoadPlayer;");
  EXPECT_EQ(gc_Player.m_sPlayerState, 1);
  EXPECT_EQ(button, dismount);
}

}  // namespace
