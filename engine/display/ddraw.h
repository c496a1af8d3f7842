// The display: one 16-bit screen of 800 x 600 pixels, in a window or full screen.
//
// All 2D drawing goes by software into one back buffer in system memory (pitch 1,600 bytes);
// once a frame is drawn the back buffer is copied into the render target, the effects draw onto
// that, and the render target is shown (flipped or blitted to the primary). Both keep their
// pixels between frames. The module is free functions over one state block; the pixel format it
// finds is kept in engine/pixelformat.h.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/app.h"
#include "platform/video.h"

// Results of the display's calls, and their names (DDErrorName).
enum DDResult : int32_t {
  DD_OK = 0,
  DDERR_OUTOFMEMORY = 1,
  DDERR_GENERIC,
  DDERR_UNSUPPORTED,
  DDERR_INVALIDPARAMS,
  DDERR_INCOMPATIBLEPRIMARY,
  DDERR_INVALIDCAPS,
  DDERR_INVALIDMODE,
  DDERR_INVALIDOBJECT,
  DDERR_INVALIDPIXELFORMAT,
  DDERR_LOCKEDSURFACES,
  DDERR_NOALPHAHW,
  DDERR_NOCOOPERATIVELEVELSET,
  DDERR_NOEXCLUSIVEMODE,
  DDERR_NOFLIPHW,
  DDERR_NOOVERLAYHW,
  DDERR_NOZBUFFERHW,
  DDERR_OUTOFVIDEOMEMORY,
  DDERR_SURFACEBUSY,
  DDERR_WASSTILLDRAWING,
  DDERR_INVALIDDIRECTDRAWGUID,
  DDERR_DIRECTDRAWALREADYCREATED,
  DDERR_NODIRECTDRAWHW,
  DDERR_PRIMARYSURFACEALREADYEXISTS,
  DDERR_NOEMULATION,
  DDERR_NOMIPMAPHW,
  DDERR_UNSUPPORTEDMODE,
  DDERR_SURFACELOST,  // named "DDERR_UNKNOWN ???" like every code outside the list above
};

// The standard name of a result ("DDERR_GENERIC"), "DDERR_UNKNOWN ???" for any other code.
const char* DDErrorName(int32_t result);

// Settings, before DirectDraw::Create and by the full-screen toggle.
// Stores the flag and size and logs "SetScreenMode(%d)..." with the flag.
void SetScreenMode(int fullScreen, int width, int height);
// Records the memory mode and logs "SetMemoryMode(%d)..."; the display reads nothing of it.
void SetMemoryMode(int mode);
int GetMemoryMode();
// n != 0: the Blt and BltFast waits on and the flip mode = n's low byte; 0 clears all three.
void SetSmoothDisplay(int n);
// The SmoothDisplay setting last given (0 without one).
int GetSmoothDisplay();

// Left and top raised to 0, right and bottom lowered to the screen size, each only when beyond.
void ClampRectToScreen(plat::Rect& rect);

// The window a clipper is bound to.
enum ClipperWindow : int { kNoWindow = 0, kMainWindow = 1 };

// Smoothing flags.
enum : uint32_t { kBltWait = 1, kBltFastWait = 1 };

