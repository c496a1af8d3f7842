// Snapshots of the presented frame as 24-bit BMP files (GAME_SNAP), whatever shows the frames.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/bmp.h"
#include "platform/system.h"
#include "platform/video.h"
#include "platform/video/video-internal.h"

namespace plat {
namespace {

// The last frame of a run that GAME_EXIT_AFTER ends.
void SnapLastFrame(uint32_t frame) {
  // Set before the write is tried, so a failed snapshot isn't tried again on the next frame.
  static bool done = false;
  const uint32_t last = ExitAfterFrames();
  // A limit of 0 means the run has no last frame. The test is "at least" rather than "equal", so a
  // skipped number still counts: with a limit of 600, frame 599 returns and the first frame from
  // 600 on is written.
  if (done || last == 0 || frame < last) return;
  done = true;
  SnapFrameIfAsked(frame);
}

}  // namespace

namespace video {
void WatchFramesForSnapshots() {
  if (!SnapDirectory().empty()) AddFrameHook(SnapLastFrame);
}
}  // namespace video

bool SnapPresentedFrame(const std::string& hostPath) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  // The file is created only after the frame has been read.
  return ReadPresentedFrame(rgb, w, h) && WriteBmp24(hostPath, rgb.data(), w, h);
}

std::string SnapDirectory() { return GetEnv("GAME_SNAP"); }

void SnapFrameIfAsked(uint32_t frame) {
  char name[32];
  // The zero padding makes names sort by frame: 42 gives frame-00042.bmp.
  std::snprintf(name, sizeof(name), "frame-%05u.bmp", frame);
  SnapNamedIfAsked(name);
}

void SnapNamedIfAsked(const std::string& name) {
  const std::string dir = SnapDirectory();
  // A name with '/' would point into another directory, so it is refused without a message.
  if (dir.empty() || name.empty() || name.find('/') != std::string::npos) return;
  const std::string path = dir + "/" + name;
  std::error_code ec;
  // The error_code form doesn't throw; a directory that can't be made shows up as a failed write
  // below.
  std::filesystem::create_directories(dir, ec);
  if (!SnapPresentedFrame(path)) std::fprintf(stderr, "snapshot not written: %s\n", path.c_str());
}

bool WriteBmp24(const std::string& hostPath, const uint8_t* rgb, int width, int height) {
  if (!rgb || width < 1 || height < 1) return false;
  const auto rowBytes = static_cast<uint32_t>(Bmp24Stride(uint32_t(width)));
  uint8_t header[kBmpHeaderBytes];
  PutBmp24Header(header, uint32_t(width), uint32_t(height));
  // A host path of the test run's own (GAME_SNAP), outside the game's root.
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(header, 1, sizeof(header), f) == sizeof(header);
  // Zeroed once, so the padding at the end of each row is written as zeros: a width of 5 has 15
  // bytes of colour in a 16-byte row.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = height - 1; ok && y >= 0; --y) {  // bottom-up, blue first
    const uint8_t* s = rgb + size_t(y) * size_t(width) * 3;
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = s[x * 3 + 2];
      row[x * 3 + 1] = s[x * 3 + 1];
      row[x * 3 + 2] = s[x * 3 + 0];
    }
    ok = std::fwrite(row.data(), 1, rowBytes, f) == rowBytes;
  }
  // fclose comes first so that the file is closed even after a failed write; its own result counts
  // because it flushes buffered bytes.
  return std::fclose(f) == 0 && ok;
}

}  // namespace plat
