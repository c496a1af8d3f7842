/*
 * Keeps one state block with the 3D device and draws the cloud layer through it. D3D_Create has to
 * succeed before D3D_Init, which makes the device and then sets up everything that depends on it:
 * viewport, render states, cloud quad and texture. Each frame then needs a scene begun here, in
 * which Cloudy_Update moves and fades the quad and Cloudy_Render adds it to the picture. The cloud
 * offsets and colour live outside the state block, so D3D_Release leaves them alone and a new
 * device continues where the old one stopped.
 */
#include "engine/effects/d3d.h"

#include <algorithm>
#include <cstdio>

#include "engine/display/bm16.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "engine/data/gamepath.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "platform/pixelblend.h"

namespace {

using plat::raster::Device;
using plat::raster::LitVertex;

// A device alone does not mean that effects are drawn: after the fallback the device is set while
// hal is false, so callers have to test both.
struct State {
  bool haveDisplay = false;  // the display object the effects' object came from
  bool object = false;       // the effects' object
  std::unique_ptr<Device> device;
  bool hal = false;          // the device is the renderer proper: only then are effects drawn
  int viewportWidth = 800, viewportHeight = 600;
  plat::SurfacePtr cloudTexture;
};
State g_d3d;

// Lives across re-creation of the display.
TCloudy g_cloudy = {{}, 0x88888888u, 0.0f, 1.0f};

D3DDeviceSource g_ownSource;
// Is never null, because D3D_SetDeviceSource turns null into g_ownSource; the calls through it
// rely on that. A source put in is not owned and must outlive its use.
D3DDeviceSource* g_source = &g_ownSource;

constexpr const char* kCloudTexture = "Cloudy.bmp";

// The corners are in strip order: 0, 1, 2 and 1, 2, 3 make the two triangles. The colour comes
// from g_cloudy, so a rebuild in the middle of a fade keeps its grey. The texture coordinates set
// here last only until the first Cloudy_Update, which overwrites all four pairs.
void BuildCloudQuad() {
  const float pos[4][3] = {{-25, 0, -25}, {45, 0, -20}, {-25, 20, 45}, {45, 20, 45}};
  const float tex[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    LitVertex& v = g_cloudy.quad[i];
    v = LitVertex{};
    v.x = pos[i][0];
    v.y = pos[i][1];
    v.z = pos[i][2];
    v.color = g_cloudy.color;
    v.specular = 0;
    v.tu = tex[i][0];
    v.tv = tex[i][1];
  }
}

// Needs a device and the size that D3D_Init has stored.
int SetupViewport() {
  Device& d = *g_d3d.device;
  plat::raster::Matrix view, projection;
  plat::raster::ViewMatrix(view, {10, 0, 10}, {10, 30, 10}, {0, 1, 0});
  plat::raster::ProjectionMatrix(projection, 1.3f, 0.8f, 1.0f, 100.0f);
  d.SetTransform(plat::raster::TransformKind::World, plat::raster::IdentityMatrix());
  d.SetTransform(plat::raster::TransformKind::View, view);
  d.SetTransform(plat::raster::TransformKind::Projection, projection);
  plat::raster::Viewport vp;
  vp.x = 0;
  vp.y = 0;
  vp.width = g_d3d.viewportWidth;
  vp.height = g_d3d.viewportHeight;
  vp.clipX = -1.0f;
  vp.clipY = 1.0f;
  vp.clipWidth = 2.0f;
  vp.clipHeight = 2.0f;
  vp.minZ = 0.0f;
  vp.maxZ = 1.2f;
  d.SetViewport(vp);
  return 1;
}

void SetupStates() {
  plat::raster::RenderStates& s = g_d3d.device->States();
  s.zEnable = false;
  s.specularEnable = true;
  s.dither = true;
  s.perspective = true;
  // The best filter the device has, for both.
  s.magFilter = plat::raster::TextureFilter::Linear;
  s.minFilter = plat::raster::TextureFilter::Linear;
}

// The picture's pixels into the locked texture: a pixel with any channel 0 stays 0, which is
// the key colour.
void CopyPicture(const TsBmp24& bmp, plat::Surface& surface) {
  // The smaller of both sizes bounds the copy, so a picture larger than the surface is cut and a
  // smaller one leaves the rest untouched.
  const int w = std::min(bmp.GetWidth(), surface.width), h = std::min(bmp.GetHeight(), surface.height);
  for (int y = 0; y < h; ++y) {
    uint16_t* row = surface.Row(y);
    for (int x = 0; x < w; ++x) {
      uint8_t r = 0, g = 0, b = 0;
      bmp.GetPixel(x, y, r, g, b);
      if (r && g && b) row[x] = MakeColor16(r, g, b);
    }
  }
}

// Leaves the data directory set to the effects' directory. snprintf holds the joined path to 63
// characters.
int OpenPicture(const char* name, TsBmp24& bmp) {
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* effect = gc_GamePath.Get("Effect");
  char dir[64];
  std::snprintf(dir, sizeof dir, "%s\\%s", gfx ? gfx : "", effect ? effect : "");
  SetDataDir(dir);
  if (!name || !bmp.Open(name)) {
    DebugLog("Open the file <%s> failed!", name ? name : "");
    return 0;
  }
  return 1;
}

}  // namespace

