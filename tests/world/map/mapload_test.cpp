// Map::Load over map files made by the map writer: the header checks and what a refused map
// leaves, the sample maps read exactly, the load without the loading window (on this thread, its
// loading messages dropped), the lying goods across a map change, and the traps. The messages'
// order as the window takes them is read from a real run (tests/game/play/play_program_test).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/input/msgqueue.h"
#include "platform/files.h"
#include "screens/progress/progress.h"
#include "tests/support/test_support.h"
#include "tests/world/goods/goods_root.h"
#include "tools/writers/map_writer.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

class MapLoadTest : public GoodsRootTest {
 protected:
  void SetUp() override {
    GoodsRootTest::SetUp();
    writers::IniText ini;
    ini.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini").Key("Save", "\\Save").Key("Map", "\\Map");
    ini.Section("Sort").Key("Goods", "Goods");
    Write("ini/GamePath.ini", ini.Text());
    gc_GamePath.Load();
    Write("Save/Game/keep", "");
    gc_MsgQueue.Flush();
    // The HUD's start-up never ran: no loading window.
    ASSERT_EQ(gc_GuiProgress.m_bSetUp, 0u);
    ASSERT_EQ(Map.Init(), 1);
  }
  void TearDown() override {
    Map.Free();
    gc_MsgQueue.Flush();
    GoodsRootTest::TearDown();
  }

  void WriteMap(const std::string& name, const writers::MapFile& m) { Write("Map/" + name, writers::MapFileBytes(m)); }
  // A map of w x h tiles whose tiles carry their own number in the bytes the game does not read.
  static writers::MapFile Small(int w, int h) {
    writers::MapFile m = writers::MapFile::Grid(w, h);
    for (size_t i = 0; i < m.tiles.size(); ++i) m.tiles[i].unread[0] = static_cast<uint8_t>(i + 1);
    return m;
  }
  std::string GoodsFile(const char* map) { return "Save/Game/" + writers::MapGoodsFileName(map); }
  // A load without the window drops every queued message when it ends, as the window would
  // have taken them: a message posted before it is gone too.
  static void PostMarker() { gc_MsgQueue.Post(0, 4242); }
  static bool QueueEmpty() { return gc_MsgQueue.ReadIndex() == gc_MsgQueue.WriteIndex(); }
  static std::string TileBytes() {
    return std::string(reinterpret_cast<const char*>(Map.GetTiles()), Map.GetTileDataSize());
  }
};

