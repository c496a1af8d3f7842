// MPC sprites (TMpc, TMpcLib) and images (TImg, TImgLib): the header checks, deferred reading,
// shade palettes and variants, the draw origin and the pixels each draw leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/sprite_root.h"

using writers::AlphaPixel;
using writers::MpcFile;
using writers::Rgb;

namespace {

const std::vector<Rgb> kPalette = {{200, 100, 50}, {0, 255, 0}, {255, 255, 255}, {8, 16, 24}};

// A 4 x 3 byte-run frame: row 0 "0 1 . 2", row 1 ". 3 3 .", row 2 "2 . . 0".
std::string ByteFrame(int dx = 0, int dy = 0) {
  return writers::ByteRunFrame(4, 3, {0, 1, -1, 2, -1, 3, 3, -1, 2, -1, -1, 0}, dx, dy);
}

// A 3 x 2 alpha-run frame: row 0 opaque 0, edge {16, 2}, transparent; row 1 edge {8, 1}, opaque
// 3, opaque 3.
std::string AlphaFrame(int dx = 0, int dy = 0) {
  const AlphaPixel o0{AlphaPixel::Opaque, 0, 0}, e2{AlphaPixel::Edge, 16, 2}, t{AlphaPixel::Transparent, 0, 0},
      e1{AlphaPixel::Edge, 8, 1}, o3{AlphaPixel::Opaque, 0, 3};
  return writers::AlphaRunFrame(3, 2, {o0, e2, t, e1, o3, o3}, dx, dy);
}

MpcFile Sprite(std::vector<std::string> frames, bool alpha = false) {
  MpcFile m;
  m.version = alpha ? "MPC File Ver2.1" : "MPC File Ver2.0";
  m.flags = alpha ? 2 : 0;
  m.width = 64;
  m.height = 48;
  m.directions = 1;
  m.interval = 80;
  m.anchor = 10;
  m.base = 8;
  m.palette = kPalette;
  m.frames = std::move(frames);
  return m;
}

uint16_t Shade(const Rgb& c, int level, int s = 0, int r = 255, int g = 255, int b = 255) {
  return MakeColor16(((c.r + s) * level * r / 255) / 31, ((c.g + s) * level * g / 255) / 31,
                     ((c.b + s) * level * b / 255) / 31);
}

// D + (S - D) * a / 32 per channel of 5-6-5 colours.
uint16_t Edge565(uint16_t s, uint16_t d, int a) {
  auto ch = [&](int shift, int mask) {
    const int sv = (s >> shift) & mask, dv = (d >> shift) & mask;
    return (dv + (((sv - dv) * a) >> 5)) << shift;
  };
  return static_cast<uint16_t>(ch(11, 31) | ch(5, 63) | ch(0, 31));
}

}  // namespace

class MpcTest : public SpriteRootTest {
 protected:
  int LoadSprite(const MpcFile& m, const char* name = "a.mpc") {
    Write(name, writers::BuildMpc(m));
    return gc_MpcLib.Load(name);
  }
  // Top-left of a 4 x 3 frame drawn at (x, y) with anchor 10.
  static int Left(int x) { return x - (4 - 64) / 2; }
  static int Top(int y) { return y + 10 - 3 + 32; }
};

