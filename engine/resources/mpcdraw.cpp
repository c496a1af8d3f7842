// The draws of MPC sprites and images: which blitter each one uses, the draw origin and the
// palette it passes.
#include <algorithm>
#include <limits>

#include "engine/display/blit.h"
#include "engine/display/blitcore.h"
#include "engine/display/depthview.h"
#include "engine/display/draw16.h"
#include "engine/resources/mpc.h"

namespace {

// An origin that the blitters' int positions cannot hold is off every screen.
bool ToInt(int64_t v, int* out) {
  // The range is tested before the cast, and on false out stays unwritten, so callers must not use
  // it.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  *out = static_cast<int>(v);
  return true;
}

// The draws index 32 shade levels, so a level of -3 becomes 0 and 40 becomes 31.
int ClampLevel(int level) { return level < 0 ? 0 : (level > 31 ? 31 : level); }

}  // namespace

// ---- TMpc ----

Palette16 TMpc::LevelPalette(int variant, int level) {
  // kShade is -1, outside the variant numbers, so it selects the shade palettes; any other value
  // is passed on as a variant number.
  const uint16_t* p = variant == kShade ? ShadeLevel(level) : VariantLevel(variant, level);
  // Palettes that are not built come back with 0 colours, which lets Prepare test the count alone.
  return {p, p ? m_Head.colours : 0};
}

// Runs every check a draw needs and fills the outputs; on false some of them may be unset, so the
// caller must draw nothing.
bool TMpc::Prepare(int frame, int variant, int level, int x, int y, SpriteFrame* f, int* left, int* top,
                   Palette16* pal) {
  // This has to come first: a sprite loaded by its header alone gets its frames and palettes only
  // here.
  if (!LoadFile()) return false;
  int32_t fw, fh;
  // A frame number out of range stops here, before any origin or palette is worked out.
  if (!FrameSize(frame, &fw, &fh)) return false;
  // A tinted variant is built at the first draw that asks for it; later draws find it ready.
  if (variant != kShade && !BuildVariant(variant)) return false;
  if (pal) {
    *pal = LevelPalette(variant, ClampLevel(level));
    if (!pal->colours) return false;
  }
  *f = Frame(frame);
  // The frame is centred on x + 32 and its bottom edge lies at y + anchor + 32. With x 100, y 200,
  // anchor 10 and a 128 by 96 frame, left is 100 - 32 = 68 and top is 200 + 10 - 96 + 32 = 146. A
  // frame narrower than 64 moves right instead: width 32 gives left 116. The sums are done in 64
  // bits so that an extreme x or y cannot overflow before ToInt checks it.
  return ToInt(int64_t{x} - (int64_t{fw} - 64) / 2, left) &&
         ToInt(int64_t{y} + m_Head.anchor - int64_t{fh} + 32, top);
}

bool TMpc::IsVariant(int v) { return v >= 0 && v <= 3; }

void TMpc::DrawDepth(int x, int y, int frame, int level, int depth, uint16_t extra) {
  DepthWith(x, y, frame, level, depth, kShade, extra);
}

// Without the range test a variant of -1 would equal kShade and draw with the untinted palettes;
// as it is, a number outside 0 to 3 draws nothing.
void TMpc::DrawDepthTinted(int x, int y, int frame, int level, int depth, int variant, uint16_t extra) {
  if (IsVariant(variant)) DepthWith(x, y, frame, level, depth, variant, extra);
}

// Calls draw at most once and before returning, so the callers' lambdas may capture their
// arguments by reference.
template <class DrawFn>
void TMpc::WithFrame(int x, int y, int frame, int level, int variant, DrawFn&& draw) {
  SpriteFrame f;
  Palette16 pal;
  int left, top;
  if (Prepare(frame, variant, level, x, y, &f, &left, &top, &pal)) draw(left, top, f, pal, g_DepthView);
}

void TMpc::DepthWith(int x, int y, int frame, int level, int depth, int variant, uint16_t extra) {
  // m_bAlpha is read inside the lambda, after Prepare, because the file read there may be what
  // sets it. Only the alpha-run blitter takes extra.
  WithFrame(x, y, frame, level, variant, [&](int left, int top, SpriteFrame f, Palette16 pal, const TDepthView& d) {
    if (m_bAlpha)
      g_Blitters.depth(left, top, f, d.values, pal, depth, d.columns, d.rows, extra);
    else
      BltSpriteDepth(left, top, f, d.values, pal, depth, d.columns, d.rows);
  });
}

