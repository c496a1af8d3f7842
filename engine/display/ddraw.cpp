/*
 * Opens the display, keeps its surfaces and carries each frame from the drawing buffer to the
 * window. The setters fill g_set, which Create then works from; the surfaces Create makes stay in
 * g_dd until Release frees them. A frame runs from Lock, which publishes g_pPixels, to
 * BltToTarget, which copies the back buffer into the render target, and on to Flip, which shows
 * it. The steps of Create build on one another and have to keep their order.
 */
#include "engine/display/ddraw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/effects/d3d.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "engine/shell/gamestate.h"
#include "engine/display/pixelformat.h"
#include "platform/app.h"
#include "velmora/font.h"

namespace {

struct Settings {
  int fullScreen = 0;
  int width = 800, height = 600;
  int bitsPerPixel = 16;  // asked for the full-screen mode only
  int memoryMode = 1;
  uint32_t bltFlags = 0, bltFastFlags = 0;
  uint8_t flipMode = 0;
};
Settings g_set;

struct State {
  bool created = false;      // the display object
  bool primary = false;      // the screen is open
  int flipBackBuffers = 0;   // back buffers of the flip chain
  plat::SurfacePtr backBuffer;
  plat::SurfacePtr renderTarget;
  bool clipper = false;
  ClipperWindow clipperWindow = kNoWindow;  // the window last bound
  plat::SurfacePtr layers[DirectDraw::kMapLayerCount];
  plat::Rect presentRect{0, 0, 800, 600};
  plat::Rect sourceRect{0, 0, 800, 600};
  plat::PixelFormat format = plat::PixelFormat::Rgb565;
};
State g_dd;

const DirectDraw::HostRefusals* g_refusals = nullptr;

// Any answer but DD_OK makes the asking step skip the platform call that follows, so a refusal
// changes nothing on the platform at that point.
int32_t HostResult(int step) { return g_refusals ? g_refusals->StepResult(step) : DD_OK; }

// Reads the settings as they are now, not as they were at the last Create, which is why
// GetPresentInfo also tests the back buffers recorded there.
bool FlipsChain() { return g_set.fullScreen == 1 && g_set.flipMode > 2; }

// A failed call inside a step: its result's name, then the step's line.
int Fail(int32_t result, const char* line) {
  DebugLog("%s", DDErrorName(result));
  DebugLog("%s", line);
  return 0;
}

// The bitmap fonts draw into the same target.
void SetFontClip(const plat::Rect& rect) {
  FontRect r{rect.left, rect.top, rect.right, rect.bottom};
  Font_SetClipRect(&r);
}

void SetFontSurface(uint16_t* pixels) { Font_SetSurface(pixels); }

// The constructor runs at program start and gives 800 * 2 = 1600. g_lPitch is defined further
// down, but its constant initializer takes effect before any constructor runs, so it does not
// overwrite this value.
struct DefaultPitch {
  DefaultPitch() { DirectDraw::InitDefaultPitch(); }
} g_defaultPitch;

}  // namespace

const char* DDErrorName(int32_t result) {
  // The order has to match DDResult from DDERR_OUTOFMEMORY to DDERR_UNSUPPORTEDMODE, because the
  // result itself is the index.
  static const char* const kNames[] = {
      "DDERR_OUTOFMEMORY",           "DDERR_GENERIC",
      "DDERR_UNSUPPORTED",           "DDERR_INVALIDPARAMS",
      "DDERR_INCOMPATIBLEPRIMARY",   "DDERR_INVALIDCAPS",
      "DDERR_INVALIDMODE",           "DDERR_INVALIDOBJECT",
      "DDERR_INVALIDPIXELFORMAT",    "DDERR_LOCKEDSURFACES",
      "DDERR_NOALPHAHW",             "DDERR_NOCOOPERATIVELEVELSET",
      "DDERR_NOEXCLUSIVEMODE",       "DDERR_NOFLIPHW",
      "DDERR_NOOVERLAYHW",           "DDERR_NOZBUFFERHW",
      "DDERR_OUTOFVIDEOMEMORY",      "DDERR_SURFACEBUSY",
      "DDERR_WASSTILLDRAWING",       "DDERR_INVALIDDIRECTDRAWGUID",
      "DDERR_DIRECTDRAWALREADYCREATED", "DDERR_NODIRECTDRAWHW",
      "DDERR_PRIMARYSURFACEALREADYEXISTS", "DDERR_NOEMULATION",
      "DDERR_NOMIPMAPHW",            "DDERR_UNSUPPORTEDMODE",
  };
  // The codes start at 1 and the table at 0: DDERR_GENERIC is 2 and reads entry 1. DD_OK falls
  // outside the range and gets the unknown name too.
  if (result >= DDERR_OUTOFMEMORY && result <= DDERR_UNSUPPORTEDMODE) return kNames[result - DDERR_OUTOFMEMORY];
  return "DDERR_UNKNOWN ???";
}

