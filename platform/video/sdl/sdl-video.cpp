// The screen of the SDL video backend: a renderer on the main window and a streaming texture of the game's
// 16-bit format, scaled to the window with a logical size. Where the renderer is SDL's software
// one and the window shows the frame at its own size, a present widens the frame straight into
// the window's surface instead: the texture upload and the host's conversion cost several times
// our own loop. On a real display no frame is shown faster than the display refreshes
// (platform/video/pacing.h).
#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/app/sdl/sdl-window.h"
#include "platform/system.h"
#include "platform/video.h"
#include "platform/video/pacing.h"
#include "platform/video/video-internal.h"

namespace plat {
namespace {

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// The renderer belongs to the window and lives as long as it does (a first renderer may have to
// re-create the window); the screen that a display opens is the texture.
struct Screen {
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  TexturePtr texture;  // declared after the renderer, so it goes first
  int width = 0, height = 0;
  bool vsync = false;      // asked for by the opener and given by the host
  bool hostVsync = false;  // the renderer's presents wait for the refresh
  bool software = false;   // the renderer draws into the window's surface in memory
  bool direct = false;     // the last frame went straight into the window's surface
  bool paced = false;      // presents are held to the refresh
  video::PresentPacer pacer;
};
Screen g_screen;

uint64_t HostNowNs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// After a present: a frame the renderer's vsync held needs no more; any other waits out the rest
// of the refresh period.
void PaceAfterPresent(bool heldByHost) {
  if (!g_screen.paced) return;
  if (heldByHost) return g_screen.pacer.PresentHeldByHost(HostNowNs());
  if (const uint64_t wait = g_screen.pacer.WaitAfterPresent(HostNowNs()))
    std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
}

// The refresh rate of the display the window is on, 0 when the host does not say.
int RefreshRate(SDL_Window* w) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(w);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

Uint32 SdlFormat(PixelFormat f) { return f == PixelFormat::Rgb555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565; }

// The layouts of 32-bit window surfaces that the widening loop writes.
bool LayoutOf(Uint32 format, video::Layout32& layout) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888: layout = video::Layout32::Rgb; return true;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888: layout = video::Layout32::Bgr; return true;
    default: return false;
  }
}

// The window's surface when it shows the frame pixel for pixel in a layout we write.
SDL_Surface* DirectSurface(video::Layout32& layout) {
  if (!g_screen.software) return nullptr;
  SDL_Surface* ws = SDL_GetWindowSurface(sdl::MainWindow());
  if (!ws || ws->w != g_screen.width || ws->h != g_screen.height || !LayoutOf(ws->format->format, layout)) return nullptr;
  return ws;
}

bool PresentDirect(const Surface& src) {
  video::Layout32 layout;
  SDL_Surface* ws = DirectSurface(layout);
  if (!ws || (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0)) return false;
  video::WidenTo32(src.pixels, src.pitch, src.format, ws->pixels, ws->pitch, g_screen.width, g_screen.height, layout);
  if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  return SDL_UpdateWindowSurface(sdl::MainWindow()) == 0;
}

// The window's surface as 24-bit RGB, when the last frame went there.
bool ReadDirectFrame(std::vector<uint8_t>& rgb) {
  video::Layout32 layout;
  SDL_Surface* ws = DirectSurface(layout);
  if (!ws || (SDL_MUSTLOCK(ws) && SDL_LockSurface(ws) != 0)) return false;
  const int red = layout == video::Layout32::Rgb ? 16 : 0, blue = 16 - red;
  rgb.resize(size_t(ws->w) * size_t(ws->h) * 3);
  uint8_t* o = rgb.data();
  for (int y = 0; y < ws->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ws->pixels) + ptrdiff_t{y} * ws->pitch);
    for (int x = 0; x < ws->w; ++x, o += 3) {
      o[0] = uint8_t(row[x] >> red);
      o[1] = uint8_t(row[x] >> 8);
      o[2] = uint8_t(row[x] >> blue);
    }
  }
  if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  return true;
}

// The renderer goes before the window it draws into.
void CloseScreenOfWindow() {
  CloseScreen();
  g_screen.renderer.reset();
}

class SdlScreen final : public video::ScreenBackend {
 public:
  ~SdlScreen() override {
    g_screen.texture.reset();
    g_screen.direct = false;
    g_screen.vsync = false;
    g_screen.hostVsync = false;
    g_screen.paced = false;
  }
  bool Vsync() const override { return g_screen.vsync; }
  bool Present(const Surface& src) override;
  bool ReadFrame(std::vector<uint8_t>& rgb) override;
};

}  // namespace