namespace DirectDraw {

constexpr int kMapLayerCount = 5;

// The drawing target, read by every pixel and sprite routine while the back buffer is locked.
extern uint16_t* g_pPixels;  // the back buffer's pixels of the last successful Lock
extern int32_t g_lPitch;     // bytes per back-buffer row (width * 2 until one exists)
extern plat::Rect g_rcClip;  // right and bottom exclusive; {0, 0, 800, 600} at start
// The standard colours: red = MakeColor16(255, 0, 0) and white = 0xFFFF once created.
extern uint16_t g_wRedColor;
extern uint16_t g_wWhiteColor;

// The pitch before any surface exists: width * 2.
void InitDefaultPitch();

// Opens the display (releasing an old one first), in this order: the display object, the
// cooperative level, the mode, the primary, back buffer and render target, the clipper, the
// back buffer's description and the pixel format (the effects' object and device are made on the
// way; their failures only log). 1, or 0 at the first failing step, which logs
// the result's name and its line and leaves what exists (Release frees it). A re-creation (the
// full-screen toggle) keeps the pixel format and pitch and re-creates the map-layer slots that
// existed, redrawn by the state's layer redraw, and the back buffer's colour key.
int Create();
// Frees everything that exists, the display mode restored.
void Release();
// Restores every lost surface; lost map layers are redrawn by the state's layer redraw. 1.
int RestoreSurfaces();
// Whether the display object exists.
int IsCreated();

// The destination of the present (the window's client rectangle in screen coordinates).
void SetPresentRect(const plat::Rect& rect);
plat::Rect GetPresentRect();
// Binds the clipper (windowed only) to the window when it differs from the one last bound.
void SetClipperWindow(ClipperWindow window);

int IsFullScreen();
int GetScreenWidth();
int GetScreenHeight();
int GetBitCount();
uint16_t GetRGB16Mask();

// With a rect the clip rectangle becomes it clamped to the screen (and goes to the fonts); with
// null it stays. Then the back buffer is locked: 1 with g_pPixels set (and the fonts' surface),
// 0 without a back buffer or when it is lost (nothing changes then).
int Lock(const plat::Rect* rect);
void Unlock();
void SetClipRect(const plat::Rect& rect);
void GetClipRect(plat::Rect* out);

// Fills the clip rectangle of the back buffer (while unlocked).
void Clear(uint16_t colour);
// Writes the colour into [left, right) x [top, bottom) of the locked back buffer, clipped to it.
void FillRect(const plat::Rect& rect, uint16_t colour);
// Both rectangles clamped to the screen, then the source is copied (scaled) onto the destination.
void CopyRect(const plat::Rect& dst, const plat::Rect& src);
// The back buffer to (0, 0) of the render target; with useColorKey the pixels of the back
// buffer's key colour leave the render target as it was.
void BltToTarget(int useColorKey);
void WaitVBlank();
// Shows the render target: a flip in full screen with flip mode above 2, else a blit to the
// present rectangle.
void Flip();
// BltToTarget(0), then Flip.
void Present();
// The back buffer's source colour key.
void SetBackBufColorKey(uint16_t colour);

// An off-screen surface of the screen's format (video or system memory alike here). 1, or 0 with
// out null when there is no display or the size is refused.
int CreateSurface(plat::SurfacePtr& out, int width, int height, int inVideoMemory);
// Fills the rect (null: the whole surface) of a surface. 1, or 0 for null or a lost surface.
int ClearSurface(plat::Surface* surface, uint16_t colour, const plat::Rect* rect);
// Map-layer slots 0 to 4: a new surface of width x height filled from pixels (rows of width
// pixels). An index outside 0..4 logs "The number of map layer overlow!". 1 or 0.
int CreateMapLayer(int index, int width, int height, const uint16_t* pixels);
// Copies the pixels into the slot's surface (rows cut to the surface's size). 0 for an empty
// slot, a failing lock ("The surface of map layer locked failed!") or no pixels.
int CopyToMapLayer(int index, int width, int height, const uint16_t* pixels);

// The surfaces, for the effects and the map's layer objects; null when they do not exist.
plat::Surface* GetBackBuffer();
plat::Surface* GetRenderTarget();
plat::Surface* GetMapLayer(int index);

// The flags of the copies (the flip mode is GetSmoothDisplay).
uint32_t GetBltFlags();
uint32_t GetBltFastFlags();

// How frames reach the screen as created: back buffers of the flip chain (0 without one), whether
// Flip flips, whether the screen waits for the refresh, whether a clipper exists and its window.
struct PresentInfo {
  int flipChainBackBuffers = 0;
  bool flips = false;
  bool vsync = false;
  bool hasClipper = false;
  ClipperWindow clipperWindow = kNoWindow;
};
PresentInfo GetPresentInfo();

// A seam of the display's creation: what the host answers at each step of Create (2 the
// display object, 3 the cooperative level, 5 the mode, 6 the primary, 7 the render target, 8 the
// clipper, 9 the back buffer's description, 10 the pixel format) before the platform is asked. A
// result other than DD_OK fails the step with it, as a host that refuses the step (a driver
// without the mode, a card out of memory) would. None is put in by default: the platform alone
// decides.
class HostRefusals {
 public:
  virtual ~HostRefusals() = default;
  virtual int32_t StepResult(int step) const = 0;
};
// From the next Create on; null: none.
void SetHostRefusals(const HostRefusals* refusals);

}  // namespace DirectDraw
