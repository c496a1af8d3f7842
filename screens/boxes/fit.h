// Keeping a box's layout place inside a rectangle.
#pragma once

#include "gui/controls/window.h"
#include "platform/rect.h"

// A window whose right (bottom) edge would reach the rectangle's right (bottom) is put against
// it; else one that starts left of (above) 0 is put at the rectangle's left (top).
void FitInto(TvWindow& w, const plat::Rect& r);
