// Inside the platform layer only: the SDL window that the video layer presents into.
#pragma once

struct SDL_Window;

namespace plat::sdl {
SDL_Window* MainWindow();
// Closes the screen presented into the main window; called before the window goes away.
void CloseScreenOfWindow();
}
