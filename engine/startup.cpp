/*
 * Brings up the display, input and sound layers and then the services built on them, and takes
 * them down again at exit. A failed display, input or mouse start ends InitGame with 0, while a
 * failed sound start is just logged.
 */
#include "engine/startup.h"

#include "engine/ddraw.h"
#include "engine/debuglog.h"
#include "engine/dinput.h"
#include "engine/dirtygrid.h"
#include "engine/draw16.h"
#include "engine/dsound.h"
#include "engine/mouse.h"
#include "engine/movie.h"

int InitDirectDraw() {
  if (!DirectDraw::Create()) return 0;
  if (DirectDraw::GetBitCount() != 16) {
    DebugLog("Screen BPP must be 16 bit");
    return 0;
  }
  return 1;
}

int InitDirectInput() { return DirectInput::Create(); }
int InitDirectSound() { return DSound_Init(); }

// Only the program shell is up so far: the engine's services are started here as they arrive.
int InitGame() {
  if (!InitDirectDraw()) {
    DebugLog("DirectDraw Init fail !");
    return 0;
  }
  if (!InitDirectInput()) {
    DebugLog("DirectInput Init fail !");
    return 0;
  }
  if (!InitDirectSound()) DebugLog("DirectSound Init fail !");  // the game runs silent
  gc_DirtyGrid.Init();
  if (!gc_Mouse.Init()) {
    DebugLog("Mouse Cursor Load fail !");
    return 0;
  }
  SelectBlitMode();
  gc_CGPlayer.Init();
  gc_MovieWnd.Create();
  return 1;
}

void ExitGame() {
  // The movie window and player are ended before the display and sound layers are released.
  gc_MovieWnd.Close();
  gc_CGPlayer.Stop();
  DirectDraw::Release();
  DirectInput::Release();
  DSound_Shutdown();
  // Comes last, after the other shutdown steps have run.
  WriteDebugLog();
}
