/*
 * Turns SDL events into messages in one mutex-guarded queue and owns the main window they concern.
 * PeekMsg first drains SDL through Pump, then hands out the oldest message; WaitMsg blocks until
 * the queue holds one. Posted messages join the same queue, so they keep their place among host
 * events. A Close passed to DefaultHandling destroys the window, which in turn queues Destroy.
 * Pumping does nothing until AppInit has brought video up.
 */
#include <SDL.h>

#include <deque>
#include <memory>
#include <mutex>

#include "platform/app.h"
#include "platform/app/sdl/sdl-window.h"
#include "platform/system.h"

namespace plat {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

bool g_videoUp = false;
void (*g_windowGone)() = nullptr;
void (*g_beforePump)() = nullptr;
void (*g_onEvent)(const SDL_Event&) = nullptr;
std::unique_ptr<SDL_Window, WindowDeleter> g_window;
std::mutex g_queueMutex;
std::deque<Message> g_queue;  // messages posted by the game or made from host events

void Push(const Message& m) {
  std::lock_guard<std::mutex> lock(g_queueMutex);
  g_queue.push_back(m);
}

// Turns waiting host events into messages.
void Pump() {
  if (!g_videoUp) return;
  if (g_beforePump) g_beforePump();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (g_onEvent) g_onEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        Push({Msg::Close, 0, 0});
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: Push({Msg::Close, 0, 0}); break;
          case SDL_WINDOWEVENT_MOVED:
            // Each coordinate keeps its low 16 bits, so x = -1, y = 2 gives 0x2FFFF; a reader must
            // sign-extend each half to get negative positions back.
            Push({Msg::Move, 0, static_cast<intptr_t>((e.window.data1 & 0xFFFF) | ((e.window.data2 & 0xFFFF) << 16))});
            break;
          case SDL_WINDOWEVENT_EXPOSED: Push({Msg::Paint, 0, 0}); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Push({Msg::ActivateApp, 1, 0}); break;
          case SDL_WINDOWEVENT_FOCUS_LOST: Push({Msg::ActivateApp, 0, 0}); break;
          default: break;
        }
        break;
      case SDL_MOUSEMOTION:
        Push({Msg::SetCursor, 0, 0});
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.mod & KMOD_ALT) Push({Msg::SysKeyDown, static_cast<uintptr_t>(e.key.keysym.scancode), 0});
        break;
      default:
        break;
    }
  }
}

// Must run while g_window still holds the old window, since the hook's owner releases what depends
// on it.
void WindowGoes() {
  if (g_windowGone) g_windowGone();
}

// GAME_EXIT_AFTER: a close of the main window once that many frames have run.
void CloseAfterLastFrame(uint32_t frame) {
  // Frames go on after the close is queued; the flag keeps later ones from queuing another.
  static bool posted = false;
  const uint32_t last = ExitAfterFrames();
  if (posted || last == 0 || frame < last) return;
  posted = true;
  Push({Msg::Close, 0, 0});
}

}  // namespace

namespace sdl {
SDL_Window* MainWindow() { return g_window.get(); }
void SetWindowGoneHook(void (*hook)()) { g_windowGone = hook; }
void SetPumpHooks(void (*beforePump)(), void (*onEvent)(const SDL_Event& e)) {
  g_beforePump = beforePump;
  g_onEvent = onEvent;
}
}  // namespace sdl

bool AppInit() {
  if (g_videoUp) return true;
  // The dummy driver is chosen only if SDL_VIDEODRIVER is unset or empty, so an explicit choice
  // wins.
  if (!HasDisplay() && GetEnv("SDL_VIDEODRIVER").empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_videoUp = true;
  if (ExitAfterFrames()) AddFrameHook(CloseAfterLastFrame);
  return true;
}

void AppShutdown() {
  WindowGoes();
  g_window.reset();
  if (g_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  g_videoUp = false;
  std::lock_guard<std::mutex> lock(g_queueMutex);
  g_queue.clear();
}

bool CreateMainWindow(const char* title, int width, int height) {
  if (!g_videoUp && !AppInit()) return false;
  SDL_Window* w = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN);
  if (!w) return false;
  // The new window already exists here, so a failed creation leaves the old one in place.
  // Replacing a window queues no Destroy.
  if (g_window) WindowGoes();  // the old window's renderer goes with it
  g_window.reset(w);
  // The host activates a new window; the dummy driver sends no focus event of its own.
  Push({Msg::ActivateApp, 1, 0});
  return true;
}

bool MainWindowExists() { return g_window != nullptr; }

void DestroyMainWindow() {
  if (!g_window) return;
  WindowGoes();
  g_window.reset();
  // Queued after the reset, so MainWindowExists() is already false when Destroy is handled.
  Push({Msg::Destroy, 0, 0});
}

Rect MainWindowClientRect() {
  Rect r;
  if (!g_window) return r;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(g_window.get(), &x, &y);
  SDL_GetWindowSize(g_window.get(), &w, &h);
  r.left = x;
  r.top = y;
  r.right = x + w;
  r.bottom = y + h;
  return r;
}

bool PeekMsg(Message& out, bool remove) {
  // Pump comes before the lock because Push takes the same non-recursive mutex.
  Pump();
  std::lock_guard<std::mutex> lock(g_queueMutex);
  if (g_queue.empty()) return false;
  out = g_queue.front();
  if (remove) g_queue.pop_front();
  return true;
}

void WaitMsg() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(g_queueMutex);
      if (!g_queue.empty()) return;
    }
    if (!g_videoUp) return;
    // The null event leaves SDL's event queued for Pump. The 50 ms limit makes the loop look again
    // for messages put in by PostMsg, which does not wake SDL.
    if (SDL_WaitEventTimeout(nullptr, 50)) Pump();
  }
}

void PostMsg(const Message& m) { Push(m); }

void PostQuit(int code) { Push({Msg::Quit, static_cast<uintptr_t>(code), 0}); }

void DefaultHandling(const Message& m) {
  if (m.id == Msg::Close) DestroyMainWindow();
  if (m.id == Msg::SetCursor) ShowSystemCursor(true);  // the window's own arrow
}

void ShowSystemCursor(bool show) {
  if (g_videoUp) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat
