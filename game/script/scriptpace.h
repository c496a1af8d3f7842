// How a command that moves by the play state's 31 ms ticks (fades, the wide-screen bars, camera
// moves) goes on in one call: in play (state 1) it steps when its tick is due and else waits; in
// the panel state (5) the world is frozen and it waits for play to resume; in every other state
// (the title's script-only state 10, the duel 8) no tick paces it and it finishes at once.
#pragma once

enum class TScriptPace { Step, Wait, Finish };

TScriptPace DrawPace();    // by the play object's draw tick (gc_Game.m_bDrawDue)
TScriptPace UpdatePace();  // by its update tick (gc_Game.m_bUpdateDue)
