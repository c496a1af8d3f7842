#include "engine/startup.h"

#include "engine/debuglog.h"
#include "engine/dinput.h"
#include "engine/dsound.h"
#include "engine/mouse.h"

int InitDirectInput() { return DirectInput::Create(); }
int InitDirectSound() { return DSound_Init(); }

// Only the program shell is up so far: the engine's services are started here as they arrive.
int InitGame() {
  if (!InitDirectInput()) {
    DebugLog("DirectInput Init fail !");
    return 0;
  }
  if (!InitDirectSound()) DebugLog("DirectSound Init fail !");  // the game runs silent
  if (!gc_Mouse.Init()) {
    DebugLog("Mouse Cursor Load fail !");
    return 0;
  }
  return 1;
}

void ExitGame() {
  DirectInput::Release();
  DSound_Shutdown();
  WriteDebugLog();
}
