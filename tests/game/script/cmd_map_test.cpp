// The commands of the map, the camera, the weather and the map objects, run as scripts with their
// real owners on a small map: the camera's paced scroll, the map change from a trap and what it
// keeps, the traps that only SaveMapTrap keeps, effects launched from the stored point, objects
// found by name or owner, and names that leave the game's root.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/shell/gamestate.h"
#include "game/play/game.h"
#include "tests/game/script/cmd_root.h"
#include "world/map/map.h"

namespace {

class MapCmdTest : public ScriptCmdTest {
 protected:
  void SetUp() override {
    ScriptCmdTest::SetUp();
    WriteMap("a.map", 40, 80);
    WriteMap("b.map", 40, 80);
    // The traps of both maps, as a new game's state gives them.
    Write("Save/Game/Traps.ini", writers::TrapsIni({{"a", {{1, "old.txt"}}}, {"b", {{2, "b2.txt"}}}}));
    ASSERT_EQ(Map.Load("a.map", 0), 1) << DebugLogText();
  }
  // A flying object that stays a while, launched by record 0.
  void LaunchSpark() {
    Write("ini/magic/spark.ini", writers::FlightIni(writers::FlightDef().Key("MoveKind", 2).Key("LifeFrame", 50)));
    g_Npc[0].m_MapX = g_Npc[0].m_MapY = 4;
    gc_FlySet.Launch("spark.ini", 1, 0, 0, 0, 0);
  }
};

TEST_F(MapCmdTest, MoveScreenScrollsByTheSpeedOnEveryDueTickUntilTheDistanceIsUsed) {
  struct Case {
    int speed, distance, scrolls, frames;
  } cases[] = {{2, 5, 3, 4}, {2, 0, 0, 1}, {1, 1, 1, 1}, {-3, 4, 4, 5}, {3, 6, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " distance " << c.distance);
    Map.SetCamera(0, 0);
    const int frames = RunLines(
        {"SetMoveScrSpeed(" + std::to_string(c.speed) + ");", "MoveScreen(6, " + std::to_string(c.distance) + ");"});
    // Right: 2 pixels a unit of speed; a speed of 0 or less is 1.
    EXPECT_EQ(Map.GetCameraX(), c.scrolls * 2 * std::max(c.speed, 1));
    // One scroll a frame; a distance used up in the first call goes on in the same frame.
    EXPECT_EQ(frames, c.frames);
  }
  // While the play object's update tick is not due the camera stays and the command waits.
  Map.SetCamera(0, 0);
  Queue({"SetMoveScrSpeed(1); MoveScreen(6, 2);"});
  for (int i = 0; i < 3; ++i) Step(0);
  EXPECT_EQ(Map.GetCameraX(), 0);
  EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
  Step();
  Step();
  EXPECT_EQ(Map.GetCameraX(), 4);
  EXPECT_EQ(gc_ScriptRunner.GetState(), 1u);
}

// Distances, steps and tiles as large as an int holds: each command ends within its call, the
// camera where a move of ordinary size that goes as far leaves it, a walk's goal off the map on
// the line it was sent along.
TEST_F(MapCmdTest, HugeDistancesStepsAndTilesEndAtOnceAtTheMapsEdge) {
  struct Case {
    const char* huge;
    const char* ordinary;  // a statement that leaves the camera where huge does; none for walks
    int index, x, y;       // a walk's character, and where it stands
    bool (*goal)(int x, int y, int goalX, int goalY);
  };
  const Case cases[] = {
      {"SetMapPos(2147483647, 2147483647);", "SetMapPos(39, 79);", 0, 0, 0, nullptr},
      {"SetMapPos(-2147483648, -2147483648);", "SetMapPos(0, 0);", 0, 0, 0, nullptr},
      {"SetScreenCenter(2147483647, -2147483648);", "SetScreenCenter(39, 0);", 0, 0, 0, nullptr},
      {"SetScreenCenter(-2147483648, 2147483647);", "SetScreenCenter(0, 79);", 0, 0, 0, nullptr},
      // The script-only state paces no scroll: it finishes in its first call.
      {"MoveScreen(6, 2147483647);", "MoveScreen(6, 3000);", 0, 0, 0, nullptr},
      {"MoveScreen(1, 2147483647);", "MoveScreen(1, 3000);", 0, 0, 0, nullptr},
      {"NpcGotoDir(\"Walker\", 0, 2147483647);", nullptr, 1, 8, 20,
       [](int x, int, int gx, int gy) { return gx == x && gy >= Map.GetHeight(); }},
      {"PlayerGotoDir(2, 2147483647);", nullptr, 2, 10, 30,
       [](int, int y, int gx, int gy) { return gx < 0 && gy == y; }},
  };
  Named(1, "Walker", 0, 8, 20);
  Make(2, 3, 10, 30);  // the player's character
  for (const Case& c : cases) {
    SCOPED_TRACE(c.huge);
    GameState = GS_SCRIPT;
    auto camera = [this](const char* line) {
      Map.SetCamera(640, 320);
      Queue({line});
      Step();
      EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
      return std::make_pair(Map.GetCameraX(), Map.GetCameraY());
    };
    if (c.ordinary) {
      EXPECT_EQ(camera(c.huge), camera(c.ordinary));
      continue;
    }
    GameState = GS_PLAY;
    Queue({c.huge});
    Step();
    const TNpc& walker = g_Npc[c.index];
    EXPECT_EQ(walker.m_Order.nOrder, 2);
    EXPECT_TRUE(c.goal(c.x, c.y, walker.m_Order.nX, walker.m_Order.nY))
        << walker.m_Order.nX << "," << walker.m_Order.nY;
    gc_ScriptRunner.End();
  }
}

TEST_F(MapCmdTest, TheCameraFollowsANamedCharacterOrNone) {
  Named(3, "Guide", 0, 10, 30);
  Map.SetCamera(0, 0);
  RunLines({"CameraWithNpc(\"Nobody\");"});
  EXPECT_EQ(gc_NpcSet.GetFollowed(), 0);
  EXPECT_EQ(Map.GetCameraX(), 0);
  EXPECT_EQ(Map.GetCameraY(), 0);
  RunLines({"CameraWithNpc(\"Guide\");"});
  EXPECT_EQ(gc_NpcSet.GetFollowed(), 3);
  const int x = Map.GetCameraX(), y = Map.GetCameraY();
  Map.CenterOn(10, 30);
  EXPECT_EQ(Map.GetCameraX(), x);
  EXPECT_EQ(Map.GetCameraY(), y);
  EXPECT_GT(y, 0);
  // SetMapPos puts the camera's corner on the tile's box.
  RunLines({"SetMapPos(5, 21);"});
  int px = 5, py = 21;
  Map::TileToPixel(px, py);
  EXPECT_EQ(Map.GetCameraX(), px & ~31);
  EXPECT_EQ(Map.GetCameraY(), py & ~15);
}

TEST_F(MapCmdTest, LoadMapFromATrapSavesTheCharactersAndObjectsWhereTheyCameFrom) {
  struct Case {
    int trap;
    const char* flag;
    bool saved;
  } cases[] = {{4, "", true}, {4, ", 1", true}, {4, ", 0", false}, {-1, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "trap " << c.trap << " flag '" << c.flag << "'");
    ASSERT_EQ(Map.Load("a.map", 0), 1);
    LoadFile({writers::NpcRecord("Guard", 0, 3, 6).Key("NpcIni", "body.ini")});
    LoadObjects("t.obj", {Box("crate", 5, 8, 8)});
    gc_ScriptRunner.SetTrap(c.trap, "gate.txt");
    LaunchSpark();
    ASSERT_GT(gc_FlySet.CountLiving(), 0);
    g_Npc[gc_NpcSet.FindByName("Guard")].PlaceAt(5, 7);
    gc_ObjSet.GetLive(gc_ObjSet.FindByName("crate"))->SetPos(9, 11);
    RunLines({std::string("LoadMap(\"b.map\"") + c.flag + ");"});
    EXPECT_STREQ(Map.GetName(), "b.map");
    EXPECT_EQ(gc_FlySet.CountLiving(), 0);
    EXPECT_EQ(gc_NpcSet.FindByName("Guard"), 0);
    EXPECT_EQ(gc_ObjSet.FindByName("crate"), 0);
    // The files the sets came from hold what was left, or what they held before.
    EXPECT_EQ(IniValue("\\Save\\Game\\t.npc", "NPC000", "MapX"), c.saved ? "5" : "3");
    EXPECT_EQ(IniValue("\\Save\\Game\\t.obj", "OBJ000", "MapY"), c.saved ? "11" : "8");
    EXPECT_EQ(gc_ScriptRunner.Trap(), c.saved ? -1 : c.trap);
    EXPECT_EQ(gc_ScriptRunner.TrapScript(), c.saved ? "" : "gate.txt");
  }
}

TEST_F(MapCmdTest, TheOwnerCharacterOfAMapChangeIsNotTurnedBackAtTheEnd) {
  // The owner leaves with its map; the record it held takes a character of the new map.
  TNpc& owner = Named(5, "Keeper", 0, 6, 6);
  owner.SetDir(2);
  gc_ScriptRunner.SetOwnerNpc(5);
  Queue({"LoadMap(\"b.map\"); Sleep(0);"});
  Step();
  ASSERT_FALSE(g_Npc[5].IsLive());
  TNpc& newcomer = Named(5, "Newcomer", 0, 9, 9);
  newcomer.SetDir(6);
  Step();
  Step();
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
  EXPECT_EQ(newcomer.m_byDir, 6);
}

TEST_F(MapCmdTest, ASetTrapIsLostOnReloadUnlessSaved) {
  EXPECT_STREQ(Map.TrapScript(1), "old.txt");
  RunLines({"SetMapTrap(1, \"new.txt\"); SetMapTrap(3, \"three.txt\");", "LoadMap(\"a.map\");"});
  EXPECT_STREQ(Map.TrapScript(1), "old.txt");
  EXPECT_STREQ(Map.TrapScript(3), "");
  RunLines({"SetMapTrap(1, \"new.txt\"); SetMapTrap(3, \"three.txt\"); SaveMapTrap;", "LoadMap(\"b.map\");",
            "LoadMap(\"a.map\");"});
  EXPECT_STREQ(Map.TrapScript(1), "new.txt");
  EXPECT_STREQ(Map.TrapScript(3), "three.txt");
  // The other map's section stays as it was.
  EXPECT_EQ(IniValue("\\Save\\Game\\Traps.ini", "b", "2"), "b2.txt");
}

TEST_F(MapCmdTest, AddEffectLaunchesFromTheStoredPointWithRecordZeroAsCaster) {
  LaunchSpark();
  gc_FlySet.Clear();
  LoadObjects("t.obj", {Box("well", 5, 7, 13)});
  RunLines({"GetObjPos(\"well\");", "AddEffect(\"spark.ini\", -1, -1, 1, 9, 20, 1, 77);"});
  const TNpc& caster = g_Npc[0];
  EXPECT_EQ(caster.IsLive(), 0);
  EXPECT_EQ(caster.m_MapX, 7);
  EXPECT_EQ(caster.m_MapY, 13);
  EXPECT_EQ(caster.m_nDestX, 9);
  EXPECT_EQ(caster.m_nDestY, 20);
  EXPECT_EQ(caster.m_byRelation, 1);
  EXPECT_EQ(caster.m_nAttack, 77);
  ASSERT_GT(gc_FlySet.CountLiving(), 0);
  // A target of -1, -1 is the position itself; only both -1 stand for the point.
  RunLines({"AddEffect(\"spark.ini\", -1, 4, 1, -1, -1, 0, 5);"});
  EXPECT_EQ(caster.m_MapX, -1);
  EXPECT_EQ(caster.m_MapY, 4);
  EXPECT_EQ(caster.m_nDestX, -1);
  EXPECT_EQ(caster.m_nDestY, 4);
  RunLines({"AddEffect(\"spark.ini\", 6, 8, 1, -1, -1, 0, 5);"});
  EXPECT_EQ(caster.m_nDestX, 6);
  EXPECT_EQ(caster.m_nDestY, 8);
}

TEST_F(MapCmdTest, ObjectsAreFoundByNameOrByTheOwner) {
  LoadObjects("t.obj", {Box("chest", 1, 4, 10), Box("rock", 5, 6, 10), Box("rock", 5, 6, 12), Box("", 2, 8, 10),
                        Box("", 2, 8, 12)});
  const int chest = gc_ObjSet.FindByName("chest");
  ASSERT_GT(chest, 0);
  // An empty name is the owner object.
  gc_ScriptRunner.SetOwnerObj(chest);
  Queue({"OpenBox(\"\"); SetObjScript(\"\", \"open.txt\"); GetObjPos(\"\");", "SetObjPos(\"chest\", 5, 15);",
         "SetObjKind(\"rock\", 0); OpenBox(\"nothing\");"});
  Step();
  const TObj* c = gc_ObjSet.GetLive(chest);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetAnimCommand(), TObj::kAnimForward);
  EXPECT_STREQ(c->GetScriptFile(), "open.txt");
  EXPECT_EQ(gc_ScriptRunner.PointX(), 4);
  EXPECT_EQ(gc_ScriptRunner.PointY(), 10);
  EXPECT_EQ(c->GetMapX(), 5);
  EXPECT_EQ(c->GetMapY(), 15);
  EXPECT_EQ(Map.GetObjCount(4, 10), 0);
  EXPECT_EQ(Map.GetObjCount(5, 15), 1);
  // SetObjKind changes the first of that name only.
  EXPECT_EQ(gc_ObjSet.GetLive(gc_ObjSet.FindByName("rock"))->GetKind(), 0);
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 5);
  // CloseBox through the name; DelObj takes every object of a name, ClearBody every Kind 2.
  RunLines({"CloseBox(\"chest\"); DelObj(\"rock\"); ClearBody;"});
  EXPECT_EQ(c->GetAnimCommand(), TObj::kAnimBackward);
  EXPECT_EQ(gc_ObjSet.FindByName("rock"), 0);
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 1);
  EXPECT_EQ(Map.GetObjCount(8, 10) + Map.GetObjCount(8, 12) + Map.GetObjCount(6, 10), 0);
}

