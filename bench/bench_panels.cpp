// The frames of the panels over the sample town, the program started in process as bench_play
// starts it: the panel state's frame as the engine calls it (the update, then the draw: the open
// panels over the world frozen as they came up, the pointer, the present on SDL's dummy driver),
// on a held clock 31 ms a frame so that every frame draws. Each case opens its panels as the
// player does, then plays rounds of kRound frames of them and kRound frames of the town (the
// panels closed between), and prints "x_town", the median of the rounds' ratios of a panel frame
// to a town frame, and "town_us", the town frame's median time:
// - BM_PanelFrame<Panels>Still/N: the pointer still, where it lights nothing;
// - BM_PanelFrame<Panels>Hover/N: the pointer on and off a button of theirs in turn, so that
//   every frame draws them differently and settles their look anew;
// - BM_PanelOpen<Panels>/N: the frame in which the panels come up, as the player brings them up
//   (the goods screen's and the state screen's hot keys from play, the game menu's tab and the
//   option button from the goods screen and the game menu, the shop's script command from play),
//   kRound of them a round, each measured alone;
// - BM_PanelTab<Panels>/N: the frame in which a tab of the system bar (the goods, the state, the
//   game menu) replaces the other tab's panels, their tabs clicked in turn.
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

// The goods shop opened from play as its script command opens it.
void ShopCommand() {
  gc_BuySell.LoadShop("grocer.ini", 1);
  gc_MsgQueue.Post(0, 104);
  plat::Rect full{}, view{};
  if (g_GameLayers.scene.playRects) g_GameLayers.scene.playRects(&full, &view);
  GuiPanels::MoveAll(view);
  SetGameState(GS_PANEL);
  GuiPanels::OpenShop();
}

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
    case Panels::kShop:
      ShopCommand();
      Frames(2);
      break;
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

// One measured frame, a function of its own for profilers; each kind counts its own frames, so
// that no two of them fold into one.
int g_panelFrames = 0, g_townFrames = 0, g_openingFrames = 0;
[[gnu::noinline]] void MeasuredPanelFrame() {
  Frame();
  benchmark::DoNotOptimize(++g_panelFrames);
}
[[gnu::noinline]] void MeasuredTownFrame() {
  Frame();
  benchmark::DoNotOptimize(++g_townFrames);
}
[[gnu::noinline]] void MeasuredOpeningFrame() {
  Frame();
  benchmark::DoNotOptimize(++g_openingFrames);
}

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
  }
  const double s = Seconds(t0);
  Open(panels);
  plat::FeedPointer(kRestX, kRestY);
  Frames(2);
  return s;
}

// Whether a case's frames may be timed: the game started and in play.
bool Ready(benchmark::State& state) {
  if (Started() && GetGameState() == GS_PLAY) return true;
  state.SkipWithError("the sample game could not be started in play");
  return false;
}

void PanelFrames(benchmark::State& state, Panels panels, bool hover) {
  const frame_bench::LevelCap cap(state);
  if (!Ready(state)) return;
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

// Seconds for kRound frames of the town, from play.
double TownFrames() {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kRound; ++i) MeasuredTownFrame();
  return Seconds(t0);
}

// Seconds for one opening frame.
double OpeningTimed() {
  const auto t0 = std::chrono::steady_clock::now();
  MeasuredOpeningFrame();
  return Seconds(t0);
}

// The pointer on the button, pressed, a frame, and let go: the frame that takes the release
// (which opens what the button opens) is timed.
double ClickTimed(const plat::Rect& r) {
  plat::FeedPointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Frames(2);
  plat::FeedButton(0, true);
  Frames(2);
  plat::FeedButton(0, false);
  const double s = OpeningTimed();
  plat::FeedPointer(kRestX, kRestY);
  Frames(4);
  return s;
}

// A hot key of play pressed: its frame opens the panels, the next (their first) is timed.
double HotKeyTimed(uint8_t code) {
  plat::FeedKey(code, true);
  Frame();
  const double s = OpeningTimed();
  plat::FeedKey(code, false);
  Frames(2);
  return s;
}

constexpr uint8_t kStateKey = 46;

// From play, the panels brought up as the player does: seconds for the frame they come up in.
double OpenTimed(Panels panels) {
  switch (panels) {
    case Panels::kGoods: return HotKeyTimed(kEsc);
    case Panels::kState: return HotKeyTimed(kStateKey);
    case Panels::kGameMenu: Key(kEsc); return ClickTimed(gc_GuiSystem.m_System.m_rcScreen);
    case Panels::kOption:
      Key(kEsc);
      Click(gc_GuiSystem.m_System.m_rcScreen);
      return ClickTimed(gc_GuiSys.m_Option.m_rcScreen);
    case Panels::kShop: {
      ShopCommand();
      return OpeningTimed();
    }
  }
  return 0;
}