TEST_F(MapLoadTest, RefusedHeadersLeaveAClearedMapAndTheSlotAsItWas) {
  struct Row {
    const char* what;
    void (*change)(writers::MapFile&);
    const char* log;
    bool sizesTaken;
  };
  // clang-format off
  const Row rows[] = {
      {"an old version", [](writers::MapFile& m) { m.version = "MAP File Ver2.1"; }, "The version of the Map is too old!", true},
      {"another version", [](writers::MapFile& m) { m.version = "MAP File Ver3.0"; }, "The version of the Map is incorrect!", true},
      {"not a map", [](writers::MapFile& m) { m.version = "Map File Ver2.2"; }, "Error Load Map file bad.map", false},
      {"760,001 bytes of tiles", [](writers::MapFile& m) { m.tileBytes = 760001; }, "Error Load Map file bad.map", false},
      {"40,001 tiles", [](writers::MapFile& m) { m.width = 181, m.height = 221; }, "Error Load Map file bad.map", false},
      {"65,536 squared", [](writers::MapFile& m) { m.width = m.height = 65536; }, "Error Load Map file bad.map", false},
      {"negative sizes", [](writers::MapFile& m) { m.width = -1, m.height = -40; }, "Error Load Map file bad.map", false},
      {"no width", [](writers::MapFile& m) { m.width = 0; }, "Error Load Map file bad.map", false},
      {"no height", [](writers::MapFile& m) { m.height = 0; }, "Error Load Map file bad.map", false},
      // More tile data than the file holds.
      {"tiles beyond the file", [](writers::MapFile& m) { m.tileBytes = 5 * 6 * 20 + 100; }, "Error Load Map file bad.map", true},
  };
  // clang-format on
  writers::MapFile good = Small(7, 9);
  good.At(3, 3).flags = 0x80;
  WriteMap("good.map", good);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Map.Load("good.map", 0), 1);
    ASSERT_EQ(Map.GetTile(3, 3)->byFlags, 0x80);
    writers::MapFile bad = Small(5, 6);
    r.change(bad);
    WriteMap("bad.map", bad);
    gc_PackSet.SetSlot(0);
    ClearDebugLog();
    PostMarker();

    EXPECT_EQ(Map.Load("bad.map", 0), 0);
    EXPECT_TRUE(LogHas(r.log)) << DebugLogText();
    EXPECT_EQ(gc_PackSet.GetSlot(), 0);
    EXPECT_TRUE(QueueEmpty());
    EXPECT_FALSE(LogHas("Progress:"));
    EXPECT_STREQ(Map.GetName(), "");
    EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), r.sizesTaken ? std::make_pair(5, 6) : std::make_pair(7, 9));
    const std::string tiles(reinterpret_cast<const char*>(Map.GetTiles()), 7 * 9 * 20);
    EXPECT_EQ(tiles.find_first_not_of('\0'), std::string::npos);
    // The slot check refuses it as well.
    EXPECT_EQ(Map::CheckFile("bad.map"), 0);
  }
  ClearDebugLog();
  EXPECT_EQ(Map.Load("missing.map", 0), 0);
  EXPECT_TRUE(LogHas("Error Open Map file missing.map"));
  Write("Map/short.map", writers::MapFileBytes(good).substr(0, 100));
  EXPECT_EQ(Map.Load("short.map", 0), 0);
  EXPECT_TRUE(LogHas("Error Load Map file short.map"));
}

