#include "engine/startup.h"

#include "engine/debuglog.h"
#include "engine/dsound.h"

int InitDirectSound() { return DSound_Init(); }

// Only the program shell is up so far: the engine's services are started here as they arrive.
int InitGame() {
  if (!InitDirectSound()) DebugLog("DirectSound Init fail !");  // the game runs silent
  return 1;
}

void ExitGame() {
  DSound_Shutdown();
  WriteDebugLog();
}