TEST_F(MpcTest, HeaderChecksRefuseOnlyWhenTheHeaderIsReadAlone) {
  struct Case {
    const char* version;
    uint32_t flags;
    bool deferredLoads;
    const char* log;  // the element's line (deferred), "" for none
  } cases[] = {
      {"MPC File Ver2.0", 2 | 4, false, "The version of the file \\a.mpc is too old!"},
      {"MPC File Ver2.0", 2, true, ""},
      {"MPC File Ver2.0", 4, true, ""},
      {"MPC File Ver2.1", 2, true, ""},
      {"MPC File Ver2.1", 2 | 4, true, ""},
      {"MPC File Ver1.9", 2, false, "The version of the file \\a.mpc is too old!"},
      {"MPC File Ver1.9", 0, true, ""},
      {"MPC File Ver2.05", 2, true, ""},  // 15 characters compared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " flags " + std::to_string(c.flags));
    const bool alpha = c.flags & 2;
    MpcFile m = Sprite({alpha ? AlphaFrame() : ByteFrame()}, alpha);
    m.version = c.version;
    m.flags = c.flags;
    for (int dynamic : {1, 0}) {
      TOption::DynamicLoad = dynamic;
      ClearDebugLog();
      const int s = LoadSprite(m);
      const bool loads = dynamic == 0 || c.deferredLoads;
      EXPECT_EQ(s != 0, loads) << "DynamicLoad " << dynamic;
      if (!loads) {
        EXPECT_EQ(DebugLogText(), std::string(c.log) + "\r\nTMpcLib::Load(a.mpc) fail\r\n");
      }
      if (s) {
        // Drawn from the whole file, flag 2 as stored decides the runs: the second pixel is an
        // edge pixel of colour 2 at 16, or the opaque colour 1.
        ClearScreen(0);
        gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
        if (alpha)
          EXPECT_EQ(Px(400 - (3 - 64) / 2 + 1, 300 + 10 - 2 + 32), Edge565(Shade(kPalette[2], 31), 0, 16));
        else
          EXPECT_EQ(Px(Left(400) + 1, Top(300)), Shade(kPalette[1], 31));
        gc_MpcLib.Release(s);
      }
    }
  }
  TOption::DynamicLoad = 1;
  ClearDebugLog();
  MpcFile bad = Sprite({ByteFrame()});
  bad.version = "XPC File Ver2.0";
  EXPECT_EQ(LoadSprite(bad), 0);
  EXPECT_EQ(DebugLogText(), "the file \\a.mpc is not MPC file!\r\nTMpcLib::Load(a.mpc) fail\r\n");
  TOption::DynamicLoad = 0;
  EXPECT_EQ(LoadSprite(bad), 0);
}

TEST_F(MpcTest, DeferredReadHappensOnceAndAFailureIsNotRetried) {
  const int s = LoadSprite(Sprite({ByteFrame(), ByteFrame()}));
  ASSERT_EQ(s, 1);
  TMpc* m = gc_MpcLib.Item(s);
  EXPECT_FALSE(m->IsRead());
  EXPECT_EQ(gc_MpcLib.GetFrameCount(s), 2);
  EXPECT_EQ(gc_MpcLib.GetInterval(s), 80);
  EXPECT_EQ(gc_MpcLib.GetBodyHeight(s), 40);
  EXPECT_EQ(gc_MpcLib.GetFrameRise(s, 1), 3 - 10 - 32);  // reads the file
  EXPECT_TRUE(m->IsRead());
  // The file image stays: the file can go.
  Write("a.mpc", "gone");
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Px(Left(400), Top(300)), Shade(kPalette[0], 31));
  // Unloaded, the next draw reads the file again: now a damaged one. It draws nothing, and after
  // the good file is back it is still not read until the sprite is loaded anew.
  gc_MpcLib.Unload(s);
  EXPECT_FALSE(m->IsRead());
  EXPECT_EQ(gc_MpcLib.GetRefCount(s), 1);
  ClearScreen(0);
  ClearDebugLog();
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Changed().count, 0);
  Write("a.mpc", writers::BuildMpc(Sprite({ByteFrame(), ByteFrame()})));
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Changed().count, 0);
  EXPECT_EQ(gc_MpcLib.GetFrameCount(s), 0);
  // The failure at the first draw names the file, once.
  EXPECT_EQ(DebugLogText(), "Error Load MPC file \\a.mpc\r\n");
  gc_MpcLib.Release(s);
  EXPECT_EQ(gc_MpcLib.Load("a.mpc"), s);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Changed().count, 7);
}