// A file shorter than its header says is refused; one cut in its object list loads the objects
// up to the cut.
TEST_F(MapLoadTest, AFileCutInItsTilesIsRefusedAndOneCutInItsObjectsLoads) {
  writers::MapFile m = Small(7, 9);
  m.At(3, 3).flags = 0x80;
  m.objects = {{"none.ini", 0, 0, 0, 0, 0, 0, 2, 2}, {"none.ini", 0, 0, 0, 0, 0, 0, 4, 4}};
  const std::string bytes = writers::MapFileBytes(m);
  WriteMap("good.map", m);
  EXPECT_EQ(Map::CheckFile("good.map"), 1);
  const struct {
    const char* what;
    size_t keep;
    int loads;
    int objects;
  } rows[] = {
      {"in the tiles", 122 + 100, 0, 0},
      {"before the object count", 122 + 7 * 9 * 20, 1, 0},
      {"in the object count", 122 + 7 * 9 * 20 + 1, 1, 0},
      {"in the second object record", bytes.size() - 5, 1, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(Map.Load("good.map", 0), 1);
    ASSERT_EQ(gc_ObjSet.GetLiveCount(), 2);
    Write("Map/cut.map", bytes.substr(0, r.keep));
    ClearDebugLog();
    EXPECT_EQ(Map::CheckFile("cut.map"), r.loads);
    EXPECT_EQ(LogHas("Error Load Map file cut.map"), r.loads == 0) << DebugLogText();
    ClearDebugLog();
    EXPECT_EQ(Map.Load("cut.map", 0), r.loads);
    EXPECT_EQ(LogHas("Error Load Map file cut.map"), r.loads == 0) << DebugLogText();
    EXPECT_EQ(gc_ObjSet.GetLiveCount(), r.objects);
    if (r.loads) {
      EXPECT_TRUE(LogHas("Erro Load Obj!")) << DebugLogText();
      EXPECT_TRUE(LogHas("Map file cut.map: its objects are not all read")) << DebugLogText();
      EXPECT_STREQ(Map.GetName(), "cut.map");
      EXPECT_EQ(Map.GetTile(3, 3)->byFlags, 0x80);
    } else {
      EXPECT_STREQ(Map.GetName(), "");
      EXPECT_EQ(TileBytes().find_first_not_of('\0'), std::string::npos);
    }
  }
  EXPECT_EQ(Map::CheckFile("missing.map"), 0);
  EXPECT_TRUE(LogHas("Error Open Map file missing.map"));
}

// Tile data of fewer records than width x height leaves the last tiles zero, and says so; more
// than the map's tiles, the rest lies beyond it. Either way the objects follow the tile data.
TEST_F(MapLoadTest, TileDataShorterOrLongerThanTheMapLoads) {
  const struct {
    const char* what;
    int width, height;  // the header's; the file holds 5 x 6 tiles
    const char* log;
  } rows[] = {
      {"trailing tiles left out", 5, 8, "Map file odd.map holds 30 of its 40 tiles: the rest are empty"},
      {"200 x 200 over 30 tiles", 200, 200, "Map file odd.map holds 30 of its 40000 tiles: the rest are empty"},
      {"1 x 1 over 30 tiles", 1, 1, nullptr},
      {"a row more and a column less", 4, 7, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    writers::MapFile m = Small(5, 6);
    m.At(4, 5).flags = 0x80;  // the file's last tile
    m.objects = {{"none.ini", 0, 0, 0, 0, 0, 0, 0, 0}};
    m.width = r.width;
    m.height = r.height;
    WriteMap("odd.map", m);
    ClearDebugLog();
    EXPECT_EQ(Map::CheckFile("odd.map"), 1);
    ASSERT_EQ(Map.Load("odd.map", 0), 1) << DebugLogText();
    EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), std::make_pair(r.width, r.height));
    EXPECT_EQ(Map.GetTileDataSize(), 5u * 6u * 20u);
    EXPECT_EQ(gc_ObjSet.GetLiveCount(), 1);
    // The file's tiles row after row at the header's width; the rest zero.
    const int last = 5 * 6 - 1;
    if (last < r.width * r.height) {
      EXPECT_EQ(Map.GetTile(last % r.width, last / r.width)->byFlags, 0x80);
    }
    const std::string tiles(reinterpret_cast<const char*>(Map.GetTiles()) + 5 * 6 * 20, 20 * 20);
    EXPECT_EQ(tiles.find_first_not_of('\0'), std::string::npos);
    if (r.log) {
      EXPECT_TRUE(LogHas(r.log)) << DebugLogText();
    } else {
      EXPECT_FALSE(LogHas("the rest are empty")) << DebugLogText();
    }
    EXPECT_FALSE(LogHas("Erro Load Obj!")) << DebugLogText();
  }
}

TEST_F(MapLoadTest, AMapOf40000TilesHasEveryTileInsideTheBuffer) {
  // 760,000 bytes of tile data hold 38,000 tiles; the last 2,000 rows' tiles stay empty.
  writers::MapFile m = Small(200, 190);
  m.height = 200;
  WriteMap("big.map", m);
  ASSERT_EQ(Map.Load("big.map", 0), 1);
  EXPECT_EQ(Map.GetTileDataSize(), 760000u);
  EXPECT_EQ(Map.GetBarrier(199, 199), 0);
  Map.SetBarrier(199, 199, 1);
  EXPECT_EQ(Map.GetBarrier(199, 199), 0x80);
  EXPECT_EQ(Map.TestPass(199, 197, 0), 0);
}

TEST_F(MapLoadTest, NamesAreBoundedAndShortNamesNameNoCompanionsBeforeTheirStart) {
  writers::MapFile m = Small(4, 4);
  m.baseName = std::string(40, 'b');
  WriteMap("m", m);
  ASSERT_EQ(Map.Load("m", 0), 1);
  EXPECT_EQ(std::string(Map.GetBaseName()), std::string(31, 'b'));
  m.baseName.clear();
  WriteMap("abc.map", m);
  ASSERT_EQ(Map.Load("abc.map", 0), 1);
  EXPECT_STREQ(Map.GetBaseName(), "abc");
  WriteMap("m", m);
  ASSERT_EQ(Map.Load("m", 0), 1);
  EXPECT_STREQ(Map.GetBaseName(), "");
  const std::string longName(40, 'n');
  EXPECT_EQ(Map.Load(longName.c_str(), 0), 0);  // cut to 31 characters, which name no file
  EXPECT_TRUE(LogHas("Error Open Map file " + std::string(31, 'n') + "\r\n"));
}

