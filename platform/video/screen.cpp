// The screen whichever backend shows it: SDL's, or the null one when GAME_NULL names video.
#include "platform/system.h"
#include "platform/video.h"
#include "platform/video/null/null-video.h"
#include "platform/raster/surface-internal.h"
#include "platform/video/video-internal.h"

namespace plat {
namespace {

struct ScreenState {
  std::unique_ptr<video::ScreenBackend> backend;
  bool null = false;  // the backend is the null one
  int width = 0, height = 0;
  PixelFormat format = PixelFormat::Rgb565;
  bool lost = false;
  bool presented = false;  // a frame was presented
};
ScreenState g_screen;

}  // namespace

bool OpenScreen(int width, int height, PixelFormat format, bool vsync) {
  // The old backend must go before a new one is made: the SDL backend's destructor clears state
  // that OpenSdlScreen fills in, and would wipe the new screen's texture. A failed open therefore
  // leaves the screen closed.
  CloseScreen();
  if (!MainWindowExists() || width < 1 || height < 1) return false;
  const bool null = NullBackendChosen("video");
  g_screen.backend = null ? video::OpenNullScreen(width, height, format) : video::OpenSdlScreen(width, height, format, vsync);
  if (!g_screen.backend) return false;
  g_screen.null = null;
  g_screen.width = width;
  g_screen.height = height;
  g_screen.format = format;
  g_screen.lost = false;
  g_screen.presented = false;
  video::WatchFramesForSnapshots();
  return true;
}

void CloseScreen() {
  g_screen.backend.reset();
  g_screen.null = false;
  g_screen.lost = false;
  g_screen.presented = false;
}

bool ScreenIsOpen() { return g_screen.backend != nullptr; }
// Still gives the last opened format after CloseScreen, and Rgb565 before any open.
PixelFormat ScreenFormat() { return g_screen.format; }
bool ScreenVsync() { return g_screen.backend && g_screen.backend->Vsync(); }
bool ScreenLost() { return g_screen.lost; }
// Clears the screen's flag alone; PresentSurface also checks each surface's own.
void RestoreScreen() { g_screen.lost = false; }

bool PresentSurface(const Surface& src) {
  if (!g_screen.backend || g_screen.lost || src.lost) return false;
  if (src.format != g_screen.format || src.width < g_screen.width || src.height < g_screen.height) return false;
  if (!g_screen.backend->Present(src)) return false;
  // Set only after the backend succeeds, so ReadPresentedFrame has a frame to ask for.
  g_screen.presented = true;
  return true;
}

void WaitVBlank() {}

bool ReadPresentedFrame(std::vector<uint8_t>& rgb, int& width, int& height) {
  if (!g_screen.backend || !g_screen.presented) return false;
  width = g_screen.width;
  height = g_screen.height;
  return g_screen.backend->ReadFrame(rgb);
}

// The backend and its frame stay, so the last frame can still be read back while PresentSurface
// refuses new ones until RestoreScreen.
bool video::NullDisplayLosesMemory() {
  if (!g_screen.backend || !g_screen.null) return false;
  MarkEverySurfaceLost();
  g_screen.lost = true;
  return true;
}

}  // namespace plat
