// The object set: object files read back as they were saved, the map's own objects kept and not
// doubled by a load, a saved game's objects restored exactly, records of the map file, barriers as the map sees them,
// the full set, names, scripts, and where and how objects are drawn by the map's two passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/data/inifile.h"
#include "engine/display/blit.h"
#include "tests/world/objects/objects_root.h"
#include "tools/writers/map_writer.h"

namespace {

class ObjSetTest : public ObjectsRootTest {
 protected:
  // What an object file keeps of an object, and what reading it gives back.
  static std::string Fields(const TObj& o) {
    return std::string(o.GetName()) + "|" + o.GetObjFile() + "|" + o.GetWavFile() + "|" + o.GetScriptFile() + "|" +
           std::to_string(o.GetKind()) + " " + std::to_string(o.GetDir()) + " " + std::to_string(o.GetLum()) + " " +
           std::to_string(o.GetMapX()) + "," + std::to_string(o.GetMapY()) + " damage " +
           std::to_string(o.GetDamage()) + " frame " + std::to_string(o.GetRes().GetFrame()) + " bottom " +
           std::to_string(o.GetOnBottom()) + " die " + std::to_string(o.GetDie()) + " tran " +
           std::to_string(o.GetTranLevel()) + " count " + std::to_string(o.GetCount()) + " height " +
           std::to_string(o.GetHeightTiles());
  }
  static std::vector<std::string> AllFields() {
    std::vector<std::string> v;
    for (int i = 1; i < TObjSet::kSlots; ++i)
      if (const TObj* o = gc_ObjSet.GetLive(i)) v.push_back(Fields(*o));
    return v;
  }
  void WriteObjects(const std::string& rel, const std::vector<writers::MapObjectKeys>& objects) {
    Write(rel, writers::Lzpk(writers::ObjectFileIni("a.map", objects)));
  }
  void WriteMap(const std::string& name, const writers::MapFile& m) { Write("Map/" + name, writers::MapFileBytes(m)); }
  // Records of a map file, read as Map::Load reads them.
  int LoadRecords(const std::vector<writers::MapObject>& records) {
    std::string bytes;
    for (const auto& r : records) bytes += writers::MapObjectBytes(r);
    Write("records.bin", bytes);
    TDataFile f;
    EXPECT_EQ(f.Open("\\records.bin"), 1);
    return gc_ObjSet.LoadFromMap(&f, static_cast<int>(records.size()));
  }
};

TEST_F(ObjSetTest, AnObjectFileReadsBackAsItWasSaved) {
  WriteRes("box.ini", "box.mpc", BarSprite(2, 4));
  WriteRes("mark.ini", "mark.mpc", BarSprite(1, 3));
  std::vector<writers::MapObjectKeys> in = {Keys("chest", "box.ini", 1, 4, 7), Keys("", "mark.ini", 2, 6, 8),
                                            Keys("spikes", "mark.ini", 6, 9, 9)};
  in[0].scriptFile = "chest.txt";
  in[0].dir = 1;
  in[0].lum = 3;
  in[0].frame = 3;
  in[1].count = 40;
  in[1].die = 1;
  in[1].tranLevel = 20;
  in[1].onBottom = 1;
  in[2].damage = 12;
  in[2].frame = 1;
  WriteObjects("Save/Game/in.obj", in);
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Load("in.obj", 1);
  const std::vector<std::string> loaded = AllFields();
  const std::vector<std::string> expected = {
      "chest|box.ini||chest.txt|1 1 3 4,7 damage 0 frame 3 bottom 0 die 0 tran 0 count 100 height 1",
      "|mark.ini|||2 0 0 6,8 damage 0 frame 0 bottom 1 die 1 tran 20 count 40 height 1",
      "spikes|mark.ini|||6 0 0 9,9 damage 12 frame 1 bottom 0 die 0 tran 0 count 100 height 1",
  };
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(Map.GetObjectAt(4, 7), 1);
  EXPECT_EQ(Map.GetObjectAt(9, 9), 3);

  gc_ObjSet.Save("out.obj", 1);
  EXPECT_EQ(gc_ObjSet.GetFileName(), "out.obj");
  EXPECT_EQ(ReadBack("Save/Game/out.obj").substr(0, 4), "LZPK");
  TIniFile saved;
  ASSERT_EQ(saved.LoadPacked("out.obj"), 1);
  int32_t count = 0;
  saved.GetInt("Head", "Count", 0, &count);
  EXPECT_EQ(count, 3);

  gc_ObjSet.Clear();
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 0);
  EXPECT_EQ(gc_ObjSet.GetFileName(), "");
  EXPECT_EQ(Map.GetObjCount(4, 7), 0);
  gc_ObjSet.Load("out.obj", 1);
  EXPECT_EQ(AllFields(), expected);
  EXPECT_EQ(gc_ObjSet.GetFileName(), "out.obj");

