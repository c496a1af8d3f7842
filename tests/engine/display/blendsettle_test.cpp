// Every kind of blend into the back buffer, drawn once under a blend log, replays to what drawing
// it again and again gives: the sprite blitters' blends, the translucent runs, the dim, the
// lights, the fonts' glyphs and a drawer's own pixel, in both pixel formats and on every
// instruction set. A blend that bypassed the log would leave its pixels at their once-drawn look.
#include "engine/display/blendlog.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/display/blit.h"
#include "engine/display/dirtygrid.h"
#include "engine/effects/d3d.h"
#include "engine/effects/light.h"
#include "platform/cpu.h"
#include "tests/engine/effects_root.h"
#include "tests/engine/sprite_root.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/font_writer.h"
#include "velmora/font.h"

namespace {

constexpr int kDraws = 6;         // the reference draws this many times
constexpr int kX = 40, kY = 30;   // where every case draws
constexpr int kW = 120;           // the width of the screen the cases cover
constexpr int kFrameW = 100, kFrameH = 12;

using writers::AlphaPixel;

class BlendSettleTest : public SpriteRootTest {
 public:
  using SpriteRootTest::m_columns;
  using SpriteRootTest::m_rows;
  using SpriteRootTest::Px;

  void SetUp() override {
    SpriteRootTest::SetUp();
    for (int i = 0; i < 64; ++i) m_palette[size_t(i)] = uint16_t(0x1F * i * 977 + 0x3A5);
    // Long runs, so that the wide paths take whole registers, and short ones beside them.
    std::vector<int> bytes;
    std::vector<uint8_t> shade;
    std::vector<AlphaPixel> alpha;
    for (int y = 0; y < kFrameH; ++y)
      for (int x = 0; x < kFrameW; ++x) {
        const bool gap = (x + 3 * y) % 37 < 3;
        const int index = (x * 5 + y * 11) % 64;
        bytes.push_back(gap ? -1 : index);
        shade.push_back(!gap);
        const int band = (x + y) % 50;
        if (gap)
          alpha.push_back({AlphaPixel::Transparent, 0, 0});
        else if (band < 4)
          alpha.push_back({AlphaPixel::Opaque, 0, uint8_t(index)});
        else
          alpha.push_back(
              {AlphaPixel::Edge, uint8_t(band < 46 ? 1 + (x * 7 + y) % 32 : 33 + band - 46), uint8_t(index)});
      }
    m_byteRuns = writers::ByteRunFrame(kFrameW, kFrameH, bytes);
    m_shadowRuns = writers::ShadowRunFrame(kFrameW, kFrameH, shade);
    m_alphaRuns = writers::AlphaRunFrame(kFrameW, kFrameH, alpha);
    // Half the depth buffer in front of the depth the cases draw at.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) SetDepth(x, y, uint16_t((x / 7 + y) % 2 ? 0 : 900));

    std::vector<writers::RpcPixel> rpc;
    for (int y = 0; y < kFrameH; ++y)
      for (int x = 0; x < kFrameW; ++x)
        rpc.push_back({uint8_t((x + y) % 9 == 0 ? 31 : 1 + (x * 3 + y) % 30), uint16_t(0x8410 + x * 37 + y * 301)});
    writers::RpcFile file;
    file.width = kFrameW;
    file.height = kFrameH;
    file.frames = {writers::RpcFrame(kFrameW, kFrameH, rpc)};
    Write("runs.rpc", writers::BuildRpc(file));
    m_rle = gc_Rle16Lib.Load("runs.rpc", 1);

    std::vector<uint32_t> light;
    for (int y = 0; y < kFrameH; ++y)
      for (int x = 0; x < kFrameW; ++x) light.push_back(uint32_t((x * 5) % 48) << 16 | uint32_t(y * 9) << 8 | 12);
    Write("Gfx/Effects/flare.bmp", writers::Bmp24File(kFrameW, kFrameH, light));
    SetDataDir("\\Gfx\\Effects");
    m_lightLoaded = m_light.Load("flare.bmp");
    SetDataDir("\\");
    m_light.SetCenter(kX + kFrameW / 2, kY + kFrameH / 2);

    writers::FontFileWriter font(16, 16, kFontGlyphMax);
    std::vector<uint8_t> levels(16 * 16);
    for (size_t i = 0; i < levels.size(); ++i) levels[i] = uint8_t(i % 8);
    font.SetGlyphLevels(writers::FontGlyphOfAscii('A'), levels);
    const std::vector<uint8_t> fontBytes = font.Bytes();
    Write("f.fnt", std::string(fontBytes.begin(), fontBytes.end()));
    m_fontLoaded = m_font.LoadFont((Root() + "/f.fnt").c_str());
  }
  void TearDown() override {
    Font_SetSurface(nullptr);
    plat::cpu::LimitForTest(plat::cpu::Level::Avx512);
    SpriteRootTest::TearDown();
  }