// Only stores the values; the window and surfaces follow at the next Create. ClampRectToScreen and
// the size getters use the new size at once.
void SetScreenMode(int fullScreen, int width, int height) {
  g_set.fullScreen = fullScreen;
  g_set.width = width;
  g_set.height = height;
  DebugLog("SetScreenMode(%d)...", fullScreen);
}

void SetMemoryMode(int mode) {
  g_set.memoryMode = mode;
  DebugLog("SetMemoryMode(%d)...", mode);
}

int GetMemoryMode() { return g_set.memoryMode; }

void SetSmoothDisplay(int n) {
  if (n != 0) {
    g_set.bltFlags = kBltWait;
    g_set.bltFastFlags = kBltFastWait;
    // Only the low byte is kept, so 261 is stored as mode 5.
    g_set.flipMode = static_cast<uint8_t>(n & 0xFF);
  } else {
    g_set.bltFlags = 0;
    g_set.bltFastFlags = 0;
    g_set.flipMode = 0;
  }
}

int GetSmoothDisplay() { return g_set.flipMode; }

// Each edge is limited on its own, so a rectangle wholly off the screen comes out inverted: at
// width 800, 900 to 950 becomes 900 to 800. Code that loops over the result has to treat left >=
// right as empty.
void ClampRectToScreen(plat::Rect& rect) {
  if (rect.left < 0) rect.left = 0;
  if (rect.top < 0) rect.top = 0;
  if (rect.right > g_set.width) rect.right = g_set.width;
  if (rect.bottom > g_set.height) rect.bottom = g_set.height;
}

