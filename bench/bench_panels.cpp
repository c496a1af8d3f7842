// The frames of the panels over the sample town, the program started in process as bench_play
// starts it: the panel state's frame as the engine calls it (the update, then the draw: the open
// panels over the world frozen as they came up, the pointer, the present on SDL's dummy driver),
// on a held clock 31 ms a frame so that every frame draws. Each case opens its panels as the
// player does, then plays rounds of kRound frames of them and kRound frames of the town (the
// panels closed between), and prints "x_town", the median of the rounds' ratios of a panel frame
// to a town frame, and "town_us", the town frame's median time:
// - BM_PanelFrame<Panels>Still/N: the pointer still, where it lights nothing;
// - BM_PanelFrame<Panels>Hover/N: the pointer on and off a button of theirs in turn, so that
//   every frame draws them differently and settles their look anew.
// The panels are the game menu, the goods screen, the state screen, the option screen and the
// goods shop. N caps the inner loops' instruction sets (1 AVX2, 0 the baseline).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_root.h"
#include "bench/frame_bench.h"
#include "bench/sample_frame.h"
#include "characters/npc/npc.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "platform/input.h"
#include "platform/system.h"
#include "screens/hud/hud.h"
#include "screens/option/optionscreen.h"
#include "screens/panels/panels.h"
#include "screens/shops/buysell.h"
#include "screens/system/systemscreens.h"
#include "tests/game/sample_play.h"

namespace {

using sample_frame::Frame;
using sample_frame::g_tick;

void Frames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

// The sample tree and the program started on it, once for the whole run: the bars shown, the
// hero invincible to direct damage (the developer switch's god mode), the window focused.
bool Started() {
  static const bool ok = [] {
    if (!bench_root::WriteSampleTree("bench_panels")) return false;
    plat::SetTestTick(g_tick);
    if (!sample_play::Start(bench_root::Dir("bench_panels"), "audio")) return false;
    plat::FeedFocus(false);
    plat::FeedFocus(true);
    Frames(4);
    GuiHud::ShowBars();
    gc_Player.m_pGodMode = std::make_unique<uint32_t>(1);
    // Every frame drawn: none skipped for the rate.
    TOption::AutoSkipFrm = 0;
    gc_Game.m_sSkipTarget = 0;
    Frames(4);
    return GetGameState() == GS_PLAY;
  }();
  return ok;
}

// Off the panels' and the HUD's buttons, where the pointer rests.
constexpr int kRestX = 250, kRestY = 450;

void Key(uint8_t code) {
  plat::FeedKey(code, true);
  Frames(2);
  plat::FeedKey(code, false);
  Frames(2);
}
void Click(int x, int y) {
  plat::FeedPointer(x, y);
  Frames(2);
  plat::FeedButton(0, true);
  Frames(2);
  plat::FeedButton(0, false);
  Frames(12);
}
void Click(const plat::Rect& r) { Click((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

constexpr uint8_t kEsc = 1;

// The panels of each case, opened from play as the player opens them, and the button the
// pointer goes on and off.
enum class Panels { kGameMenu, kGoods, kState, kOption, kShop };

void Open(Panels panels) {
  switch (panels) {
    case Panels::kGoods: Key(kEsc); break;
    case Panels::kState:
      Key(kEsc);
      Click(gc_GuiSystem.m_Attrib.m_rcScreen);
      break;
    case Panels::kGameMenu:
    case Panels::kOption:
      Key(kEsc);
      Click(gc_GuiSystem.m_System.m_rcScreen);
      if (panels == Panels::kOption) Click(gc_GuiSys.m_Option.m_rcScreen);
      break;
    case Panels::kShop: {
      // As the shop's script command opens it.
      gc_BuySell.LoadShop("grocer.ini", 1);
      gc_MsgQueue.Post(0, 104);
      plat::Rect full{}, view{};
      if (g_GameLayers.scene.playRects) g_GameLayers.scene.playRects(&full, &view);
      GuiPanels::MoveAll(view);
      SetGameState(GS_PANEL);
      GuiPanels::OpenShop();
      Frames(2);
      break;
    }
  }
}

plat::Rect ButtonOf(Panels panels) {
  switch (panels) {
    case Panels::kGameMenu: return gc_GuiSys.m_Save.m_rcScreen;
    case Panels::kGoods: return gc_GuiSystem.m_Attrib.m_rcScreen;
    case Panels::kState: return gc_GuiSystem.m_Equip.m_rcScreen;
    case Panels::kOption: return gc_GuiOption.m_BTReturn.m_rcScreen;
    case Panels::kShop: return gc_BuySell.m_RepairBtn.m_rcScreen;
  }
  return {};
}

void Close() {
  GuiPanels::CloseAll();
  SetGameState(GS_PLAY);
  plat::FeedPointer(kRestX, kRestY);
  Frames(2);
}

// One measured frame (a function of its own, for profilers).
[[gnu::noipa]] void MeasuredPanelFrame() { Frame(); }
[[gnu::noipa]] void MeasuredTownFrame() { Frame(); }

// Frames measured in a round, of the panels and then of the town.
constexpr int kRound = 8;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Seconds for kRound frames of the town, the panels closed for them and opened again after.
double TownRound(Panels panels) {
  Close();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRound; ++i) {
    MeasuredTownFrame();
    benchmark::ClobberMemory();
  }
  const double s = Seconds(t0);
  Open(panels);
  plat::FeedPointer(kRestX, kRestY);
  Frames(2);
  return s;
}

void PanelFrames(benchmark::State& state, Panels panels, bool hover) {
  const frame_bench::LevelCap cap(state);
  if (!Started() || GetGameState() != GS_PLAY) {
    state.SkipWithError("the sample game could not be started in play");
    return;
  }
  Open(panels);
  if (GetGameState() != GS_PANEL) {
    state.SkipWithError("the panels did not come up");
    return;
  }
  const plat::Rect button = ButtonOf(panels);
  const int bx = (button.left + button.right) / 2, by = (button.top + button.bottom) / 2;
  plat::FeedPointer(kRestX, kRestY);
  Frames(2);
  bool on = false;
  int inRound = 0;
  std::vector<double> ratios, towns;
  auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (hover) {
      on = !on;
      plat::FeedPointer(on ? bx : kRestX, on ? by : kRestY);
    }
    MeasuredPanelFrame();
    benchmark::ClobberMemory();
    if (++inRound < kRound) continue;
    const double frames = Seconds(t0);
    state.PauseTiming();
    const double town = TownRound(panels);
    if (town > 0) ratios.push_back(frames / town);
    towns.push_back(town / kRound);
    inRound = 0;
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
  }
  if (GetGameState() != GS_PANEL)
    state.SkipWithError(("the game left the panels for state " + std::to_string(GetGameState())).c_str());
  Close();
  state.counters["x_town"] = Median(ratios);
  state.counters["town_us"] = 1e6 * Median(towns);
}

#define PANEL_CASES(name, panels)                                                                         \
  void BM_PanelFrame##name##Still(benchmark::State& state) { PanelFrames(state, Panels::panels, false); } \
  void BM_PanelFrame##name##Hover(benchmark::State& state) { PanelFrames(state, Panels::panels, true); }  \
  BENCHMARK(BM_PanelFrame##name##Still)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);                   \
  BENCHMARK(BM_PanelFrame##name##Hover)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

PANEL_CASES(GameMenu, kGameMenu)
PANEL_CASES(Goods, kGoods)
PANEL_CASES(State, kState)
PANEL_CASES(Option, kOption)
PANEL_CASES(Shop, kShop)

}  // namespace
