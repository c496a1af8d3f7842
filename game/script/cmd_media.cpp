// The commands of dialogs, messages, selections, shops, sound, music, movies and duels.
#include <string>

#include "engine/data/paths.h"
#include "engine/display/movie.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/sound/music.h"
#include "engine/sound/wavlib.h"
#include "engine/shell/debuglog.h"
#include "game/duel/duel.h"
#include "game/script/commandhelpers.h"
#include "game/script/commandtable.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "screens/boxes/selection.h"
#include "screens/hud/caption.h"
#include "screens/hud/dialog.h"
#include "screens/messages/memo.h"
#include "screens/messages/message.h"
#include "screens/panels/panels.h"
#include "screens/progress/progress.h"
#include "screens/shops/buysell.h"
#include "screens/shops/horseshop.h"
#include "screens/shops/soldiershop.h"

namespace {

using namespace script_cmd;

// Lets scripts drive the dialog, messages, selection box, shops, sound, movies and duels. A
// handler reads its arguments from the running script in their written order and passes them to a
// global object. Those that must wait are called again while the script stands still: FirstCall
// tells the start, where the arguments are read, from the later polls, which only test for the
// end. WaitUntil(false) holds the script on the command and WaitUntil(true) lets it go on. The
// open selection's variable and the script's sound handle are kept between calls in file-level
// variables.
std::string ReadText(int n) {
  std::string text(static_cast<size_t>(n), '\0');
  R().ReadString(text.data(), n);
  // Cuts at the first zero, so size() and empty() describe the text and not the buffer: "ask.txt"
  // read with n = 32 leaves 7 characters. A zero must lie within the n bytes, so at most n - 1
  // characters fit; with none, find gives npos and resize throws.
  text.resize(text.find('\0'));
  return text;
}

// ---- The dialog, messages, captions and the memo ---------------------------------------------

void Say() {
  // The first call hands over the text and holds the script without asking IsFinished; that
  // question is left to the later calls.
  if (FirstCall()) {
    gc_GuiDialog.Say(ReadText(256).c_str());
    WaitUntil(false);
    return;
  }
  WaitUntil(gc_GuiDialog.IsFinished());
}

// Waits just as Say does, but takes a shorter argument of at most 31 characters.
void Talk() {
  if (FirstCall()) {
    gc_GuiDialog.Talk(ReadText(32).c_str());
    WaitUntil(false);
    return;
  }
  WaitUntil(gc_GuiDialog.IsFinished());
}

// The three message commands set no wait, so the script runs on while the text is shown.
// ShowMessage and ShowMessageEx share one message object; ShowMessage2 has its own.
void ShowMessage() { gc_GuiMessage.ShowLine(ReadText(80).c_str()); }
void ShowMessage2() { gc_GuiMessageEx.Show(ReadText(80).c_str()); }
void ShowMessageEx() { gc_GuiMessage.ShowTalk(ReadText(80).c_str()); }

void ShowCaption() {
  const std::string section = ReadText(32);
  gc_GuiProgress.SetCaptionMode(1);
  gc_GuiCaption.SetSection(section.c_str());
}

void AddMemo() { gc_GuiMemo.AddMemo(ReadText(256).c_str()); }
void ClearMemo() { gc_GuiMemo.ClearMemo(); }

// ---- The selection box -----------------------------------------------------------------------

char g_SelectVar[32] = {};  // the variable of the open selection

void SetSelectText() {
  int index = 0;
  R().ReadInt(&index);
  const std::string text = ReadText(32);
  // Option 0 begins a new selection, so a script has to set it before the others: given after
  // option 1, it would clear the box again.
  if (index == 0) gc_GuiSelection.Clear();
  gc_GuiSelection.SetOption(index, text.c_str());
}

void SetSelectMessage() { gc_GuiSelection.LoadTalk(ReadText(32).c_str()); }

void EnableSelectCancel() {
  int on = 0, value = 0;
  R().ReadInt(&on);
  R().ReadInt(&value);
  // The switch is forced to 0 or 1 (-3 gives 0, 5 gives 1), while value is passed on unchanged.
  gc_GuiSelection.EnableCancel(on < 0 ? 0 : on > 1 ? 1 : on, value);
}

// Comes after the commands that set the options and the message, since it fits the box to the view
// and runs it with what they left there.
void ShowSelectDlg() {
  if (FirstCall()) {
    // Emptied first, so the name from an earlier selection can't linger if nothing is read.
    g_SelectVar[0] = '\0';
    R().ReadVarName(g_SelectVar, sizeof(g_SelectVar));
    gc_GuiSelection.FitToView();
    gc_GuiSelection.Run(0);
    WaitUntil(false);
    return;
  }
  // No WaitUntil here: the wait set by the first call stands while the box is running.
  if (gc_GuiSelection.m_bRunning) return;
  // The result is stored before the wait ends, so the next command already finds it in the
  // variable.
  SetScriptVar(g_SelectVar, gc_GuiSelection.m_sResult);
  WaitUntil(true);
}

// ---- The shops -------------------------------------------------------------------------------

// The first call loads the shop and opens its panel over the frozen world (game state 5); the
// panel state steps the runner every frame, so the second call ends the wait in the next frame.
void OpenPanelShop(void (*load)(const std::string& file), void (*openPanel)()) {
  if (!FirstCall()) {
    WaitUntil(true);
    return;
  }
  WaitUntil(false);
  // The argument is read here for every shop command, even when the load function ignores it.
  load(ReadText(32));
  gc_MsgQueue.Post(0, 104);
  plat::Rect full{}, view{};
  // playRects may be unset; view then keeps its initial value, and MoveAll is still called with
  // it.
  if (g_GameLayers.scene.playRects) g_GameLayers.scene.playRects(&full, &view);
  GuiPanels::MoveAll(view);
  SetGameState(GS_PANEL);
  openPanel();
}

// Buying and selling open the same panel and differ only in the second argument of LoadShop, 0
// here and 1 in SellGoods. The lambdas must stay without captures, or they no longer convert to
// the plain function pointer OpenPanelShop takes.
void BuyGoods() {
  OpenPanelShop([](const std::string& f) { gc_BuySell.LoadShop(f.c_str(), 0); }, GuiPanels::OpenShop);
}
void SellGoods() {
  OpenPanelShop([](const std::string& f) { gc_BuySell.LoadShop(f.c_str(), 1); }, GuiPanels::OpenShop);
}
void BuyHorse() {
  OpenPanelShop([](const std::string& f) { gc_GuiHorseBuySell.Load(f.c_str()); }, GuiPanels::OpenHorseShop);
}
void BuySoldier() {
  OpenPanelShop([](const std::string& f) { gc_SoldierBuySell.LoadSoldier(f.c_str()); }, GuiPanels::OpenSoldierShop);
}
// There is no shop file to load, hence the empty function; the panel, game state and wait work as
// for the shops.
void Smelt() {
  OpenPanelShop([](const std::string&) {}, GuiPanels::OpenSmelt);
}

// ---- Music, sound and movies -----------------------------------------------------------------

int g_ScriptSound = 0;  // the sound PlaySound holds

void PlayMusic() { gc_Music.Play(ReadText(32).c_str()); }

void StopMusic() {
  gc_Music.Stop();
  gc_Music.Close();
}

void PlaySound() {
  const std::string file = ReadText(32);
  // One handle serves all script sounds, so the previous one is released before it is overwritten
  // and lost. On the first use it is still 0.
  gc_WavLib.Release(g_ScriptSound);
  SetDataDir("\\sound");
  g_ScriptSound = gc_WavLib.Load(file.c_str());
  gc_WavLib.Play(g_ScriptSound, 0, 0, 0);
}

// A movie that starts takes game state 4; the runner is called again only once it has ended.
void PlayMovie() {
  if (!FirstCall()) {
    WaitUntil(true);
    return;
  }
  const std::string file = ReadText(32);
  SetDataDir("\\Movies");
  // Waits only if the movie started: when Play returns false the condition is true and the script
  // goes on at once.
  WaitUntil(!gc_CGPlayer.Play(file.c_str()));
}

void StopMovie() { gc_CGPlayer.End(); }

// ---- Duels -----------------------------------------------------------------------------------

void DuelLoad() {
  SetGameState(GS_DUEL);
  gc_Duel.Start();
}

void DuelSetKnight() {
  // Set before the state change and SetKnight, so both already run with duel mode 1.
  g_dwDuelMode = 1;
  SetGameState(GS_DUEL);
  gc_Duel.SetKnight();
}

void DuelSetKnightAI() {
  const std::string style = ReadText(32);
  // An empty argument is only logged and the duel is left as it was. DuelLoadAttackFile,
  // DuelRestore and DuelFree treat theirs the same way.
  if (style.empty())
    DebugLog("\n\xB5\xA5\xCC\xF4\xD6\xD0\xC3\xBB\xD3\xD0\xC9\xE8\xD6\xC3\xCE\xE4\xBD\xAB\xB5\xC4" "AI\xC0\xE0\xD0\xCD!\n");  // 单挑中没有设置武将的AI类型! (GB2312)
  else
    gc_Duel.SetKnightAI(style.c_str());
}

void DuelSetMode() { gc_Duel.SetMode(ReadText(32).c_str()); }

void DuelLoadAttackFile() {
  const std::string file = ReadText(32);
  if (file.empty())
    DebugLog("\n\xB5\xA5\xCC\xF4\xD6\xD0\xC3\xBB\xD3\xD0\xC9\xE8\xD6\xC3\xCE\xE4\xBD\xAB\xB5\xC4 AttackFile!\n");  // 单挑中没有设置武将的 AttackFile! (GB2312)
  else
    gc_Duel.LoadAttackFile(file.c_str());
}

void DuelRestore() {
  const std::string text = ReadText(260);
  if (text.empty())
    DebugLog("FuncDuelRestore \xC3\xBB\xD3\xD0\xB2\xCE\xCA\xFD!\n");  // 没有参数! (GB2312)
  else
    gc_Duel.RestoreLife(text.c_str());
}

void DuelFree() {
  const std::string file = ReadText(260);
  if (file.empty())
    DebugLog("FuncDuelFree \xC3\xBB\xD3\xD0\xB2\xCE\xCA\xFD!\n");  // 没有参数! (GB2312)
  else
    gc_Duel.Free(file.c_str());
}

// clang-format off
const TScriptCommand kCommands[] = {
    {"Say", Say, 31},
    {"Talk", Talk, 42},
    {"ShowMessage", ShowMessage, 1},
    {"ShowMessage2", ShowMessage2, 1},
    {"ShowMessageEx", ShowMessageEx, 20},
    {"ShowCaption", ShowCaption, 1},
    {"AddMemo", AddMemo, 1},
    {"ClearMemo", ClearMemo, 1},
    {"SetSelectText", SetSelectText, 1},
    {"SetSelectMessage", SetSelectMessage, 22},
    {"EnableSelectCancel", EnableSelectCancel, 1},
    {"ShowSelectDlg", ShowSelectDlg, 6},
    {"BuyGoods", BuyGoods, 1016},
    {"SellGoods", SellGoods, 926},
    {"BuyHorse", BuyHorse, 685},
    {"BuySoldier", BuySoldier, 452},
    {"Smelt", Smelt, 496},
    {"PlayMusic", PlayMusic, 1},
    {"StopMusic", StopMusic, 1},
    {"PlaySound", PlaySound, 1},
    {"PlayMovie", PlayMovie, 83},
    {"StopMovie", StopMovie, 1},
    {"DuelLoad", DuelLoad, 136},
    {"DuelSetKnight", DuelSetKnight, 3},
    {"DuelSetKnightAI", DuelSetKnightAI, 9},
    {"DuelSetMode", DuelSetMode, 1},
    {"DuelLoadAttackFile", DuelLoadAttackFile, 74},
    {"DuelRestore", DuelRestore, 1},
    {"DuelFree", DuelFree, 2},
};
// clang-format on

}  // namespace

// The span points at kCommands itself, which has static storage, so it stays valid for the whole
// run. A new handler also needs a row there to be listed.
std::span<const TScriptCommand> MediaCommands() { return kCommands; }