TEST_F(MapCmdTest, AddObjCopiesTheTemplateAndTheObjectFilesLiveInTheSaveDirectory) {
  WriteObjectTemplate("lamp.ini", Box("lamp", 5, 0, 0));
  RunLines({"LoadObj(\"none.obj\");", "AddObj(\"lamp.ini\", 3, 9, 0); SaveObj(\"\");", "AddObj(\"lamp.ini\", 5, 9, 0);",
            "SaveObj(\"two.obj\");"});
  const int lamp = gc_ObjSet.FindByName("lamp");
  ASSERT_GT(lamp, 0);
  EXPECT_EQ(gc_ObjSet.GetLive(lamp)->GetMapX(), 3);
  EXPECT_EQ(Map.GetObjCount(3, 9), 1);
  // An empty name saves under the file last loaded.
  EXPECT_EQ(IniValue("\\Save\\Game\\none.obj", "Head", "Count"), "1");
  EXPECT_EQ(IniValue("\\Save\\Game\\two.obj", "Head", "Count"), "2");
  RunLines({"LoadObj(\"none.obj\");"});
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 1);
}

TEST_F(MapCmdTest, NamesThatLeaveTheRootReadAndWriteNothing) {
  Write("outside.map", writers::MapFileBytes(writers::MapFile::Grid(8, 8)));
  Write("Save/outside.obj", writers::ObjectFileIni("a.map", {Box("thief", 5, 1, 1)}));
  LoadObjects("t.obj", {Box("crate", 5, 8, 8)});
  RunLines({"SaveObj(\"..\\escaped.obj\"); SaveObj(\"..\\..\\..\\escaped.obj\");", "LoadObj(\"..\\outside.obj\");",
            "LoadMap(\"..\\outside.map\");"});
  EXPECT_FALSE(Exists("Save/escaped.obj"));
  EXPECT_FALSE(Exists("../escaped.obj"));
  EXPECT_EQ(gc_ObjSet.FindByName("thief"), 0);
  // Refused before the command acts: the map stays.
  EXPECT_TRUE(Logged("LoadMap: file name refused: ..\\outside.map"));
  EXPECT_STREQ(Map.GetName(), "a.map");
  EXPECT_NE(gc_ObjSet.FindByName("crate"), 0);
}

}  // namespace