  // Saved unpacked, the same text can be read as it is.
  gc_ObjSet.Save("plain.obj", 0);
  EXPECT_EQ(ReadBack("Save/Game/plain.obj").substr(0, 6), "[Head]");
  gc_ObjSet.Save("", 0);  // nothing: the name stays
  EXPECT_EQ(gc_ObjSet.GetFileName(), "plain.obj");

  ClearDebugLog();
  gc_ObjSet.Load("missing.obj", 1);
  EXPECT_TRUE(LogHas("TObjSet::Load(missing.obj) Failed"));
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 0);
  gc_ObjSet.Save("no\\such\\dir\\x.obj", 0);
  EXPECT_TRUE(LogHas("TObjSet::Save() Failed"));
}

// The text an object file's section is written as, key by key in the order of the rows.
TEST_F(ObjSetTest, AnObjectIsSavedAsItsSectionsGoldenText) {
  WriteRes("mark.ini", "mark.mpc", BarSprite(1, 3));
  writers::MapObjectKeys k = Keys("well", "mark.ini", 5, 4, 7, "drip.wav");
  k.scriptFile = "well.txt";
  k.dir = 2;
  k.lum = 9;
  k.damage = -3;
  k.frame = 2;
  k.onBottom = 1;
  k.die = 1;
  k.tranLevel = 17;
  k.count = 55;
  WriteObjects("Save/Game/in.obj", {k});
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Load("in.obj", 1);
  gc_ObjSet.Save("out.obj", 0);
  EXPECT_EQ(ReadBack("Save/Game/out.obj"),
            "[Head]\r\nMap=\r\nCount=1\r\n\r\n[OBJ000]\r\nObjName=well\r\nObjFile=mark.ini\r\nWavFile=drip.wav\r\n"
            "ScriptFile=well.txt\r\nKind=5\r\nDir=2\r\nLum=9\r\nMapX=4\r\nMapY=7\r\nDamage=-3\r\nFrame=2\r\n"
            "OnBottom=1\r\nDie=1\r\nTranLevel=17\r\nCount=55\r\n\r\n");
}

