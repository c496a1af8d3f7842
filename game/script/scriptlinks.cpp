/*
 * Holds the link table, null at start, and paces commands by its due entries.
 */
#include "game/script/scriptlinks.h"

#include "engine/shell/gamestate.h"
#include "game/script/scriptpace.h"

TScriptLinks g_ScriptLinks;

namespace {

TScriptPace Pace(int (*due)()) {
  switch (GameState) {
    // Null is tested before the call and counts as due, so play steps.
    case GS_PLAY: return !due || due() ? TScriptPace::Step : TScriptPace::Wait;
    case GS_PANEL: return TScriptPace::Wait;
    default: return TScriptPace::Finish;
  }
}

}  // namespace

TScriptPace DrawPace() { return Pace(g_ScriptLinks.drawDue); }
TScriptPace UpdatePace() { return Pace(g_ScriptLinks.updateDue); }
