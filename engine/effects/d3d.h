// The effects drawn over the finished frame: the device (the platform's software renderer) on
// the display's render target with its fixed view, projection, viewport and render states; the
// cloud layer (a textured quad that drifts with the view and fades in and out); scene begin and
// end; the restore of lost textures; the names of result codes. Free functions over one state
// block. Failures never stop the game: they are logged and the effects are not drawn.
//
// Frame order: after the back buffer was copied to the render target, while TOption::FadeLum is
// above 0: D3D_BeginScene; when it succeeds the weather (TOption::ShowEffect on), the clouds
// (TOption::ShowFog not 2), then D3D_EndScene.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/app.h"
#include "platform/raster.h"
#include "platform/video.h"

// Result codes of the effects that are not the display's (engine/ddraw.h holds those).
enum D3DResult : int32_t {
  D3DERR_BADMAJORVERSION = 0x1000,
  D3DERR_BADMINORVERSION,
  D3DERR_INVALID_DEVICE,
  D3DERR_INITFAILED,
  D3DERR_DEVICEAGGREGATED,
  D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY,
  D3DERR_ZBUFF_NEEDS_VIDEOMEMORY,
  D3DERR_SURFACENOTINVIDMEM,
  D3DERR_VIEWPORTHASNODEVICE,
  D3DERR_ZBUFFER_NOTPRESENT,
  D3DERR_INVALIDVERTEXFORMAT,
  D3DERR_STENCILBUFFER_NOTPRESENT,
};

// 0 (no display object) gives 0; otherwise the effects' object is made: 1, or 0 when it could
// not be. The display's creation calls it and only logs a failure ("Create D3D Failed").
int D3D_Create(int haveDisplay);
// The device on the target: 0 without D3D_Create; "Error init HAL device !" and 0 without its
// object. The renderer is the hardware device; when it cannot be made the fallback device is
// made instead ("Create HAL Device Failed!", the result's name, then "Create RGB Device ...
// OK!") and no effect is drawn, or neither ("Error on create HAL device!", 0). Then the view
// from (10, 0, 10) toward (10, 30, 10), the projection (field of view 1.3, aspect 0.8, planes 1
// and 100), the viewport {0, 0, width, height} of the rectangle (800 x 600 without one), the
// render states, the cloud quad and its texture "Cloudy.bmp" (a failure only logs). 1 or 0.
int D3D_Init(plat::Surface* target, const plat::Rect* rect);
// Frees the cloud texture, the device and the object. Offsets, colour and mode stay.
void D3D_Release();
// The viewport becomes the rectangle (x, y, width, height); nothing without a device.
void D3D_SetViewport(const plat::Rect& rect);
// With the hardware device and a display that is not lost: the scene begins (a failure logs
// "BeginScene Error!"). 1 only when it began. The rectangle is not used.
int D3D_BeginScene(const plat::Rect* rect);
// With the hardware device: the scene ends, 1.
int D3D_EndScene();

// ShowFog = 0 for n = 0, 1 for n = 1, 2 for anything else.
void Cloudy_SetMode(int n);
// One drawn frame of clouds (the caller skips it while ShowFog is 2): dx and dy are the view's
// scroll of this frame in pixels. The offsets drift by 0.001 and 0.002 per frame plus the
// scroll, the quad's texture coordinates follow them, and a fade steps the grey level by one.
void Cloudy_Update(int dx, int dy);
// Adds the cloud quad onto the render target (inside a scene). Without a cloud texture nothing
// is drawn.
void Cloudy_Render();

// Reads a 24-bit BMP from the directory <Gfx>\<Effect> into a new texture surface keyed on
// black: a pixel is written as MakeColor16 of its channels only when all three are non-zero.
// Logs "Open the file <%s> failed!", "EnumTextureFormats Error" (no device), "Create surface
// Failed" or "Lock surface Failed". 1 or 0.
int D3D_LoadTexture(const char* name, plat::SurfacePtr& texture);
// The same copy into an existing surface ("Open the file <%s> failed!", "Lock surface
// Failed!"). 1 or 0.
int D3D_ReloadTexture(const char* name, plat::Surface* surface);
// A lost cloud texture is restored and its pixels read again (the display's restore calls it last).
void D3D_RestoreTextures();
// Logs the name of a result: "OK!" for 0, the constant's name for a display or effects code
// (a few with the description after a colon), else "Message of Warning overload ! The mode
// Don't Support!%u".
void D3DErrorText(int32_t result);

// The device the weather draws with (null before D3D_Init), and whether it is the hardware one.
plat::raster::Device* D3D_GetDevice();
int D3D_IsHal();

// The cloud state, for the weather and tests.
struct TCloudy {
  plat::raster::LitVertex quad[4];
  uint32_t color;  // ARGB, 0x88888888 at start
  float u, v;      // texture offsets, 0.0 and 1.0 at start
};
const TCloudy& Cloudy_Get();
const plat::Surface* Cloudy_GetTexture();
// Tests: the clouds as a new process starts with them (colour, offsets, quad), the mode left.
void Cloudy_ResetForTest();

// Where the effects' object and devices come from: a seam of the effects. The engine's own
// source makes the platform's software renderer, which is always there, as the hardware device;
// a source put in with D3D_SetDeviceSource stands for a host whose object or devices cannot be
// made, so that the fallbacks above run as on such a host.
class D3DDeviceSource {
 public:
  virtual ~D3DDeviceSource() = default;
  // Whether the effects' object can be made (D3D_Create).
  virtual bool MakeObject() { return true; }
  // The hardware device (hardware true) or the fallback one on the target; null when it cannot
  // be made.
  virtual std::unique_ptr<plat::raster::Device> MakeDevice(plat::Surface* target, bool hardware);
};
// From now on (null: the engine's own). A device already made stays.
void D3D_SetDeviceSource(D3DDeviceSource* source);