int D3D_Create(int haveDisplay) {
  if (!haveDisplay) return 0;
  // Recorded even when the object cannot be made, so that D3D_Init gets past its first test and
  // logs the missing object.
  g_d3d.haveDisplay = true;
  g_d3d.object = g_source->MakeObject();
  return g_d3d.object ? 1 : 0;
}

int D3D_Init(plat::Surface* target, const plat::Rect* rect) {
  if (!g_d3d.haveDisplay) return 0;
  // Without a rectangle the size of the last one stays in force, even across D3D_Release; 800 x
  // 600 holds only until a first one is given.
  if (rect) {
    g_d3d.viewportWidth = rect->right - rect->left;
    g_d3d.viewportHeight = rect->bottom - rect->top;
  }
  if (!g_d3d.object) {
    DebugLog("Error init HAL device !");
    return 0;
  }
  // The old device goes before the new one is made, so two never exist side by side.
  g_d3d.device.reset();
  g_d3d.device = g_source->MakeDevice(target, true);
  // Tells only how the first attempt went; the fallback below leaves it false, and D3D_BeginScene
  // then refuses every scene.
  g_d3d.hal = g_d3d.device != nullptr;
  if (!g_d3d.device) {
    DebugLog("Create HAL Device Failed!");
    D3DErrorText(D3DERR_INITFAILED);
    g_d3d.device = g_source->MakeDevice(target, false);
    if (!g_d3d.device) {
      DebugLog("Error on create HAL device!");
      return 0;
    }
    DebugLog("Create RGB Device ... OK!");
  }
  g_d3d.device->SetRenderTarget(target);
  // "Alpha Test Don't surport!" is for devices that can only compare never or always; the
  // renderer has no alpha test at all (no compare capabilities), which is neither.
  SetupViewport();
  SetupStates();
  BuildCloudQuad();
  // Has to follow the device, whose render target gives the texture format. The result is ignored
  // because Cloudy_Render copes without a texture.
  D3D_LoadTexture(kCloudTexture, g_d3d.cloudTexture);
  return 1;
}

// Afterwards D3D_Init fails until D3D_Create has run again, and pointers taken from D3D_GetDevice
// are dead.
void D3D_Release() {
  g_d3d.cloudTexture.reset();
  g_d3d.device.reset();
  g_d3d.hal = false;
  g_d3d.object = false;
  g_d3d.haveDisplay = false;
}

void D3D_SetViewport(const plat::Rect& rect) {
  if (!g_d3d.device) return;
  // Starting from the current viewport keeps the clip volume and depth range of SetupViewport. The
  // rectangle {10, 20, 650, 500} gives position (10, 20) and size 640 x 480. The stored size is
  // not changed, so the next D3D_Init does not see this rectangle.
  plat::raster::Viewport vp = g_d3d.device->GetViewport();
  vp.x = rect.left;
  vp.y = rect.top;
  vp.width = rect.right - rect.left;
  vp.height = rect.bottom - rect.top;
  g_d3d.device->SetViewport(vp);
}

int D3D_BeginScene(const plat::Rect* rect) {
  (void)rect;
  if (!g_d3d.device || !g_d3d.hal) return 0;
  // The display's cooperative level holds while it exists and its screen is not lost.
  if (!DirectDraw::IsCreated() || plat::ScreenLost()) return 0;
  if (!g_d3d.device->BeginScene()) {
    DebugLog("BeginScene Error!");
    return 0;
  }
  // The renderer blends in code of its own: a blend log listening now cannot replay its scene.
  plat::pixel::Unheard();
  return 1;
}

