// A host that refuses one step of the display's creation with a result of its choice, put in
// through the display's seam (DirectDraw::SetHostRefusals).
#pragma once

#include <cstdint>

#include "engine/display/ddraw.h"

struct RefusedStep : DirectDraw::HostRefusals {
  RefusedStep(int s, int32_t r) : step(s), result(r) {}
  int32_t StepResult(int s) const override { return s == step ? result : DD_OK; }
  int step;
  int32_t result;
};
