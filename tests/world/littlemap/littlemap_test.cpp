/*
 * Exercises the little map: loading its picture, keeping and drawing the explored mask, placing
 * and dragging its window, and marking dots. The tests work on the one global LittleMap, so the
 * fixture forgets its window position before and after each test. The usual path is LoadLm to
 * write and load a picture, LoadSeen to name and read the mask file, then Draw, MarkSeen or
 * SaveSeen, with results read from Mask(), Pixels(), the screen or the saved file. The picture has
 * to come first, because the mask holds one cell for each of its pixels.
 */
#include "world/littlemap/littlemap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/display/draw16.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/mpclib.h"
#include "tests/world/background_root.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/littlemap_writer.h"
#include "tools/writers/sprite_writer.h"

namespace {

// A test colour that depends on the position. The fixed 0x0800 bit keeps it nonzero, so a drawn
// pixel differs from a screen filled with 0: (5, 6) gives 0x0800 | 389 = 0x0985.
uint16_t LmPx(int x, int y) { return static_cast<uint16_t>(0x0800 | (x + 64 * y)); }

// Pixels are stored row by row, so (x, y) is at x + w * y. Sizes and offsets are not checked here,
// which lets tests ask for offsets the loader has to clamp.
writers::LmPicture Lm(int w, int h, int ox = 0, int oy = 0) {
  writers::LmPicture p;
  p.width = static_cast<int16_t>(w), p.height = static_cast<int16_t>(h);
  p.offsetX = static_cast<int16_t>(ox), p.offsetY = static_cast<int16_t>(oy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.pixels.push_back(LmPx(x, y));
  return p;
}

class LittleMapTest : public BackgroundRootTest {
 protected:
  void SetUp() override {
    BackgroundRootTest::SetUp();
    LittleMap.ForgetPosition();
    m_root.Make("save/game/.keep");
  }
  void TearDown() override {
    LittleMap.ForgetPosition();
    BackgroundRootTest::TearDown();
  }
  // The ASSERT leaves only this helper: after a failed load the calling test still goes on.
  void LoadLm(const writers::LmPicture& p) {
    WriteMap("town.LM", writers::BuildLm(p));
    SetDataDir("\\Map");
    ASSERT_EQ(LittleMap.LoadPicture("town.LM"), 1) << DebugLogText();
  }
  // Mask files are named by the hash of the map name in hexadecimal, so tests reach them with the
  // same name they pass to LoadSeen.
  static std::string SenFile(const char* name) {
    char f[32];
    std::snprintf(f, sizeof(f), "save/game/%x.Sen", IniNameHash(name));
    return f;
  }
  // Counts the cells in [from, to) holding any nonzero value, so marks such as 2 or 3 count as
  // explored too.
  int Explored(int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += LittleMap.Mask()[i] != 0;
    return n;
  }
};

TEST_F(LittleMapTest, MasksAreWrittenAsRunsOfAtMost255Cells) {
  LoadLm(Lm(20, 15));  // 300 cells
  // No file exists yet, so the mask starts at zero; the call also gives SaveSeen, which takes no
  // name, the file to write.
  LittleMap.LoadSeen("town.LMap");
  EXPECT_EQ(Explored(0, 300), 0);
  std::fill(LittleMap.Mask(), LittleMap.Mask() + 300, 1);
  LittleMap.SaveSeen();
  EXPECT_EQ(ReadBack(SenFile("town.LMap")), writers::BuildSenRuns(0, 0, {{255, 1}, {45, 1}}));
  // And back.
  std::fill(LittleMap.Mask(), LittleMap.Mask() + 300, 0);
  // The mask was zeroed just before, so the 300 cells can only come from the file.
  LittleMap.LoadSeen("town.LMap");
  EXPECT_EQ(Explored(0, 300), 300);
}

TEST_F(LittleMapTest, AShortMaskLeavesTheRestUnexploredAndOddValuesReadAsUnexplored) {
  // The runs cover 10 + 5 + 20 + 3 + 2 + 0 = 40 cells, and the extra byte is half a run, which
  // must add nothing. Value 7 reads as 0, while 1, 3 and 4 are kept.
  Write(SenFile("a.LMap"), writers::BuildSenRuns(0, 0, {{10, 1}, {5, 7}, {20, 3}, {3, 0}, {2, 4}, {0, 2}}) + "\x05");
  LoadLm(Lm(20, 15));
  LittleMap.LoadSeen("a.LMap");
  const uint8_t* m = LittleMap.Mask();
  EXPECT_EQ(std::vector<uint8_t>(m, m + 42),
            [] {
              std::vector<uint8_t> v(10, 1);
              v.insert(v.end(), 5, 0);
              v.insert(v.end(), 20, 3);
              v.insert(v.end(), 3, 0);
              v.insert(v.end(), 2, 4);
              v.insert(v.end(), 2, 0);
              return v;
            }());
  EXPECT_EQ(Explored(40, 300), 0);
  // Runs past the mask are dropped.
  Write(SenFile("b.LMap"), writers::BuildSenRuns(0, 0, {{255, 2}, {255, 2}}));
  // 255 + 255 = 510 cells for a mask of 300: the second run is cut after 45.
  LittleMap.LoadSeen("b.LMap");
  EXPECT_EQ(Explored(0, 300), 300);
}

TEST_F(LittleMapTest, OnlyTheFirstMaskFileGivesTheWindowPosition) {
  Write(SenFile("a.LMap"), writers::BuildSenRuns(50, 60, {}));
  Write(SenFile("b.LMap"), writers::BuildSenRuns(10, 20, {}));
  LoadLm(Lm(20, 15));
  LittleMap.LoadSeen("missing.LMap");  // no file: no position
  EXPECT_FALSE(LittleMap.PositionLoaded());
  LittleMap.LoadSeen("a.LMap");
  EXPECT_EQ(LittleMap.GetLeft(), 50);
  EXPECT_EQ(LittleMap.GetTop(), 60);
  LittleMap.LoadSeen("b.LMap");
  EXPECT_EQ(LittleMap.GetLeft(), 50);
  EXPECT_EQ(LittleMap.GetTop(), 60);
  // A position off the screen is brought back.
  LittleMap.ForgetPosition();
  // The window is 201 wide on a screen of 800, so 700 is pulled back to 599, and -5 becomes 0.
  Write(SenFile("c.LMap"), writers::BuildSenRuns(700, -5, {}));
  LittleMap.LoadSeen("c.LMap");
  EXPECT_EQ(LittleMap.GetLeft(), 800 - 201);
  EXPECT_EQ(LittleMap.GetTop(), 0);
}

// An offset is held between 0 and 200 less the picture's size: a width of 150 leaves 50, so 80
// becomes 50, and a width of 1 leaves 199, so 300 becomes 199. The last pixel shows that the whole
// picture was read.
TEST_F(LittleMapTest, PicturesAndTheirOffsets) {
  struct Case {
    int w, h, ox, oy, wantX, wantY;
  } cases[] = {{150, 40, 80, 10, 50, 10}, {200, 200, 5, 5, 0, 0}, {1, 1, 300, -4, 199, 0}, {20, 15, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    LoadLm(Lm(c.w, c.h, c.ox, c.oy));
    EXPECT_EQ(LittleMap.GetOffsetX(), c.wantX) << c.w;
    EXPECT_EQ(LittleMap.GetOffsetY(), c.wantY) << c.w;
    EXPECT_EQ(LittleMap.Pixels()[c.w * c.h - 1], LmPx(c.w - 1, c.h - 1));
  }
}

TEST_F(LittleMapTest, MalformedPicturesLeaveNoLittleMapAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::string bytes;
    // The exact log line expected, or null when the load has to fail without logging.
    const char* line;
  };
  const std::string good = writers::BuildLm(Lm(4, 3));
  // The change comes after the 12 pixels are made, so a changed width or height no longer agrees
  // with the pixel data.
  auto with = [](auto change) {
    writers::LmPicture p = Lm(4, 3);
    change(p);
    return writers::BuildLm(p);
  };
  const Case cases[] = {
      {"short header", good.substr(0, 25), nullptr},
      {"another type", with([](auto& p) { p.magic = "BM"; }), "The file bad.LM 's tyle is incorrect!"},
      {"no width", with([](auto& p) { p.width = 0; }), "The file bad.LM 's tyle is incorrect!"},
      {"too wide", with([](auto& p) { p.width = 201; }), "The file bad.LM 's tyle is incorrect!"},
      {"negative height", with([](auto& p) { p.height = -3; }), "The file bad.LM 's tyle is incorrect!"},
      {"short pixels", good.substr(0, good.size() - 1), "The file bad.LM read error!"},
  };
  for (const auto& c : cases) {
    // A good picture and a mask name are in place first, so the failed load has something to drop
    // and SaveSeen would have a file to write.
    LoadLm(Lm(20, 15));
    LittleMap.LoadSeen("town.LMap");
    ClearDebugLog();
    WriteMap("bad.LM", c.bytes);
    EXPECT_EQ(LittleMap.LoadPicture("bad.LM"), 0) << c.name;
    EXPECT_FALSE(LittleMap.HasPicture()) << c.name;
    EXPECT_EQ(DebugLogText(), c.line ? std::string(c.line) + "\r\n" : "") << c.name;
    LittleMap.SaveSeen();
    LittleMap.Draw();
    EXPECT_FALSE(Exists(SenFile("town.LMap"))) << c.name;
  }
}

TEST_F(LittleMapTest, AMapWithoutALittleMapKeepsTheFrameAndColours) {
  writers::IniText paths;
  paths.Section("Directory").Key("Set", "\\ini");
  paths.Section("Sort").Key("Gui", "ui");
  Write("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::IniText window;
  window.Section("Init").Key("Left", 900).Key("Top", 20).Key("BorderWidth", 4).Key("Image", "frame.mpc");
  Write("ini/ui/LittleMap/Window.ini", window.Text());
  writers::MpcFile img;
  img.width = img.height = 4;
  img.palette = {{255, 0, 0}};
  img.frames = {writers::ByteRunFrame(4, 4, std::vector<int>(16, 0))};
  Write("ini/ui/LittleMap/frame.mpc", writers::BuildMpc(img));
  LittleMap.Init();
  ASSERT_GT(LittleMap.GetImage(), 0);
  // The frame adds its border on both sides, 2 x 4 = 8, to the 201 of the window, so a left of 900
  // ends at 591.
  EXPECT_EQ(LittleMap.GetLeft(), 800 - 8 - 201);  // kept on the screen once the frame loads
  EXPECT_EQ(LittleMap.GetTop(), 20);
  const int image = LittleMap.GetImage();
  SetDataDir("\\Map");
  EXPECT_EQ(LittleMap.LoadPicture("missing.LM"), 0);
  EXPECT_NE(DebugLogText().find("Open the file missing.LM error!"), std::string::npos);
  EXPECT_EQ(LittleMap.GetImage(), image);
  EXPECT_EQ(LittleMap.MarkerColour(LittleMap::kMarkYellow), MakeColor16(220, 220, 55));
  EXPECT_EQ(LittleMap.MarkerColour(LittleMap::kMarkRed), MakeColor16(255, 8, 10));
  EXPECT_EQ(LittleMap.MarkerColour(LittleMap::kMarkCyan), MakeColor16(82, 255, 255));
  // The next map's little map draws with its frame.
  LoadLm(Lm(20, 15));
  TOption::ShowLittleMap = 1;
  Fill(0);
  LittleMap.Draw();
  EXPECT_EQ(Px(LittleMap.GetLeft(), LittleMap.GetTop()), MakeColor16(255, 0, 0));
}

TEST_F(LittleMapTest, DotsLastOneFrameAndCellsStayExplored) {
  // One cell per tile: 40 x 80 tiles, a 40 x 80 picture; the footprint is 12 x 18 cells.
  LoadLm(Lm(40, 80));
  LittleMap.LoadSeen("town.LMap");
  EXPECT_EQ(LittleMap.GetFootprintWidth(), 40 * 800 / 2560);
  EXPECT_EQ(LittleMap.GetFootprintHeight(), 80 * 600 / 2560);
  TOption::ShowLittleMap = 1;
  while (LittleMap.GetBlinkCounter() != 1) LittleMap.Draw();
  // The draws that brought the blink to 1 also explored the footprint, so the mask is cleared
  // before the cells under test are marked.
  std::fill(LittleMap.Mask(), LittleMap.Mask() + 40 * 80, 0);
  LittleMap.MarkSeen(5, 6, 2);    // on the screen
  LittleMap.MarkSeen(30, 70, 0);  // off the screen
  // The map is 40 cells wide; without a bounds test, 6 * 40 + 41 would land on cell (1, 7).
  LittleMap.MarkSeen(41, 6, 1);   // outside the map
  Fill(0);
  LittleMap.Draw();
  EXPECT_EQ(Px(5, 6), MakeColor16(82, 255, 255));  // the dot, one pixel while the blink is off
  EXPECT_EQ(Px(30, 70), LmPx(30, 70));              // explored, no dot
  EXPECT_EQ(Px(0, 0), MakeColor16(220, 220, 55));   // the footprint's outline
  EXPECT_EQ(Px(6, 6), 0);   // explored by this frame, shown from the next
  EXPECT_EQ(Px(20, 6), 0);  // unexplored
  // Drawing the dot turned its cell into a plain explored one, so the next frame shows the picture
  // there. The mark outside the footprint keeps its value.
  EXPECT_EQ(LittleMap.Mask()[6 * 40 + 5], LittleMap::kExplored);
  EXPECT_EQ(LittleMap.Mask()[70 * 40 + 30], LittleMap::kMarkYellow);
  Fill(0);
  LittleMap.Draw();
  EXPECT_EQ(Px(5, 6), LmPx(5, 6));
  EXPECT_EQ(Px(6, 6), LmPx(6, 6));
  // Frames 26 to 30 of the blink draw 3 x 3 dots.
  while (LittleMap.GetBlinkCounter() != 26) LittleMap.Draw();
  // The dot is centred on its cell, so 3 x 3 around (5, 6) runs from (4, 5) to (6, 7), the two
  // corners tested.
  LittleMap.MarkSeen(5, 6, 1);
  LittleMap.Draw();
  EXPECT_EQ(Px(4, 5), MakeColor16(255, 8, 10));
  EXPECT_EQ(Px(6, 7), MakeColor16(255, 8, 10));
}

TEST_F(LittleMapTest, WhileHiddenTheFootprintIsExploredOnlyWhenTheCameraMoved) {
  LoadLm(Lm(40, 80));
  LittleMap.LoadSeen("town.LMap");
  Fill(0x1234);
  LittleMap.Draw();
  EXPECT_EQ(Explored(0, 40 * 80), 0);
  // The footprint's corner moves to column 640 * 40 / 2560 = 10 and row 320 * 80 / 2560 = 10, so
  // row 9 stays unexplored.
  Map.MoveCamera(640, 320);
  LittleMap.Draw();
  EXPECT_EQ(Explored(0, 40 * 80), 12 * 18);
  EXPECT_EQ(LittleMap.Mask()[10 * 40 + 10], 1);  // cell (640, 320) * 40 / 2560
  EXPECT_EQ(LittleMap.Mask()[9 * 40 + 10], 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) ASSERT_EQ(Px(x, y), 0x1234);  // nothing drawn
}

TEST_F(LittleMapTest, WithoutAMapSizeTheFootprintIsThePicture) {
  // With no map size there is nothing to scale by, so the footprint takes the picture's 10 x 10
  // and one draw explores all 100 cells.
  Map.SetPixelSize(0, 0);
  LoadLm(Lm(10, 10));
  EXPECT_EQ(LittleMap.GetFootprintWidth(), 10);
  TOption::ShowLittleMap = 1;
  LittleMap.LoadSeen("town.LMap");
  LittleMap.Draw();
  EXPECT_EQ(Explored(0, 100), 100);
}

// The steps build on each other, so their order matters. While dragging, the corner is the pointer
// less the grab point: (150, 170) - (100, 150) = (50, 20). For (900, 100) that is (800, -50), held
// to (599, 0).
TEST_F(LittleMapTest, TheWindowIsDraggedWithTheLeftButton) {
  LoadLm(Lm(20, 15));
  struct Step {
    uint32_t message, x, y;
    int result, left, top;
  } steps[] = {
      {22, 300, 300, 0, 0, 0},     // outside the window
      {27, 100, 100, 0, 0, 0},     // no drag
      {22, 100, 150, 1, 0, 0},     // inside: the grab is (100, 150)
      {27, 150, 170, 1, 50, 20},   //
      {27, 900, 100, 1, 599, 0},   // kept on the screen
      {21, 900, 100, 0, 599, 0},   // the drag ends
      {27, 10, 10, 0, 599, 0},     //
      {99, 10, 10, 0, 599, 0},     // anything else
  };
  for (const auto& s : steps) {
    TMessage m;
    m.message = s.message, m.p1 = s.x, m.p2 = s.y;
    EXPECT_EQ(LittleMap.OnMouse(m), s.result) << s.message << " " << s.x;
    EXPECT_EQ(LittleMap.GetLeft(), s.left) << s.message << " " << s.x;
    EXPECT_EQ(LittleMap.GetTop(), s.top) << s.message << " " << s.x;
  }
}

TEST_F(LittleMapTest, ThePictureIsTintedLikeTheMap) {
  // Light and saturation are set before the load, because the tint is already in Pixels() without
  // any draw.
  MapRes.SetLight(15);
  MapRes.SetSaturation(-5);
  writers::LmPicture p = Lm(2, 1);
  p.pixels = {0xFFFF, 0xFFFF};
  LoadLm(p);
  EXPECT_EQ(LittleMap.Pixels()[0], 0xFFFF);  // the first pixel of each row
  // (31 - 5) x 15 / 31 = 12 and (63 - 5) x 15 / 31 = 28, truncated.
  EXPECT_EQ(LittleMap.Pixels()[1], (12 << 11) | (28 << 5) | 12);
}

}  // namespace
