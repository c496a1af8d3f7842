// Inside the platform layer: what the event pump hands to the input layer.
#pragma once

union SDL_Event;

namespace plat::sdl {

// Keeps the keyboard, pointer and focus state from one host event; others are ignored.
void HandleInputEvent(const SDL_Event& e);

// Queues the GAME_INPUT events that are due by the current frame as host events, and asks for
// the snapshots of the frames that have been presented.
void PlayInputFile();

}  // namespace plat::sdl