// The marks of what stands on a tile are the running game's: a map file whose tiles carry them
// (with nobody there) loads without them, so the walls under them count and nothing is drawn
// for them.
TEST_F(MapLoadTest, OccupantMarksInTheFileAreDropped) {
  writers::MapFile m = Small(6, 6);
  m.At(1, 1).flags = 0x82, m.At(1, 1).npc = 5;     // a wall under a character mark
  m.At(2, 2).flags = 0xC1, m.At(2, 2).obj = 3;     // walls under an object mark
  m.At(3, 3).flags = 0x17, m.At(3, 3).height = 4;  // every mark, the light and the flying one kept
  WriteMap("marks.map", m);
  ASSERT_EQ(Map.Load("marks.map", 0), 1);
  EXPECT_EQ(Map.GetTile(1, 1)->byFlags, 0x80);
  EXPECT_EQ(Map.GetTile(2, 2)->byFlags, 0xC0);
  EXPECT_EQ(Map.GetTile(3, 3)->byFlags, 0x14);
  EXPECT_EQ(Map.GetBlock(1, 1), 0x80);
  EXPECT_EQ(Map.GetBlock(2, 2), 0xC0);
  EXPECT_EQ(Map.TestPass(1, 3, 4), 0);  // up from (1, 3) onto the wall
  EXPECT_EQ(Map.GetNpcAt(1, 1, 0), 0);
  EXPECT_EQ(Map.GetObjectAt(2, 2), 0);
}

class SampleMapTest : public MapLoadTest {
 protected:
  static void SetUpTestSuite() {
    s_sample = new testing_support::TempDir;
    ASSERT_TRUE(testing_support::MakeSampleData(s_sample->path()));
  }
  static void TearDownTestSuite() {
    delete s_sample;
    s_sample = nullptr;
  }
  // The sample's file copied into this test's root.
  std::string Take(const std::string& rel) {
    const std::string bytes = s_sample->ReadFile(rel);
    Write(rel, bytes);
    return bytes;
  }
  static testing_support::TempDir* s_sample;
};
testing_support::TempDir* SampleMapTest::s_sample = nullptr;

TEST_F(SampleMapTest, TheTownLoadsExactly) {
  const std::string file = Take("Map/town.map");
  const int loads = Map.GetLoadCount();
  PostMarker();
  ASSERT_EQ(Map.Load("town.map", 0), 1);
  EXPECT_EQ(Map.GetLoadCount(), loads + 1);
  EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()), std::make_pair(40, 88));
  ASSERT_GE(Map.GetWidth(), 40);
  EXPECT_EQ(std::make_pair(Map.GetPixelWidth(), Map.GetPixelHeight()), std::make_pair(64 * 40 - 32, 16 * 88 - 16));
  EXPECT_STREQ(Map.GetBaseName(), "town");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Map.GetHeader()), 122), file.substr(0, 122));
  // Every tile byte as the file holds it, the unread ones included, but for the marks that the
  // town's objects have put on their tiles.
  std::string tiles = file.substr(122, 40 * 88 * 20);
  ASSERT_GT(gc_ObjSet.GetLiveCount(), 0);
  for (int i = 1; i < TObjSet::kSlots; ++i)
    if (const TObj* o = gc_ObjSet.GetLive(i)) {
      const size_t at = (size_t(o->GetMapY()) * 40 + size_t(o->GetMapX())) * 20;
      tiles[at + 6] = static_cast<char>(tiles[at + 6] | kTileObj);
      tiles[at + 15] = static_cast<char>(i);
    }
  EXPECT_TRUE(TileBytes() == tiles);
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(992, 320));
  // Walls and water the town is made of.
  EXPECT_EQ(Map.GetBarrier(0, 40), 0x80);
  EXPECT_EQ(Map.GetBarrier(20, 36), 0x40);
  EXPECT_EQ(Map.LineOfSight(17, 36, 23, 36), 0);
  EXPECT_EQ(Map.GetTrap(19, 79), 1);

  // Without the window the load's loading messages were dropped at its end.
  EXPECT_TRUE(QueueEmpty());
}