// A number past its field is held at the field's end, never wrapped: Die=256 stays dying and
// Kind=65537 is no box. A save writes the held number back.
TEST_F(ObjSetTest, NumbersPastTheirFieldsAreHeldAndSavedHeld) {
  WriteRes("mark.ini", "mark.mpc", BarSprite(1, 3));
  struct Case {
    long file;
    int i16, u8, frame;  // the 16-bit Kind, Dir and Lum; the 8-bit Die and TranLevel; the frame shown
  };
  const Case cases[] = {
      {256, 256, 255, 0},
      {65537, 32767, 255, 0},  // wrapped, Frame=65537 would show frame 1
      {-1, -1, 0, 0},
      {2147483647, 32767, 255, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::MapObjectKeys k = Keys("x", "mark.ini", c.file, 4, 7);
    k.dir = k.lum = c.file;
    k.frame = k.die = k.tranLevel = c.file;
    WriteObjects("Save/Game/in.obj", {k});
    SetDataDir("\\Save\\Game");
    gc_ObjSet.Load("in.obj", 1);
    const TObj* o = gc_ObjSet.GetLive(1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetKind(), c.i16);
    EXPECT_EQ(o->GetDir(), c.i16);
    EXPECT_EQ(o->GetLum(), c.i16);
    EXPECT_EQ(o->GetDie(), c.u8);
    EXPECT_EQ(o->GetTranLevel(), c.u8);
    EXPECT_EQ(o->GetRes().GetFrame(), c.frame);

    gc_ObjSet.Save("out.obj", 0);
    TIniFile saved;
    ASSERT_EQ(saved.Load("out.obj"), 1);
    auto key = [&](const char* name) { return saved.GetString("OBJ000", name); };
    EXPECT_EQ(key("Kind"), std::to_string(c.i16));
    EXPECT_EQ(key("Dir"), std::to_string(c.i16));
    EXPECT_EQ(key("Lum"), std::to_string(c.i16));
    EXPECT_EQ(key("Die"), std::to_string(c.u8));
    EXPECT_EQ(key("TranLevel"), std::to_string(c.u8));
    gc_ObjSet.Clear();
  }
}

TEST_F(ObjSetTest, AFrameAtOrPastTheFramesOfADirectionStartsAtZero) {
  WriteRes("four.ini", "four.mpc", BarSprite(2, 4));
  const struct {
    long frame;
    int current;
  } rows[] = {{0, 0}, {3, 3}, {4, 0}, {7, 0}, {40000, 0}, {-2, 0}};
  std::vector<writers::MapObjectKeys> in;
  for (const auto& r : rows) {
    in.push_back(Keys("", "four.ini", 1, 2, 2));
    in.back().frame = r.frame;
  }
  WriteObjects("Save/Game/f.obj", in);
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Load("f.obj", 1);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].frame);
    EXPECT_EQ(gc_ObjSet.GetObj(i + 1)->GetRes().GetFrame(), rows[i].current);
  }
}

TEST_F(ObjSetTest, SavingAndLoadingAgainKeepsExactlyTheObjectsThatWereThere) {
  WriteRes("tree.ini", "tree.mpc", BarSprite(1, 2));
  WriteRes("box.ini", "box.mpc", BarSprite(1, 4));
  writers::MapFile m = writers::MapFile::Grid(20, 40);
  // Two trees of one picture on one tile, a second picture there, and a box.
  m.objects = {{"tree.ini", 0, 0, 0, 0, 0, 0, 3, 5},
               {"tree.ini", 0, 0, 0, 0, 0, 0, 3, 5},
               {"box.ini", 0, 0, 0, 0, 0, 0, 3, 5},
               {"box.ini", 0, 0, 1, 0, 0, 0, 6, 6}};
  WriteMap("a.map", m);
  Write("Save/Game/keep", "");
  ASSERT_EQ(Map.Load("a.map", 0), 1);
  ASSERT_EQ(gc_ObjSet.GetLiveCount(), 4);
  gc_ObjSet.GetObj(4)->SetAnimCommand(TObj::kAnimForward);
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Save("a.obj", 1);

  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    // The map again, then its objects as LoadObj reads them.
    ASSERT_EQ(Map.Load("a.map", 0), 1);
    SetDataDir("\\Save\\Game");
    gc_ObjSet.Load("a.obj", 1);
    EXPECT_EQ(gc_ObjSet.GetLiveCount(), 4);
    EXPECT_EQ(Map.GetObjCount(3, 5), 3);
    EXPECT_EQ(Map.GetObjCount(6, 6), 1);
    EXPECT_EQ(gc_ObjSet.GetBarrierAt(6, 6), 0x60);
    // The objects loaded again by a script, without the map.
    gc_ObjSet.Load("a.obj", 1);
    EXPECT_EQ(gc_ObjSet.GetLiveCount(), 4);
    EXPECT_EQ(Map.GetObjCount(3, 5), 3);
    gc_ObjSet.Save("a.obj", 1);
  }
  // Every object is still written, the map's own included.
  TIniFile saved;
  ASSERT_EQ(saved.LoadPacked("a.obj"), 1);
  int32_t count = 0;
  saved.GetInt("Head", "Count", 0, &count);
  EXPECT_EQ(count, 4);

  // Loading frees the others and keeps the map's loops.
  gc_ObjSet.Load("", 1);
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 3);
  EXPECT_EQ(Map.GetObjCount(6, 6), 0);
  EXPECT_EQ(Map.GetBlock(6, 6), 0);
}

