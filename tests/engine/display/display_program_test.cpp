// The real program opens its display and presents frames; GAME_SNAP keeps the last one.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Reads a little-endian value: bytes 20 03 00 00 give 0x320 = 800. The casts to uint8_t stop a
// signed char from spreading its sign bit, and the top byte is widened to unsigned before it is
// shifted by 24.
uint32_t U32(const std::string& s, size_t at) {
  return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

TEST(DisplayProgramTest, PresentsFramesAndSnapsTheLastOne) {
  for (const char* format : {"565", "555"}) {
    SCOPED_TRACE(format);
    TempDir root;
    ASSERT_TRUE(MakeSampleData(root.path()));
    std::string snaps = root.path() + "/snaps";
    RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()},
                             {{"GAME_EXIT_AFTER", "5"}, {"GAME_FIXED_TICK", "10"}, {"GAME_SNAP", snaps},
                              {"GAME_PIXEL_FORMAT", format}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string log = root.ReadFile("debug.txt");
    // 800 pixels of 2 bytes each make a pitch of 1600.
    EXPECT_NE(log.find("Surface lPicth  = 1600\r\n"), std::string::npos) << log;
    // The second character tells the formats apart: '6' in 565, '5' in 555, whose mask leaves bit
    // 15 out.
    EXPECT_NE(log.find(std::string("RGB 16 Bit Mask = ") + (format[1] == '6' ? "ffff" : "7fff")), std::string::npos) << log;
    EXPECT_FALSE(root.Exists("snaps/frame-00004.bmp"));
    std::string bmp = ReadHostFile(snaps + "/frame-00005.bmp");
    // A 54-byte header plus 800 * 600 * 3 bytes of 24-bit pixels.
    ASSERT_EQ(bmp.size(), 1440054u) << r.output;
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // The BMP header holds the width at offset 18, the height at 22 and the bits per pixel at 28.
    EXPECT_EQ(U32(bmp, 18), 800u);
    EXPECT_EQ(U32(bmp, 22), 600u);
    EXPECT_EQ(uint8_t(bmp[28]), 24);
    // The title reached the screen (left of its buttons, below the cursor, at its fade level 31).
    EXPECT_TRUE(ShowsPicture(bmp, root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 480, 600, 31));
  }
}

TEST(DisplayProgramTest, AnInputFileAsksForSnapshotsOfItsFrames) {
  TempDir root;
  ASSERT_TRUE(MakeSampleData(root.path()));
  // Each line names a frame and asks for its snapshot. Frame 10 is not listed but is still
  // expected below, being the last frame of the run.
  root.WriteFile("input.txt", "3 snap\n7 snap\n");
  std::string snaps = root.path() + "/snaps";
  RunResult r = RunProgram(GAME_BINARY, {"--root", root.path()},
                           {{"GAME_EXIT_AFTER", "10"}, {"GAME_FIXED_TICK", "10"}, {"GAME_SNAP", snaps},
                            {"GAME_INPUT", root.path() + "/input.txt"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* f : {"frame-00003.bmp", "frame-00007.bmp", "frame-00010.bmp"})
    EXPECT_EQ(ReadHostFile(snaps + "/" + f).size(), 1440054u) << f;
  EXPECT_FALSE(root.Exists("snaps/frame-00004.bmp"));
}

}  // namespace
