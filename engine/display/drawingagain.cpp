/*
 * Keeps one flag that TDrawingAgain sets and then restores, so nested objects work.
 */
#include "engine/display/drawingagain.h"

namespace {
bool g_Again = false;
}  // namespace

bool DrawingAgain() { return g_Again; }

TDrawingAgain::TDrawingAgain() : m_bWas(g_Again) { g_Again = true; }
TDrawingAgain::~TDrawingAgain() { g_Again = m_bWas; }
