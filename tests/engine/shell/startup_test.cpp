// InitGame on the sample tree with one step failing at a time: the result, the log lines and
// whether the start went on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/blit.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "engine/input/dinput.h"
#include "engine/sound/dsound.h"
#include "engine/shell/gamemain.h"
#include "engine/text/bmpfonts.h"
#include "engine/data/gamepath.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/effects/light.h"
#include "engine/input/mouse.h"
#include "engine/text/gdi.h"
#include "engine/data/messagelist.h"
#include "engine/shell/option.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/display/pixelformat.h"
#include "engine/effects/effectimage.h"
#include "engine/sound/wavlib.h"
#include "engine/shell/startup.h"
#include "platform/app.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "tests/engine/game_layers.h"
#include "tests/engine/game_window.h"
#include "tests/engine/refused_step.h"
#include "tests/support/test_support.h"
#include "tools/writers/pack_writer.h"
#include "velmora/font.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// A host whose screen does not open.
const RefusedStep kScreenRefused(6, DDERR_GENERIC);

// A host without any face for the GDI fonts.
class NoFonts : public SystemFontSource {
 public:
  SystemFontPtr Open(const FontDesc&) override { return nullptr; }
};
NoFonts s_noFonts;

class StartupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { OpenGameWindow(); }

  void SetUp() override {
    // A fresh copy of the sample tree for every case.
    for (const auto& entry : fs::directory_iterator(m_root.path())) fs::remove_all(entry.path());
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    SetRootPath(m_root.path() + "\\game");
    gc_PackSet.Reset();
    SetScreenMode(0, 800, 600);
    m_null.emplace("GAME_NULL", "audio");  // the start's sound on the null device
    ClearDebugLog();
  }
  void TearDown() override {
    // The start's special images and their sounds stay loaded for the process; the next test
    // finds the images' object and the sound library empty, as a new process has them.
    gc_SpecialImage.Clear();
    FreeGameResources();
    for (int slot = 1; slot < TWavLib::kSlots; ++slot)
      while (gc_WavLib.GetCount(slot) > 0) gc_WavLib.Release(slot);
    ResetGameLayers();
    SetSystemFontSource(nullptr);
    DirectDraw::Release();
    DirectInput::Release();
    DSound_Shutdown();
    gc_MessageList.Free();
    DirectDraw::SetHostRefusals(nullptr);
    m_null.reset();
    m_audioDriver.reset();
    unsetenv("GAME_SCREEN_BPP");
    unsetenv("GAME_PIXEL_FORMAT");
    SetScreenPixelLayout(true);
    SetScreenMode(0, 800, 600);
    TOption::MP3 = 0;
    TOption::LockFrame = 1;
    gc_PackSet.Reset();
    SetDataDir("\\");
    plat::SetRootDir("");
  }

  // The sample's main package, holding only these files.
  void Pack(const std::vector<writers::PackFile>& files) { m_root.WriteFile("Data/Main.dat", writers::BuildPack(files)); }
  void Remove(const std::string& rel) { ASSERT_TRUE(fs::remove(m_root.path() + "/" + rel)) << rel; }

  TempDir m_root;
  std::optional<testing_support::ScopedEnv> m_null, m_audioDriver;
};