namespace DirectDraw {

uint16_t* g_pPixels = nullptr;
int32_t g_lPitch = 1600;
plat::Rect g_rcClip{0, 0, 800, 600};
uint16_t g_wRedColor = 0xF800;
uint16_t g_wWhiteColor = 0xF800;

void InitDefaultPitch() { g_lPitch = g_set.width * 2; }

// ---- The steps of Create ----

int CreateDirectDraw() {
  int32_t hr = HostResult(2);
  if (hr == DD_OK && !plat::AppInit()) hr = DDERR_NODIRECTDRAWHW;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::CreateDirectDraw() Failed");
  // Stays set even if a later step fails, so the next Create goes through Release first and frees
  // the half-built display.
  g_dd.created = true;
  return 1;
}

int SetCooperativeLevel() {
  int32_t hr = HostResult(3);
  if (hr == DD_OK && !plat::MainWindowExists()) hr = DDERR_INVALIDPARAMS;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::SetCooperativeLevel() Failed");
  return 1;
}

int SetDisplayMode() {
  int32_t hr = HostResult(5);
  if (hr == DD_OK && !plat::SetWindowMode(g_set.fullScreen == 1, g_set.width, g_set.height))
    hr = g_set.fullScreen == 1 ? DDERR_UNSUPPORTEDMODE : DDERR_GENERIC;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::SetDisplayMode() Failed");
  if (g_set.fullScreen == 1) {
    DebugLog("DirectDraw::SetDisplayMode()...");
    DebugLog("Screen Width = %d", g_set.width);
    DebugLog("Screen Height = %d", g_set.height);
    DebugLog("Screen BPP = %d", g_set.bitsPerPixel);
  }
  return 1;
}

int CreatePrimarySurface() {
  // Full screen with flip mode above 2 makes a flip chain: two back buffers for mode 5, else one.
  int backBuffers = FlipsChain() ? (g_set.flipMode == 5 ? 2 : 1) : 0;
  int32_t hr = HostResult(6);
  if (hr == DD_OK && !plat::OpenScreen(g_set.width, g_set.height, g_dd.format, backBuffers > 0)) hr = DDERR_GENERIC;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::CreatePrimarySurface() Failed");
  // Recorded only after the screen has opened, since Release closes the screen on the strength of
  // this flag.
  g_dd.primary = true;
  g_dd.flipBackBuffers = backBuffers;
  return 1;
}

int CreateBackBufSurface() {
  // The back buffer is made before the host is asked; step 7 concerns the render target alone. If
  // that fails, the back buffer stays in g_dd until Release.
  g_dd.backBuffer = plat::CreateSurface(g_set.width, g_set.height, g_dd.format);
  if (!g_dd.backBuffer) return Fail(DDERR_OUTOFMEMORY, "DirectDraw::CreateBackBufSurface() Failed");
  // BltToTarget copies this rectangle, so it has to cover the whole back buffer at its new size.
  g_dd.sourceRect = plat::Rect{0, 0, g_set.width, g_set.height};
  // The render target: the flip chain's back surface or a surface of its own; either way it keeps
  // its pixels between frames.
  int32_t hr = HostResult(7);
  if (hr == DD_OK) {
    g_dd.renderTarget = plat::CreateSurface(g_set.width, g_set.height, g_dd.format);
    if (!g_dd.renderTarget) hr = DDERR_OUTOFVIDEOMEMORY;
  }
  if (hr != DD_OK) return Fail(hr, "DirectDraw::CreateBackBufSurface() Failed");
  return 1;
}

int CreateClipper() {
  // Full screen needs no clipper and counts as success; the flag is then still false from Release
  // or from start-up.
  if (g_set.fullScreen == 1) return 1;
  int32_t hr = HostResult(8);
  if (hr == DD_OK && !plat::MainWindowExists()) hr = DDERR_INVALIDPARAMS;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::CreateClipper() Failed");
  g_dd.clipper = true;
  g_dd.clipperWindow = kMainWindow;
  return 1;
}

int GetSurfaceDesc() {
  int32_t hr = HostResult(9);
  if (hr == DD_OK && (!g_dd.backBuffer || g_dd.backBuffer->lost)) hr = DDERR_SURFACELOST;
  if (hr != DD_OK) return Fail(hr, "DirectDraw::GetSurfaceDesc() Failed");
  const plat::Surface& bb = *g_dd.backBuffer;
  plat::PixelMasks m = plat::MasksOf(bb.format);
  // From here the pitch is the real one of the surface, in place of the width * 2 estimate.
  // FillRect steps its rows by it, so it must be set again whenever the back buffer is replaced.
  g_lPitch = bb.pitch;
  // Stored before the layout is read back, because the bit count and masks logged below come from
  // that layout.
  StoreScreenMasks(plat::ScreenBitCount(), m.red, m.green, m.blue);
  const PixelLayout& f = ScreenPixelLayout();
  DebugLog("DirectDraw::GetSurfaceDesc()...");
  DebugLog("Surface Width   = %d", bb.width);
  DebugLog("Surface Height  = %d", bb.height);
  DebugLog("Surface lPicth  = %d", bb.pitch);
  DebugLog("RGB Bit Count   = %d", static_cast<int>(f.bitCount));
  DebugLog("RGB 16 Bit Mask = %x", f.rgb16Mask);
  DebugLog("RGB 32 Bit Mask = %x", f.pairMask);
  return 1;
}

int StorePixelFormatData() {
  // Needs the screen that CreatePrimarySurface opened, as the channels are taken from the screen's
  // format and not from the back buffer's.
  if (HostResult(10) != DD_OK || !plat::ScreenIsOpen()) {
    DebugLog("Get Primary Surface Information error!");
    DebugLog("DirectDraw::StorePixelFormatData() Failed");
    return 0;
  }
  plat::PixelMasks m = plat::MasksOf(plat::ScreenFormat());
  StoreScreenChannels(m.red, m.green, m.blue);
  return 1;
}

// ---- Life cycle ----

int Create() {
  // A re-creation (the full-screen toggle) keeps the format and brings the map layers back.
  struct Kept {
    // A width of 0 marks a slot that held no layer; the loop at the end of Create skips it.
    int width = 0, height = 0;
  } kept[kMapLayerCount];
  bool keptKey = false;
  uint16_t key = 0;
  if (g_dd.created) {
    for (int i = 0; i < kMapLayerCount; ++i)
      if (g_dd.layers[i]) kept[i] = Kept{g_dd.layers[i]->width, g_dd.layers[i]->height};
    // The key is stored on the back buffer itself, so it has to be read before Release frees that
    // surface.
    if (g_dd.backBuffer && g_dd.backBuffer->hasColorKey) {
      keptKey = true;
      key = g_dd.backBuffer->colorKey;
    }
    Release();
  } else {
    // Chosen only when no display exists. Release leaves g_dd.format alone, which is how a
    // re-creation gets the same format again.
    g_dd.format = plat::DefaultPixelFormat();
  }
  for (auto& layer : g_dd.layers) layer.reset();

  if (!CreateDirectDraw()) return 0;
  if (!SetCooperativeLevel()) return 0;
  if (!D3D_Create(1)) DebugLog("Create D3D Failed");
  if (!SetDisplayMode()) return 0;
  if (!CreatePrimarySurface()) return 0;
  if (!CreateBackBufSurface()) return 0;
  if (!CreateClipper()) return 0;
  if (!GetSurfaceDesc()) return 0;
  if (!StorePixelFormatData()) return 0;
  {
    const plat::Rect viewport{0, 0, g_set.width, g_set.height};
    // The effects are given the render target, so this has to come after CreateBackBufSurface.
    if (!D3D_Init(g_dd.renderTarget.get(), &viewport)) DebugLog("D3D Init Failed");
  }
  // Read after SetDisplayMode, which may have changed the window. In full screen the picture
  // covers the whole mode.
  g_dd.presentRect = g_set.fullScreen == 1 ? plat::Rect{0, 0, g_set.width, g_set.height} : plat::MainWindowClientRect();
  g_wRedColor = MakeColor16(255, 0, 0);
  // All bits set is white in both 5-6-5 and 5-5-5, so no conversion is needed.
  g_wWhiteColor = 0xFFFF;

  if (keptKey) SetBackBufColorKey(key);
  for (int i = 0; i < kMapLayerCount; ++i) {
    if (kept[i].width < 1) continue;
    // The new surface has the old size but none of the old pixels, hence the redraw. If it cannot
    // be made, the slot stays empty and Create still returns 1.
    g_dd.layers[i] = plat::CreateSurface(kept[i].width, kept[i].height, g_dd.format);
    if (g_dd.layers[i]) RedrawMapLayer(i);
  }
  return 1;
}

// Each platform call depends on its own flag, so a display that failed halfway, or a second call,
// undoes only what exists. The effects go first because they were set up on the render target
// freed below. The settings, the pixel format and the present and clip rectangles survive for the
// next Create.
void Release() {
  D3D_Release();
  if (g_dd.created) plat::RestoreWindowMode();
  for (auto& layer : g_dd.layers) layer.reset();
  g_dd.renderTarget.reset();
  g_dd.backBuffer.reset();
  if (g_dd.primary) plat::CloseScreen();
  g_dd.primary = false;
  g_dd.flipBackBuffers = 0;
  g_dd.clipper = false;
  g_dd.created = false;
  // The freed pixels must not be drawn into; the next Lock sets the pointer again.
  g_pPixels = nullptr;
  SetFontSurface(nullptr);
}

int RestoreSurfaces() {
  // The screen is brought back before the surfaces. The render target and back buffer are restored
  // without a redraw here; only the map layers are painted again.
  if (g_dd.primary && plat::ScreenLost()) plat::RestoreScreen();
  if (g_dd.renderTarget && g_dd.renderTarget->lost) plat::RestoreSurface(*g_dd.renderTarget);
  if (g_dd.backBuffer && g_dd.backBuffer->lost) plat::RestoreSurface(*g_dd.backBuffer);
  for (int i = 0; i < kMapLayerCount; ++i) {
    if (g_dd.layers[i] && g_dd.layers[i]->lost) {
      plat::RestoreSurface(*g_dd.layers[i]);
      RedrawMapLayer(i);
    }
  }
  // A windowed present rectangle is left as it is; SetPresentRect is the way to change that one.
  if (g_set.fullScreen == 1) g_dd.presentRect = plat::Rect{0, 0, g_set.width, g_set.height};
  D3D_RestoreTextures();
  return 1;
}

int IsCreated() { return g_dd.created ? 1 : 0; }

void SetPresentRect(const plat::Rect& rect) { g_dd.presentRect = rect; }
plat::Rect GetPresentRect() { return g_dd.presentRect; }

void SetClipperWindow(ClipperWindow window) {
  if (window == g_dd.clipperWindow) return;
  g_dd.clipperWindow = window;  // bound at once when a clipper exists
}

int IsFullScreen() { return g_set.fullScreen; }
int GetScreenWidth() { return g_set.width; }
int GetScreenHeight() { return g_set.height; }
int GetBitCount() { return static_cast<int>(ScreenPixelLayout().bitCount); }
uint16_t GetRGB16Mask() { return ScreenPixelLayout().rgb16Mask; }

// ---- Drawing ----

int Lock(const plat::Rect* rect) {
  // The clip rectangle is applied before the back buffer is tested, so it takes effect even when
  // the call then returns 0.
  if (rect) {
    g_rcClip = *rect;
    ClampRectToScreen(g_rcClip);
    SetFontClip(g_rcClip);
  }
  if (!g_dd.backBuffer) return 0;
  uint16_t* pixels = plat::LockSurface(*g_dd.backBuffer);
  // A failed lock leaves g_pPixels at its former value, so the caller has to go by the result and
  // not by the pointer.
  if (!pixels) return 0;
  g_pPixels = pixels;
  SetFontSurface(pixels);
  return 1;
}

// Leaves g_pPixels set; the pointer is cleared by Release.
void Unlock() {}

void SetClipRect(const plat::Rect& rect) {
  g_rcClip = rect;
  ClampRectToScreen(g_rcClip);
  SetFontClip(g_rcClip);
}

void GetClipRect(plat::Rect* out) {
  if (out) *out = g_rcClip;
}

// Works on the surface and not through g_pPixels, so it needs no Lock. To clear the whole screen,
// the clip rectangle has to cover it first.
void Clear(uint16_t colour) {
  if (g_dd.backBuffer) plat::FillRect(*g_dd.backBuffer, &g_rcClip, colour);
}

// Takes no notice of g_rcClip; the surface's edges are the only limit.
void FillRect(const plat::Rect& rect, uint16_t colour) {
  if (!g_pPixels || !g_dd.backBuffer) return;
  // Clipped to the back buffer: callers fill bars that reach past the screen's edges.
  const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
  const int right = std::min(rect.right, g_dd.backBuffer->width), bottom = std::min(rect.bottom, g_dd.backBuffer->height);
  // std::fill must not get a reversed range, which a bar wholly beside the screen would produce.
  // Reversed rows need no test, as the loop then does not run.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    // The pitch counts bytes, so the row is found through a byte pointer: with pitch 1600, row 2
    // starts 3200 bytes in, which is pixel 1600.
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(g_pPixels) + ptrdiff_t{y} * g_lPitch);
    std::fill(row + left, row + right, colour);
  }
}

