/*
 * Opens the platform's input services with a mouse and a keyboard on top of them and reads both
 * for the pollers. Three flags record what exists: CreateMouse and CreateKeyboard need the
 * services flag, so Create sets it before calling them, and each read needs its own device's flag.
 * A failed read asks for the device again and delivers nothing, leaving recovery to the next call.
 */
#include "engine/input/dinput.h"

#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "platform/input.h"

namespace {

bool g_bCreated = false;  // the input services exist
bool g_bMouse = false;
bool g_bKeyboard = false;

}  // namespace

namespace DirectInput {

int Create() {
  if (g_bCreated) Release();
  if (!plat::OpenInput()) {
    DebugLog("DirectInput : DirectInputCreate() Failed");
    return 0;
  }
  g_bCreated = true;
  if (!CreateMouse()) {
    DebugLog("DirectInput : CreateMouse() Failed");
    return 0;
  }
  if (!CreateKeyboard()) {
    DebugLog("DirectInput : CreateKeyboard() Failed");
    return 0;
  }
  return 1;
}

void Release() {
  // The services go with the devices in the platform layer.
  if (g_bCreated || g_bMouse || g_bKeyboard) plat::CloseInput();
  g_bMouse = g_bKeyboard = g_bCreated = false;
}

void ReadMouse(int32_t* dx, int32_t* dy, int8_t* button0, int8_t* button1) {
  plat::MouseReading r;
  if (!g_bMouse || !plat::ReadMouse(&r)) {
    // The outputs are not written on this path, so the caller must give them its values for a
    // failed read beforehand.
    if (g_bMouse) plat::AcquireMouse();
    return;
  }
  *dx = r.dx;
  *dy = r.dy;
  *button0 = static_cast<int8_t>(r.buttons[0]);
  *button1 = static_cast<int8_t>(r.buttons[1]);
}

int ReadKeyboard(uint8_t state[256]) {
  if (!g_bKeyboard) return 0;
  if (!plat::ReadKeyboard(state)) {
    plat::AcquireKeyboard();
    return 0;
  }
  return 1;
}

}  // namespace DirectInput

int CreateMouse() {
  if (!g_bCreated) return 0;
  // Exclusive in full screen: the game's cursor is the only one and the motion is unbounded.
  if (!plat::OpenMouse(DirectDraw::IsFullScreen() != 0)) {
    DebugLog("DirectInput : Mouse SetCooperativeLevel() failed");
    return 0;
  }
  g_bMouse = true;
  return 1;
}

int CreateKeyboard() {
  if (!g_bCreated || !plat::OpenKeyboard()) {
    DebugLog("DirectInput : Keyboard CreateDevice() failed");
    return 0;
  }
  g_bKeyboard = true;
  return 1;
}
