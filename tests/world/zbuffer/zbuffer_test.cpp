/*
 * Checks how depth records from a package file end up as per-pixel depth values on the screen. The
 * tests write records with the depth writers, load them through gc_ZBuffer, link map tiles to them
 * by number, run a build over the visible tiles and read the result back pixel by pixel. The first
 * fixture covers decoding, clipping, damaged data and package errors. The second lays out a scene
 * of walls and compares builds after camera moves with full rebuilds. The buffer, the map and the
 * test clock are shared global state, so the order of Reset, Build and EndFrame matters.
 */
#include "world/zbuffer/zbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/datafile.h"
#include "engine/display/depthview.h"
#include "platform/system.h"
#include "tests/world/background_root.h"
#include "tools/writers/depth_writer.h"

namespace {

using writers::ZbfRecord;

// A record of one row of runs at world (x, 0).
ZbfRecord Row(int x, uint32_t width, std::vector<uint16_t> runs) {
  // The width is given apart from the runs and nothing here makes the two agree, so a test can
  // pass runs longer than the record is wide.
  ZbfRecord r;
  r.worldX = x;
  r.width = width;
  r.rows = {std::move(runs)};
  return r;
}

class ZBufferTest : public BackgroundRootTest {
 protected:
  // Loads the records as numbers 0, 1, ... of the package "town.ZBG".
  int LoadRecords(const std::vector<ZbfRecord>& records) {
    writers::ZbgFile f;
    for (size_t i = 0; i < records.size(); ++i)
      f.entries.push_back({static_cast<uint16_t>(i), writers::BuildZbf(records[i])});
    return LoadPackage(f);
  }
  // Besides writing the file, this points the data directory at the map folder, and later direct
  // calls to Load with a bare file name depend on that.
  int LoadPackage(const writers::ZbgFile& f) {
    WriteMap("town.ZBG", writers::BuildZbg(f));
    SetDataDir("\\Map");
    return gc_ZBuffer.Load("town.ZBG");
  }
  // Links tile (x, y) to record number n.
  static void Link(int x, int y, int n) { Map.GetTile(x, y)->wZRecord = static_cast<uint16_t>(n + 1); }
  // The whole visible range, built once.
  static void Build() {
    // This forces no full rebuild by itself. A test that needs one after an earlier build calls
    // Reset first.
    TTileRange r;
    Map.GetVisibleTiles(&r);
    gc_ZBuffer.Build(r.firstX, r.firstY, r.lastX, r.lastY);
  }
  static std::vector<uint16_t> Screen() {
    std::vector<uint16_t> v(size_t(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) v[size_t(y) * W + x] = gc_ZBuffer.At(x, y);
    return v;
  }
  static std::vector<uint16_t> FirstRow(int n) {
    std::vector<uint16_t> v;
    for (int x = 0; x < n; ++x) v.push_back(gc_ZBuffer.At(x, 0));
    return v;
  }
};

// A run word with 0x8000 set repeats the one value after it, and its low bits are the count;
// without that bit the word counts the literal values that follow. Where records overlap the
// larger depth wins: 5 5 5 5 from column 0 and 9 3 9 3 from column 2 give 5 5 9 5 9 3. A zero
// therefore never erases what another record drew.
TEST_F(ZBufferTest, RunDecoding) {
  struct Case {
    const char* name;
    std::vector<ZbfRecord> records;
    std::vector<uint16_t> row;  // the first 8 screen pixels of row 0 after a full build
  } cases[] = {
      {"literal", {Row(1, 3, {3, 7, 8, 9})}, {0, 7, 8, 9, 0, 0, 0, 0}},
      {"fill", {Row(2, 4, {0x8004, 5})}, {0, 0, 5, 5, 5, 5, 0, 0}},
      {"gap between runs", {Row(0, 6, {1, 4, 0x8002, 0, 0x8003, 6})}, {4, 0, 0, 6, 6, 6, 0, 0}},
      {"overlap keeps the larger", {Row(0, 4, {0x8004, 5}), Row(2, 4, {4, 9, 3, 9, 3})}, {5, 5, 9, 5, 9, 3, 0, 0}},
      {"a gap keeps what lies below", {Row(0, 4, {0x8004, 5}), Row(1, 2, {0x8002, 0})}, {5, 5, 5, 5, 0, 0, 0, 0}},
      {"a run past the width is cut", {Row(0, 3, {0x8006, 2})}, {2, 2, 2, 0, 0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    ASSERT_EQ(LoadRecords(c.records), 1) << c.name << DebugLogText();
    // Record i hangs on tile (i, 1), yet the expected pixels follow from the record's own world
    // position, not from the tile's.
    for (size_t i = 0; i < c.records.size(); ++i) Link(static_cast<int>(i), 1, static_cast<int>(i));
    gc_ZBuffer.Reset();
    Build();
    EXPECT_EQ(FirstRow(8), c.row) << c.name;
  }
}

TEST_F(ZBufferTest, DamagedRunsEndTheRecordAtTheFirstBadRow) {
  struct Case {
    const char* name;
    ZbfRecord record;
    int height;  // rows kept
  };
  // Builds three good rows whose depths are 1, 2 and 3, then lets the case damage them. The cases
  // that run out of data damage the last row, because an earlier one would find the next row's
  // words where its own values are missing.
  auto rows3 = [](auto change) {
    ZbfRecord r;
    r.width = 2;
    r.rows = {{0x8002, 1}, {0x8002, 2}, {0x8002, 3}};
    change(r);
    return r;
  };
  const Case cases[] = {
      {"whole", rows3([](auto&) {}), 3},
      {"empty literal run", rows3([](auto& r) { r.rows[1] = {0, 0x8002, 2}; }), 1},
      {"empty fill run", rows3([](auto& r) { r.rows[2] = {0x8000, 7, 0x8002, 3}; }), 2},
      {"row offset past the data", rows3([](auto& r) { r.rowOffsets = {0, 2, 50}; }), 2},
      {"literal past the data", rows3([](auto& r) { r.rows[2] = {5, 1}; }), 2},
      {"fill value past the data", rows3([](auto& r) { r.rows[2] = {0x8002}; }), 2},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LoadRecords({c.record}), 1) << c.name;
    ASSERT_NE(gc_ZBuffer.Record(0), nullptr) << c.name;
    EXPECT_EQ(gc_ZBuffer.Record(0)->m_nHeight, c.height) << c.name;
    Link(0, 1, 0);
    gc_ZBuffer.Reset();
    Build();
    // Kept row y holds depth y + 1, and rows from the first bad one on must stay 0, even if a
    // later row is sound.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(gc_ZBuffer.At(0, y), y < c.height ? y + 1 : 0) << c.name << " row " << y;
  }
}

TEST_F(ZBufferTest, TheWholeScreenClipEndsAtItsLastColumnAndRow) {
  // A record reaching past the bottom-right corner of the screen.
  ZbfRecord r;
  // The record covers columns 798 to 801 and rows 598 to 601, so just its top-left 2 x 2 pixels
  // are on the screen.
  r.worldX = 798;
  r.worldY = 598;
  r.width = 4;
  for (int i = 0; i < 4; ++i) r.rows.push_back({0x8004, 9});
  ASSERT_EQ(LoadRecords({r}), 1);
  Link(1, 1, 0);
  Build();
  EXPECT_EQ(gc_ZBuffer.At(798, 598), 9);
  EXPECT_EQ(gc_ZBuffer.At(799, 599), 9);
  EXPECT_EQ(gc_ZBuffer.At(797, 597), 0);
}

TEST_F(ZBufferTest, TileLinksOutsideTheTableDrawNothing) {
  ASSERT_EQ(LoadRecords({Row(0, 2, {0x8002, 3})}), 1);
  Map.GetTile(1, 1)->wZRecord = 9600;
  Map.GetTile(2, 1)->wZRecord = 0;
  Build();
  EXPECT_EQ(FirstRow(2), (std::vector<uint16_t>{0, 0}));
  // The mark is set before the build to show that a stale one neither keeps the tile's record from
  // being drawn nor outlives the rebuild.
  Map.GetTile(3, 1)->byZMark = 1;
  Link(3, 1, 0);
  gc_ZBuffer.Reset();
  Build();
  EXPECT_EQ(FirstRow(2), (std::vector<uint16_t>{3, 3}));
  EXPECT_EQ(Map.GetTile(3, 1)->byZMark, 0);  // the full rebuild's work mark
}

TEST_F(ZBufferTest, PackageEntries) {
  const std::string good = writers::BuildZbf(Row(0, 2, {0x8002, 3}));
  ZbfRecord bad = Row(0, 2, {0x8002, 4});
  bad.version = "ZBF2.00";
  // Numbers past the table and records of another version are skipped by their sizes.
  writers::ZbgFile f;
  // The good record comes last, so number 7 can load only if the reader steps over both skipped
  // entries by exactly their sizes.
  f.entries = {{9600, good}, {5, writers::BuildZbf(bad)}, {7, good}};
  ASSERT_EQ(LoadPackage(f), 1) << DebugLogText();
  EXPECT_EQ(gc_ZBuffer.Record(5), nullptr);
  ASSERT_NE(gc_ZBuffer.Record(7), nullptr);
  EXPECT_EQ(gc_ZBuffer.Record(7)->m_nNumber, 7);
  // The count is that of the package's entries, including those skipped.
  EXPECT_EQ(gc_ZBuffer.RecordCount(), 3);
  EXPECT_NE(DebugLogText().find("The file format error!"), std::string::npos);

  struct Case {
    const char* name;
    std::string bytes;
    int result;
    const char* line;
    int loaded;  // number 2 is loaded
    int first;   // number 1 is loaded
  };
  writers::ZbgFile two;
  two.entries = {{1, good}, {2, good}};
  const std::string whole = writers::BuildZbg(two);
  writers::ZbgFile huge = two;
  ZbfRecord tall = Row(0, 2, {0x8002, 3});
  // The claimed height makes the record's size run past the end of the file, so the reader can't
  // step over it and number 2 behind it is never reached.
  tall.height = 0x10000000;  // a table larger than the file
  huge.entries.insert(huge.entries.begin() + 1, {3, writers::BuildZbf(tall)});
  writers::ZbgFile magic = two;
  magic.magic = "ZBGX";
  writers::ZbgFile more = two;
  more.count = 5;
  // A failed load keeps the records read before the failure. Cutting good.size() + 1 bytes removes
  // the last record and one byte of its number, so number 1 stays and number 2 is lost. With a
  // count of 5 both records load, and the result is still 0 because the third entry is not there.
  const Case cases[] = {
      {"whole", whole, 1, nullptr, 1, 1},
      {"cut in a number", whole.substr(0, whole.size() - good.size() - 1), 0, "Read file error!", 0, 1},
      {"cut in a record", whole.substr(0, whole.size() - 3), 0, "error load file", 0, 1},
      {"a record that cannot be skipped", writers::BuildZbg(huge), 0, "error load file", 0, 1},
      {"another type", writers::BuildZbg(magic), 0, "The format of file is error!", 0, 0},
      {"more entries than the file holds", writers::BuildZbg(more), 0, "Read file error!", 1, 1},
  };
  for (const auto& c : cases) {
    // Several cases expect the same message, so an old log would let a later case pass on an
    // earlier one's line.
    ClearDebugLog();
    WriteMap("town.ZBG", c.bytes);
    // Each load must also drop the previous package: the "another type" case expects number 1 to
    // be gone although the case before it loaded it.
    EXPECT_EQ(gc_ZBuffer.Load("town.ZBG"), c.result) << c.name;
    EXPECT_EQ(gc_ZBuffer.Record(2) != nullptr, c.loaded == 1) << c.name;
    EXPECT_EQ(gc_ZBuffer.Record(1) != nullptr, c.first == 1) << c.name << DebugLogText();
    if (c.line) {
      EXPECT_NE(DebugLogText().find(c.line), std::string::npos) << c.name << ": " << DebugLogText();
    }
  }
  ClearDebugLog();
  EXPECT_EQ(gc_ZBuffer.Load("missing.ZBG"), 0);
  EXPECT_EQ(DebugLogText(), "File open error!\r\n");
}

// A scene of walls: records of 64 x 96 pixels spaced so that no tile box meets two of them, each
// linked from every tile whose box it meets.
class ZBufferSceneTest : public ZBufferTest {
 protected:
  // A tile holds a single link, so the walls must be far enough apart. The gaps are 200 - 64 = 136
  // pixels across and 200 - 96 = 104 down, both wider than a 64 x 32 tile box. Depth grows by one
  // with each column and each row, so a band copied one pixel off along either axis shows up in
  // the comparison.
  void SetUp() override {
    ZBufferTest::SetUp();
    std::vector<ZbfRecord> walls;
    for (int wy = 40; wy < 2400; wy += 200)
      for (int wx = 40; wx < 2500; wx += 200) {
        std::vector<uint16_t> depths;
        for (int y = 0; y < 96; ++y)
          for (int x = 0; x < 64; ++x) depths.push_back(static_cast<uint16_t>(wy + y + x));
        walls.push_back(writers::ZbfFromDepths(wx, wy, 64, depths));
      }
    ASSERT_EQ(LoadRecords(walls), 1);
    for (size_t i = 0; i < walls.size(); ++i)
      for (int ty = 0; ty < Map.GetHeight(); ++ty)
        for (int tx = 0; tx < Map.GetWidth(); ++tx) {
          // TileToPixel overwrites its arguments, so it gets copies and the loop counters stay
          // intact.
          int px = tx, py = ty;
          Map::TileToPixel(px, py);
          if (px < walls[i].worldX + 64 && px + 64 > walls[i].worldX && py < walls[i].worldY + 96 &&
              py + 32 > walls[i].worldY)
            Link(tx, ty, static_cast<int>(i));
        }
  }
  // The buffer of a full rebuild at the camera, screen pixel by screen pixel.
  std::vector<uint16_t> Full() {
    gc_ZBuffer.Reset();
    Build();
    gc_ZBuffer.EndFrame();
    return Screen();
  }
};

TEST_F(ZBufferSceneTest, AfterCameraMovesTheBandsMatchAFullRebuild) {
  plat::SetTestTick(1000);  // no rebuild falls due on the way
  Map.SetCamera(320, 320);
  Build();
  gc_ZBuffer.EndFrame();
  struct Move {
    int dx, dy;
  } moves[] = {{32, 0}, {7, 0}, {-45, 0}, {0, 16}, {0, 33}, {0, -70}, {300, 0}, {0, -250}, {20, 20}, {-65, 40}};
  for (const auto& m : moves) {
    Map.MoveCamera(m.dx, m.dy);
    Build();
    // These two checks prove that the build took the scrolling path; otherwise the comparison
    // below would set one full rebuild against another.
    EXPECT_EQ(gc_ZBuffer.RebuildDue(), 0);
    EXPECT_NE(gc_ZBuffer.ScrollBits(), 0);
    const std::vector<uint16_t> incremental = Screen();
    gc_ZBuffer.EndFrame();
    Map.ClearScroll();
    const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
    // The incremental picture was saved above because Full resets the buffer. Full also leaves a
    // fresh buffer at the new camera, so an error in one move does not carry over into the next.
    EXPECT_EQ(incremental, Full()) << "after " << m.dx << ", " << m.dy << " to " << cx << ", " << cy;
  }
  plat::ClearTestTick();
}

TEST_F(ZBufferSceneTest, AStillCameraChangesNothingAndTheFullRebuildComesBackAfter2000Ms) {
  plat::SetTestTick(5000);
  Map.SetCamera(0, 0);
  Build();
  EXPECT_EQ(gc_ZBuffer.RebuildDue(), 0);
  gc_ZBuffer.EndFrame();  // more than 2,000 ms since tick 0: the next frame rebuilds
  EXPECT_EQ(gc_ZBuffer.RebuildDue(), 1);
  Build();
  gc_ZBuffer.EndFrame();
  const std::vector<uint16_t> before = Screen();
  // An empty screen would make the comparisons below pass without showing anything.
  EXPECT_NE(before, std::vector<uint16_t>(before.size(), 0));
  for (uint32_t t : {5100u, 6000u, 7000u}) {
    plat::SetTestTick(t);
    Build();
    EXPECT_EQ(gc_ZBuffer.ScrollBits(), 0);
    EXPECT_EQ(Screen(), before);
    gc_ZBuffer.EndFrame();
    EXPECT_EQ(gc_ZBuffer.RebuildDue(), 0) << t;
  }
  // The last rebuild was at tick 5000. At 7000 exactly 2,000 ms have passed and none is due yet;
  // 7001 is the first tick past the limit.
  plat::SetTestTick(7001);
  gc_ZBuffer.EndFrame();
  EXPECT_EQ(gc_ZBuffer.RebuildDue(), 1);
  plat::ClearTestTick();
}

TEST_F(ZBufferTest, TheDrawsSeeTheBufferAndNoRecordsMeanNoScenery) {
  EXPECT_EQ(g_DepthView.values, gc_ZBuffer.Values());
  EXPECT_EQ(g_DepthView.columns, gc_ZBuffer.Columns());
  EXPECT_EQ(g_DepthView.rows, gc_ZBuffer.Rows());
  // Without a package every value stays 0.
  SetDataDir("\\Map");
  EXPECT_EQ(gc_ZBuffer.Load("missing.ZBG"), 0);
  Build();
  EXPECT_EQ(Screen(), std::vector<uint16_t>(size_t(W) * H, 0));
  // Freeing the buffer must also clear the pointer the draws read through, or they would be left
  // with a dangling one.
  gc_ZBuffer.FreeScreen();
  EXPECT_EQ(g_DepthView.values, nullptr);
}

}  // namespace
