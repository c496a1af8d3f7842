/*
 * Holds one flag that each TAtRest sets and later puts back as found, so nested scopes keep it set
 * until the outermost ends.
 */
#include "engine/display/atrest.h"

namespace {
bool g_AtRest = false;
}  // namespace

bool DrawingAtRest() { return g_AtRest; }

TAtRest::TAtRest() : m_bWas(g_AtRest) { g_AtRest = true; }
TAtRest::~TAtRest() { g_AtRest = m_bWas; }