  Palette16 Pal() const { return {m_palette.data(), uint32_t(m_palette.size())}; }
  static SpriteFrame Frame(const std::string& b) {
    return {reinterpret_cast<const uint8_t*>(b.data()), uint32_t(b.size())};
  }
  const uint16_t* Depth() const { return m_depth.data(); }

  // The area the cases draw on: a pattern of every channel value.
  void Background() {
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) Px(x, y) = uint16_t((x * 2654435761u + y * 40503u) >> 9);
  }
  void PointFonts(bool is565) {
    Font_SetSurface(DirectDraw::g_pPixels);
    Font_SetScreenPitch(DirectDraw::g_lPitch);
    Font_SetRGBMask(is565 ? 0xFFFF : 0x7FFF, is565 ? 0x07E0F81F : 0x03E07C1F);
    const FontRect clip{0, 0, W, H};
    Font_SetClipRect(&clip);
    m_font.SetColor(250, 120, 40);
  }

  std::array<uint16_t, 64> m_palette{};
  std::string m_byteRuns, m_shadowRuns, m_alphaRuns;
  int m_rle = 0;
  TLightImage m_light;
  int m_lightLoaded = 0;
  TFont16 m_font;
  int m_fontLoaded = 0;
};

TEST_F(BlendSettleTest, EveryBlendDrawnOnceUnderTheLogReplaysToDrawingItAgainAndAgain) {
  ASSERT_GT(m_rle, 0);
  ASSERT_EQ(m_lightLoaded, 1);
  ASSERT_EQ(m_fontLoaded, 1);
  struct Case {
    const char* name;
    std::function<void(BlendSettleTest&, bool is565)> draw;
  };
  const Case cases[] = {
      {"byte runs at the alpha level",
       [](BlendSettleTest& t, bool) { BltSpriteAlpha(kX, kY, Frame(t.m_byteRuns), t.Pal()); }},
      {"shadow runs behind the depth",
       [](BlendSettleTest& t, bool) {
         BltShadowDepth(kX, kY, Frame(t.m_shadowRuns), t.Depth(), 500, t.m_columns.data(), t.m_rows.data());
       }},
      {"alpha runs' edges",
       [](BlendSettleTest& t, bool is565) {
         (is565 ? BltAlphaRuns565 : BltAlphaRuns555)(kX, kY, Frame(t.m_alphaRuns), t.Pal());
       }},
      {"alpha runs' edges behind the depth",
       [](BlendSettleTest& t, bool is565) {
         (is565 ? BltAlphaRunsDepth565 : BltAlphaRunsDepth555)(kX, kY, Frame(t.m_alphaRuns), t.Depth(), t.Pal(), 500,
                                                               t.m_columns.data(), t.m_rows.data(), 0);
       }},
      {"alpha runs at the alpha level behind the depth",
       [](BlendSettleTest& t, bool) {
         BltAlphaRunsDepthAlpha(kX, kY, Frame(t.m_alphaRuns), t.Depth(), t.Pal(), 500, t.m_columns.data(),
                                t.m_rows.data());
       }},
      {"the dim",
       [](BlendSettleTest&, bool) { DimRect(kX, kY, kX + kW - 9, kY + 17, DirectDraw::g_pPixels, kStride, 19); }},
      {"translucent runs, fast", [](BlendSettleTest& t, bool) { gc_Rle16Lib.Draw(t.m_rle, kX, kY, 0); }},
      {"translucent runs, clipped",
       [](BlendSettleTest& t, bool) {
         DirectDraw::g_rcClip = plat::Rect{0, 0, kX + 61, H};
         gc_Rle16Lib.Draw(t.m_rle, kX, kY, 0);
         DirectDraw::g_rcClip = plat::Rect{0, 0, W, H};
       }},
      {"translucent runs behind the depth",
       [](BlendSettleTest& t, bool) {
         gc_Rle16Lib.DrawDepth(t.m_rle, kX, kY, 0, t.Depth(), 500, t.m_columns.data(), t.m_rows.data());
       }},
      {"the light", [](BlendSettleTest& t, bool) { t.m_light.DrawRGB(); }},
      {"glyphs at their coverage",
       [](BlendSettleTest& t, bool is565) {
         t.PointFonts(is565);
         t.m_font.TextOutA(kX, kY, "AAAA");
       }},
      {"glyphs at one alpha",
       [](BlendSettleTest& t, bool is565) {
         t.PointFonts(is565);
         t.m_font.TextOutAlpha(kX + 3, kY + 2, "AAAA", 11);
       }},
      {"a drawer's own pixels",
       [](BlendSettleTest& t, bool is565) {
         for (int x = 0; x < 50; ++x)
           BlendPixel(&t.Px(kX + x, kY + 3), t.m_palette[size_t(x)], uint32_t(x % 33),
                      is565 ? 0x07E0F81Fu : 0x03E07C1Fu);
       }},
  };
  const plat::cpu::Level levels[] = {plat::cpu::Level::Base, plat::cpu::Level::Avx2, plat::cpu::Level::Avx512};
  SetAlphaLevel(13);
  SetShadowLevel(21);
  for (bool is565 : {true, false}) {
    SetScreenPixelLayout(is565);
    SelectBlitters(is565);
    for (plat::cpu::Level level : levels) {
      plat::cpu::LimitForTest(level);
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (is565 ? ", 5-6-5" : ", 5-5-5") + ", level " + std::to_string(int(level)));
        Background();
        const std::vector<uint16_t> base = Block(0, 0, W, H);
        for (int n = 0; n < kDraws; ++n) c.draw(*this, is565);
        const std::vector<uint16_t> again = Block(0, 0, W, H);

        Background();
        std::vector<BlendStep> steps;
        {
          TBlendLog log(DirectDraw::g_pPixels, uint32_t(DirectDraw::g_lPitch) * H);
          c.draw(*this, is565);
          steps = log.Steps();
          EXPECT_FALSE(log.Lost());
        }
        const std::vector<uint16_t> once = Block(0, 0, W, H);
        ASSERT_NE(once, again) << "the case must change when drawn again";

        // Each pixel's steps, in their order, from the pixel under the drawing on.
        std::map<size_t, std::vector<const BlendStep*>> chains;
        for (const BlendStep& s : steps) {
          const size_t px =
              size_t(s.at / uint32_t(DirectDraw::g_lPitch)) * W + (s.at % uint32_t(DirectDraw::g_lPitch)) / 2;
          ASSERT_LT(px, base.size());
          chains[px].push_back(&s);
        }
        std::vector<uint16_t> settled = once;
        for (const auto& [px, chain] : chains) {
          uint16_t p = base[px];
          for (int n = 0; n < kDraws; ++n)
            for (const BlendStep* s : chain) {
              if (n == 0) {
                ASSERT_EQ(s->seen, p) << "an unbroken chain at " << px % W << ", " << px / W;
              }
              p = ApplyBlend(*s, p);
            }
          settled[px] = p;
        }
        size_t first = 0;
        while (first < settled.size() && settled[first] == again[first]) ++first;
        EXPECT_EQ(first, settled.size()) << "the first pixel that differs: " << first % W << ", " << first / W;
      }
    }
  }
  SetAlphaLevel(16);
  SetShadowLevel(16);
}

