// The input devices that the keyboard and mouse pollers read: the system keyboard and mouse of
// the platform's input layer, made for the main window.
#pragma once

#include <cstdint>

namespace DirectInput {

// Makes the input services and both devices (after releasing any that exist): 1, or 0 with
// "DirectInput : DirectInputCreate() Failed", "DirectInput : CreateMouse() Failed" or
// "DirectInput : CreateKeyboard() Failed" logged.
int Create();
// Releases the mouse, the keyboard and the services.
void Release();

// The relative motion and the bytes of buttons 0 and 1 (negative while down). When the read
// fails the device is acquired and the outputs are left unchanged, so the first read after the
// device was made, or after the window lost the foreground, fails and the next one works.
void ReadMouse(int32_t* dx, int32_t* dy, int8_t* button0, int8_t* button1);
// The 256-byte key state (a byte above 127 while its key is down): 1; 0 after a failed read,
// which acquires the device for the next one.
int ReadKeyboard(uint8_t state[256]);

}  // namespace DirectInput

// The mouse device: exclusive in full screen, shared in a window (the display's screen mode).
// Nothing without the services. Failures log "DirectInput : Mouse SetCooperativeLevel() failed".
int CreateMouse();
// The keyboard device, shared. Failures log "DirectInput : Keyboard CreateDevice() failed".
int CreateKeyboard();
