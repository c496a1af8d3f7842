/*
 * Turns the game state and the play object's due flags into a pace; the flags count only in
 * GS_PLAY.
 */
#include "game/script/scriptpace.h"

#include "engine/shell/gamestate.h"
#include "game/play/game.h"

namespace {

TScriptPace Pace(uint32_t due) {
  switch (GameState) {
    case GS_PLAY: return due ? TScriptPace::Step : TScriptPace::Wait;
    case GS_PANEL: return TScriptPace::Wait;
    default: return TScriptPace::Finish;
  }
}

}  // namespace

TScriptPace DrawPace() { return Pace(gc_Game.m_bDrawDue); }
TScriptPace UpdatePace() { return Pace(gc_Game.m_bUpdateDue); }