TEST_F(SampleMapTest, TheLongFieldStopsTheCamera160PixelsShortOfItsEnd) {
  Take("Map/field.map");
  ASSERT_EQ(Map.Load("field.map", 0), 1);
  EXPECT_EQ(Map.GetHeight(), 200);
  // 16 x 200 - 16 = 3184 pixels high: the camera stops at 3184 - 600 - 160 = 2424, rounded to 16.
  EXPECT_EQ(std::make_pair(Map.GetCameraX(), Map.GetCameraY()), std::make_pair(320, 2416));
}

TEST_F(SampleMapTest, TrapsComeFromTheirMapsSectionAndVanishWithoutTheFile) {
  Take("Map/town.map");
  Take("Map/field.map");
  Write("Save/Game/Traps.ini", writers::Lzpk(s_sample->ReadFile("ini/GameInit/Traps.ini")));
  ASSERT_EQ(Map.Load("town.map", 0), 1);
  char name[32];
  EXPECT_EQ(Map.GetTrapScriptAt(19, 79, name), 1);
  EXPECT_STREQ(name, "ToField.txt");
  EXPECT_STREQ(Map.TrapScript(2), "Inn.txt");
  EXPECT_STREQ(Map.TrapScript(3), "");

  Map.SetTrapScript(5, "Well.txt");
  Map.SetTrapScript(2, "");
  Map.SaveTraps("\\Save\\game\\Traps.ini", 0);
  TIniFile saved;
  ASSERT_EQ(saved.Load("\\Save\\game\\Traps.ini"), 1);
  char value[32] = {};
  EXPECT_EQ(saved.Lookup("town", "5", value, 32), 1);
  EXPECT_STREQ(value, "Well.txt");
  EXPECT_EQ(saved.Lookup("town", "2", value, 32), 0);
  EXPECT_EQ(saved.Lookup("field", "1", value, 32), 1);

  // Without Traps.ini the town's names must not stay behind on the field.
  std::remove((Root() + "/Save/Game/Traps.ini").c_str());
  ASSERT_EQ(Map.Load("field.map", 0), 1);
  EXPECT_STREQ(Map.TrapScript(1), "");
  EXPECT_STREQ(Map.TrapScript(5), "");
  Map.SaveTraps("\\Save\\game\\Traps.ini", 1);
  EXPECT_TRUE(LogHas("SaveTraps:Open \\Save\\game\\Traps.ini Failed!"));
}

TEST_F(SampleMapTest, ANewGamesTownHasItsGoodsLyingWithTheirSparkle) {
  // The sample tree itself as the root, its initial goods file in the working directory.
  plat::SetRootDir(s_sample->path());
  SetRootPath(s_sample->path() + "\\game");
  gc_GamePath.Load();
  const std::string goods = writers::MapGoodsFileName("town.map");
  s_sample->WriteFile("Save/Game/" + goods, s_sample->ReadFile("ini/GameInit/" + goods));
  EXPECT_EQ(Map.Load("town.map", 1), 1);
  const int kinds[3] = {Map.GetGoods().GetKind(Map.GetGoodsAt(24, 28)), Map.GetGoods().GetKind(Map.GetGoodsAt(10, 30)),
                        Map.GetGoods().GetKind(Map.GetGoodsAt(30, 44))};
  EXPECT_GT(Map.GetGoods().GetStarSprite(), 0);
  Map.ClearState();
  plat::SetRootDir(Root());
  SetRootPath(Root() + "\\game");
  EXPECT_EQ(kinds[0], 12);  // the token stays when the town is left
  EXPECT_NE(kinds[1], 0);
  EXPECT_NE(kinds[2], 0);
}