TEST_F(MpcTest, ShadePalettes) {
  TOption::DynamicLoad = 0;
  const int s = LoadSprite(Sprite({ByteFrame()}));
  TMpc* m = gc_MpcLib.Item(s);
  ASSERT_NE(m->ShadeLevel(31), nullptr);
  EXPECT_EQ(m->ShadeLevel(31)[0], MakeColor16(200, 100, 50));
  EXPECT_EQ(m->ShadeLevel(0)[0], 0);
  EXPECT_EQ(m->ShadeLevel(0)[2], 0);
  EXPECT_EQ(m->ShadeLevel(16)[2], Shade(kPalette[2], 16));
  // Beyond the file's colours every level is padded with black.
  EXPECT_EQ(m->ShadeLevel(31)[255], 0);
  // Tint and a negative saturation: ((200 - 40) * 16 * 128 / 255) / 31 = 41 and so on.
  gc_MpcLib.SetTintAll(128, 255, 64);
  gc_MpcLib.SetSaturationAll(-40);
  EXPECT_EQ(m->ShadeLevel(16)[0], MakeColor16(41, 30, 1));
  EXPECT_EQ(m->ShadeLevel(16)[0], Shade(kPalette[0], 16, -40, 128, 255, 64));
  EXPECT_EQ(m->ShadeLevel(31)[3], Shade(kPalette[3], 31, -40, 128, 255, 64));
  // On a 5-5-5 screen the same formula packs into 5-5-5.
  SetScreenPixelLayout(false);
  gc_MpcLib.SetTintAll(255, 255, 255);
  gc_MpcLib.SetSaturationAll(0);
  EXPECT_EQ(m->ShadeLevel(31)[2], 0x7FFF);
}

// A sprite read whole at load takes the map's tint and saturation at once; one read later takes
// them when it is read.
TEST_F(MpcTest, ASpriteLoadedOnATintedMapIsDrawnTinted) {
  gc_MpcLib.SetTintAll(100, 150, 200);
  TOption::MapSutar = 12;
  for (int dynamic : {0, 1}) {
    TOption::DynamicLoad = dynamic;
    const int s = LoadSprite(Sprite({ByteFrame()}));
    ClearScreen(0);
    gc_MpcLib.DrawDepth(s, 400, 300, 0, 20, 0, 0);
    EXPECT_EQ(Px(Left(400), Top(300)), Shade(kPalette[0], 20, 12, 100, 150, 200)) << dynamic;
    EXPECT_EQ(gc_MpcLib.Item(s)->Saturation(), 12);
    gc_MpcLib.Release(s);
  }
}

TEST_F(MpcTest, VariantsAndLevels) {
  TOption::DynamicLoad = 0;
  const int s = LoadSprite(Sprite({ByteFrame()}));
  const int x = Left(400), y = Top(300);
  struct Case {
    int level, variant;
    uint16_t want;
  } cases[] = {
      {40, -1, Shade(kPalette[0], 31)},
      {-3, -1, 0},
      {31, 0, Shade(kPalette[0], 31, 0, 255, 1, 1)},
      {10, 1, Shade(kPalette[0], 10, 0, 0, 255, 0)},
  };
  for (const Case& c : cases) {
    ClearScreen(0x0841);
    if (c.variant < 0) gc_MpcLib.DrawDepth(s, 400, 300, 0, c.level, 0, 0);
    else gc_MpcLib.DrawDepthTinted(s, 400, 300, 0, c.level, 0, c.variant, 0);
    EXPECT_EQ(Px(x, y), c.want) << c.level << " " << c.variant;
  }
  // Variants are built once and stay when the tint changes; one outside 0 to 3 draws nothing.
  TMpc* m = gc_MpcLib.Item(s);
  const uint16_t before = m->VariantLevel(0, 31)[0];
  gc_MpcLib.SetTintAll(10, 10, 10);
  EXPECT_EQ(m->VariantLevel(0, 31)[0], before);
  for (int v : {-1, 4}) {
    ClearScreen(0);
    gc_MpcLib.DrawDepthTinted(s, 400, 300, 0, 31, 0, v, 0);
    gc_MpcLib.DrawAlphaTinted(s, 400, 300, 0, 31, v, 0, 0);
    gc_MpcLib.DrawOutlinedTinted(s, 400, 300, 0, 31, 0, v);
    EXPECT_EQ(Changed().count, 0) << v;
  }
  for (int v = 0; v < 4; ++v) EXPECT_EQ(m->BuildVariant(v), 1);
  EXPECT_EQ(m->BuildVariant(4), 0);
  EXPECT_EQ(m->VariantLevel(3, 0)[0], 0);  // level 0 is black whatever the flicker adds
}

