// The commands of control flow and variables, the countdown timer, fades, the letterbox mode,
// the interface switches, the return to the title and loading a saved game.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "characters/player/player.h"
#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptpace.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/system.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/panels/panels.h"
#include "world/map/map.h"

namespace {

using namespace script_cmd;

// ---- Flow and variables ----------------------------------------------------------------------

void If() {
  // The arguments are read in the order they stand in the script: variable, sign, value, label.
  // All four are read before the test, so the label is consumed even when no jump follows.
  char var[32] = "", compare[3] = "", label[64] = "";
  int value = 0;
  R().ReadVarName(var, sizeof(var));
  R().ReadCompare(compare, sizeof(compare));
  R().ReadInt(&value);
  R().ReadLabel(label, sizeof(label));
  // Starts at 0, so a variable that GetScriptVar does not fill in is compared as 0.
  int held = 0;
  GetScriptVar(var, &held);
  // Each outcome shares its index with its sign below, so the two arrays must be changed together.
  // With 5 held and 3 given, ">=" and "<>" hold and jump, while "==" and "<=" return without one.
  const bool holds[] = {held == value, held >= value, held <= value, held != value};
  const char* const signs[] = {"==", ">=", "<=", "<>"};
  for (size_t i = 0; i < std::size(signs); ++i) {
    if (std::strcmp(compare, signs[i])) continue;
    if (holds[i]) R().GotoLabel(label);
    return;
  }
  // Reached only when the sign is none of the four; it is logged and no jump is made.
  DebugLog("\xCC\xF5\xBC\xFE\xC5\xD0\xB6\xCF\xB7\xFB\xBA\xC5\xB4\xED\xCE\xF3!");  // 条件判断符号错误! (GB2312)
}

void Goto() {
  char label[64] = "";
  R().ReadLabel(label, sizeof(label));
  R().GotoLabel(label);
}

void Assign() {
  char var[32] = "";
  int value = 0;
  R().ReadVarName(var, sizeof(var));
  R().ReadInt(&value);
  SetScriptVar(var, value);
}

void Add() {
  char var[32] = "";
  int value = 0;
  R().ReadVarName(var, sizeof(var));
  R().ReadInt(&value);
  int held = 0;
  GetScriptVar(var, &held);
  // Summed in 64 bits and then held to the int range, so that a counter stops at its limit instead
  // of wrapping: 2147483647 plus 1 stays 2147483647. A negative value subtracts, with the same
  // stop at the low end.
  int64_t sum = int64_t{held} + value;
  if (sum > INT32_MAX) sum = INT32_MAX;
  if (sum < INT32_MIN) sum = INT32_MIN;
  SetScriptVar(var, static_cast<int>(sum));
}

void Return() { R().End(); }

void RunScript() {
  char file[32] = "";
  R().ReadString(file, sizeof(file));
  R().SetMapScriptDir();
  R().Push(file);
}

// The start and length of the running Sleep, kept here because the command is called again until
// its wait is over and reads its argument only on the first call. There is one pair, so a new
// Sleep overwrites the last one's.
uint32_t g_SleepStart = 0;
int g_SleepMs = 0;

void Sleep() {
  if (FirstCall()) {
    g_SleepMs = 0;
    R().ReadInt(&g_SleepMs);
    g_SleepStart = plat::TickMs();
    WaitUntil(false);
    return;
  }
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms. It is widened to a signed type so that a negative length compares as already over; the
  // wait then ends on the second call, as it does for 0.
  WaitUntil(int64_t{plat::TickMs() - g_SleepStart} >= g_SleepMs);
}

// ---- The countdown timer ---------------------------------------------------------------------

void EnableTimer() {
  int seconds = 0;
  char script[32] = "";
  R().ReadInt(&seconds);
  R().ReadString(script, sizeof(script));
  gc_Timer.Start(seconds, script);
}

void DisableTimer() { gc_Timer.Stop(); }

// ---- Fades and light -------------------------------------------------------------------------

void FadeIn() {
  if (FirstCall()) Map.RestoreDisplayFlag();
  // Two levels a step: from 1 the fifteenth step lands on 31, while from 0 the sixteenth asks for
  // 32, which is why the wait below tests for at least 31 and not for equality. Finish goes to the
  // end level at once.
  switch (DrawPace()) {
    case TScriptPace::Step: TOption::SetFadeLum(TOption::FadeLum + 2); break;
    case TScriptPace::Finish: TOption::SetFadeLum(31); break;
    case TScriptPace::Wait: break;
  }
  WaitUntil(TOption::FadeLum >= 31);
}

void FadeOut() {
  if (FirstCall()) Map.SuspendDisplayFlag();
  // A screen that is already dark skips the whole block, leaves Dimmed as it is and ends the wait
  // on this call.
  if (TOption::FadeLum >= 1) {
    // DimWhole in the world's frame applies FadeLum only while this is set, so without it the
    // level would fall with nothing to see.
    TOption::Dimmed = 1;
    switch (DrawPace()) {
      // From 31 the fifteenth step reaches 1 and the sixteenth asks for -1, so the wait tests for
      // below 1 and not for 0.
      case TScriptPace::Step: TOption::SetFadeLum(TOption::FadeLum - 2); break;
      case TScriptPace::Finish: TOption::SetFadeLum(0); break;
      case TScriptPace::Wait: break;
    }
  }
  WaitUntil(TOption::FadeLum < 1);
}

void SetFadeLum() {
  int value = 0;
  R().ReadInt(&value);
  TOption::SetFadeLum(value);
}

// The options' main light level: 0 to 31 is taken, other values keep it; the map takes it in
// every case.
void SetMainLum() {
  int value = 0;
  R().ReadInt(&value);
  if (value >= 0 && value <= 31) TOption::MainLum = value;
  Map.SetBrightness(TOption::MainLum);
}

// ---- The letterbox mode ----------------------------------------------------------------------

int g_BarsIn = 0;     // EnableWideScreen's bar height
// Starts at the height EnableWideScreen ends on, and is set back to it on each first call.
int g_BarsOut = 100;  // DisableWideScreen's

void SetBars(int h) { gc_Game.SetWideScreenBars(h); }

// The play view's top against the screen's: at least 100 below it (shown) or at it (gone).
bool BarsShown() { return gc_Game.m_rcView.top >= gc_Game.m_rcFull.top + 100; }
bool BarsGone() { return gc_Game.m_rcView.top <= gc_Game.m_rcFull.top; }

void EnableWideScreen() {
  if (FirstCall()) {
    TOption::ShowLittleMap = 0;
    gc_Game.OpenWideScreen();
    // The height outlives the command, so a second opening would otherwise start from the 100 the
    // last one reached.
    g_BarsIn = 0;
  }
  // Ten steps of 10 bring the bars to 100, the distance BarsShown asks for. The wait looks at the
  // view's real top and not at this counter, so the command ends when the view has in fact moved.
  switch (UpdatePace()) {
    case TScriptPace::Step: SetBars(g_BarsIn += 10); break;
    case TScriptPace::Finish: SetBars(g_BarsIn = 100); break;
    case TScriptPace::Wait: break;
  }
  WaitUntil(BarsShown());
}

void DisableWideScreen() {
  if (FirstCall()) g_BarsOut = 100;
  switch (UpdatePace()) {
    case TScriptPace::Step: SetBars(g_BarsOut -= 10); break;
    case TScriptPace::Finish: SetBars(g_BarsOut = 0); break;
    case TScriptPace::Wait: break;
  }
  const bool gone = BarsGone();
  // The mode is left only on the call that finds the bars gone; until then the letterbox is still
  // drawn around the growing view.
  if (gone) gc_Game.DisableWideScreen();
  WaitUntil(gone);
}

// The two Ex commands do their work in a single call: they take no pace, move no bars step by step
// and set no wait.
void EnableWideScreenEx() {
  TOption::ShowLittleMap = 0;
  gc_Game.EnableWideScreen();
}

void DisableWideScreenEx() { gc_Game.DisableWideScreen(); }

// ---- The interface ---------------------------------------------------------------------------

void EnableInput() { gc_Player.m_bCanInput = 1; }
void DisableInput() { gc_Player.m_bCanInput = 0; }
void HideInterface() { GuiPanels::CloseAll(); }
void HideBottomWnd() { GuiHud::HideBars(); }
void ShowBottomWnd() { GuiHud::ShowBars(); }
void HideMouseCursor() { gc_Mouse.Hide(); }
void ShowMouseCursor() { gc_Mouse.Show(); }
void ReturnToTitle() { SetGameState(GS_TITLE); }

void LoadGame() {
  int slot = 0;
  R().ReadInt(&slot);
  // A load that fails returns here with the script's owners still set; they are cleared only after
  // a game was loaded.
  if (!gc_Game.Load(slot)) return;
  // The loaded game's characters and objects took the place of the script's owners: the records
  // they held may hold others by its end, which must not be turned back.
  R().SetOwnerNpc(0);
  R().SetOwnerObj(0);
}

// The count goes into the fixed variable GoodsNum, where a later If can test it; each call
// overwrites the last count. GetMoneyNum does the same with MoneyNum.
void GetGoodsNum() {
  int id = 0;
  R().ReadInt(&id);
  SetScriptVar("GoodsNum", gc_Player.CountGoods(id));
}

void GetMoneyNum() { SetScriptVar("MoneyNum", static_cast<int>(gc_Player.m_nMoney)); }

// clang-format off
const TScriptCommand kCommands[] = {
    {"If", If, 1},
    {"Goto", Goto, 1},
    {"Assign", Assign, 1},
    {"Add", Add, 1},
    {"Return", Return, 6},
    {"RunScript", RunScript, 1},
    {"Sleep", Sleep, 56},
    {"EnableTimer", EnableTimer, 1},
    {"DisableTimer", DisableTimer, 1},
    {"FadeIn", FadeIn, 1},
    {"FadeOut", FadeOut, 1},
    {"SetFadeLum", SetFadeLum, 1},
    {"SetMainLum", SetMainLum, 1},
    {"EnableWideScreen", EnableWideScreen, 43},
    {"DisableWideScreen", DisableWideScreen, 7},
    {"EnableWideScreenEx", EnableWideScreenEx, 3},
    {"DisableWideScreenEx", DisableWideScreenEx, 1},
    {"EnableInput", EnableInput, 1},
    {"DisableInput", DisableInput, 1},
    {"HideInterface", HideInterface, 34},
    {"HideBottomWnd", HideBottomWnd, 1},
    {"ShowBottomWnd", ShowBottomWnd, 1},
    {"HideMouseCursor", HideMouseCursor, 1},
    {"ShowMouseCursor", ShowMouseCursor, 1},
    {"ReturnToTitle", ReturnToTitle, 1},
    {"LoadGame", LoadGame, 15317},
    {"GetGoodsNum", GetGoodsNum, 1},
    {"GetMoneyNum", GetMoneyNum, 1},
};
// clang-format on

}  // namespace

// The span points into the constant table above, which lives as long as the program, so a caller
// may keep it.
std::span<const TScriptCommand> FlowCommands() { return kCommands; }
