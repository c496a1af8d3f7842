/*
 * Forwards the screens' calls to the layers above through the function pointers in g_ScreenLinks.
 * Each wrapper looks at its entry at the moment of the call, so entries may be filled or cleared
 * at run time. An empty entry makes a void call do nothing and makes the others return a fixed
 * fallback.
 */
#include "screens/panels/screenlinks.h"

#include "engine/display/ddraw.h"

// Static storage starts as zeros, so the entries are null even before any constructor runs.
TScreenLinks g_ScreenLinks;

void ScreenGameTick() {
  if (g_ScreenLinks.gameTick) g_ScreenLinks.gameTick();
}
void ScreenGameDraw() {
  if (g_ScreenLinks.gameDraw) g_ScreenLinks.gameDraw();
}
void ScreenSetFrameTime(uint32_t now) {
  if (g_ScreenLinks.setFrameTime) g_ScreenLinks.setFrameTime(now);
}
void ScreenSetFps(uint32_t fps) {
  if (g_ScreenLinks.setFps) g_ScreenLinks.setFps(fps);
}
// The fallback is 1 because 0 would tell the caller to skip the frame.
int ScreenSkipFrame() { return g_ScreenLinks.skipFrame ? g_ScreenLinks.skipFrame() : 1; }
int ScreenWideScreen() { return g_ScreenLinks.wideScreen ? g_ScreenLinks.wideScreen() : 0; }
void ScreenScriptRun() {
  if (g_ScreenLinks.scriptRun) g_ScreenLinks.scriptRun();
}
void ScreenScriptSetMapDir() {
  if (g_ScreenLinks.scriptSetMapDir) g_ScreenLinks.scriptSetMapDir();
}
void ScreenScriptPush(const char* name) {
  if (g_ScreenLinks.scriptPush) g_ScreenLinks.scriptPush(name);
}
int ScreenScriptBusy() { return g_ScreenLinks.scriptBusy ? g_ScreenLinks.scriptBusy() : 0; }
int ScreenGameLoad(int slot) { return g_ScreenLinks.gameLoad ? g_ScreenLinks.gameLoad(slot) : 0; }
void ScreenGameSave(int slot) {
  if (g_ScreenLinks.gameSave) g_ScreenLinks.gameSave(slot);
}
void ScreenGameClear() {
  if (g_ScreenLinks.gameClear) g_ScreenLinks.gameClear();
}
void ScreenGameFadeIn() {
  if (g_ScreenLinks.gameFadeIn) g_ScreenLinks.gameFadeIn();
}
plat::Rect ScreenGameView() {
  if (g_ScreenLinks.gameView) return g_ScreenLinks.gameView();
  return plat::Rect{0, 0, DirectDraw::GetScreenWidth(), DirectDraw::GetScreenHeight()};
}
void ScreenScriptClearQueue() {
  if (g_ScreenLinks.scriptClearQueue) g_ScreenLinks.scriptClearQueue();
}
