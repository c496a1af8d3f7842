/*
 * Points the map's flying-object hooks at the shared definition pool and object set through
 * captureless lambdas, so map code can look up, draw and unfreeze flying objects through plain
 * hook calls.
 */
#include "characters/fly/flylayers.h"

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "world/map/maphooks.h"

void FillFlyMapHooks(TMapHooks& hooks) {
  hooks.flyFreeDefinitions = [] { gc_FlyDrsLib.FreeAll(); };
  hooks.flyUnfreeze = [] { gc_FlySet.Unfreeze(); };
  hooks.flyGetAt = [](int x, int y) { return gc_FlySet.FindAt(x, y); };
  hooks.flyFindAt = [](int x, int y, const char* file) { return gc_FlySet.FindAtNamed(x, y, file); };
  hooks.flyDrawBefore = [](int x, int y) { gc_FlySet.DrawAtBefore(x, y); };
  hooks.flyDrawAfter = [](int x, int y) { gc_FlySet.DrawAtAfter(x, y); };
}
