// InitGame on the sample tree with one step failing at a time: the result, the log lines and
// whether the start went on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/blit.h"
#include "engine/ddraw.h"
#include "engine/draw16.h"
#include "engine/debuglog.h"
#include "engine/dinput.h"
#include "engine/dsound.h"
#include "engine/gamemain.h"
#include "engine/gamepath.h"
#include "engine/gdi.h"
#include "engine/messagelist.h"
#include "engine/option.h"
#include "engine/pack.h"
#include "engine/paths.h"
#include "engine/pixelformat.h"
#include "engine/startup.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/input.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// A host without any face for the GDI fonts.
class NoFonts : public SystemFontSource {
 public:
  // A null font is how the source reports that it has no matching face.
  SystemFontPtr Open(const FontDesc&) override { return nullptr; }
};
// Static, because the engine is given its address and uses it until TearDown puts null back.
NoFonts s_noFonts;

// Runs InitGame on a private copy of the sample tree, so a test can delete or rewrite files
// freely. SetUp and TearDown can also be called by hand to run several starts within one test,
// which means that TearDown must undo every failure switch a case may have set.
class StartupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(RegisterGameClass());
    // The window belongs to the process and is not destroyed here, so one left by an earlier suite
    // is used again.
    if (!plat::MainWindowExists()) {
      ASSERT_TRUE(CreateGameWindow());
    }
    // Built once for the suite; each SetUp only copies it.
    s_sample = new TempDir;
    ASSERT_TRUE(testing_support::MakeSampleData(s_sample->path()));
  }
  static void TearDownTestSuite() {
    delete s_sample;
    s_sample = nullptr;
  }

  void SetUp() override {
    // m_root stays the same when a test repeats SetUp, so overwriting brings back files that the
    // previous case removed or changed. Files added since then remain.
    fs::copy(s_sample->path(), m_root.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    plat::SetRootDir(m_root.path());
    SetRootPath(m_root.path() + "\\game");
    gc_PackSet.Reset();
    SetScreenMode(0, 800, 600);
    plat::SetAudioBackendForTest(plat::AudioBackend::Manual);
    // Comes last so that nothing logged during the setup stands before InitGame's first line,
    // which the tests expect at position 0.
    ClearDebugLogForTest();
  }
  void TearDown() override {
    FreeGameResources();
    SetSystemFontSourceForTest(nullptr);
    DirectDraw::Release();
    DirectInput::Release();
    DSound_Shutdown();
    gc_MessageList.Free();
    // Step 0 switches the forced display failure off.
    DirectDraw::FailCreateStepForTest(0, DD_OK);
    plat::FailInputOpenForTest(false);
    plat::SetAudioBackendForTest(plat::AudioBackend::Device);
    unsetenv("GAME_SCREEN_BPP");
    SetScreenPixelLayout(true);
    SetScreenMode(0, 800, 600);
    TOption::MP3 = 0;
    TOption::LockFrame = 1;
    gc_PackSet.Reset();
    SetDataDir("\\");
    plat::SetRootDir("");
  }

  // fs::remove returns false when there was nothing to delete, so a misspelt path fails the test
  // and does not pass for a missing file.
  void Remove(const std::string& rel) { ASSERT_TRUE(fs::remove(m_root.path() + "/" + rel)) << rel; }

  static TempDir* s_sample;
  TempDir m_root;
};
TempDir* StartupTest::s_sample = nullptr;