TEST_F(MpcTest, ByteFramePixelsAtTheAnchorAndTheTranslucentShift) {
  TOption::DynamicLoad = 0;
  const int s = LoadSprite(Sprite({ByteFrame(5, -3)}));
  const uint16_t c[4] = {Shade(kPalette[0], 31), Shade(kPalette[1], 31), Shade(kPalette[2], 31),
                         Shade(kPalette[3], 31)};
  const uint16_t bg = 0x1082;
  const std::vector<uint16_t> golden = {c[0], c[1], bg, c[2], bg, c[3], c[3], bg, c[2], bg, bg, c[0]};
  ClearScreen(bg);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Block(Left(400), Top(300), 4, 3), golden);
  EXPECT_EQ(Changed(bg).count, 7);
  // Translucent at alpha 32: the same pixels, moved by the frame's offsets.
  SetAlphaLevel(32);
  ClearScreen(bg);
  gc_MpcLib.DrawAlpha(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Block(Left(400) + 5, Top(300) - 3, 4, 3), golden);
  EXPECT_EQ(Changed(bg).count, 7);
  // Depth: equal passes, less leaves the screen.
  FillDepth(500);
  ClearScreen(bg);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 499, 0);
  EXPECT_EQ(Changed(bg).count, 0);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 500, 0);
  EXPECT_EQ(Block(Left(400), Top(300), 4, 3), golden);
  // One colour where the shape is.
  ClearScreen(bg);
  gc_MpcLib.DrawSilhouette(s, 400, 300, 0, 500, 0xF800, 0);
  EXPECT_EQ(Changed(bg).count, 7);
  EXPECT_EQ(Px(Left(400) + 1, Top(300) + 1), 0xF800);
  // Outlined: the sprite plus its outline around it.
  SetOutlineColor(0x001F);
  ClearScreen(bg);
  gc_MpcLib.DrawOutlined(s, 400, 300, 0, 31, 500);
  EXPECT_EQ(Px(Left(400) - 1, Top(300)), 0x001F);
  EXPECT_EQ(Px(Left(400), Top(300)), c[0]);
  SetOutlineColor(0xFFFF);
}

TEST_F(MpcTest, TheDrawOriginUsesTheFramesOwnSize) {
  TOption::DynamicLoad = 0;
  std::vector<int> pixels(100 * 80, 1);
  const int s = LoadSprite(Sprite({writers::ByteRunFrame(100, 80, pixels)}));
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  const Box b = Changed();
  EXPECT_EQ(b.left, 382);
  EXPECT_EQ(b.top, 262);
  EXPECT_EQ(b.right, 481);
  EXPECT_EQ(b.bottom, 341);
  EXPECT_EQ(gc_MpcLib.GetFrameRise(s, 0), 80 - 10 - 32);
  EXPECT_EQ(gc_MpcLib.GetFrameRise(s, 1), 0);
  // Frames out of range draw nothing.
  ClearScreen(0);
  gc_MpcLib.DrawDepth(s, 400, 300, 1, 31, 0, 0);
  gc_MpcLib.DrawDepth(s, 400, 300, -1, 31, 0, 0);
  EXPECT_EQ(Changed().count, 0);
}

TEST_F(MpcTest, AlphaFramePixelsAndTheTranslucentShift) {
  TOption::DynamicLoad = 0;
  const int s = LoadSprite(Sprite({AlphaFrame(-4, 6)}, true));
  const uint16_t bg = MakeColor16(40, 80, 120);
  const uint16_t c0 = Shade(kPalette[0], 31), c1 = Shade(kPalette[1], 31), c2 = Shade(kPalette[2], 31),
                 c3 = Shade(kPalette[3], 31);
  const int x = 400 - (3 - 64) / 2, y = 300 + 10 - 2 + 32;
  ClearScreen(bg);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Block(x, y, 3, 2), (std::vector<uint16_t>{c0, Edge565(c2, bg, 16), bg, Edge565(c1, bg, 8), c3, c3}));
  // On a 5-5-5 screen the table holds the 5-5-5 member.
  SetScreenPixelLayout(false);
  SelectBlitters(0);
  gc_MpcLib.SetTintAll(255, 255, 255);
  ClearScreen(0);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Px(x + 1, y), 0x3DEF);  // white over black at 16: 15 in every channel
  SetScreenPixelLayout(true);
  SelectBlitters(1);
  gc_MpcLib.SetTintAll(255, 255, 255);
  // Hidden edge pixels take the extra colour; hidden opaque ones stay.
  FillDepth(1000);
  ClearScreen(bg);
  gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 10, 0x07E0);
  EXPECT_EQ(Block(x, y, 3, 2), (std::vector<uint16_t>{bg, 0x07E0, bg, 0x07E0, bg, bg}));
  FillDepth(0);
  // Translucent: opaque pixels blended by the alpha level, moved by the offsets; no edges.
  SetAlphaLevel(32);
  ClearScreen(bg);
  gc_MpcLib.DrawAlpha(s, 400, 300, 0, 31, 0, 0);
  EXPECT_EQ(Block(x - 4, y + 6, 3, 2), (std::vector<uint16_t>{c0, bg, bg, bg, c3, c3}));
  EXPECT_EQ(Changed(bg).count, 3);
}