// A saved game's object file holds every object that was live: restored, it takes the place of
// what the map put down, the map's own loops among them, and the objects the map placed keep the
// offsets it gave them (no object file holds offsets).
TEST_F(ObjSetTest, RestoringASavedGameGivesBackExactlyItsObjects) {
  WriteRes("tree.ini", "tree.mpc", BarSprite(1, 2));
  WriteRes("box.ini", "box.mpc", BarSprite(1, 4));
  writers::MapFile m = writers::MapFile::Grid(20, 40);
  // Loops: one kept as it is, one deleted, one moved, one made static; a box of the map.
  m.objects = {{"tree.ini", 0, 0, 0, 0, 5, -7, 3, 5},
               {"tree.ini", 0, 0, 0, 0, 0, 0, 4, 5},
               {"tree.ini", 0, 0, 0, 0, 2, 2, 5, 5},
               {"box.ini", 0, 0, 0, 0, -3, 4, 6, 5},
               {"box.ini", 0, 0, 1, 0, 1, 1, 6, 6}};
  WriteMap("a.map", m);
  Write("Save/Game/keep", "");
  ASSERT_EQ(Map.Load("a.map", 0), 1);
  auto line = [](const TObj& o) {
    return Fields(o) + " offset " + std::to_string(o.GetOffsetX()) + "," + std::to_string(o.GetOffsetY());
  };
  auto all = [&] {
    std::vector<std::string> v;
    for (int i = 1; i < TObjSet::kSlots; ++i)
      if (const TObj* o = gc_ObjSet.GetLive(i)) v.push_back(line(*o));
    return v;
  };
  gc_ObjSet.GetObj(2)->Free();
  gc_ObjSet.GetObj(3)->SetPos(8, 9);
  gc_ObjSet.GetObj(4)->SetKind(TObj::kStatic);
  gc_ObjSet.GetObj(5)->SetScriptFile("open.txt");
  const std::vector<std::string> saved = all();
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Save("a.obj", 1);

  ASSERT_EQ(Map.Load("a.map", 0), 1);
  SetDataDir("\\Save\\Game");
  gc_ObjSet.Restore("a.obj");
  EXPECT_EQ(all(), (std::vector<std::string>{
                       saved[0],
                       // Moved off its tile, it stands where the file says, without the map's offsets.
                       "|tree.ini|||0 0 0 8,9 damage 0 frame 0 bottom 0 die 0 tran 0 count 100 height 1 offset 0,0",
                       saved[2],
                       saved[3],
                   }));
  EXPECT_EQ(gc_ObjSet.GetFileName(), "a.obj");
  EXPECT_EQ(Map.GetObjCount(4, 5), 0);
  EXPECT_EQ(Map.GetObjCount(5, 5), 0);
  EXPECT_EQ(Map.GetObjCount(8, 9), 1);
  EXPECT_EQ(gc_ObjSet.GetBarrierAt(6, 5), 0x40);

  // A file that does not read, or none, keeps what LoadObj keeps: the map's loops.
  for (const char* name : {"missing.obj", ""}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Map.Load("a.map", 0), 1);
    ClearDebugLog();
    gc_ObjSet.Restore(name);
    EXPECT_EQ(gc_ObjSet.GetLiveCount(), 4);
    EXPECT_EQ(LogHas("TObjSet::Load(missing.obj) Failed"), *name != 0);
  }
}