// Does not check that a scene is open, so call it only after D3D_BeginScene gave 1.
int D3D_EndScene() {
  if (!g_d3d.hal || !g_d3d.device) return 0;
  g_d3d.device->EndScene();
  return 1;
}

// 0 starts a fade-out and 1 a fade-in. Cloudy_Update ends them by setting 2 (hidden) and 3 (fully
// faded in).
void Cloudy_SetMode(int n) { TOption::ShowFog = n == 0 ? 0 : n == 1 ? 1 : 2; }

void Cloudy_Update(int dx, int dy) {
  TCloudy& c = g_cloudy;
  // With dx = 4 the offset grows by 0.001 + 0.006 = 0.007.
  c.u = c.u + 0.001f + dx * 1.5f * 0.001f;
  // The bound keeps the drift alive: a float's steps widen as it grows, and at far larger offsets
  // adding 0.001 would change nothing.
  if (c.u >= 10000) c.u = 0.0f;
  else if (c.u <= -10000) c.u = 1.0f;
  c.v = c.v + dy * 2 * 0.001f + 0.002f;
  if (c.v >= 10000) c.v = 0.0f;
  else if (c.v <= -10000) c.v = 1.0f;

  // The quad always spans exactly one texture width, from -u to 1 - u, and likewise in v.
  c.quad[0].tu = c.quad[2].tu = -c.u;
  c.quad[1].tu = c.quad[3].tu = 1 - c.u;
  c.quad[0].tv = c.quad[1].tv = -c.v;
  c.quad[2].tv = c.quad[3].tv = 1 - c.v;

  // In modes 2 and 3 the grey holds; the offsets above have moved all the same.
  if (TOption::ShowFog != 0 && TOption::ShowFog != 1) return;
  // One channel is enough, as all three hold the same grey. A full fade-in from 0 takes 136 calls
  // to reach 0x88, and the call after that sets mode 3.
  uint32_t g = c.color & 0xFF;
  if (TOption::ShowFog == 1) {
    if (g == 0x88) TOption::ShowFog = 3;
    else ++g;
  } else {
    if (g == 0) TOption::ShowFog = 2;
    else --g;
  }
  // Alpha stays 0x88 while the grey fades: grey 0x10 gives 0x88101010. The blend in Cloudy_Render
  // does not use alpha as a factor.
  c.color = 0x88u << 24 | g << 16 | g << 8 | g;
  for (LitVertex& v : c.quad) v.color = c.color;
}

void Cloudy_Render() {
  Device* d = g_d3d.device.get();
  // No texture, no clouds: an untextured quad would only wash the screen grey.
  if (!d || !g_d3d.cloudTexture) return;
  d->SetTexture(g_d3d.cloudTexture.get());
  plat::raster::RenderStates& s = d->States();
  // A copy, not a reference: the states belong to the device and are shared with the weather,
  // which sets no blending of its own and would otherwise inherit the clouds'.
  const plat::raster::RenderStates saved = s;
  s.colorKeyEnable = true;
  s.alphaBlendEnable = true;
  // One and One sum source and target, so the clouds can only brighten the picture.
  s.srcBlend = plat::raster::BlendFactor::One;
  s.dstBlend = plat::raster::BlendFactor::One;
  // Lifts the quad by 20, so its y range of 0 to 20 becomes 20 to 40.
  d->SetTransform(plat::raster::TransformKind::World, plat::raster::TranslationMatrix(0, 20, 0));
  if (!d->DrawTriangleStrip(g_cloudy.quad, 4)) DebugLog("Cloudy render error!");
  s.colorKeyEnable = saved.colorKeyEnable;
  s.alphaBlendEnable = saved.alphaBlendEnable;
  s.srcBlend = saved.srcBlend;
  s.dstBlend = saved.dstBlend;
}

