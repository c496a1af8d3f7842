#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/cpu.h"
#include "platform/raster/raster-internal.h"

namespace plat::raster {

namespace {

Vector Sub(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Scale(Vector a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Length(Vector a) { return std::sqrt(Dot(a, a)); }
Vector Cross(Vector a, Vector b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A vertex in clip space with what it carries.
struct ClipVertex {
  float x, y, z, w;
  float tu, tv;
};

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,    a.z + (b.z - a.z) * t,
          a.w + (b.w - a.w) * t, a.tu + (b.tu - a.tu) * t, a.tv + (b.tv - a.tv) * t};
}

// Keeps the part of the polygon where dist(v) >= 0; at most one vertex more than it had.
template <class Dist>
int ClipPolygon(const ClipVertex* in, int n, ClipVertex* out, Dist dist) {
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const ClipVertex& a = in[i];
    const ClipVertex& b = in[(i + 1) % n];
    const float da = dist(a), db = dist(b);
    if (da >= 0) out[m++] = a;
    if ((da >= 0) != (db >= 0)) out[m++] = Lerp(a, b, da / (da - db));
  }
  return m;
}

}  // namespace

Matrix IdentityMatrix() {
  Matrix r;
  for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
  return r;
}

Matrix TranslationMatrix(float x, float y, float z) {
  Matrix r = IdentityMatrix();
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

bool ViewMatrix(Matrix& out, Vector eye, Vector at, Vector worldUp) {
  Vector view = Sub(at, eye);
  const float length = Length(view);
  if (length < 1e-6f) return false;
  view = Scale(view, 1 / length);
  // The up vector is the world's up made perpendicular to the view; a world up along the view
  // gives none, and the y and then the z axis are tried instead.
  Vector up = Sub(worldUp, Scale(view, Dot(worldUp, view)));
  float upLength = Length(up);
  if (upLength < 1e-6f) {
    up = Sub(Vector{0, 1, 0}, Scale(view, view.y));
    upLength = Length(up);
    if (upLength < 1e-6f) {
      up = Sub(Vector{0, 0, 1}, Scale(view, view.z));
      upLength = Length(up);
      if (upLength < 1e-6f) return false;
    }
  }
  up = Scale(up, 1 / upLength);
  const Vector right = Cross(up, view);
  Matrix r = IdentityMatrix();
  r.m[0][0] = right.x;
  r.m[0][1] = up.x;
  r.m[0][2] = view.x;
  r.m[1][0] = right.y;
  r.m[1][1] = up.y;
  r.m[1][2] = view.y;
  r.m[2][0] = right.z;
  r.m[2][1] = up.z;
  r.m[2][2] = view.z;
  r.m[3][0] = -Dot(eye, right);
  r.m[3][1] = -Dot(eye, up);
  r.m[3][2] = -Dot(eye, view);
  out = r;
  return true;
}

bool ProjectionMatrix(Matrix& out, float fov, float aspect, float nearPlane, float farPlane) {
  if (std::fabs(farPlane - nearPlane) < 0.01f) return false;
  if (std::fabs(std::sin(fov / 2)) < 0.01f) return false;
  const float cot = std::cos(fov / 2) / std::sin(fov / 2);
  const float q = farPlane / (farPlane - nearPlane);
  Matrix r;
  r.m[0][0] = aspect * cot;
  r.m[1][1] = cot;
  r.m[2][2] = q;
  r.m[2][3] = 1;
  r.m[3][2] = -q * nearPlane;
  out = r;
  return true;
}

// The texels are baked again when a triangle asks for another colour, or at a strip's first
// triangle when the texture's pixels are not those of the last bake (which the cache keeps).
// The sums of the texels that can add something are the pixels' own: only new pixels or another
// key count them again, so a fading colour costs one pass over the texels a frame.
struct Device::TextureCache {
  detail::BakedTexture baked;
  const Surface* texture = nullptr;
  uint32_t color = 0, specular = 0;
  bool specularEnable = false, colorKey = false, sourceZero = false;
  uint16_t key = 0;
  bool perPixel = false;                     // baked by the plain loop, the reference
  cpu::Level level = cpu::Level::Base;       // baked for the loops of this instruction set
  bool fresh = false;                        // the pixels were compared in this strip
  bool ready = false;                        // baked holds the pixels for the fields above
  bool counted = false, countedKey = false;  // the sums hold the pixels, keyed or not
  uint16_t countedValue = 0;                 // the key they were counted with
  std::vector<uint16_t> pixels;  // the texture's pixels at the last bake

  bool SamePixels(const Surface& t) const {
    if (pixels.size() != size_t(t.width) * size_t(t.height)) return false;
    for (int y = 0; y < t.height; ++y)
      if (std::memcmp(pixels.data() + size_t(y) * size_t(t.width), t.Row(y), size_t(t.width) * 2) != 0) return false;
    return true;
  }
  void KeepPixels(const Surface& t) {
    pixels.resize(size_t(t.width) * size_t(t.height));
    for (int y = 0; y < t.height; ++y)
      std::memcpy(pixels.data() + size_t(y) * size_t(t.width), t.Row(y), size_t(t.width) * 2);
  }
};

Device::~Device() = default;

Device::Device(Surface* target) : m_cache(std::make_unique<TextureCache>()), m_target(target) {
  m_world = m_view = m_projection = m_combined = IdentityMatrix();
  if (target) m_viewport = Viewport{0, 0, target->width, target->height};
}

void Device::SetTransform(TransformKind kind, const Matrix& matrix) {
  switch (kind) {
    case TransformKind::World: m_world = matrix; break;
    case TransformKind::View: m_view = matrix; break;
    case TransformKind::Projection: m_projection = matrix; break;
  }
  m_combined = Multiply(Multiply(m_world, m_view), m_projection);
}

bool Device::BeginScene() {
  if (m_inScene) return false;
  m_inScene = true;
  return true;
}

bool Device::EndScene() {
  if (!m_inScene) return false;
  m_inScene = false;
  return true;
}

bool Device::Project(Vector p, float& sx, float& sy, float& sz) const {
  const Matrix& m = m_combined;
  const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  if (z < 0 || w <= 0) return false;
  const Viewport& vp = m_viewport;
  sx = vp.x + (x / w - vp.clipX) * vp.width / vp.clipWidth;
  sy = vp.y + (vp.clipY - y / w) * vp.height / vp.clipHeight;
  sz = vp.minZ + z / w * (vp.maxZ - vp.minZ);
  return true;
}

bool Device::DrawTriangleStrip(const LitVertex* v, int count) {
  if (!m_inScene || !v || count < 3 || !m_target || m_target->lost) return false;
  m_cache->fresh = false;
  for (int i = 0; i + 2 < count; ++i) {
    // Every second triangle of a strip runs the other way round; swapping its first two
    // vertices gives all of them the winding of the first.
    if (i % 2 == 0)
      DrawTriangle(v[i], v[i + 1], v[i + 2]);
    else
      DrawTriangle(v[i + 1], v[i], v[i + 2]);
  }
  return true;
}

void Device::DrawTriangle(const LitVertex& a, const LitVertex& b, const LitVertex& c) {
  const RenderStates& st = m_states;
  detail::FillParams fp{};
  fp.blend = detail::FillParams::Blend::Replace;
  if (st.alphaBlendEnable) {
    if (st.dstBlend == BlendFactor::One) {
      if (st.srcBlend == BlendFactor::Zero) return;  // the target stays as it is
      fp.blend = detail::FillParams::Blend::Add;
    }
    fp.sourceZero = st.srcBlend == BlendFactor::Zero;
  }

  const LitVertex* in[3] = {&a, &b, &c};
  ClipVertex poly[3];
  const Matrix& m = m_combined;
  for (int i = 0; i < 3; ++i) {
    const LitVertex& p = *in[i];
    poly[i].x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    poly[i].y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    poly[i].z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    poly[i].w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    poly[i].tu = p.tu;
    poly[i].tv = p.tv;
  }
  // Coordinates only matter up to whole turns of the wrapped texture: moving them near 0 keeps
  // the fraction exact however far the offsets have run.
  const float u0 = std::floor(std::min({poly[0].tu, poly[1].tu, poly[2].tu}));
  const float v0 = std::floor(std::min({poly[0].tv, poly[1].tv, poly[2].tv}));
  for (ClipVertex& p : poly) {
    p.tu -= u0;
    p.tv -= v0;
  }

  // Near (z >= 0) and far (z <= w) planes.
  ClipVertex near[4], both[5];
  int n = ClipPolygon(poly, 3, near, [](const ClipVertex& p) { return p.z; });
  n = ClipPolygon(near, n, both, [](const ClipVertex& p) { return p.w - p.z; });
  if (n < 3) return;

  const Viewport& vp = m_viewport;
  const Surface* texture = m_texture;
  if (texture && (texture->format != m_target->format || texture->lost || !texture->pixels)) texture = nullptr;
  detail::ScreenVertex sv[5];
  for (int i = 0; i < n; ++i) {
    const ClipVertex& p = both[i];
    if (p.w <= 0) return;
    const float iw = 1 / p.w;
    sv[i].x = vp.x + (p.x * iw - vp.clipX) * vp.width / vp.clipWidth;
    sv[i].y = vp.y + (vp.clipY - p.y * iw) * vp.height / vp.clipHeight;
    if (st.perspective) {
      sv[i].invW = iw;
      sv[i].uw = p.tu * iw;
      sv[i].vw = p.tv * iw;
    } else {
      sv[i].invW = 1;
      sv[i].uw = p.tu;
      sv[i].vw = p.tv;
    }
  }

  const auto area2 = [](const detail::ScreenVertex& p, const detail::ScreenVertex& q, const detail::ScreenVertex& r) {
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
  };
  // Clockwise on the screen (y down) has a positive area.
  float whole = 0;
  for (int i = 1; i + 1 < n; ++i) whole += area2(sv[0], sv[i], sv[i + 1]);
  if (st.cull == CullMode::CounterClockwise && whole < 0) return;
  if (st.cull == CullMode::Clockwise && whole > 0) return;

  Rect scissor{std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.width, m_target->width),
               std::min(vp.y + vp.height, m_target->height)};
  if (scissor.left >= scissor.right || scissor.top >= scissor.bottom) return;
  fp.target = m_target;
  fp.texture = texture;
  fp.scissor = scissor;
  fp.color = a.color;
  fp.specular = a.specular;
  fp.specularEnable = st.specularEnable;
  fp.colorKey = st.colorKeyEnable && texture && texture->hasColorKey;
  fp.linear = st.magFilter == TextureFilter::Linear;
  if (texture) {
    TextureCache& c = *m_cache;
    if (!c.fresh || c.texture != texture) {
      if (c.texture != texture || !c.SamePixels(*texture)) {
        c.KeepPixels(*texture);
        c.texture = texture;
        c.ready = c.counted = false;
      }
      c.fresh = true;
    }
    const bool same = c.ready && c.color == fp.color && c.specular == fp.specular &&
                      c.specularEnable == fp.specularEnable && c.colorKey == fp.colorKey &&
                      c.sourceZero == fp.sourceZero && c.key == texture->colorKey && c.perPixel == detail::PerPixel() &&
                      c.level == cpu::Best();
    if (!same) {
      c.perPixel = detail::PerPixel();
      c.level = cpu::Best();
      detail::BakeTexture(fp, c.baked);
      c.key = texture->colorKey;
      c.color = fp.color;
      c.specular = fp.specular;
      c.specularEnable = fp.specularEnable;
      c.colorKey = fp.colorKey;
      c.sourceZero = fp.sourceZero;
      c.ready = true;
    }
    if (fp.blend == detail::FillParams::Blend::Add &&
        (!c.counted || c.countedKey != fp.colorKey || (fp.colorKey && c.countedValue != texture->colorKey))) {
      detail::CountAdded(*texture, fp.colorKey, c.baked);
      c.counted = true;
      c.countedKey = fp.colorKey;
      c.countedValue = texture->colorKey;
    }
    fp.baked = &c.baked;
  }
  for (int i = 1; i + 1 < n; ++i) m_pixels += detail::FillTriangle(fp, sv[0], sv[i], sv[i + 1]);
}

}  // namespace plat::raster
