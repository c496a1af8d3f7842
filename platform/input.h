// Keyboard and mouse: the state that the event pump keeps from the host's input events, read by
// the game as its input devices.
//
// Keys are numbered as the classic PC keyboard's scan codes (set 1, the extended keys with 128
// added): Esc 1, the digits 1 to 0 are 2 to 11, Q 16, Enter 28, left Ctrl 29, A 30, left Shift
// 42, right Shift 54, left Alt 56, Space 57, F1 to F10 59 to 68, the keypad 71 to 83 whatever
// NumLock says, F11 87, F12 88, keypad Enter 156, right Ctrl 157, keypad Divide 181, right Alt
// 184, the cursor block 199 to 211 (Home 199, Up 200, PgUp 201, Left 203, Right 205, End 207,
// Down 208, PgDn 209, Insert 210, Delete 211). A key's state byte is 0x80 while it is down, else
// 0; the modifier keys are keys like the others, left and right apart.
//
// The mouse: the pointer's place on the 800 x 600 game screen (0..799, 0..599), the motion
// counted since the last read, and the bytes of button 0 (left) and button 1 (right), 0x80 while
// down. The window's presentation keeps an 800 x 600 logical size, so the host's pointer events
// arrive in game-screen pixels.
//
// The devices read only while acquired. Only an active window acquires: losing the focus drops
// the acquisition of both devices and lets go of every key and button held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The input services for the main window: false when the host's event services are not up, and
// always with the null backend (GAME_NULL names input), which stands for a host without them.
bool OpenInput();
// Closes both devices and the services.
void CloseInput();

// The devices; false without the services (and, for the mouse, without the main window).
// An exclusive mouse (full screen) takes the host's pointer: hidden, and held by the window.
bool OpenKeyboard();
bool OpenMouse(bool exclusive);

// Acquires a device: false while the window is not active. Motion that came before is dropped.
bool AcquireKeyboard();
bool AcquireMouse();

// The 256 state bytes; false (and nothing written) when the keyboard is not open and acquired.
bool ReadKeyboard(uint8_t state[256]);

struct MouseReading {
  int32_t dx = 0, dy = 0;          // motion since the last read
  uint8_t buttons[2] = {0, 0};     // 0x80 while down
};
// The motion since the last read (then zeroed) and the buttons; false (out untouched) when the
// mouse is not open and acquired.
bool ReadMouse(MouseReading* out);

// Where the host's pointer is over the game screen: the system cursor's position less the
// window's client origin, in game-screen pixels.
void PointerPos(int32_t* x, int32_t* y);

// The key codes of the host's key names ("A", "Escape", "Left Shift", "Keypad 7", "Up"), 0 for a
// name the keyboard does not have or a key without a code.
uint8_t KeyCodeFromName(std::string_view name);

// Test support: input made by hand, applied as the pump applies the host's events (the pointer
// is moved to (x, y) with the step as its motion; button 0 left, 1 right).
void FeedKey(uint8_t code, bool down);
void FeedPointer(int32_t x, int32_t y);
void FeedButton(int button, bool down);
void FeedFocus(bool active);

// Test support, GAME_TRACE=FILE: appends one line "frame target code p1 p2 p3" for every message
// the game's queue accepts (frame = FrameCount()). Nothing when the variable is unset.
void TraceMessage(uint32_t target, uint32_t code, uint32_t p1, uint32_t p2, uint32_t p3);

}  // namespace plat