bool SetWindowMode(bool fullScreen, int width, int height) {
  SDL_Window* w = sdl::MainWindow();
  if (!w) return false;
  if (fullScreen) {
    // Onto the display's origin first: without a window manager nothing else moves it there.
    SDL_Rect bounds;
    if (!(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) == 0)
      SDL_SetWindowPosition(w, bounds.x, bounds.y);
    return SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  if (SDL_SetWindowFullscreen(w, 0) != 0) return false;
  SDL_SetWindowBordered(w, SDL_TRUE);
  SDL_SetWindowResizable(w, SDL_FALSE);
  SDL_SetWindowSize(w, width, height);
  SDL_SetWindowPosition(w, 0, 0);
  return true;
}

void RestoreWindowMode() {
  SDL_Window* w = sdl::MainWindow();
  if (w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN)) SDL_SetWindowFullscreen(w, 0);
}

namespace {

// The window's renderer, made at the first open. A renderer that needs another kind of window
// re-creates it, at its first place and without its full screen: it is made on the plain window,
// then place, size and full screen are given back.
SDL_Renderer* WindowRenderer(SDL_Window* w) {
  if (g_screen.renderer) return g_screen.renderer.get();
  const Uint32 full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (full) SDL_SetWindowFullscreen(w, 0);
  int x = 0, y = 0, ww = 0, wh = 0;
  SDL_GetWindowPosition(w, &x, &y);
  SDL_GetWindowSize(w, &ww, &wh);
  g_screen.renderer.reset(SDL_CreateRenderer(w, -1, 0));
  int nx = 0, ny = 0, nw = 0, nh = 0;
  SDL_GetWindowPosition(w, &nx, &ny);
  SDL_GetWindowSize(w, &nw, &nh);
  if (nw != ww || nh != wh) SDL_SetWindowSize(w, ww, wh);
  if (nx != x || ny != y) SDL_SetWindowPosition(w, x, y);
  if (full) SDL_SetWindowFullscreen(w, full);
  return g_screen.renderer.get();
}

}  // namespace

std::unique_ptr<video::ScreenBackend> video::OpenSdlScreen(int width, int height, PixelFormat format, bool vsync) {
  SDL_Window* w = sdl::MainWindow();
  if (!w) return nullptr;
  sdl::SetWindowGoneHook(CloseScreenOfWindow);
  SDL_Renderer* r = WindowRenderer(w);
  if (!r) return nullptr;
  auto screen = std::make_unique<SdlScreen>();
  g_screen.texture.reset(SDL_CreateTexture(r, SdlFormat(format), SDL_TEXTUREACCESS_STREAMING, width, height));
  if (!g_screen.texture) return nullptr;
  SDL_RenderSetLogicalSize(r, width, height);
  const char* driver = SDL_GetCurrentVideoDriver();
  g_screen.paced = video::PacesPresents(driver ? driver : "", FixedTickMs());
  g_screen.hostVsync = (vsync || g_screen.paced) && SDL_RenderSetVSync(r, 1) == 0;
  if (!g_screen.hostVsync) SDL_RenderSetVSync(r, 0);
  g_screen.vsync = vsync && g_screen.hostVsync;
  g_screen.pacer = video::PresentPacer(video::RefreshPeriodNs(RefreshRate(w)));
  g_screen.width = width;
  g_screen.height = height;
  g_screen.direct = false;
  SDL_RendererInfo info;
  g_screen.software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  return screen;
}

bool SdlScreen::Present(const Surface& src) {
  if (PresentDirect(src)) {
    g_screen.direct = true;
    PaceAfterPresent(false);
    return true;
  }
  SDL_Renderer* r = g_screen.renderer.get();
  if (SDL_UpdateTexture(g_screen.texture.get(), nullptr, src.pixels, src.pitch) != 0) return false;
  // The frame covers a window of its own size; only a scaled one has borders to clear.
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0 || ow != g_screen.width || oh != g_screen.height) SDL_RenderClear(r);
  SDL_RenderCopy(r, g_screen.texture.get(), nullptr, nullptr);
  SDL_RenderPresent(r);
  g_screen.direct = false;
  // The software renderer's present copies to the window's surface without waiting.
  PaceAfterPresent(g_screen.hostVsync && !g_screen.software);
  return true;
}

bool SdlScreen::ReadFrame(std::vector<uint8_t>& rgb) {
  if (g_screen.direct) return ReadDirectFrame(rgb);
  SDL_Renderer* r = g_screen.renderer.get();
  // Render the last frame once more into a target of its own size and read that back, so the
  // result does not depend on the window's size or on what the host keeps after a present.
  TexturePtr target(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, g_screen.width, g_screen.height));
  if (!target || SDL_SetRenderTarget(r, target.get()) != 0) return false;
  rgb.assign(size_t(g_screen.width) * size_t(g_screen.height) * 3, 0);
  bool ok = SDL_RenderCopy(r, g_screen.texture.get(), nullptr, nullptr) == 0 &&
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), g_screen.width * 3) == 0;
  SDL_SetRenderTarget(r, nullptr);
  return ok;
}

}  // namespace plat