TEST_F(ObjSetTest, MapRecordsAreReadFieldByFieldAndTheirNamesStayInsideTheRoot) {
  WriteRes("plain.ini", "plain.mpc", BarSprite(8, 1));
  Write("ini/objres2/a.ini", writers::ObjectResIni("plain.mpc"));
  writers::MapFile m = writers::MapFile::Grid(20, 40);
  m.objects = {
      {"plain.ini", 7, 5, 6, 0x55, -3, 400, 12, 30},
      {std::string(32, 'n'), 0, 0, 0, 0, 0, 0, 1, 1},     // no terminator in its 32 bytes
      {"..\\objres2\\a.ini", 0, 0, 0, 0, 0, 0, 2, 2},     // climbs out of \ini\objres
      {"\\ini\\objres2\\a.ini", 0, 0, 0, 0, 0, 0, 3, 3},  // named from the root
  };
  WriteMap("r.map", m);
  ASSERT_EQ(Map.Load("r.map", 0), 1);
  ASSERT_EQ(gc_ObjSet.GetLiveCount(), 4);
  const TObj& first = *gc_ObjSet.GetObj(1);
  EXPECT_STREQ(first.GetObjFile(), "plain.ini");
  EXPECT_EQ(first.GetLum(), 7);
  EXPECT_EQ(first.GetDir(), 5);
  EXPECT_EQ(first.GetKind(), 6);
  EXPECT_EQ(first.GetOffsetX(), -3);
  EXPECT_EQ(first.GetOffsetY(), 400);
  EXPECT_EQ(first.GetMapX(), 12);
  EXPECT_EQ(first.GetMapY(), 30);
  EXPECT_EQ(first.GetRes().GetDirCount(), 8);
  EXPECT_EQ(Map.GetObjectAt(12, 30), 1);
  EXPECT_EQ(std::string(gc_ObjSet.GetObj(2)->GetObjFile()), std::string(31, 'n'));
  EXPECT_FALSE(gc_ObjSet.GetObj(3)->GetRes().IsLoaded());
  EXPECT_TRUE(gc_ObjSet.GetObj(4)->GetRes().IsLoaded());

  // A count of one more than the file holds: the short record fails the objects, which is not
  // fatal: the map loads with the four read before it.
  m.objectCount = 5;
  WriteMap("s.map", m);
  EXPECT_EQ(Map.Load("s.map", 0), 1);
  EXPECT_TRUE(LogHas("Erro Load Obj!"));
  EXPECT_FALSE(LogHas("Error Load Map file s.map"));
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 4);
}

TEST_F(ObjSetTest, TheMapSeesTheBarrierOfTheObjectOnATile) {
  WriteRes("post.ini", "post.mpc", BarSprite(1, 1));
  UseTemplate("post.ini", Keys("post", "post.ini", 0, 0, 0));
  const struct {
    int kind, block;
  } rows[] = {{0, 0}, {1, 0x60}, {2, 0}, {3, 0}, {4, 0}, {5, 0x40}, {6, 0}, {7, 0}, {9, 0}};
  Map.SetTileFlags(8, 9, 0xA0);  // the object's barrier stands for the tile's own
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    const int slot = gc_ObjSet.AddObj(8, 9);
    ASSERT_NE(slot, 0);
    gc_ObjSet.GetObj(slot)->SetKind(r.kind);
    EXPECT_EQ(Map.GetBlock(8, 9) & 0xFF, r.block);
    EXPECT_EQ(gc_ObjSet.GetBarrierAt(8, 9), r.block);
    // One step from (8, 11) in direction 4 reaches (8, 9).
    EXPECT_EQ(Map.TestPass(8, 11, 4), (r.block & 0xC0) == 0);
    gc_ObjSet.GetObj(slot)->Free();
    EXPECT_EQ(Map.GetBlock(8, 9), 0xA0);
  }
  EXPECT_EQ(gc_ObjSet.GetSlotBarrier(0), 0);
  EXPECT_EQ(gc_ObjSet.GetSlotBarrier(200), 0);
}