// The 3D effects' renderer blends in code of its own: a log that listens while it draws a scene
// says it lost steps, so the panels show what one draw gave rather than a wrong replay.
class BlendSettleEffectsTest : public EffectsRootTest {};

TEST_F(BlendSettleEffectsTest, AnEffectsSceneUnderTheLogLeavesItLost) {
  WriteCloud(2, 2, {0x808080, 0x808080, 0x808080, 0x808080});
  ASSERT_TRUE(OpenDisplay());
  Cloudy_SetMode(1);
  for (int i = 0; i < 200; ++i) Cloudy_Update(0, 0);
  plat::Surface& target = *DirectDraw::GetRenderTarget();
  for (bool scene : {false, true}) {
    SCOPED_TRACE(scene ? "a scene" : "no scene");
    plat::FillRect(target, nullptr, 0x1234);
    TBlendLog log(target.pixels, uint32_t(target.pitch) * uint32_t(target.height));
    if (scene) {
      ASSERT_EQ(D3D_BeginScene(nullptr), 1);
      Cloudy_Render();
      ASSERT_EQ(D3D_EndScene(), 1);
      ASSERT_NE(target.Row(300)[400], 0x1234);
    }
    EXPECT_EQ(log.Lost(), scene);
  }
}

}  // namespace
