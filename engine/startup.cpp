#include "engine/startup.h"

#include "engine/debuglog.h"

// Only the program shell is up so far: the engine's services are started here as they arrive.
int InitGame() { return 1; }

void ExitGame() { WriteDebugLog(); }