TEST_F(ObjSetTest, TheSetHolds199Objects) {
  EXPECT_EQ(gc_ObjSet.AddObj(1, 1), 0);  // no template
  WriteRes("dot.ini", "dot.mpc", BarSprite(1, 1));
  Write("ini/obj/none.ini", writers::ObjectTemplateIni(Keys("", "missing.ini", 0, 0, 0)));
  EXPECT_EQ(gc_ObjSet.Template().LoadIni("none.ini"), 0);
  EXPECT_EQ(gc_ObjSet.AddObj(1, 1), 0);
  UseTemplate("dot.ini", Keys("dot", "dot.ini", 0, 0, 0));
  for (int i = 1; i <= 199; ++i) ASSERT_EQ(gc_ObjSet.AddObj(i % 20, i / 20), i);
  EXPECT_EQ(gc_ObjSet.GetFreeSlot(), 0);
  ClearDebugLog();
  EXPECT_EQ(gc_ObjSet.AddObj(5, 5), 0);
  EXPECT_TRUE(LogHas("ObjSet Overflow !"));

  // A full set takes nothing from a map file.
  EXPECT_EQ(LoadRecords({{"dot.ini", 0, 0, 0, 0, 0, 0, 1, 1}}), 0);
  EXPECT_TRUE(LogHas("Erro Load Obj!"));
  gc_ObjSet.RemoveByName("dot");
  EXPECT_EQ(gc_ObjSet.GetLiveCount(), 0);
  EXPECT_EQ(gc_MpcLib.GetRefCount(gc_ObjSet.Template().GetRes().GetImage()), 1);  // the template's own
}

TEST_F(ObjSetTest, NamesFindTheFirstObjectAndRemoveEveryOne) {
  WriteRes("dot.ini", "dot.mpc", BarSprite(1, 1));
  UseTemplate("a.ini", Keys("Lamp", "dot.ini", 0, 0, 0));
  const int a = gc_ObjSet.AddObj(1, 1), b = gc_ObjSet.AddObj(2, 2);
  UseTemplate("b.ini", Keys("lamp", "dot.ini", 0, 0, 0));
  const int c = gc_ObjSet.AddObj(3, 3);
  EXPECT_EQ(gc_ObjSet.FindByName("Lamp"), a);
  EXPECT_EQ(gc_ObjSet.FindByName("lamp"), c);
  EXPECT_EQ(gc_ObjSet.FindByName("LAMP"), 0);
  gc_ObjSet.RemoveByName("Lamp");
  EXPECT_FALSE(gc_ObjSet.GetObj(a)->IsLive());
  EXPECT_FALSE(gc_ObjSet.GetObj(b)->IsLive());
  EXPECT_TRUE(gc_ObjSet.GetObj(c)->IsLive());
  EXPECT_EQ(Map.GetObjCount(1, 1), 0);
  EXPECT_EQ(Map.GetObjectAt(3, 3), c);
}

