// The flying objects' entries in the map's hooks.
#pragma once

struct TMapHooks;

// flyFreeDefinitions, flyUnfreeze, flyGetAt, flyFindAt, flyDrawBefore, flyDrawAfter; the other
// members stay as they are.
void FillFlyMapHooks(TMapHooks& hooks);