// The rectangles are clamped separately, so cutting one changes the scale: a source 0 to 200 wide
// sent to -100 to 100 is squeezed into 0 to 100.
void CopyRect(const plat::Rect& dst, const plat::Rect& src) {
  if (!g_dd.backBuffer) return;
  plat::Rect d = dst, s = src;
  ClampRectToScreen(d);
  ClampRectToScreen(s);
  plat::StretchRect(*g_dd.backBuffer, d, *g_dd.backBuffer, s, false);
}

void BltToTarget(int useColorKey) {
  if (!g_dd.renderTarget || !g_dd.backBuffer) return;
  plat::CopyRect(*g_dd.renderTarget, 0, 0, *g_dd.backBuffer, g_dd.sourceRect, useColorKey != 0);
}

void WaitVBlank() { plat::WaitVBlank(); }

void Flip() {
  if (!g_dd.primary || !g_dd.renderTarget) return;
  // A flip of the chain and a blit to the present rectangle both end with the render target
  // shown in the window; only the flip waits for the refresh (the screen was opened so).
  plat::PresentSurface(*g_dd.renderTarget);
}

// The plain copy covers the render target, so anything drawn onto that beforehand is lost. To show
// effects, call BltToTarget, draw them, then call Flip.
void Present() {
  if (!g_dd.primary || !g_dd.renderTarget || !g_dd.backBuffer) return;
  BltToTarget(0);
  Flip();
}

