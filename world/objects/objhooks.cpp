/*
 * Keeps a pointer to the current hook table, never null: do-nothing defaults serve until an
 * owner's table, held uncopied, replaces them.
 */
#include "world/objects/objhooks.h"

namespace {

void NoOwner(int) {}
void NoDir() {}
void NoPush(const char*) {}
int NoHover() { return 0; }

const TObjHooks kDefaults = {NoOwner, NoDir, NoPush, NoHover};
const TObjHooks* g_hooks = &kDefaults;

}  // namespace

void SetObjHooks(const TObjHooks* hooks) { g_hooks = hooks ? hooks : &kDefaults; }
const TObjHooks& ObjHooks() { return *g_hooks; }
const TObjHooks& DefaultObjHooks() { return kDefaults; }
