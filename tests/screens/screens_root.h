// A game root for the screens' tests: the controls' root (a back buffer of the test's own, the
// art recorded, the queue empty, a clock the test sets) with the game paths of the screens'
// folders (<Set>\<Gui> = \ini\ui, <Gfx>\<Gui> = \Gfx\ui), layout files written by the screens'
// writers, and every table and setting the screens touch put back afterwards: the play object and
// the script runner that the screens call as the game does, and the map a test may load for its
// script directory. The display can be opened for the frames that lock the back buffer.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/display/ddraw.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "screens/panels/panel.h"
#include "screens/panels/panels.h"
#include "screens/panels/panelslots.h"
#include "tests/game/program_layers.h"
#include "tests/engine/game_window.h"
#include "tests/gui/gui_root.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/map_writer.h"
#include "tools/writers/screen_writer.h"
#include "world/map/map.h"

// The controls' recorder, with the vertical texts and the GDI texts as well.
class ScreenArt : public RecordingArt {
 public:
  std::vector<Written> erect, gdi;

  void Clear() {
    RecordingArt::Clear();
    erect.clear();
    gdi.clear();
  }
  void TextLine(int size, int w, int step) override {
    m_line[size] = {w, step};
    RecordingArt::TextLine(size, w, step);
  }
  void TextErect(int size, const uint8_t c[3], int x, int y, const char* text) override {
    erect.push_back({size, {c[0], c[1], c[2]}, x, y, text, m_line[size].first, m_line[size].second});
  }
  void GdiTextLine(int size, int w, int step) override { m_gdiLine[size] = {w, step}; }
  void GdiText(int size, const uint8_t c[3], int x, int y, const char* text) override {
    gdi.push_back({size, {c[0], c[1], c[2]}, x, y, text, m_gdiLine[size].first, m_gdiLine[size].second});
  }

 private:
  std::map<int, std::pair<int, int>> m_line, m_gdiLine;
};

class ScreensRootTest : public GuiRootTest {
 protected:
  void SetUp() override {
    GuiRootTest::SetUp();
    SetGuiArt(&art);  // this fixture's recorder hides the controls' one
    writers::IniText paths;
    paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Sound", "\\sound").Key("Set", "\\ini").Key("Map", "\\Map");
    paths.Section("Sort").Key("Gui", "ui");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
    GameState = PrevGameState = GS_SCRIPT;
    // The play object's frame skip keeps its target (none) whatever rate the test clock gives.
    TOption::AutoSkipFrm = 0;
    m_slots = g_PanelSlots;
    gc_Game.m_rcFull = gc_Game.m_rcView = plat::Rect{0, 0, W, H};  // the play screen the whole screen
  }
  void TearDown() override {
    if (m_display) DirectDraw::Release();
    g_PanelSlots = m_slots;
    // The hub's calls reach the screens themselves: none is left open for the next test.
    for (GuiPanel* p : g_PanelSlots)
      if (p) p->m_bOpen = 0;
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_Game = TGame{};
    FreeMap();
    InstallGameLayers();
    GameState = PrevGameState = GS_SCRIPT;
    TOption::Dimmed = 0;
    TOption::FadeLum = 31;
    TOption::LockFrame = 0;
    TOption::AutoSkipFrm = 1;
    GuiPanels::MoveAll(plat::Rect{});
    GuiPanels::ForgetWorld();  // the screen under the panels was this test's
    GuiRootTest::TearDown();
  }

  // The display open (the back buffer then takes the drawing); released after the test.
  void OpenDisplay() {
    OpenGameWindow();
    SetScreenMode(0, W, H);
    ASSERT_EQ(DirectDraw::Create(), 1);
    m_display = true;
    DirectDraw::SetClipRect(plat::Rect{0, 0, W, H});
  }
  // The map of that name in \Map loaded as the current map (so that the map's script directory is
  // \script\map\ and its name less the extension); freed after the test.
  void LoadMap(const std::string& name) {
    if (!m_map) {
      ASSERT_EQ(Map.Init(), 1);
      m_map = true;
    }
    ASSERT_EQ(Map.Load(name.c_str(), 0), 1) << DebugLogText();
  }
  // The same with a map of 2 x 2 free tiles written under that name first.
  void LoadSmallMap(const std::string& name) {
    Write("Map/" + name, writers::MapFileBytes(writers::MapFile::Grid(2, 2)));
    LoadMap(name);
  }
  // Freed, its name gone with it.
  void FreeMap() {
    if (m_map) {
      Map.CreateEmpty(1, 1);
      Map.Free();
    }
    m_map = false;
  }
  // A pixel of the back buffer (the display open).
  static uint16_t BackPx(int x, int y) { return DirectDraw::GetBackBuffer()->Row(y)[x]; }

  // A screen's layout file below \ini\ui\<folder>.
  template <class Control>
  void ScreenLayout(const std::string& folder, const std::string& file, const Control& c) {
    Write("ini/ui/" + folder + "/" + file, writers::LayoutIni(c));
  }
  void ScreenFile(const std::string& folder, const std::string& file, const std::string& text) {
    Write("ini/ui/" + folder + "/" + file, text);
  }

  // An input or GUI message into the queue.
  static void Post(uint32_t target, uint32_t code, int p1 = 0, int p2 = 0) {
    gc_MsgQueue.Post(target, code, static_cast<uint32_t>(p1), static_cast<uint32_t>(p2));
  }
  // A left click on a control: pressed and released at its centre, its messages left queued.
  static void Click(TvWindow& w) {
    const int x = (w.m_rcScreen.left + w.m_rcScreen.right) / 2, y = (w.m_rcScreen.top + w.m_rcScreen.bottom) / 2;
    TMessage down{0, 22, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0};
    TMessage up{0, 21, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 0};
    w.Dispatch(&down);
    w.Dispatch(&up);
  }

  ScreenArt art;

 private:
  std::array<GuiPanel*, GuiPanels::kPanelCount> m_slots{};
  bool m_display = false;
  bool m_map = false;
};