// The picture is opened first, so a missing file leaves the caller's texture as it was; from the
// creation on, a failure leaves it null.
int D3D_LoadTexture(const char* name, plat::SurfacePtr& texture) {
  TsBmp24 bmp;
  if (!OpenPicture(name, bmp)) return 0;
  plat::Surface* target = g_d3d.device ? g_d3d.device->RenderTarget() : nullptr;
  // Textures take the screen's own 16-bit format, which has no alpha.
  if (!target) {
    DebugLog("EnumTextureFormats Error");
    return 0;
  }
  texture = plat::CreateSurface(bmp.GetWidth(), bmp.GetHeight(), target->format);
  if (!texture) {
    DebugLog("Create surface Failed");
    return 0;
  }
  texture->hasColorKey = true;
  texture->colorKey = 0;
  // Must come before CopyPicture, which skips pixels with a zero channel: (255, 0, 0) is not
  // written and stays the key colour.
  DirectDraw::ClearSurface(texture.get(), 0, nullptr);
  if (!plat::LockSurface(*texture)) {
    DebugLog("Lock surface Failed");
    // An unfilled texture must not remain, since Cloudy_Render takes any non-null one as ready to
    // draw.
    texture.reset();
    return 0;
  }
  CopyPicture(bmp, *texture);
  return 1;
}

// Size and format of the surface stay, whatever the size of the picture.
int D3D_ReloadTexture(const char* name, plat::Surface* surface) {
  TsBmp24 bmp;
  if (!OpenPicture(name, bmp)) return 0;
  if (!surface || !plat::LockSurface(*surface)) {
    DebugLog("Lock surface Failed!");
    return 0;
  }
  CopyPicture(bmp, *surface);
  return 1;
}

void D3D_RestoreTextures() {
  if (!g_d3d.device || !g_d3d.cloudTexture || !g_d3d.cloudTexture->lost) return;
  // The surface has to be restored before it can be locked and filled again.
  plat::RestoreSurface(*g_d3d.cloudTexture);
  D3D_ReloadTexture(kCloudTexture, g_d3d.cloudTexture.get());
}

void D3DErrorText(int32_t result) {
  // Must keep the order of D3DResult, because the code minus the first value is the index: 0x1003
  // gives entry 3, D3DERR_INITFAILED.
  static const char* const kEffects[] = {
      "D3DERR_BADMAJORVERSION",     "D3DERR_BADMINORVERSION",
      "D3DERR_INVALID_DEVICE",      "D3DERR_INITFAILED",
      "D3DERR_DEVICEAGGREGATED",    "D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY",
      "D3DERR_ZBUFF_NEEDS_VIDEOMEMORY", "D3DERR_SURFACENOTINVIDMEM",
      "D3DERR_VIEWPORTHASNODEVICE", "D3DERR_ZBUFFER_NOTPRESENT",
      "D3DERR_INVALIDVERTEXFORMAT", "D3DERR_STENCILBUFFER_NOTPRESENT",
  };
  if (result == DD_OK) {
    DebugLog("OK!");
  } else if (result >= DDERR_OUTOFMEMORY && result <= DDERR_UNSUPPORTEDMODE) {
    DebugLog("%s", DDErrorName(result));
  } else if (result == DDERR_SURFACELOST) {
    DebugLog("DDERR_SURFACELOST");
  } else if (result >= D3DERR_BADMAJORVERSION && result <= D3DERR_STENCILBUFFER_NOTPRESENT) {
    DebugLog("%s", kEffects[result - D3DERR_BADMAJORVERSION]);
  } else {
    DebugLog("Message of Warning overload ! The mode Don't Support!%u", static_cast<uint32_t>(result));
  }
}

Device* D3D_GetDevice() { return g_d3d.device.get(); }
int D3D_IsHal() { return g_d3d.hal ? 1 : 0; }
const TCloudy& Cloudy_Get() { return g_cloudy; }
void Cloudy_ResetForTest() {
  // The colour comes first, as BuildCloudQuad copies it into the vertices.
  g_cloudy.color = 0x88888888u;
  g_cloudy.u = 0.0f;
  g_cloudy.v = 1.0f;
  BuildCloudQuad();
}
const plat::Surface* Cloudy_GetTexture() { return g_d3d.cloudTexture.get(); }

// Ignores the hardware flag: make_unique never returns null, so with this source the first attempt
// in D3D_Init gives a device and the fallback is not reached.
std::unique_ptr<Device> D3DDeviceSource::MakeDevice(plat::Surface* target, bool) {
  return std::make_unique<Device>(target);
}

void D3D_SetDeviceSource(D3DDeviceSource* source) { g_source = source ? source : &g_ownSource; }
