#include "engine/shell/gamemain.h"

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>

#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/data/inifile.h"
#include "engine/input/mouse.h"
#include "engine/data/paths.h"
#include "engine/shell/startup.h"
#include "platform/files.h"
#include "platform/system.h"
#include "tessaly/tessaly.h"

int32_t Language = 0;

namespace {

int32_t g_active = 0;
bool g_windowCreated = false;  // the copy of the window handle written once the window exists

// [Init] Language of Game.ini: the root is not set yet, so the bare name resolves against the
// current directory. 1 when the file cannot be read.
int32_t ReadStartLanguage() {
  TIniFile ini;
  if (!ini.Load("Game.ini")) return 1;
  int32_t value = 0;
  ini.GetInt("Init", "Language", 0, &value);
  return value;
}

std::string RootFromArguments(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--root") == 0) return plat::AbsoluteHostDir(argv[i + 1]);
  }
  return plat::ProgramDir();
}

}  // namespace

uint16_t RegisterGameClass() { return plat::AppInit() ? 1 : 0; }

int CreateGameWindow() {
  // The display sizes the window to its mode when it opens.
  if (!plat::CreateMainWindow("Game Window", 800, 600)) return 0;
  g_windowCreated = true;
  return 1;
}

int MessageLoop() {
  for (;;) {
    plat::Message m;
    if (plat::PeekMsg(m, false)) {
      plat::PeekMsg(m, true);
      if (m.id == plat::Msg::Quit) return 0;
      WndProc(m.id, m.wParam, m.lParam);
    } else if (g_active) {
      RunStateFrame();
    } else {
      plat::WaitMsg();
    }
  }
}

intptr_t WndProc(plat::Msg message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case plat::Msg::Close:
    case plat::Msg::Destroy:
      DeleteDirFiles("\\Save\\Game", "*", "*");
      WriteDebugLog();
      RemoveDataDir("\\Save\\Game");
      plat::PostQuit(0);
      break;
    case plat::Msg::Move:
      OnWindowMove();
      break;
    case plat::Msg::Paint:
      RunStateFrame();
      break;
    case plat::Msg::ActivateApp:
      g_active = static_cast<int32_t>(wParam);
      if (wParam) RestoreSurfacesOnActivate();
      break;
    case plat::Msg::SetCursor:
      if (HideSystemCursor()) return 1;
      break;
    case plat::Msg::SysKeyDown:
    case plat::Msg::SysChar:
      return 1;  // system keys, Alt with F4 included, do nothing
    default:
      break;
  }
  plat::DefaultHandling(plat::Message{message, wParam, lParam});
  return 0;
}

int RestoreSurfacesOnActivate() {
  if (!DirectDraw::RestoreSurfaces()) {
    DebugLog("Can't restore surface");
    return 0;
  }
  return 1;
}

int HideSystemCursor() {
  if (!g_active) return 0;
  plat::Rect r{0, 0, 0, 0};
  GetScreenRect(&r);
  int32_t x = 0, y = 0;
  gc_Mouse.GetPos(&x, &y);
  if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return 0;
  plat::ShowSystemCursor(false);  // only the game's own cursor shows
  return 1;
}

void GetScreenRect(plat::Rect* rect) {
  if (!g_windowCreated || !rect) return;
  *rect = plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
}

void UpdateClipperWindow() { DirectDraw::SetClipperWindow(DirectDraw::IsFullScreen() ? kNoWindow : kMainWindow); }

void OnWindowMove() {
  if (!g_windowCreated) return;
  DirectDraw::SetPresentRect(plat::MainWindowClientRect());
  g_GameLayers.game.enter();  // so that the play view follows
}

int GameMain(int argc, char** argv) {
  Language = ReadStartLanguage();
  // The library has shown its own message box; nothing else is set up yet.
  if (!fnInitLanguage()) return 0;
  std::string root = RootFromArguments(argc, argv);
  SetRootPath(root + "\\game");
  if (!plat::TakeInstanceLock()) {
    DebugLog("Program is still running");
    WriteDebugLog();
    return 1;
  }
  if (!RegisterGameClass()) {
    DebugLog("Class init failed");
    WriteDebugLog();
    return 1;
  }
  if (!CreateGameWindow()) {
    DebugLog("Window init failed");
    WriteDebugLog();
    return 1;
  }
  if (!InitGame()) {
    DebugLog("Game engine init failed");
    WriteDebugLog();
    return 1;
  }
  SetGameState(GS_TITLETEXT);
  MessageLoop();
  ExitGame();
  fnExitLanguage();
  return 0;
}
