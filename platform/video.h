// The screen that 16-bit surfaces (platform/surface.h) are presented to, through SDL or, when
// GAME_NULL names video, through the null backend (platform/video/null/null-video.h).
//
// The screen is the main window (platform/app.h) showing one width x height frame of the same
// 16-bit format through a texture: RGB565, or RGB555 when GAME_PIXEL_FORMAT=555 is set. In full
// screen the window covers the desktop and the frame is scaled to it with its aspect kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/surface.h"

namespace plat {

// Sizes the main window for a mode: full screen on the desktop, or a window of width x height
// placed at (0, 0) with a caption. False without a main window or when the host refuses.
bool SetWindowMode(bool fullScreen, int width, int height);
// Leaves desktop full screen when the window is in it.
void RestoreWindowMode();

// Opens the screen on the main window: a width x height frame of the format; with vsync the
// presents wait for the display's refresh where the host can. False without a main window.
// Whatever vsync says, a screen on a real display presents no faster than the display
// refreshes, unless the fixed tick (GAME_FIXED_TICK) runs (platform/video/pacing.h).
bool OpenScreen(int width, int height, PixelFormat format, bool vsync);
// Closes the screen (also done when the main window goes away).
void CloseScreen();
bool ScreenIsOpen();
PixelFormat ScreenFormat();
// Whether the opener asked for presents that wait for the refresh and the host gives them.
bool ScreenVsync();
bool ScreenLost();
void RestoreScreen();

// Shows the top-left screen-sized part of the surface (of the screen's format) in the window.
// False when the screen is not open or lost, or the surface is lost, smaller or of another format.
bool PresentSurface(const Surface& src);
// Waits for the start of the display's blank. With a vsync screen the next present does the
// waiting; without one there is nothing to wait for.
void WaitVBlank();

// The last presented frame as the window shows it, read back through the host: width x height
// pixels of 24-bit RGB, rows top to bottom. False when nothing was presented.
bool ReadPresentedFrame(std::vector<uint8_t>& rgb, int& width, int& height);
// Writes the last presented frame as a 24-bit BMP file. False when there is none or the file
// cannot be written.
bool SnapPresentedFrame(const std::string& hostPath);

// GAME_SNAP=DIR: the directory that snapshots go to ("" when unset), and writing the file of frame
// n in it ("DIR/frame-00030.bmp"; nothing when unset).
std::string SnapDirectory();
void SnapFrameIfAsked(uint32_t frame);
// Writes the last presented frame as DIR/name (a plain file name, no '/'); nothing when unset.
// The loading window names its frames by the loading message they show (loading-LL-NNN.bmp).
void SnapNamedIfAsked(const std::string& name);

// Writes width x height 24-bit RGB pixels (rows top to bottom) as a bottom-up 24-bit BMP.
bool WriteBmp24(const std::string& hostPath, const uint8_t* rgb, int width, int height);

}  // namespace plat
