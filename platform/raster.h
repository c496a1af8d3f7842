// A small software renderer in place of a 3D device, for the effects drawn over the finished
// frame: triangle strips of lit vertices (already coloured, no lighting), transformed by world,
// view and projection matrices, clipped to the near and far planes, mapped through a viewport
// and filled into a 16-bit surface.
//
// What it draws: flat-shaded triangles (a triangle takes the colour of its first vertex, plus
// the specular colour when enabled), optionally textured by a 16-bit surface of the target's
// format (texel x colour, perspective-correct, coordinates wrapped), the texture's colour key
// skipping texels when enabled, written opaque or added with saturation (source and destination
// factors One or Zero). Depth is not tested and pixels are not dithered.
//
// Conventions are the classic immediate-mode ones: row vectors (p' = p x M, translation in the
// fourth row), a left-handed view space looking along +z, pixel centres at integer
// coordinates, the top-left fill rule, clockwise triangles on the screen are the front.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/surface.h"

namespace plat::raster {

struct Vector {
  float x = 0, y = 0, z = 0;
};

struct Matrix {
  float m[4][4] = {};
};

Matrix IdentityMatrix();
Matrix TranslationMatrix(float x, float y, float z);
// a then b: p x a x b.
Matrix Multiply(const Matrix& a, const Matrix& b);

// The view from eye toward at, up as close to worldUp as the direction allows: when worldUp is
// parallel to the direction, the y axis and then the z axis stand in for it. False (out
// untouched) when eye and at coincide or no up can be found.
bool ViewMatrix(Matrix& out, Vector eye, Vector at, Vector worldUp);
// Perspective with the vertical field of view fov (radians); aspect scales x (height / width
// gives square pixels). False (out untouched) when the planes nearly coincide or fov is near 0.
bool ProjectionMatrix(Matrix& out, float fov, float aspect, float nearPlane, float farPlane);

// A lit vertex: position, a reserved word, the ARGB colour and specular, texture coordinates.
struct LitVertex {
  float x = 0, y = 0, z = 0;
  uint32_t reserved = 0;
  uint32_t color = 0;
  uint32_t specular = 0;
  float tu = 0, tv = 0;
};

// Screen x = x + (xc / w - clipX) * width / clipWidth, screen y = y + (clipY - yc / w) *
// height / clipHeight; nothing is drawn outside {x, y, x + width, y + height}.
struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float clipX = -1, clipY = 1, clipWidth = 2, clipHeight = 2;
  float minZ = 0, maxZ = 1;
};

enum class TransformKind { World, View, Projection };
enum class BlendFactor { Zero, One };
enum class CullMode { None, Clockwise, CounterClockwise };
enum class TextureFilter { Point, Linear };

struct RenderStates {
  bool colorKeyEnable = false;    // skip texels of the texture's colour key
  bool alphaBlendEnable = false;  // off: the source is written as it is
  BlendFactor srcBlend = BlendFactor::One, dstBlend = BlendFactor::Zero;
  bool specularEnable = false;    // add the specular colour
  bool perspective = true;        // off: texture coordinates are interpolated on the screen
  bool dither = false;            // kept; pixels are never dithered
  bool zEnable = false;           // kept; depth is never tested
  CullMode cull = CullMode::CounterClockwise;
  // Magnification and minification; the renderer filters with magFilter.
  TextureFilter magFilter = TextureFilter::Point, minFilter = TextureFilter::Point;
};

class Device {
 public:
  // A device that draws into target (null: nothing until a target is set).
  explicit Device(Surface* target);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  void SetRenderTarget(Surface* target) { m_target = target; }
  Surface* RenderTarget() const { return m_target; }
  void SetViewport(const Viewport& viewport) { m_viewport = viewport; }
  const Viewport& GetViewport() const { return m_viewport; }
  void SetTransform(TransformKind kind, const Matrix& matrix);
  // The texture of the next draws (null: the vertex colour alone). It must stay alive while set;
  // one of another pixel format than the target is not used.
  void SetTexture(const Surface* texture) { m_texture = texture; }
  RenderStates& States() { return m_states; }
  const RenderStates& States() const { return m_states; }

  // Draws happen between these. Begin fails inside a scene, End outside one.
  bool BeginScene();
  bool EndScene();

  // Draws count vertices as a triangle strip (triangle i: vertices i, i + 1, i + 2, every second
  // one wound the other way). False outside a scene, without vertices (count below 3), without a
  // target or with a lost one; a strip wholly off the screen is still a success.
  bool DrawTriangleStrip(const LitVertex* vertices, int count);

  // Where a point of world space lands: screen x, y and the viewport's z; false when it lies
  // before the near plane.
  bool Project(Vector world, float& sx, float& sy, float& sz) const;

  // Pixels covered by the triangles drawn since the device was made, keyed texels included (tests).
  uint64_t PixelsDrawn() const { return m_pixels; }

 private:
  void DrawTriangle(const LitVertex& a, const LitVertex& b, const LitVertex& c);

  // The texture made ready for the colour of the strip being drawn.
  struct TextureCache;
  std::unique_ptr<TextureCache> m_cache;

  Surface* m_target = nullptr;
  const Surface* m_texture = nullptr;
  Viewport m_viewport;
  Matrix m_world, m_view, m_projection, m_combined;
  RenderStates m_states;
  bool m_inScene = false;
  uint64_t m_pixels = 0;
};

// Tests: textured spans go through the plain per-pixel loop, whatever the processor has, while
// on (the reference that every instruction set's loop draws the same pixels as).
void PerPixelForTest(bool on);

}  // namespace plat::raster