void TMpc::DrawSilhouette(int x, int y, int frame, int depth, uint16_t colour, uint16_t extra) {
  SpriteFrame f;
  int left, top;
  // A silhouette is painted in one colour, so the null palette skips the palette lookup and the
  // level 0 has no effect.
  if (!Prepare(frame, kShade, 0, x, y, &f, &left, &top, nullptr)) return;
  const TDepthView& d = g_DepthView;
  if (m_bAlpha)
    BltAlphaRunsDepthColor(left, top, f, d.values, depth, d.columns, d.rows, colour, extra);
  else
    BltSpriteDepthColor(left, top, f, d.values, depth, d.columns, d.rows, colour);
}

// The last argument is accepted but not used; AlphaWith has no parameter for it.
void TMpc::DrawAlpha(int x, int y, int frame, int level, int depth, uint16_t) {
  AlphaWith(x, y, frame, level, kShade, depth);
}

void TMpc::DrawAlphaTinted(int x, int y, int frame, int level, int variant, int depth, uint16_t) {
  if (IsVariant(variant)) AlphaWith(x, y, frame, level, variant, depth);
}

void TMpc::AlphaWith(int x, int y, int frame, int level, int variant, int depth) {
  // Byte-run frames are blended without the depth view, so depth matters only for alpha-run
  // frames.
  WithFrame(x, y, frame, level, variant, [&](int left, int top, SpriteFrame f, Palette16 pal, const TDepthView& d) {
    if (m_bAlpha)
      BltAlphaRunsDepthAlpha(left, top, f, d.values, pal, depth, d.columns, d.rows);
    else
      BltSpriteAlpha(left, top, f, pal);
  });
}

void TMpc::DrawOutlined(int x, int y, int frame, int level, int depth) {
  OutlinedWith(x, y, frame, level, depth, kShade);
}

void TMpc::DrawOutlinedTinted(int x, int y, int frame, int level, int depth, int variant) {
  if (IsVariant(variant)) OutlinedWith(x, y, frame, level, depth, variant);
}

void TMpc::OutlinedWith(int x, int y, int frame, int level, int depth, int variant) {
  WithFrame(x, y, frame, level, variant, [&](int left, int top, SpriteFrame f, Palette16 pal, const TDepthView& d) {
    if (m_bAlpha) {
      BltAlphaRunsDepthOutline(left, top, f, d.values, pal, depth, d.columns, d.rows);
    } else {
      // The alpha-run blitter does sprite and outline in one call; byte-run frames need two. The
      // outline comes second so that the sprite's pixels cannot cover it, and it is given no depth
      // values.
      BltSpriteDepth(left, top, f, d.values, pal, depth, d.columns, d.rows);
      DrawSpriteOutline(left, top, f);
    }
  });
}

// ---- TImg ----

Palette16 TImg::Own() const {
  const uint16_t* p = Palette();
  return {p, p ? m_Head.colours : 0};
}

// The count is taken from this image, so a caller's palette must hold at least that many entries.
Palette16 TImg::Given(const uint16_t* palette) const { return palette ? Palette16{palette, m_Head.colours} : Own(); }

bool TImg::Prepare(int frame, SpriteFrame* f) {
  if (!LoadFile()) return false;
  *f = Frame(frame);
  // A frame number out of range shows up as null data. Unlike the sprite version, no origin is
  // computed: the caller's x and y are already the top-left point.
  return f->data != nullptr;
}

void TImg::Draw(int x, int y, int frame) { DrawPal(x, y, frame, nullptr); }

void TImg::DrawPal(int x, int y, int frame, const uint16_t* palette) {
  SpriteFrame f;
  if (!Prepare(frame, &f)) return;
  if (m_bAlpha)
    g_Blitters.plain(x, y, f, Given(palette));
  else
    BltSprite(x, y, f, Given(palette));
}

void TImg::DrawDepth(int x, int y, int frame, int depth) {
  SpriteFrame f;
  if (!Prepare(frame, &f)) return;
  const TDepthView& d = g_DepthView;
  // The closing 0 means no colour is painted on hidden edge pixels.
  if (m_bAlpha)
    g_Blitters.depth(x, y, f, d.values, Own(), depth, d.columns, d.rows, 0);
  else
    BltSpriteDepth(x, y, f, d.values, Own(), depth, d.columns, d.rows);
}

void TImg::DrawAlpha(int x, int y, int frame, int depth) {
  SpriteFrame f;
  if (!Prepare(frame, &f)) return;
  const TDepthView& d = g_DepthView;
  if (m_bAlpha)
    BltAlphaRunsDepthAlpha(x, y, f, d.values, Own(), depth, d.columns, d.rows);
  else
    BltSpriteAlpha(x, y, f, Own());
}

void TImg::DrawAlphaPal(int x, int y, int frame, const uint16_t* palette) {
  SpriteFrame f;
  // Prepare must run before m_bAlpha is tested, since the flag is known only once the file is
  // read.
  if (!Prepare(frame, &f) || m_bAlpha) return;
  BltSpriteAlpha(x, y, f, Given(palette));
}