class MapGoodsTest : public MapLoadTest {
 protected:
  void SetUp() override {
    MapLoadTest::SetUp();
    AddGoods(1, Def("Token", 12));
    AddGoods(2, Def("Herb", 9));
    WriteMap("town.map", Small(10, 20));
    WriteMap("field.map", Small(8, 16));
  }
  // A goods item of goods number id dropped next to (x, y): its slot.
  static int Drop(int id, int x, int y, int cost) {
    TGoodsItem item{};
    item.KindSlot = static_cast<uint16_t>(gc_GoodsKindList.Load(id));
    item.Cost = cost;
    if (!Map.DropGoodsNear(x, y, &item, 6)) return 0;
    int nx = x, ny = y;
    Map::Step(nx, ny, 6);
    return Map.GetGoodsAt(nx, ny);
  }
};

TEST_F(MapGoodsTest, AMapChangeKeepsOnlyGoodsOfKind12) {
  ASSERT_EQ(Map.Load("town.map", 1), 1);
  ASSERT_EQ(Drop(1, 3, 6, 77), 1);  // the token lands on (4, 6)
  ASSERT_EQ(Drop(2, 5, 9, 5), 2);   // the herb on (6, 9)
  const int token = Map.GetGoods().Item(1)->KindSlot;

  ASSERT_EQ(Map.Load("field.map", 1), 1);
  writers::GoodsRecord r;
  r.kindSlot = static_cast<uint16_t>(token);
  r.slot = 1;
  r.mapX = 4;
  r.mapY = 6;
  r.cost = 77;
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> slots(99);
  slots[0] = {1, r};
  EXPECT_EQ(ReadBack(GoodsFile("town.map")), writers::GoodsStream(slots));
  // Leaving gave every definition back; the field has no goods yet.
  EXPECT_EQ(gc_GoodsKindList.FindById(1), 0);
  EXPECT_EQ(gc_GoodsKindList.FindById(2), 0);

  ASSERT_EQ(Map.Load("town.map", 1), 1);
  EXPECT_EQ(Map.GetGoodsAt(4, 6), 1);
  EXPECT_EQ(Map.GetGoodsAt(6, 9), 0);
  EXPECT_EQ(Map.GetGoods().GetKind(1), 12);
  EXPECT_EQ(Map.GetGoods().Item(1)->Cost, 77);
  const TGoodsKind* kind = gc_GoodsKindList.Get(gc_GoodsKindList.FindById(1));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->RefCount, 1);
  EXPECT_EQ(ReadBack(GoodsFile("field.map")), writers::GoodsStream(std::vector<std::pair<uint16_t, writers::GoodsRecord>>(99)));
}

// Goods off the map lie on its nearest tile, where they can be seen and picked up.
TEST_F(MapGoodsTest, GoodsOffTheMapLieOnItsNearestTile) {
  writers::GoodsRecord inside, outside, far;
  inside.mapX = 2, inside.mapY = 3;
  outside.mapX = 10, outside.mapY = 3;  // the town is 10 tiles wide
  far.mapX = INT32_MAX, far.mapY = INT32_MIN;
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> slots(99);
  slots[0] = {2, inside};
  slots[1] = {2, outside};
  slots[2] = {2, far};
  Write(GoodsFile("town.map"), writers::GoodsStream(slots));
  ASSERT_EQ(Map.Load("town.map", 1), 1);
  EXPECT_EQ(Map.GetGoodsAt(2, 3), 1);
  EXPECT_EQ(Map.GetGoodsAt(9, 3), 2);
  EXPECT_EQ(Map.GetGoodsAt(9, 0), 3);
  EXPECT_EQ(Map.GetGoods().Item(3)->MapX, 9);
  EXPECT_EQ(Map.GetGoods().Item(3)->MapY, 0);
  EXPECT_EQ(gc_GoodsKindList.Get(gc_GoodsKindList.FindById(2))->RefCount, 3);
}

