// The real program on the sample tree under SDL's dummy drivers: a whole run in either pixel
// format, the libraries a start loads, and the start ended by each fatal failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

constexpr size_t kSnapBytes = 54 + 800 * 600 * 3;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What the start of the sample tree logs: the root, Game.ini's screen and memory modes, the disk
// cab that no map has chosen yet (the main package opens), then the display's description.
std::string StartLog(const std::string& root, bool is565) {
  return "RootPath = " + root + "\r\n" +
         "SetScreenMode(0)...\r\n"
         "SetMemoryMode(1)...\r\n"
         "Can't Open Disk cab file \r\n"
         "DirectDraw::GetSurfaceDesc()...\r\n"
         "Surface Width   = 800\r\n"
         "Surface Height  = 600\r\n"
         "Surface lPicth  = 1600\r\n"
         "RGB Bit Count   = 16\r\n" +
         (is565 ? "RGB 16 Bit Mask = ffff\r\nRGB 32 Bit Mask = 7e0f81f\r\n"
                : "RGB 16 Bit Mask = 7fff\r\nRGB 32 Bit Mask = 3e07c1f\r\n");
}

class StartupProgramTest : public ::testing::Test {
 protected:
  // A fresh copy of the sample tree.
  void Fresh() {
    for (const auto& entry : fs::directory_iterator(m_root.path())) fs::remove_all(entry.path());
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
  }
  RunResult Run(std::map<std::string, std::string> env) {
    return RunProgram(GAME_BINARY, {"--root", m_root.path()}, env);
  }

  TempDir m_root;
};

TEST_F(StartupProgramTest, RunsItsFramesAndClosesInEitherFormat) {
  for (bool is565 : {true, false}) {
    SCOPED_TRACE(is565 ? "565" : "555");
    Fresh();
    // What a closed game left in the working save directory goes when the window closes.
    m_root.WriteFile("Save/Game/game.ini", "[State]\r\n");
    m_root.WriteFile("Save/Game/player.ini", "[Init]\r\n");
    m_root.WriteFile("input.txt", "3 move 100 120\n5 snap\n8 move 400 300\n9 button down left\n10 button up left\n");
    const std::string snaps = m_root.path() + "/snaps";
    RunResult r = Run({{"GAME_EXIT_AFTER", "12"},
                       {"GAME_FIXED_TICK", "10"},
                       {"GAME_SNAP", snaps},
                       {"GAME_INPUT", m_root.path() + "/input.txt"},
                       {"GAME_PIXEL_FORMAT", is565 ? "565" : "555"}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(m_root.ReadFile("debug.txt"), StartLog(m_root.path(), is565));
    for (const char* f : {"frame-00005.bmp", "frame-00012.bmp"}) {
      std::string bmp = ReadHostFile(snaps + "/" + f);
      ASSERT_EQ(bmp.size(), kSnapBytes) << f;
      // The start hands over to the title (left of its buttons and apart from the cursor, at its
      // fade level 31).
      EXPECT_TRUE(ShowsPicture(bmp, m_root.ReadFile("Gfx/ui/title/title.bmp"), 130, 0, 390, 600, 31)) << f;
    }
    EXPECT_FALSE(m_root.Exists("Save/Game"));
    EXPECT_TRUE(fs::is_directory(m_root.path() + "/Save"));
    // The message texts came from the package, the directory table from its plain file.
    EXPECT_FALSE(m_root.Exists("ini/Message/Message.ini"));
    EXPECT_TRUE(m_root.Exists("Data/Main.dat"));
    EXPECT_TRUE(m_root.Exists("ini/GamePath.ini"));
  }
}

// FFmpeg is loaded when the first movie plays: a start without one neither links nor loads it
// (the dynamic loader lists every file it loads).
TEST_F(StartupProgramTest, AStartWithoutAMovieLoadsNoMovieLibrary) {
  Fresh();
  RunResult r = Run({{"GAME_EXIT_AFTER", "2"}, {"GAME_FIXED_TICK", "10"}, {"LD_DEBUG", "files"}});
  ASSERT_EQ(r.exitCode, 0);
  ASSERT_NE(r.output.find("libSDL2"), std::string::npos) << "no report of the loaded files";
  for (const char* lib : {"libavformat", "libavcodec", "libswscale", "libswresample", "libavutil"})
    EXPECT_EQ(r.output.find(lib), std::string::npos) << lib << " was loaded";
}

TEST_F(StartupProgramTest, EachFatalFailureEndsTheStart) {
  struct Case {
    const char* name;
    std::function<void()> make;
    std::map<std::string, std::string> env;
    const char* lastLines;
  };
  const Case cases[] = {
      {"Message.ini missing",
       [this] { m_root.WriteFile("Data/Main.dat", writers::BuildPack({{"ini\\other.ini", "[Init]\r\n"}})); },
       {},
       "Cant't open Message.ini\r\nGame engine init failed\r\n"},
      {"a font missing", [this] { fs::remove(m_root.path() + "/font/LIBIAN20.FNT"); }, {},
       "LIBIAN20.FNT Load fail !\r\nGame engine init failed\r\n"},
      {"no 16-bit display", [] {}, {{"GAME_SCREEN_BPP", "24"}},
       "RGB Bit Count   = 24\r\nRGB 16 Bit Mask = ffff\r\nRGB 32 Bit Mask = 7e0f81f\r\n"
       "Screen BPP must be 16 bit\r\nDirectDraw Init fail !\r\nGame engine init failed\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    c.make();
    std::map<std::string, std::string> env = c.env;
    env["GAME_EXIT_AFTER"] = std::string("5");
    RunResult r = Run(env);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    std::string log = m_root.ReadFile("debug.txt");
    EXPECT_TRUE(EndsWith(log, c.lastLines)) << log;
    EXPECT_EQ(log.find("RootPath = " + m_root.path() + "\r\n"), 0u) << log;
  }
}

}  // namespace
