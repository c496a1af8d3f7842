// The application window and its event pump.
//
// The pump turns host window events into the messages the game's window procedure handles, in
// the order they arrived. Keyboard and mouse state are read by the input layer, not from here.
#pragma once

#include <cstdint>

#include "platform/rect.h"

namespace plat {

enum class Msg : uint32_t {
  None = 0,
  Close,        // the user asked to close the window
  Destroy,      // the window is gone
  Move,         // the window moved (lParam: x | y << 16)
  Paint,        // the window needs painting
  ActivateApp,  // wParam 1: the program became active, 0: inactive
  SetCursor,    // the pointer moved over the window
  SysKeyDown,   // a key pressed with Alt held (wParam: key)
  SysChar,
  Quit,         // PostQuit was called; wParam holds the exit code
  User,         // first free number for the game's own messages
};

struct Message {
  Msg id = Msg::None;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

// Opens the host's video services (SDL's dummy driver when no display is available).
bool AppInit();
void AppShutdown();

// The one main window, not shown until created. Returns false on failure.
bool CreateMainWindow(const char* title, int width, int height);
bool MainWindowExists();
void DestroyMainWindow();

// The window's client rectangle in screen coordinates.
Rect MainWindowClientRect();

// Looks for a waiting message; removes it when remove is true.
bool PeekMsg(Message& out, bool remove);
// Waits until a message arrives.
void WaitMsg();
// Adds a message at the end of the queue.
void PostMsg(const Message& m);
// Posts Msg::Quit with the exit code.
void PostQuit(int code);

// What the host does with a message the game passes on: closing destroys the window.
void DefaultHandling(const Message& m);

// Shows or hides the host's pointer over the window.
void ShowSystemCursor(bool show);

}  // namespace plat