TEST_F(ObjSetTest, AnObjectsScriptGoesToTheRunnerWithTheObjectAsItsOwner) {
  // Only the map's script directory holds the script.
  Write("script/map/chest.txt", script_probe::Text());
  WriteRes("dot.ini", "dot.mpc", BarSprite(1, 1));
  writers::MapObjectKeys k = Keys("chest", "dot.ini", 1, 0, 0);
  k.scriptFile = "chest.txt";
  UseTemplate("chest.ini", k);
  gc_ObjSet.AddObj(1, 1);
  const int slot = gc_ObjSet.AddObj(2, 2);
  SetDataDir("\\Save");
  gc_ObjSet.GetObj(slot)->RunScript();
  EXPECT_EQ(script_probe::Running(), "\\script\\map\\|chest.txt");
  EXPECT_EQ(gc_ScriptRunner.OwnerObj(), slot);
  script_probe::Reset();
  gc_ObjSet.GetObj(slot)->Free();
  gc_ObjSet.GetObj(slot)->RunScript();  // a free slot runs nothing
  EXPECT_EQ(script_probe::Running(), "");
  EXPECT_EQ(gc_ScriptRunner.OwnerObj(), 0);
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(ObjSetTest, AnObjectIsDrawnAtItsTileWithItsOffsetsDirectionAndDepth) {
  WriteRes("two.ini", "two.mpc", BarSprite(2, 3));
  ASSERT_EQ(LoadRecords({{"two.ini", 0, 1, 5, 0, 3, -2, 5, 10}}), 1);
  TObj& o = *gc_ObjSet.GetObj(1);
  DrawMap();
  // Tile (5, 10) has its corner at (288, 144); frame 3 (direction 1) is 5 x 3, its anchor 0.
  const Box b = Changed();
  EXPECT_EQ(DrawnFrame(), 3);
  EXPECT_EQ(b.left, 291 - (5 - 64) / 2);
  EXPECT_EQ(b.top, 142 + 0 - 3 + 32);
  EXPECT_EQ(b.right - b.left + 1, 5);

  // The depth is the y offset plus the camera plus the tile's screen y: 142.
  FillDepth(143);
  DrawMap();
  EXPECT_EQ(Changed().count, 0);
  FillDepth(142);
  DrawMap();
  EXPECT_EQ(DrawnFrame(), 3);
  FillDepth(0);

  // The camera moves the object on the screen.
  Map.SetCamera(64, 32);
  DrawMap();
  EXPECT_EQ(Changed().left, b.left - 64);
  EXPECT_EQ(Changed().top, b.top - 32);

  // SetDir keeps a direction beyond the picture's out; one that came from a record draws
  // direction 0.
  o.SetDir(2);
  EXPECT_EQ(o.GetDir(), 0);
  o.SetDir(1);
  EXPECT_EQ(o.GetDir(), 1);
  gc_ObjSet.Clear();
  Map.SetCamera(0, 0);
  ASSERT_EQ(LoadRecords({{"two.ini", 0, 2, 5, 0, 0, 0, 5, 10}}), 1);
  EXPECT_EQ(gc_ObjSet.GetObj(1)->GetDir(), 2);
  DrawMap();
  EXPECT_EQ(DrawnFrame(), 0);
}

TEST_F(ObjSetTest, ObjectsSharingATileAreDrawnGroundFirstAndOutliveEachOther) {
  // Red bars and green bars of the same size over one another: the last drawn shows.
  auto bar = [](uint8_t r, uint8_t g) {
    writers::MpcFile m;
    m.width = 64;
    m.height = 32;
    m.palette = {{r, g, 0}};
    m.frames.push_back(writers::ByteRunFrame(6, 3, std::vector<int>(18, 0)));
    return writers::BuildMpc(m);
  };
  WriteRes("red.ini", "red.mpc", bar(255, 0));
  WriteRes("green.ini", "green.mpc", bar(0, 255));
  auto shown = [&] {
    DrawMap();
    const Box b = Changed();
    EXPECT_EQ(b.count, 18);
    return Px(b.left, b.top);
  };
  UseTemplate("red.ini", Keys("red", "red.ini", 0, 0, 0));
  gc_ObjSet.AddObj(4, 6);
  const uint16_t red = shown();
  gc_ObjSet.Clear();
  UseTemplate("green.ini", Keys("green", "green.ini", 0, 0, 0));
  gc_ObjSet.AddObj(4, 6);
  const uint16_t green = shown();
  ASSERT_NE(red, green);
  gc_ObjSet.Clear();

  const struct {
    int redKind, redBottom, greenKind, greenBottom;
    bool redOnTop;
  } rows[] = {
      {0, 0, 2, 0, true},  // red slot 1 standing, green slot 2 on the ground
      {2, 0, 0, 0, false},
      {5, 0, 0, 1, true},  // green lies at the bottom
      {0, 1, 5, 0, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.redKind * 10 + r.greenKind);
    std::vector<writers::MapObjectKeys> both = {Keys("red", "red.ini", r.redKind, 4, 6),
                                                Keys("green", "green.ini", r.greenKind, 4, 6)};
    both[0].onBottom = r.redBottom;
    both[1].onBottom = r.greenBottom;
    LoadObjects(both);
    ASSERT_EQ(Map.GetObjCount(4, 6), 2);
    EXPECT_EQ(shown(), r.redOnTop ? red : green);
    gc_ObjSet.Clear();
  }

  // The first object moved away or freed, the tile names the other: it is drawn and blocks.
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "freed" : "moved");
    UseTemplate("red.ini", Keys("red", "red.ini", 1, 0, 0));
    const int first = gc_ObjSet.AddObj(4, 6);
    UseTemplate("green.ini", Keys("green", "green.ini", 5, 0, 0));
    const int second = gc_ObjSet.AddObj(4, 6);
    if (freed) {
      gc_ObjSet.GetObj(first)->Free();
    } else {
      gc_ObjSet.GetObj(first)->SetPos(30, 30);  // off the map: no mark there
      EXPECT_EQ(gc_ObjSet.GetObj(first)->GetMapX(), 30);
    }
    EXPECT_EQ(Map.GetObjCount(4, 6), 1);
    EXPECT_EQ(Map.GetTile(4, 6)->byObj, second);
    EXPECT_EQ(shown(), green);
    EXPECT_EQ(Map.GetBlock(4, 6), 0x40);
    gc_ObjSet.GetObj(second)->SetPos(7, 7);
    EXPECT_EQ(Map.GetObjCount(4, 6), 0);
    EXPECT_EQ(Map.GetBlock(4, 6), 0);
    EXPECT_EQ(Map.GetObjectAt(7, 7), second);
    EXPECT_EQ(Map.GetBlock(7, 7), 0x40);
    gc_ObjSet.Clear();
    EXPECT_EQ(Map.GetObjCount(7, 7), 0);
  }

  // A tile marked for two objects with none left loses one mark per standing pass.
  Map.AddObj(2, 2, 9);
  Map.AddObj(2, 2, 9);
  DrawMap();
  EXPECT_EQ(Map.GetObjCount(2, 2), 1);
}

TEST_F(ObjSetTest, TheObjectUnderTheCursorIsOutlinedAndADyingOneIsTranslucent) {
  WriteRes("dot.ini", "dot.mpc", BarSprite(1, 1));
  writers::MapObjectKeys k = Keys("dot", "dot.ini", 5, 0, 0);
  UseTemplate("dot.ini", k);
  const int slot = gc_ObjSet.AddObj(5, 10);
  gc_Player.m_sObjIdx = static_cast<int16_t>(slot);  // the player points at it
  SetPeopleBoardColors(0x07E0, 0x001F);
  DrawMap();
  EXPECT_EQ(g_wOutlineColor, 0x07E0);
  int outline = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) outline += Px(x, y) == 0x07E0;
  EXPECT_GT(outline, 0);
  gc_Player.m_sObjIdx = 0;
  DrawMap();
  EXPECT_EQ(Changed().count, 6);

  // Dying: drawn over a white ground at TranLevel 16, halfway between bar and ground.
  ClearScreen(0xFFFF);
  Map.DrawTiles();
  const Box opaque = Changed(0xFFFF);
  const uint16_t solid = Px(opaque.left, opaque.top);
  writers::MapObjectKeys dying = Keys("dot", "dot.ini", 2, 5, 10);
  dying.die = 1;
  dying.tranLevel = 16;
  LoadObjects({dying});
  ASSERT_EQ(gc_ObjSet.GetLiveCount(), 1);
  ClearScreen(0xFFFF);
  Map.DrawTiles();
  const Box faded = Changed(0xFFFF);
  EXPECT_EQ(faded.count, 6);
  const uint16_t half = Px(faded.left, faded.top);
  EXPECT_NE(half, solid);
  EXPECT_NE(half, 0xFFFF);
  SetPeopleBoardColors(0, 0);
  SetOutlineColor(0xFFFF);
}

TEST_F(ObjSetTest, TheShadowIsDrawnFirstAtTheSameAnchor) {
  WriteRes("tall.ini", "tall.mpc", BarSprite(1, 1), "tall.shd", BarShadow(1));
  UseTemplate("tall.ini", Keys("tall", "tall.ini", 5, 0, 0));
  gc_ObjSet.AddObj(5, 10);
  TOption::ShadowTrans = 0;  // solid black, easy to see on white
  ClearScreen(0xFFFF);
  Map.DrawTiles();
  // The 10 x 4 shadow at (288 - (10 - 64) / 2, 144 + 0 - 4 + 32) = (315, 172); the 2 x 3 bar over
  // it at (319, 173).
  int black = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) black += Px(x, y) == 0;
  EXPECT_EQ(black, 40 - 6);
  EXPECT_EQ(Changed(0xFFFF).left, 315);
  EXPECT_EQ(Changed(0xFFFF).top, 172);
  EXPECT_NE(Px(319, 173), 0);
  TOption::ShadowTrans = 1;
}

}  // namespace
