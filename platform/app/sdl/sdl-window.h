// Inside the platform layer only: the SDL window and event pump that the screen and the input
// services work over. They hook themselves in when they open; the window does not know them.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace plat::sdl {

SDL_Window* MainWindow();

// Called before the main window goes away (the screen's renderer goes with it).
void SetWindowGoneHook(void (*hook)());

// Called by the pump: before first, once per pump; then with every host event it takes, before the
// event becomes a message.
void SetPumpHooks(void (*beforePump)(), void (*onEvent)(const SDL_Event& e));

}  // namespace plat::sdl