TEST_F(MpcTest, DamagedFilesAreRefused) {
  TOption::DynamicLoad = 0;
  auto refused = [&](const MpcFile& m, const char* what) {
    EXPECT_EQ(LoadSprite(m), 0) << what;
    Write("img.mpc", writers::BuildMpc(m));
    EXPECT_EQ(gc_ImgLib.Load("img.mpc"), 0) << what;
  };
  MpcFile m = Sprite({ByteFrame()});
  m.palette.resize(257);
  refused(m, "257 colours");
  m = Sprite({ByteFrame()});
  m.colourCount = 1u << 30;
  refused(m, "a colour count past the file");
  m = Sprite({ByteFrame()});
  m.frameCount = 0x40000001u;  // 4 x count wraps to 4 in 32 bits
  refused(m, "a frame count past the file");
  m = Sprite({ByteFrame()});
  m.offsets = {static_cast<uint32_t>(ByteFrame().size()) - 19};
  refused(m, "a frame header past the file");
  Write("short.mpc", writers::BuildMpc(Sprite({ByteFrame()})).substr(0, 127));
  EXPECT_EQ(gc_MpcLib.Load("short.mpc"), 0);
  // Read whole at load, a damaged file is named by the library's own line alone.
  EXPECT_EQ(DebugLogText().find("Error Load MPC file"), std::string::npos) << DebugLogText();
  EXPECT_NE(DebugLogText().find("TMpcLib::Load(short.mpc) fail"), std::string::npos) << DebugLogText();
  TOption::DynamicLoad = 1;
  EXPECT_EQ(gc_MpcLib.Load("short.mpc"), 0);
  // Runs that end early or use colours the palette does not have draw no further, inside bounds.
  TOption::DynamicLoad = 0;
  std::string cut = writers::BuildMpc(Sprite({ByteFrame()}));
  cut.resize(cut.size() - 3);
  Write("cut.mpc", cut);
  MpcFile few = Sprite({writers::ByteRunFrame(4, 3, std::vector<int>(12, 200))});
  for (const char* name : {"cut.mpc", "few.mpc"}) {
    if (std::string(name) == "few.mpc") Write(name, writers::BuildMpc(few));
    const int s = gc_MpcLib.Load(name);
    ASSERT_NE(s, 0) << name;
    gc_MpcLib.DrawDepth(s, 400, 300, 0, 31, 0, 0);
    gc_MpcLib.DrawOutlined(s, 400, 300, 0, 31, 0);
    const int i = gc_ImgLib.Load(name);
    gc_ImgLib.Draw(i, 10, 10, 0);
  }
  EXPECT_TRUE(GuardIntact());
}

