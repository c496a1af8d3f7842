// The commands of control flow and variables, the countdown timer, fades, the letterbox mode,
// the interface switches, the return to the title and loading a saved game.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/input/mouse.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/script/commandtable.h"
#include "game/script/scriptlinks.h"
#include "game/script/scriptpace.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/system.h"
#include "world/map/map.h"

namespace {

TScriptRunner& R() { return gc_ScriptRunner; }
const TScriptLinks& L() { return g_ScriptLinks; }

// A waiting command is first called in state 1; it then waits (2) until it is done (1).
bool FirstCall() { return R().GetState() == 1; }
void WaitUntil(bool done) { R().SetState(done ? 1 : 2); }

void Call(void (*f)()) {
  if (f) f();
}

// ---- Flow and variables ----------------------------------------------------------------------

void If() {
  char var[32] = "", compare[3] = "", label[64] = "";
  int value = 0;
  R().ReadVarName(var, sizeof(var));
  R().ReadCompare(compare, sizeof(compare));
  R().ReadInt(&value);
  R().ReadLabel(label, sizeof(label));
  int held = 0;
  GetScriptVar(var, &held);
  const bool holds[] = {held == value, held >= value, held <= value, held != value};
  const char* const signs[] = {"==", ">=", "<=", "<>"};
  for (size_t i = 0; i < std::size(signs); ++i) {
    if (std::strcmp(compare, signs[i])) continue;
    if (holds[i]) R().GotoLabel(label);
    return;
  }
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
  WaitUntil(int64_t{plat::TickMs() - g_SleepStart} >= g_SleepMs);
}

// ---- The countdown timer ---------------------------------------------------------------------

void EnableTimer() {
  int seconds = 0;
  char script[32] = "";
  R().ReadInt(&seconds);
  R().ReadString(script, sizeof(script));
  if (L().timerStart) L().timerStart(seconds, script);
}

void DisableTimer() { Call(L().timerStop); }

// ---- Fades and light -------------------------------------------------------------------------

void FadeIn() {
  if (FirstCall()) Map.RestoreDisplayFlag();
  switch (DrawPace()) {
    case TScriptPace::Step: TOption::SetFadeLum(TOption::FadeLum + 2); break;
    case TScriptPace::Finish: TOption::SetFadeLum(31); break;
    case TScriptPace::Wait: break;
  }
  WaitUntil(TOption::FadeLum >= 31);
}

void FadeOut() {
  if (FirstCall()) Map.SuspendDisplayFlag();
  if (TOption::FadeLum >= 1) {
    TOption::Dimmed = 1;
    switch (DrawPace()) {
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
int g_BarsOut = 100;  // DisableWideScreen's

void SetBars(int h) {
  if (L().setWideScreenBars) L().setWideScreenBars(h);
}

// The view's top against the screen's: at least 100 below it (shown) or at it (gone). Without
// the play object's rectangles, the command's own bar height stands for the view.
bool BarsShown(int height) {
  if (!g_GameLayers.scene.playRects) return height >= 100;
  plat::Rect full{}, view{};
  g_GameLayers.scene.playRects(&full, &view);
  return view.top >= full.top + 100;
}

bool BarsGone(int height) {
  if (!g_GameLayers.scene.playRects) return height <= 0;
  plat::Rect full{}, view{};
  g_GameLayers.scene.playRects(&full, &view);
  return view.top <= full.top;
}

void EnableWideScreen() {
  if (FirstCall()) {
    TOption::ShowLittleMap = 0;
    Call(L().openWideScreen);
    g_BarsIn = 0;
  }
  switch (UpdatePace()) {
    case TScriptPace::Step: SetBars(g_BarsIn += 10); break;
    case TScriptPace::Finish: SetBars(g_BarsIn = 100); break;
    case TScriptPace::Wait: break;
  }
  WaitUntil(BarsShown(g_BarsIn));
}

void DisableWideScreen() {
  if (FirstCall()) g_BarsOut = 100;
  switch (UpdatePace()) {
    case TScriptPace::Step: SetBars(g_BarsOut -= 10); break;
    case TScriptPace::Finish: SetBars(g_BarsOut = 0); break;
    case TScriptPace::Wait: break;
  }
  const bool gone = BarsGone(g_BarsOut);
  if (gone) Call(L().disableWideScreen);
  WaitUntil(gone);
}

void EnableWideScreenEx() {
  TOption::ShowLittleMap = 0;
  Call(L().enableWideScreen);
}

void DisableWideScreenEx() { Call(L().disableWideScreen); }

// ---- The interface ---------------------------------------------------------------------------

void SetCanInput(int on) {
  if (L().playerSetCanInput) L().playerSetCanInput(on);
}

void EnableInput() { SetCanInput(1); }
void DisableInput() { SetCanInput(0); }
void HideInterface() { Call(L().panelsCloseAll); }
void HideBottomWnd() { Call(L().hudHideBars); }
void ShowBottomWnd() { Call(L().hudShowBars); }
void HideMouseCursor() { gc_Mouse.Hide(); }
void ShowMouseCursor() { gc_Mouse.Show(); }
void ReturnToTitle() { SetGameState(GS_TITLE); }

void LoadGame() {
  int slot = 0;
  R().ReadInt(&slot);
  if (L().loadGame) L().loadGame(slot);
}

void GetGoodsNum() {
  int id = 0;
  R().ReadInt(&id);
  SetScriptVar("GoodsNum", L().playerCountGoods ? L().playerCountGoods(id) : 0);
}

void GetMoneyNum() { SetScriptVar("MoneyNum", L().playerMoney ? L().playerMoney() : 0); }

// clang-format off
const TScriptCommand kCommands[] = {
    {"If", If},
    {"Goto", Goto},
    {"Assign", Assign},
    {"Add", Add},
    {"Return", Return},
    {"RunScript", RunScript},
    {"Sleep", Sleep},
    {"EnableTimer", EnableTimer},
    {"DisableTimer", DisableTimer},
    {"FadeIn", FadeIn},
    {"FadeOut", FadeOut},
    {"SetFadeLum", SetFadeLum},
    {"SetMainLum", SetMainLum},
    {"EnableWideScreen", EnableWideScreen},
    {"DisableWideScreen", DisableWideScreen},
    {"EnableWideScreenEx", EnableWideScreenEx},
    {"DisableWideScreenEx", DisableWideScreenEx},
    {"EnableInput", EnableInput},
    {"DisableInput", DisableInput},
    {"HideInterface", HideInterface},
    {"HideBottomWnd", HideBottomWnd},
    {"ShowBottomWnd", ShowBottomWnd},
    {"HideMouseCursor", HideMouseCursor},
    {"ShowMouseCursor", ShowMouseCursor},
    {"ReturnToTitle", ReturnToTitle},
    {"LoadGame", LoadGame},
    {"GetGoodsNum", GetGoodsNum},
    {"GetMoneyNum", GetMoneyNum},
};
// clang-format on

}  // namespace

std::span<const TScriptCommand> FlowCommands() { return kCommands; }