// Goods never hide other goods: several off one corner of the map, or on one tile, each lie on
// the nearest free tile, ring by ring from the corner; where no tile is free they are dropped.
TEST_F(MapGoodsTest, SeveralGoodsOffOneCornerEachLieOnATileOfTheirOwn) {
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> slots(99);
  const int placed[][2] = {{-1, -1}, {-5, -2}, {INT32_MIN, INT32_MIN}, {0, 0}, {-1, 0}, {0, -9}, {-3, -3}};
  for (size_t i = 0; i < std::size(placed); ++i) {
    writers::GoodsRecord g;
    g.mapX = placed[i][0], g.mapY = placed[i][1];
    slots[i] = {2, g};
  }
  Write(GoodsFile("town.map"), writers::GoodsStream(slots));
  ClearDebugLog();
  ASSERT_EQ(Map.Load("town.map", 1), 1);
  // Ring 0 the corner; ring 1 (1, 0), (0, 1), (1, 1); ring 2 from (2, 0).
  const int expected[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, {0, 2}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const int slot = static_cast<int>(i) + 1;
    EXPECT_EQ(Map.GetGoodsAt(expected[i][0], expected[i][1]), slot);
    EXPECT_EQ(Map.GetGoods().Item(slot)->MapX, expected[i][0]);
    EXPECT_EQ(Map.GetGoods().Item(slot)->MapY, expected[i][1]);
  }
  EXPECT_EQ(gc_GoodsKindList.Get(gc_GoodsKindList.FindById(2))->RefCount, 7);

  // A map of two tiles holds two of three goods; the third is dropped and named.
  WriteMap("tiny.map", Small(2, 1));
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> three(99);
  for (int i = 0; i < 3; ++i) three[static_cast<size_t>(i)] = {2, writers::GoodsRecord{}};
  Write(GoodsFile("tiny.map"), writers::GoodsStream(three));
  ClearDebugLog();
  ASSERT_EQ(Map.Load("tiny.map", 1), 1);
  EXPECT_EQ(Map.GetGoodsAt(0, 0), 1);
  EXPECT_EQ(Map.GetGoodsAt(1, 0), 2);
  EXPECT_TRUE(Map.GetGoods().Item(3)->IsEmpty());
  EXPECT_TRUE(LogHas("no free tile for the goods of slot 3, dropped")) << DebugLogText();
  EXPECT_EQ(gc_GoodsKindList.Get(gc_GoodsKindList.FindById(2))->RefCount, 2);
}

TEST_F(MapGoodsTest, AFailedLoadLeavesTheGoodsFileOfTheRefusedMapAlone) {
  std::vector<std::pair<uint16_t, writers::GoodsRecord>> slots(99);
  writers::GoodsRecord herb;
  herb.mapX = 1, herb.mapY = 1;
  slots[0] = {2, herb};
  const std::string fieldGoods = writers::GoodsStream(slots);
  Write(GoodsFile("field.map"), fieldGoods);
  writers::MapFile broken = Small(8, 16);
  broken.version = "MAP File Ver2.1";
  WriteMap("field.map", broken);

  ASSERT_EQ(Map.Load("town.map", 1), 1);
  EXPECT_EQ(Map.Load("field.map", 1), 0);
  ASSERT_EQ(Map.Load("town.map", 1), 1);
  EXPECT_EQ(ReadBack(GoodsFile("field.map")), fieldGoods);
}

TEST_F(MapGoodsTest, ClearingTheMapGivesTheGoodsDefinitionsBack) {
  ASSERT_EQ(Map.Load("town.map", 0), 1);
  ASSERT_EQ(Drop(1, 3, 6, 1), 1);
  ASSERT_EQ(Drop(1, 3, 10, 1), 2);
  EXPECT_EQ(gc_GoodsKindList.Get(gc_GoodsKindList.FindById(1))->RefCount, 2);
  Map.ClearState();
  EXPECT_EQ(gc_GoodsKindList.FindById(1), 0);
  EXPECT_TRUE(Map.GetGoods().Item(1)->IsEmpty());

  // As the game's clear orders it: the sprite and image libraries are emptied first.
  ASSERT_EQ(Drop(2, 3, 6, 1), 1);
  gc_MpcLib.UnloadAll();
  gc_ImgLib.PurgeAll();
  Map.Clear();
  EXPECT_EQ(gc_GoodsKindList.FindById(2), 0);
}

}  // namespace
