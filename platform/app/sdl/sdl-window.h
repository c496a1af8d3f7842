// Inside the platform layer only: the SDL window that the video layer presents into.
#pragma once

struct SDL_Window;

namespace plat::sdl {
SDL_Window* MainWindow();
}