// Only stores the key on the surface; it matters when BltToTarget is called with a nonzero
// argument.
void SetBackBufColorKey(uint16_t colour) {
  if (!g_dd.backBuffer) return;
  g_dd.backBuffer->hasColorKey = true;
  g_dd.backBuffer->colorKey = colour;
}

// ---- Surfaces for other parts ----

int CreateSurface(plat::SurfacePtr& out, int width, int height, int inVideoMemory) {
  (void)inVideoMemory;  // both kinds live in memory here
  out.reset();
  if (!g_dd.created) return 0;
  out = plat::CreateSurface(width, height, g_dd.format);
  return out ? 1 : 0;
}

int ClearSurface(plat::Surface* surface, uint16_t colour, const plat::Rect* rect) {
  if (!surface) return 0;
  return plat::FillRect(*surface, rect, colour) ? 1 : 0;
}

int CreateMapLayer(int index, int width, int height, const uint16_t* pixels) {
  if (index < 0 || index >= kMapLayerCount) {
    DebugLog("The number of map layer overlow!");
    return 0;
  }
  // The old surface goes first, so a failed creation leaves the slot empty rather than with the
  // old picture.
  g_dd.layers[index].reset();
  if (!CreateSurface(g_dd.layers[index], width, height, 1)) {
    DebugLog("Create surface of map layer failed!");
    return 0;
  }
  // With null pixels the new surface stays in its slot, yet the result is 0, because
  // CopyToMapLayer refuses them.
  return CopyToMapLayer(index, width, height, pixels);
}