// Each iteration one opening frame, from play; kRound of them a round against kRound town frames.
void OpeningFrames(benchmark::State& state, Panels panels) {
  const frame_bench::LevelCap cap(state);
  if (!Ready(state)) return;
  plat::FeedPointer(kRestX, kRestY);
  Frames(2);
  int inRound = 0;
  double opening = 0;
  std::vector<double> ratios, towns;
  for (auto _ : state) {
    opening += OpenTimed(panels);
    if (GetGameState() != GS_PANEL) {
      state.SkipWithError("the panels did not come up");
      break;
    }
    state.PauseTiming();
    Close();
    state.ResumeTiming();
    if (++inRound < kRound) continue;
    state.PauseTiming();
    const double town = TownFrames();
    if (town > 0) ratios.push_back(opening / town);
    towns.push_back(town / kRound);
    inRound = 0;
    opening = 0;
    state.ResumeTiming();
  }
  Close();
  state.counters["x_town"] = Median(ratios);
  state.counters["town_us"] = 1e6 * Median(towns);
}

// The tab that shows the panels, and the one the switch starts from.
plat::Rect TabOf(Panels panels) {
  switch (panels) {
    case Panels::kGoods: return gc_GuiSystem.m_Equip.m_rcScreen;
    case Panels::kState: return gc_GuiSystem.m_Attrib.m_rcScreen;
    default: return gc_GuiSystem.m_System.m_rcScreen;
  }
}
Panels TabFrom(Panels panels) { return panels == Panels::kGoods ? Panels::kState : Panels::kGoods; }

// Each iteration one frame that switches to the panels' tab from the other's, the other
// clicked back between (untimed).
void TabFrames(benchmark::State& state, Panels panels) {
  const frame_bench::LevelCap cap(state);
  if (!Ready(state)) return;
  plat::FeedPointer(kRestX, kRestY);
  Key(kEsc);
  int inRound = 0;
  double switched = 0;
  std::vector<double> ratios, towns;
  for (auto _ : state) {
    state.PauseTiming();
    Click(TabOf(TabFrom(panels)));
    state.ResumeTiming();
    switched += ClickTimed(TabOf(panels));
    if (GetGameState() != GS_PANEL) {
      state.SkipWithError("the panels closed");
      break;
    }
    if (++inRound < kRound) continue;
    state.PauseTiming();
    Close();
    const double town = TownFrames();
    if (town > 0) ratios.push_back(switched / town);
    towns.push_back(town / kRound);
    inRound = 0;
    switched = 0;
    plat::FeedPointer(kRestX, kRestY);
    Key(kEsc);
    state.ResumeTiming();
  }
  Close();
  state.counters["x_town"] = Median(ratios);
  state.counters["town_us"] = 1e6 * Median(towns);
}

#define PANEL_CASES(name, panels)                                                                         \
  void BM_PanelFrame##name##Still(benchmark::State& state) { PanelFrames(state, Panels::panels, false); } \
  void BM_PanelFrame##name##Hover(benchmark::State& state) { PanelFrames(state, Panels::panels, true); }  \
  BENCHMARK(BM_PanelFrame##name##Still)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);                   \
  BENCHMARK(BM_PanelFrame##name##Hover)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

#define OPENING_CASE(name, panels)                                                           \
  void BM_PanelOpen##name(benchmark::State& state) { OpeningFrames(state, Panels::panels); } \
  BENCHMARK(BM_PanelOpen##name)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
#define TAB_CASE(name, panels)                                                          \
  void BM_PanelTab##name(benchmark::State& state) { TabFrames(state, Panels::panels); } \
  BENCHMARK(BM_PanelTab##name)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

PANEL_CASES(GameMenu, kGameMenu)
PANEL_CASES(Goods, kGoods)
PANEL_CASES(State, kState)
PANEL_CASES(Option, kOption)
PANEL_CASES(Shop, kShop)

OPENING_CASE(GameMenu, kGameMenu)
OPENING_CASE(Goods, kGoods)
OPENING_CASE(State, kState)
OPENING_CASE(Option, kOption)
OPENING_CASE(Shop, kShop)
TAB_CASE(GameMenu, kGameMenu)
TAB_CASE(Goods, kGoods)
TAB_CASE(State, kState)

}  // namespace
