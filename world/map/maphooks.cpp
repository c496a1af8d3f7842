#include "world/map/maphooks.h"

#include "engine/input/msgqueue.h"

namespace {

void Nothing() {}
int NoBlock(int, int) { return 0; }
int NoOther(int, int, int) { return 0; }
void NoDrawAt(int, int) {}
void NoDraw(int) {}
int NoFly(int, int) { return 0; }
int NoFlyFile(int, int, const char*) { return 0; }
void NoOffset(int* dx, int* dy) {
  if (dx) *dx = 0;
  if (dy) *dy = 0;
}
int Always() { return 1; }
int NoWindow() { return 0; }
// Without a loading window nobody acts on the loading messages: drop what the load queued, as
// the window's worker would have popped it.
void Drain() { gc_MsgQueue.Flush(); }
int RunHere(int (*load)(void*), void* arg) { return load ? load(arg) : 0; }

const TMapHooks kDefaults = {
    Nothing, NoBlock, NoOther, NoDrawAt, NoDraw, Nothing,          // characters
    Nothing, Nothing, NoFly, NoFlyFile, NoDrawAt, NoDrawAt,        // flying objects
    Nothing, Nothing, NoOffset, Nothing,                           // the player
    Always,                                                        // the play state
    NoWindow, Nothing, Nothing, Drain, RunHere,                    // the loading window
};
const TMapHooks* g_hooks = &kDefaults;

}  // namespace

void SetMapHooks(const TMapHooks* hooks) { g_hooks = hooks ? hooks : &kDefaults; }
const TMapHooks& MapHooks() { return *g_hooks; }
const TMapHooks& DefaultMapHooks() { return kDefaults; }