TEST_F(MpcTest, ImagesDrawAtTheirTopLeftWithTheirPalette) {
  MpcFile m = Sprite({ByteFrame(3, 3), ByteFrame()});
  m.width = 128;
  m.height = 96;
  m.anchor = 20;
  m.interval = 0;
  m.box[0] = 7;
  m.box[1] = 9;
  Write("i.mpc", writers::BuildMpc(m));
  // Deferred: the box comes from the header, width and height defaulted to the image's.
  const int s = gc_ImgLib.Load("i.mpc");
  uint32_t box[4];
  gc_ImgLib.GetBox(s, box);
  EXPECT_EQ(std::vector<uint32_t>(box, box + 4), (std::vector<uint32_t>{7, 9, 128, 96}));
  EXPECT_EQ(gc_ImgLib.GetInterval(s), 1);
  EXPECT_EQ(gc_ImgLib.GetColorCount(s), 4);
  EXPECT_EQ(gc_ImgLib.GetBaseOffset(s), 8);
  EXPECT_EQ(gc_ImgLib.GetDirFrames(s), 2);
  int x = 0, y = 0;
  gc_ImgLib.GetDrawPos(s, &x, &y);
  EXPECT_EQ(x, -32);
  EXPECT_EQ(y, -44);
  gc_ImgLib.Draw(s, 10, 20, 0);
  EXPECT_EQ(Block(10, 20, 4, 1), (std::vector<uint16_t>{MakeColor16(200, 100, 50), MakeColor16(0, 255, 0), 0,
                                                         MakeColor16(255, 255, 255)}));
  // A caller's palette, a tinted and a grey one.
  const uint16_t own[4] = {1, 2, 3, 4};
  gc_ImgLib.DrawPal(s, 10, 20, 0, own);
  EXPECT_EQ(Block(10, 20, 4, 1), (std::vector<uint16_t>{1, 2, 0, 3}));
  uint16_t pal[4];
  gc_ImgLib.MakeTintPalette(s, 255, 128, 0, 0, pal);
  EXPECT_EQ(pal[0], MakeColor16(200, 100 * 128 / 255, 0));
  gc_ImgLib.MakeMonoPalette(s, 255, 255, 255, 0, pal);
  EXPECT_EQ(pal[0], MakeColor16(116, 116, 116));
  gc_ImgLib.SetTint(s, 0, 0, 255, 0);
  gc_ImgLib.Draw(s, 10, 20, 0);
  EXPECT_EQ(Px(10, 20), MakeColor16(0, 0, 50));
  // Translucent draws are shifted by the frame offsets, the caller's palette too.
  SetAlphaLevel(32);
  ClearScreen(0);
  gc_ImgLib.DrawAlphaPal(s, 10, 20, 0, own);
  EXPECT_EQ(Block(13, 23, 4, 1), (std::vector<uint16_t>{1, 2, 0, 3}));
  // Read whole at load, an image has no box.
  gc_ImgLib.Release(s);
  TOption::DynamicLoad = 0;
  const int w = gc_ImgLib.Load("i.mpc");
  gc_ImgLib.GetBox(w, box);
  EXPECT_EQ(box[2], 0u);
  EXPECT_EQ(gc_ImgLib.GetInterval(w), 1);
}

TEST_F(MpcTest, ImagesWithAlphaRunsAndPurge) {
  TOption::DynamicLoad = 0;
  Write("a.mpc", writers::BuildMpc(Sprite({AlphaFrame()}, true)));
  const int s = gc_ImgLib.Load("a.mpc");
  const uint16_t bg = MakeColor16(40, 80, 120);
  ClearScreen(bg);
  gc_ImgLib.DrawAlphaPal(s, 10, 10, 0, nullptr);
  EXPECT_EQ(Changed(bg).count, 0);
  gc_ImgLib.Draw(s, 10, 10, 0);
  EXPECT_EQ(Px(10, 10), MakeColor16(200, 100, 50));
  EXPECT_EQ(Px(11, 10), Edge565(0xFFFF, bg, 16));
  ClearScreen(bg);
  gc_ImgLib.DrawDepth(s, 10, 10, 0, 0);
  EXPECT_EQ(Changed(bg).count, 5);
  // Purge frees the file only while one reference holds it; the next draw reads it again.
  TImg* img = gc_ImgLib.Item(s);
  EXPECT_EQ(gc_ImgLib.Load("a.mpc"), s);
  gc_ImgLib.PurgeAll();
  EXPECT_TRUE(img->IsRead());
  gc_ImgLib.Release(s);
  gc_ImgLib.Purge(s);
  EXPECT_FALSE(img->IsRead());
  ClearScreen(bg);
  gc_ImgLib.Draw(s, 10, 10, 0);
  EXPECT_TRUE(img->IsRead());
  EXPECT_EQ(Changed(bg).count, 5);
}
