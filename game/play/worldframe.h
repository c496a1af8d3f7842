// The world's frame, composed here for every state that shows the world (ShowsWorld): the play
// screen's order for play, selection and script, the duel's for the duel. The frames of those
// states draw through it, and so does the world the panels come up over, drawn at rest, so that
// the two cannot differ but in what only passes over the world.
#pragma once

#include <cstdint>
#include <vector>

namespace WorldFrame {

// The world of `state` into the back buffer (locked and unlocked here), in its state's order.
// Play, selection and script: the letterbox, the map's layers, then in the view: the map, the
// little map, the enemy bar, the HUD with the pointer, the dimming, the message line and the
// dialog. Duel: the layers, then on the screen: the map, the rate, the HUD with the pointer, the
// duel's words, the pointer, the dimming. At rest (under a TAtRest) the tips, the boxes, the
// message line, the dialog, the duel's words and the pointer are left out.
void Draw(int32_t state);

// The world of `state` drawn at rest into out (rows of the screen's width), its depth buffer
// built and its frame ended as a drawn frame of that state does; false when the back buffer does
// not lock. Nothing is presented.
bool DrawAtRest(int32_t state, std::vector<uint16_t>& out);

}  // namespace WorldFrame