int CopyToMapLayer(int index, int width, int height, const uint16_t* pixels) {
  if (index < 0 || index >= kMapLayerCount || !g_dd.layers[index] || !pixels) return 0;
  plat::Surface& s = *g_dd.layers[index];
  if (!plat::LockSurface(s)) {
    DebugLog("The surface of map layer locked failed!");
    return 0;
  }
  // Rows of the source are width pixels long; only what fits the surface is copied.
  const int w = std::min(width, s.width), h = std::min(height, s.height);
  // The source steps by its full width even when rows are cut: 100 pixels into a surface 80 wide
  // copies 160 bytes per row and advances 100 pixels. The test of w keeps a negative width from
  // turning into a huge size_t.
  for (int y = 0; y < h && w > 0; ++y) std::memcpy(s.Row(y), pixels + ptrdiff_t{y} * width, size_t(w) * 2);
  return 1;
}

// These pointers are borrowed: g_dd keeps ownership, and Release or a re-creation ends their life.
plat::Surface* GetBackBuffer() { return g_dd.backBuffer.get(); }
plat::Surface* GetRenderTarget() { return g_dd.renderTarget.get(); }
plat::Surface* GetMapLayer(int index) {
  return index >= 0 && index < kMapLayerCount ? g_dd.layers[index].get() : nullptr;
}

uint32_t GetBltFlags() { return g_set.bltFlags; }
uint32_t GetBltFastFlags() { return g_set.bltFastFlags; }

PresentInfo GetPresentInfo() {
  PresentInfo info;
  info.flipChainBackBuffers = g_dd.flipBackBuffers;
  // Both must hold: the chain was made by Create and the present settings still ask for flips.
  info.flips = g_dd.flipBackBuffers > 0 && FlipsChain();
  info.vsync = plat::ScreenVsync();
  info.hasClipper = g_dd.clipper;
  info.clipperWindow = g_dd.clipperWindow;
  return info;
}

void SetHostRefusals(const HostRefusals* refusals) { g_refusals = refusals; }

}  // namespace DirectDraw