TEST_F(StartupTest, EachFailingStep) {
  struct Case {
    const char* name;
    std::function<void()> make;
    int result;
    const char* lines;      // these lines, in this order, in the log
    bool reachesDisplay;    // whether the start went on to the display
  };
  const Case cases[] = {
      {"everything there", [] {}, 1, "", true},
      {"Message.ini missing", [this] { Pack({{"ini\\other.ini", "[Message]\r\nMessageNumber=1\r\n"}}); }, 0,
       "Cant't open Message.ini\r\n", false},
      {"no message texts", [this] { Pack({{"ini\\Message\\Message.ini", "[Message]\r\nMessageNumber=0\r\n"}}); }, 0,
       "", false},
      // A package that does not open is only logged; the plain file is read instead.
      {"the main package missing",
       [this] {
         Remove("Data/Main.dat");
         m_root.WriteFile("ini/Message/Message.ini", "[Message]\r\nMessageNumber=1\r\nMessage0001=a\r\n");
       },
       1, "Can't Open Maindata file Main.dat\r\nCan't Open Disk cab file \r\n", true},
      // Without the directory table Message.ini is looked for in \Message.
      {"GamePath.ini missing", [this] { Remove("ini/GamePath.ini"); }, 0,
       "File::Load(GamePath.ini) Failed\r\nCant't open Message.ini\r\n", false},
      {"the screen does not open", [] { DirectDraw::SetHostRefusals(&kScreenRefused); }, 0,
       "DDERR_GENERIC\r\nDirectDraw::CreatePrimarySurface() Failed\r\nDirectDraw Init fail !\r\n", true},
      {"a 32-bit screen", [] { setenv("GAME_SCREEN_BPP", "32", 1); }, 0,
       "RGB Bit Count   = 32\r\nRGB 16 Bit Mask = ffff\r\nRGB 32 Bit Mask = 7e0f81f\r\nScreen BPP must be 16 bit\r\n"
       "DirectDraw Init fail !\r\n",
       true},
      {"no input services", [this] { m_null.emplace("GAME_NULL", "audio,input"); }, 0,
       "DirectInput : DirectInputCreate() Failed\r\nDirectInput Init fail !\r\n", true},
      {"a font file missing", [this] { Remove("font/HZK16.FNT"); }, 0, "HZK16.FNT Load fail !\r\n", true},
      {"no system font", [] { SetSystemFontSource(&s_noFonts); }, 0, "gc_Font12.Initialize fail !\r\n", true},
      {"no sound device",
       [this] {
         m_null.reset();
         m_audioDriver.emplace("SDL_AUDIODRIVER", "unavailable");
       },
       1,
       "DirectSound : DirectSoundCreate() Failed\r\nDirectSound Init fail !\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.make();
    EXPECT_EQ(InitGame(), c.result);
    std::string log = DebugLogText();
    EXPECT_NE(log.find(c.lines), std::string::npos) << log;
    EXPECT_EQ(log.find("SetScreenMode(0)...\r\nSetMemoryMode(1)...\r\n"), 0u) << log;  // Game.ini came first
    EXPECT_EQ(log.find("DirectDraw") != std::string::npos, c.reachesDisplay) << log;
    for (const char* fatal : {"DirectDraw Init fail !", "DirectInput Init fail !", "Map Init fail !", " Load fail !",
                              "Initialize fail !", "Cant't open"}) {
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
  ASSERT_GT(gc_MessageList.GetCount(), 0);
  EXPECT_STREQ(gc_MessageList.Get(14), "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC");  // 金錢不足
  EXPECT_EQ(DSound_IsAvailable(), 1);
  EXPECT_TRUE(fs::is_directory(m_root.path() + "/Save"));
  EXPECT_NE(g_Blitters.plain, nullptr);
  // The sample's effects: the light halo of \Gfx\Effects, the special images SpecialImage.ini names.
  EXPECT_EQ(gc_LightImage.GetWidth(), 128);
  EXPECT_NE(gc_LightImage.GetData(), nullptr);
  EXPECT_NE(gc_SpecialImage.GetImage(0), 0);
  EXPECT_NE(gc_SpecialImage.GetImage(1), 0);
  EXPECT_NE(gc_SpecialImage.GetSound(0), 0);
  EXPECT_EQ(g_wPeopleBoardColor[0], MakeColor16(200, 200, 0));
  EXPECT_EQ(g_wPeopleBoardColor[1], MakeColor16(200, 60, 60));
  EXPECT_EQ(DebugLogText().find("DirectSound Init fail !"), std::string::npos);

  ExitGame();
  EXPECT_EQ(DirectDraw::IsCreated(), 0);
  EXPECT_EQ(DSound_IsAvailable(), 0);
  EXPECT_EQ(m_root.ReadFile("debug.txt"), DebugLogText());
}

// The steps of the layers above, recorded with what the engine had done when each ran.
std::vector<std::string> g_steps;
void Step(const char* name, bool done) { g_steps.push_back(std::string(name) + (done ? "" : " (too early)")); }

TEST_F(StartupTest, TheLayersStepsRunInTheStartsOrder) {
  for (int mapResult : {1, 0}) {
    SCOPED_TRACE(mapResult);
    TearDown();
    SetUp();
    g_steps.clear();
    static int s_mapResult;
    s_mapResult = mapResult;
    TStartupSteps& st = g_GameLayers.startup;
    // The map comes after the display; the enemy bar after the special images, TGame::Enter
    // after the light picture.
    st.mapInit = [] {
      Step("map", DirectDraw::IsCreated());
      return s_mapResult;
    };
    st.mapFree = [] { Step("map free", true); };
    st.hudInitAll = [] { Step("hud", true); };
    st.littleMapInit = [] { Step("little map", true); };
    st.panelsInitAll = [] { Step("panels", true); };
    st.zBufferAllocScreen = [] { Step("depth buffer", true); };
    st.purgeScreenImages = [] { Step("purge", true); };
    g_GameLayers.game.loadEnemyBar = [] { Step("enemy bar", gc_SpecialImage.GetImage(0) != 0); };
    g_GameLayers.game.enter = [] { Step("enter", gc_LightImage.GetData() != nullptr); };
    EXPECT_EQ(InitGame(), mapResult) << DebugLogText();
    FreeGameResources();
    if (mapResult) {
      EXPECT_EQ(g_steps, (std::vector<std::string>{"map", "enemy bar", "hud", "little map", "panels",
                                                   "depth buffer", "enter", "map free", "purge"}));
    } else {
      EXPECT_EQ(g_steps, (std::vector<std::string>{"map", "map free", "purge"}));
      EXPECT_NE(DebugLogText().find("Map Init fail !"), std::string::npos);
    }
  }
}

TEST_F(StartupTest, AnEmptyEntryOfTheGamesTableEndsTheStartBeforeAnythingNamingIt) {
  struct Case {
    const char* name;
    void (*empty)();
    int result;
    const char* log;  // the whole log of a start that fails
  };
  const Case cases[] = {
      {"a start-up step", [] { g_GameLayers.startup.mapInit = nullptr; }, 0,
       "Game layer startup.mapInit missing !\r\n"},
      {"an option", [] { g_GameLayers.options.refreshScreen = nullptr; }, 0,
       "Game layer options.refreshScreen missing !\r\n"},
      {"the game object", [] { g_GameLayers.game.setDeveloperSwitch = nullptr; }, 0,
       "Game layer game.setDeveloperSwitch missing !\r\n"},
      {"a redraw", [] { g_GameLayers.redraw.titleRegion = nullptr; }, 0, "Game layer redraw.titleRegion missing !\r\n"},
      {"a state's entry", [] { g_GameLayers.states[GS_MOVIE].enter = nullptr; }, 0,
       "Game layer states[4].enter missing !\r\n"},
      {"a state's frame", [] { g_GameLayers.states[GS_NEWGAME].frame = nullptr; }, 0,
       "Game layer states[0].frame missing !\r\n"},
      {"two at once",
       [] {
         g_GameLayers.scene.toViewCenterOffset = nullptr;
         g_GameLayers.states[GS_SCRIPT].enter = nullptr;
       },
       0, "Game layer scene.toViewCenterOffset missing !\r\nGame layer states[10].enter missing !\r\n"},
      // Filled twice: refused where it happens, since the table ends whole.
      {"an entry filled twice", [] { FillGameLayer(g_GameLayers, g_GameLayers.startup.charactersFree, [] {}); }, 0,
       "Game layer startup.charactersFree filled twice !\r\n"},
      // The two the game leaves empty: a new game has no entry action, the engine plays the movie.
      {"the optional ones",
       [] {
         g_GameLayers.states[GS_NEWGAME].enter = nullptr;
         g_GameLayers.states[GS_MOVIE].frame = nullptr;
       },
       1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.empty();
    EXPECT_EQ(InitGame(), c.result);
    if (c.log) {
      EXPECT_EQ(DebugLogText(), c.log);  // not even Game.ini was read
      EXPECT_EQ(DirectDraw::IsCreated(), 0);
    } else {
      EXPECT_EQ(DebugLogText().find("Game layer"), std::string::npos) << DebugLogText();
    }
  }
}

TEST_F(StartupTest, DrawsATextLineAndTheCursorWhereTheInputMovesIt) {
  for (const char* format : {"565", "555"}) {
    SCOPED_TRACE(format);
    TearDown();
    SetUp();
    setenv("GAME_PIXEL_FORMAT", format, 1);
    const bool is565 = format[1] == '6';
    // The line as the font library draws it into a screen-sized buffer of the format.
    TFont16 font;
    ASSERT_EQ(font.LoadFont((m_root.path() + "/font/HZK16.FNT").c_str()), 1);
    std::vector<uint16_t> expected(800 * 600, 0);
    Font_SetSurface(expected.data());
    Font_SetScreenPitch(1600);
    Font_SetRGBMask(is565 ? 0xFFFF : 0x7FFF, is565 ? 0x07E0F81F : 0x03E07C1F);
    const FontRect all{0, 0, 800, 600};
    Font_SetClipRect(&all);
    font.SetColor(255, 255, 255);
    font.TextOutA(100, 50, "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC");  // 金錢不足
    font.Free();
    Font_SetSurface(nullptr);

    ASSERT_EQ(InitGame(), 1) << DebugLogText();
    ASSERT_STREQ(gc_MessageList.Get(14), "\xAA\xF7\xBF\xFA\xA4\xA3\xA8\xAC");
    // The pointer moves as an input file moves it; the poll takes the cursor there.
    plat::FeedFocus(false);
    plat::FeedFocus(true);
    plat::FeedPointer(300, 200);
    PollInput();
    int32_t x = 0, y = 0;
    gc_Mouse.GetPos(&x, &y);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);

    DirectDraw::Clear(0);
    const plat::Rect screen{0, 0, 800, 600};
    ASSERT_EQ(DirectDraw::Lock(&screen), 1);
    gc_BmpFont16.SetColor(255, 255, 255);
    gc_BmpFont16.TextOutA(100, 50, gc_MessageList.Get(14));
    gc_Mouse.Draw();
    DirectDraw::Unlock();
    DirectDraw::Present();
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPresentedFrame(rgb, w, h));
    ASSERT_EQ(w, 800);
    ASSERT_EQ(h, 600);
    int lit = 0, wrong = 0, cursor = 0;
    for (int py = 0; py < 600; ++py) {
      for (int px = 0; px < 800; ++px) {
        const uint8_t* p = &rgb[(size_t(py) * 800 + px) * 3];
        const bool shown = p[0] | p[1] | p[2];
        // The sample's cursor shape 0 is 24 x 24 with its tip at the cursor position.
        if (px >= x && px < x + 24 && py >= y && py < y + 24) {
          cursor += shown;
          continue;
        }
        if (shown != (expected[size_t(py) * 800 + px] != 0)) ++wrong;
        lit += shown;
      }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(cursor, 40);
    unsetenv("GAME_PIXEL_FORMAT");
  }
}

}  // namespace
