// The effects' device, the cloud layer and the result names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/effects/d3d.h"
#include "engine/display/draw16.h"
#include "platform/video/null/null-video.h"
#include "tests/engine/effects_root.h"
#include "tests/support/test_support.h"

namespace {

class D3DTest : public EffectsRootTest {
 protected:
  // Runs Cloudy_Update until the mode stops changing the grey level.
  static void Settle(int mode) {
    Cloudy_SetMode(mode);
    // A full fade takes 136 steps and one more to change the mode, so 200 are enough from any grey
    // between 0 and 136.
    for (int i = 0; i < 200; ++i) Cloudy_Update(0, 0);
  }
  // Red, green and blue are equal in the cloud colour, so its lowest byte stands for all three.
  static uint32_t Grey() { return Cloudy_Get().color & 0xFF; }
  static plat::Surface& Target() { return *DirectDraw::GetRenderTarget(); }
  // One effects scene with only the clouds.
  static void RenderClouds() {
    // A failed ASSERT leaves only this helper, and the calling test runs on. It also needs a
    // function returning void, which is why the helper gives nothing back.
    ASSERT_EQ(D3D_BeginScene(nullptr), 1);
    Cloudy_Render();
    ASSERT_EQ(D3D_EndScene(), 1);
  }
};

// ShowFog goes round in a cycle: 1 while the grey rises, 3 once it is full, 0 while it falls, 2
// once it is dark. SetMode starts a fade and Cloudy_Update moves it one level per call.
TEST_F(D3DTest, FadeTableAndModes) {
  Settle(0);
  EXPECT_EQ(TOption::ShowFog, 2);
  EXPECT_EQ(Cloudy_Get().color, 0x88000000u);

  Cloudy_SetMode(1);
  // The grey ends at 136, or 0x88, the same as the alpha byte, which stays put during the fade.
  for (int i = 1; i <= 136; ++i) {
    Cloudy_Update(0, 0);
    ASSERT_EQ(Grey(), uint32_t(i));
    ASSERT_EQ(TOption::ShowFog, 1);
  }
  EXPECT_EQ(Cloudy_Get().color, 0x88888888u);
  // The step that reaches 136 still leaves the mode at 1; only the next call finds the end reached
  // and changes it.
  Cloudy_Update(0, 0);  // the 137th
  EXPECT_EQ(TOption::ShowFog, 3);
  for (int i = 0; i < 5; ++i) Cloudy_Update(0, 0);
  EXPECT_EQ(Cloudy_Get().color, 0x88888888u);
  for (const auto& v : Cloudy_Get().quad) EXPECT_EQ(v.color, 0x88888888u);

  Cloudy_SetMode(0);
  for (int i = 0; i < 136; ++i) Cloudy_Update(0, 0);
  EXPECT_EQ(Cloudy_Get().color, 0x88000000u);
  EXPECT_EQ(TOption::ShowFog, 0);
  Cloudy_Update(0, 0);
  EXPECT_EQ(TOption::ShowFog, 2);

  // SetMode keeps 0 and 1 and turns the other numbers tried here into 2. That includes 3, which
  // the fade itself reaches.
  const struct {
    int n, mode;
  } modes[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {5, 2}, {-1, 2}};
  for (const auto& m : modes) {
    Cloudy_SetMode(m.n);
    EXPECT_EQ(TOption::ShowFog, m.mode) << m.n;
  }
}

TEST_F(D3DTest, OffsetStepsAndTextureCoordinates) {
  // Each update drifts by (0.001, 0.002) and adds 0.0015 per unit of dx and 0.002 per unit of dy.
  // For (-4, 3) that is 0.001 - 0.006 = -0.005 and 0.002 + 0.006 = 0.008.
  const struct {
    int dx, dy;
    float du, dv;
  } cases[] = {{0, 0, 0.001f, 0.002f}, {10, 0, 0.016f, 0.002f}, {0, -5, 0.001f, -0.008f}, {-4, 3, -0.005f, 0.008f}};
  for (const auto& c : cases) {
    // The offset adds up from call to call, so the old values are copied first and only the
    // difference is checked.
    const float u = Cloudy_Get().u, v = Cloudy_Get().v;
    Cloudy_Update(c.dx, c.dy);
    const TCloudy& k = Cloudy_Get();
    EXPECT_NEAR(k.u - u, c.du, 1e-5) << c.dx << "," << c.dy;
    EXPECT_NEAR(k.v - v, c.dv, 1e-5) << c.dx << "," << c.dy;
    // Corners 0 and 2 share one side and 1 and 3 the other, a whole texture apart, so the image
    // spans the quad once and slides against the offset.
    EXPECT_FLOAT_EQ(k.quad[0].tu, -k.u);
    EXPECT_FLOAT_EQ(k.quad[2].tu, -k.u);
    EXPECT_FLOAT_EQ(k.quad[1].tu, 1 - k.u);
    EXPECT_FLOAT_EQ(k.quad[3].tu, 1 - k.u);
    EXPECT_FLOAT_EQ(k.quad[0].tv, -k.v);
    EXPECT_FLOAT_EQ(k.quad[1].tv, -k.v);
    EXPECT_FLOAT_EQ(k.quad[2].tv, 1 - k.v);
    EXPECT_FLOAT_EQ(k.quad[3].tv, 1 - k.v);
  }
}

TEST_F(D3DTest, CloudCornersLandWhereTheViewAndProjectionPutThem) {
  ASSERT_TRUE(OpenDisplay());
  plat::raster::Device* d = D3D_GetDevice();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(D3D_IsHal(), 1);
  const plat::raster::Viewport& vp = d->GetViewport();
  EXPECT_EQ(vp.width, 800);
  EXPECT_EQ(vp.height, 600);
  EXPECT_FLOAT_EQ(vp.maxZ, 1.2f);
  // Eye at (10, 0, 10) looking along +y, z up on the screen, x to the left: a world point
  // (x, y, z) lands at 400 (1 + 0.8 cot(0.65) (10 - x) / y), 300 (1 - cot(0.65) (z - 10) / y).
  const double cot = std::cos(0.65) / std::sin(0.65);
  const float corners[4][3] = {{-25, 0, -25}, {45, 0, -20}, {-25, 20, 45}, {45, 20, 45}};
  for (const auto& c : corners) {
    // For the first corner y is 20 and cot(0.65) about 1.315, which puts it near (1137, 991), well
    // off the screen. The quad is larger than the view at the bottom.
    const double y = c[1] + 20;  // the quad is drawn moved up by 20
    float sx, sy, sz;
    ASSERT_TRUE(d->Project({c[0], float(y), c[2]}, sx, sy, sz));
    EXPECT_NEAR(sx, 400 * (1 + 0.8 * cot * (10 - c[0]) / y), 0.01) << c[0] << "," << c[2];
    EXPECT_NEAR(sy, 300 * (1 - cot * (c[2] - 10) / y), 0.01) << c[0] << "," << c[2];
    // This is far / (far - near) for planes at 1 and 100. At y = 20 the depth is 1.0101 * 19 / 20
    // = 0.9596, and the viewport's maxZ of 1.2 stretches it to about 1.1515.
    const double q = 100.0 / 99.0;
    EXPECT_NEAR(sz, (q * y - q) / y * 1.2, 1e-4);
  }
  // The narrowed view of the letterbox keeps the clip values.
  D3D_SetViewport(plat::Rect{0, 100, 800, 500});
  EXPECT_EQ(d->GetViewport().y, 100);
  EXPECT_EQ(d->GetViewport().height, 400);
  EXPECT_FLOAT_EQ(d->GetViewport().clipY, 1.0f);
}

TEST_F(D3DTest, TextureKeepsOnlyPixelsWithThreeChannels) {
  // (255, 0, 0) and black become the key; (255, 1, 1) and grey are written.
  WriteCloud(4, 1, {0xFF0000, 0xFF0101, 0x000000, 0x808080});
  // The texture is read while the display opens and is stored in the display's format, so each
  // pass opens the display anew and releases it at the end.
  for (bool is555 : {false, true}) {
    SCOPED_TRACE(is555);
    ASSERT_TRUE(OpenDisplay(is555));
    const plat::Surface* t = Cloudy_GetTexture();
    ASSERT_NE(t, nullptr) << DebugLogText();
    ASSERT_EQ(t->width, 4);
    EXPECT_TRUE(t->hasColorKey);
    EXPECT_EQ(t->colorKey, 0);
    EXPECT_EQ(t->Row(0)[0], 0);
    // The channels are tested at 24 bits. A green or blue of 1 is too small to show in 16 bits,
    // yet it is enough to keep the pixel.
    EXPECT_EQ(t->Row(0)[1], MakeColor16(255, 1, 1));
    EXPECT_EQ(t->Row(0)[2], 0);
    EXPECT_EQ(t->Row(0)[3], MakeColor16(128, 128, 128));
    DirectDraw::Release();
  }
}

TEST_F(D3DTest, CloudsAddOntoTheFrameAndSaturate) {
  WriteCloud(2, 2, {0x808080, 0x808080, 0x808080, 0x808080});
  ASSERT_TRUE(OpenDisplay());
  Settle(1);
  ASSERT_EQ(Cloudy_Get().color, 0x88888888u);
  plat::FillRect(Target(), nullptr, 0);
  RenderClouds();
  // Grey 128 x 0x88: 8 of 31 and 17 of 63, inside the quad; its top corners leave (0, 0) out.
  EXPECT_EQ(Target().Row(300)[400], 8 << 11 | 17 << 5 | 8);
  // The top corners land at about x = 32 and x = 768, 45 rows above the screen, so the left edge
  // crosses row 0 near x = 14.
  EXPECT_EQ(Target().Row(0)[0], 0);
  plat::FillRect(Target(), nullptr, 0xFFFF);
  RenderClouds();
  // Each channel stops at its maximum: 31 + 8 must stay 31 and not carry into the next channel.
  EXPECT_EQ(Target().Row(300)[400], 0xFFFF);
  plat::FillRect(Target(), nullptr, 8 << 11 | 17 << 5 | 8);
  RenderClouds();
  // The frame starts with what one pass leaves on black, so another pass doubles it: 8 + 8 = 16
  // and 17 + 17 = 34.
  EXPECT_EQ(Target().Row(450)[100], 16 << 11 | 34 << 5 | 16);
}

TEST_F(D3DTest, BlackTexelsChangeNothing) {
  WriteCloud(2, 2, {0, 0, 0xFF0000, 0x00FF00});  // nothing with all three channels
  ASSERT_TRUE(OpenDisplay());
  plat::FillRect(Target(), nullptr, 0x1234);
  RenderClouds();
  // Steps of 37 and 41 give a grid of 17 rows by 20 columns over the screen without reading every
  // pixel.
  for (int y = 0; y < 600; y += 37)
    for (int x = 0; x < 800; x += 41) ASSERT_EQ(Target().Row(y)[x], 0x1234) << x << "," << y;
}

TEST_F(D3DTest, MissingTextureDrawsNoCloud) {
  ASSERT_TRUE(OpenDisplay());
  EXPECT_TRUE(LogHas("Open the file <Cloudy.bmp> failed!\r\n")) << DebugLogText();
  EXPECT_EQ(Cloudy_GetTexture(), nullptr);
  // The clouds are brought to full grey first, so an unchanged pixel is due to the missing texture
  // and not to a dark fade.
  Settle(1);
  plat::FillRect(Target(), nullptr, 0x0841);
  RenderClouds();
  EXPECT_EQ(Target().Row(300)[400], 0x0841);
  EXPECT_FALSE(LogHas("Cloudy render error!"));
}

TEST_F(D3DTest, FallbackDeviceDrawsNoEffect) {
  // failDevices is the number of device creations that fail: with 1 the RGB device still comes up,
  // with 2 neither does. failObject fails earlier, before a device is tried.
  const struct {
    int failDevices, failObject;
    const char* lines;
    int device;
  } cases[] = {
      {1, 0, "Create HAL Device Failed!\r\nD3DERR_INITFAILED\r\nCreate RGB Device ... OK!\r\n", 1},
      {2, 0, "Create HAL Device Failed!\r\nD3DERR_INITFAILED\r\nError on create HAL device!\r\nD3D Init Failed\r\n", 0},
      {0, 1, "Create D3D Failed\r\n", 0},
  };
  FailingDevices host;
  D3D_SetDeviceSource(&host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Cleared for each case, so the lines found belong to this one.
    ClearDebugLog();
    host.failDevices = c.failDevices;
    host.failObject = c.failObject != 0;
    ASSERT_TRUE(OpenDisplay());  // the display goes on without its effects
    EXPECT_TRUE(LogHas(c.lines)) << DebugLogText();
    EXPECT_EQ(D3D_GetDevice() != nullptr, c.device == 1);
    EXPECT_EQ(D3D_IsHal(), 0);
    // Even in the first case, where a device exists, a scene is refused because the device isn't
    // HAL.
    EXPECT_EQ(D3D_BeginScene(nullptr), 0);
    EXPECT_EQ(D3D_EndScene(), 0);
    DirectDraw::Release();
  }
  EXPECT_TRUE(LogHas("Error init HAL device !\r\nD3D Init Failed\r\n"));
  // The source is a pointer to a local object, so it is taken back before host goes out of scope.
  D3D_SetDeviceSource(nullptr);
  EXPECT_EQ(D3D_Create(0), 0);
  EXPECT_EQ(D3D_Init(nullptr, nullptr), 0);
  EXPECT_EQ(D3D_BeginScene(nullptr), 0);
}

TEST_F(D3DTest, LostTextureIsReadAgain) {
  testing_support::ScopedEnv null("GAME_NULL", "video");  // a display that can lose its memory
  WriteCloud(1, 1, {0x808080});
  ASSERT_TRUE(OpenDisplay());
  ASSERT_NE(Cloudy_GetTexture(), nullptr);
  // Copied by value, as the surface's own pixels are about to be lost. It must not be 0, or an
  // empty texture would pass for a reloaded one.
  const uint16_t texel = Cloudy_GetTexture()->Row(0)[0];
  ASSERT_NE(texel, 0);
  ASSERT_TRUE(plat::video::NullDisplayLosesMemory());
  // A scene is refused until RestoreSurfaces has run, which also fills the texture again.
  EXPECT_EQ(D3D_BeginScene(nullptr), 0);  // the display is lost
  DirectDraw::RestoreSurfaces();
  EXPECT_FALSE(Cloudy_GetTexture()->lost);
  EXPECT_EQ(Cloudy_GetTexture()->Row(0)[0], texel);
  EXPECT_EQ(D3D_BeginScene(nullptr), 1);
  EXPECT_EQ(D3D_EndScene(), 1);
}

TEST_F(D3DTest, ResultNames) {
  // A code without a name is printed after the message as an unsigned number, so -1 comes out as
  // 2^32 - 1 = 4294967295.
  const struct {
    int32_t code;
    const char* line;
  } cases[] = {
      {0, "OK!"},
      {DDERR_GENERIC, "DDERR_GENERIC"},
      {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
      {D3DERR_BADMAJORVERSION, "D3DERR_BADMAJORVERSION"},
      {D3DERR_STENCILBUFFER_NOTPRESENT, "D3DERR_STENCILBUFFER_NOTPRESENT"},
      {12345, "Message of Warning overload ! The mode Don't Support!12345"},
      {-1, "Message of Warning overload ! The mode Don't Support!4294967295"},
  };
  for (const auto& c : cases) {
    ClearDebugLog();
    D3DErrorText(c.code);
    // The whole log is compared, so a call must write exactly one line.
    EXPECT_EQ(DebugLogText(), std::string(c.line) + "\r\n");
  }
}

}  // namespace