TEST_F(StartupTest, EachFailingStep) {
  struct Case {
    const char* name;
    // Breaks one thing, after SetUp and just before InitGame.
    std::function<void()> make;
    int result;
    const char* lines;      // these lines, in this order, in the log
    bool reachesDisplay;    // whether the start went on to the display
  };
  // A failing step ends the start with 0, except for sound: without a device the failure is logged
  // and the game still starts.
  const Case cases[] = {
      {"everything there", [] {}, 1, "", true},
      {"Message.ini missing", [this] { Remove("ini/Message/Message.ini"); }, 0,
       "Cant't open Message.ini\r\n", false},
      {"no message texts",
       [this] { m_root.WriteFile("ini/Message/Message.ini", "[Message]\r\nMessageNumber=0\r\n"); }, 0, "",
       false},
      // Without the directory table Message.ini is looked for in \Message.
      {"GamePath.ini missing", [this] { Remove("ini/GamePath.ini"); }, 0,
       "File::Load(GamePath.ini) Failed\r\nCant't open Message.ini\r\n", false},
      {"the screen does not open", [] { DirectDraw::FailCreateStepForTest(6, DDERR_GENERIC); }, 0,
       "DDERR_GENERIC\r\nDirectDraw::CreatePrimarySurface() Failed\r\nDirectDraw Init fail !\r\n", true},
      {"a 32-bit screen", [] { setenv("GAME_SCREEN_BPP", "32", 1); }, 0,
       "RGB Bit Count   = 32\r\nRGB 16 Bit Mask = ffff\r\nRGB 32 Bit Mask = 7e0f81f\r\nScreen BPP must be 16 bit\r\n"
       "DirectDraw Init fail !\r\n",
       true},
      {"no input services", [] { plat::FailInputOpenForTest(true); }, 0,
       "DirectInput : DirectInputCreate() Failed\r\nDirectInput Init fail !\r\n", true},
      {"a font file missing", [this] { Remove("font/HZK16.FNT"); }, 0, "HZK16.FNT Load fail !\r\n", true},
      {"no system font", [] { SetSystemFontSourceForTest(&s_noFonts); }, 0, "gc_Font12.Initialize fail !\r\n", true},
      {"no sound device", [] { plat::SetAudioBackendForTest(plat::AudioBackend::None); }, 1,
       "DirectSound : DirectSoundCreate() Failed\r\nDirectSound Init fail !\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once, so each case first clears away the state before
    // it. The framework's own TearDown closes the last case.
    TearDown();
    SetUp();
    c.make();
    EXPECT_EQ(InitGame(), c.result);
    std::string log = DebugLogText();
    EXPECT_NE(log.find(c.lines), std::string::npos) << log;
    EXPECT_EQ(log.find("SetScreenMode(0)...\r\nSetMemoryMode(1)...\r\n"), 0u) << log;  // Game.ini came first
    // Works in both directions: a start that stops early must not mention DirectDraw at all.
    EXPECT_EQ(log.find("DirectDraw") != std::string::npos, c.reachesDisplay) << log;
    for (const char* fatal : {"DirectDraw Init fail !", "DirectInput Init fail !", "Map Init fail !", " Load fail !",
                              "Initialize fail !", "Cant't open"}) {
      // A message the case expects is exempt, and the others must be absent. For the missing font
      // file " Load fail !" is allowed, but "Initialize fail !" would show that the start went on
      // past the failure.
      if (std::string(c.lines).find(fatal) == std::string::npos) {
        EXPECT_EQ(log.find(fatal), std::string::npos) << fatal << "\n" << log;
      }
    }
  }
}

TEST_F(StartupTest, ACompleteStartSetsUpTheEngine) {
  ASSERT_EQ(InitGame(), 1) << DebugLogText();
  // Game.ini of the sample: a window, MP3 music, the frame lock.
  EXPECT_EQ(DirectDraw::IsFullScreen(), 0);
  EXPECT_EQ(TOption::MP3, 1);
  EXPECT_EQ(TOption::LockFrame, 1);
  EXPECT_STREQ(gc_GamePath.Get("Set"), "\\ini");
  // Stops the test here if the list is empty, before message 0 is read.
  ASSERT_GT(gc_MessageList.GetCount(), 0);
  EXPECT_STREQ(gc_MessageList.Get(0), "\xB5\x4C\xA6\x57\xA4\xF3");  // 無名氏
  EXPECT_EQ(DSound_IsAvailable(), 1);
  EXPECT_TRUE(fs::is_directory(m_root.path() + "/Save"));
  EXPECT_NE(g_Blitters.plain, nullptr);
  // Compared through MakeColor16 because the 16-bit value depends on the screen's pixel layout.
  EXPECT_EQ(g_wPeopleBoardColor[0], MakeColor16(200, 200, 0));
  EXPECT_EQ(g_wPeopleBoardColor[1], MakeColor16(200, 60, 60));
  EXPECT_EQ(DebugLogText().find("DirectSound Init fail !"), std::string::npos);

  ExitGame();
  EXPECT_EQ(DirectDraw::IsCreated(), 0);
  EXPECT_EQ(DSound_IsAvailable(), 0);
  // The log file on disk must match the log in memory, including whatever ExitGame added.
  EXPECT_EQ(m_root.ReadFile("debug.txt"), DebugLogText());
}

}  // namespace
