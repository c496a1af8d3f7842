/*
 * Keeps the last presented frame in memory in its 16-bit format and converts it to 24-bit RGB only
 * when it is read back. Until the first Present the frame is empty, and ReadFrame returns false.
 */
#include <vector>

#include "platform/video/null/null-video.h"
#include "platform/video/video-internal.h"

namespace plat::video {
namespace {

class NullScreen final : public ScreenBackend {
 public:
  NullScreen(int width, int height, PixelFormat format) : m_width(width), m_height(height), m_format(format) {}
  bool Vsync() const override { return false; }

  bool Present(const Surface& src) override {
    m_frame.resize(size_t(m_width) * size_t(m_height));
    // Copied by rows because the surface may be wider than the screen; PresentSurface has already
    // checked that it is not smaller.
    for (int y = 0; y < m_height; ++y)
      std::copy(src.Row(y), src.Row(y) + m_width, m_frame.begin() + ptrdiff_t{y} * m_width);
    return true;
  }

  bool ReadFrame(std::vector<uint8_t>& rgb) override {
    if (m_frame.empty()) return false;
    // Widened as the SDL backend's software path widens a frame, so snapshots match.
    std::vector<uint32_t> wide(m_frame.size());
    // The pitches are in bytes: two per source pixel, four per widened one.
    WidenTo32(m_frame.data(), m_width * 2, m_format, wide.data(), m_width * 4, m_width, m_height, Layout32::Rgb);
    rgb.resize(wide.size() * 3);
    for (size_t i = 0; i < wide.size(); ++i) {
      rgb[3 * i] = uint8_t(wide[i] >> 16);
      rgb[3 * i + 1] = uint8_t(wide[i] >> 8);
      rgb[3 * i + 2] = uint8_t(wide[i]);
    }
    return true;
  }

 private:
  int m_width, m_height;
  PixelFormat m_format;
  std::vector<uint16_t> m_frame;
};

}  // namespace

std::unique_ptr<ScreenBackend> OpenNullScreen(int width, int height, PixelFormat format) {
  return std::make_unique<NullScreen>(width, height, format);
}

}  // namespace plat::video
