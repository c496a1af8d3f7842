// The real program in a real window: an X server of its own (Xvfb) runs it with SDL's X11 driver
// and sound to a null sink; the window's picture, taken from the X server with xwd, is the game's
// own snapshot of the same frame. Skipped where Xvfb or xwd is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t at = 0;
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// A child process of the test, ended (and waited for) when the object goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { Stop(); }
  // Starts program with args and extra environment; its output goes to logPath.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env, const std::string& logPath,
             int keepFd = -1) {
    m_pid = fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
      const int out = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
      }
      for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
      for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
      setenv("LSAN_OPTIONS", "suppressions=" TEST_LSAN_SUPPRESSIONS, 0);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    return true;
  }
  bool Running() {
    if (m_pid <= 0) return false;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    return true;
  }
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
};

// An XWD file's picture (a ZPixmap of 24 or 32 bits a pixel with 8-bit channel masks) as
// 0xRRGGBB values; empty for anything else or a short file.
std::vector<uint32_t> ReadXwd(const std::string& f, int& width, int& height) {
  auto be = [&f](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(f[at])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(f[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(f[at + 2])) << 8 | static_cast<uint8_t>(f[at + 3]);
  };
  if (f.size() < 100) return {};
  const uint32_t headerSize = be(0), version = be(4), format = be(8), byteOrder = be(28), bpp = be(44),
                 stride = be(48), red = be(56), green = be(60), blue = be(64), colors = be(76);
  width = static_cast<int>(be(16));
  height = static_cast<int>(be(20));
  if (version != 7 || format != 2 || (bpp != 24 && bpp != 32) || width <= 0 || height <= 0 || width > 8192 ||
      height > 8192 || stride < uint64_t(width) * (bpp / 8) || colors > 65536)
    return {};
  const uint64_t start = uint64_t(headerSize) + uint64_t(colors) * 12;
  if (start + uint64_t(stride) * uint64_t(height) > f.size()) return {};
  auto channel = [](uint32_t v, uint32_t mask) {
    if (mask == 0) return 0u;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    return (v & mask) >> shift & 0xFF;
  };
  std::vector<uint32_t> rgb(size_t(width) * size_t(height));
  const int bytes = static_cast<int>(bpp / 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t at = size_t(start) + size_t(y) * stride + size_t(x) * size_t(bytes);
      uint32_t v = 0;
      for (int i = 0; i < bytes; ++i) {
        const uint32_t b = static_cast<uint8_t>(f[at + size_t(i)]);
        v |= byteOrder == 0 ? b << (8 * i) : b << (8 * (bytes - 1 - i));  // 0: least significant first
      }
      rgb[size_t(y) * size_t(width) + size_t(x)] = channel(v, red) << 16 | channel(v, green) << 8 | channel(v, blue);
    }
  return rgb;
}

TEST(WindowProgramTest, TheWindowShowsTheFrameTheGameSnapshots) {
  const std::string xvfb = FindProgram("Xvfb"), xwd = FindProgram("xwd");
  if (xvfb.empty() || xwd.empty())
    GTEST_SKIP() << "Xvfb or xwd is not installed (scripts/install-deps installs xvfb and x11-apps)";
  TempDir root;
  ASSERT_TRUE(testing_support::MakeSampleData(root.path()));

  // The X server picks a free display and writes its number to the pipe once it listens.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  Child server;
  ASSERT_TRUE(server.Start(xvfb, {"-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                           {}, root.path() + "/xvfb.log", fds[1]));
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << root.ReadFile("xvfb.log");
  const std::string display = ":" + number;

  // The title, faded in and still; the pointer stays in a corner, where the input file put it.
  root.WriteFile("input.txt", "5 move 780 20\n60 snap\n120 snap\n");
  Child game;
  ASSERT_TRUE(game.Start(GAME_BINARY, {"--root", root.path()},
                         {{"DISPLAY", display},
                          {"SDL_VIDEODRIVER", "x11"},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"GAME_FIXED_TICK", "20"},
                          {"GAME_SNAP", root.path() + "/snaps"},
                          {"GAME_INPUT", root.path() + "/input.txt"}},
                         root.path() + "/game.log"));
  // Frame 60 is the picture to find; by frame 120 the game has sent the server sixty more frames
  // of the same still title, so the window holds it, however slowly either of them ran.
  const std::string laterPath = root.path() + "/snaps/frame-00120.bmp";
  const uintmax_t snapSize = 54 + 800 * 600 * 3;
  // A bound against a program that never gets there, not against a slow one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
  std::error_code ec;
  while (std::filesystem::file_size(laterPath, ec) != snapSize) {
    ASSERT_TRUE(game.Running()) << root.ReadFile("game.log") << root.ReadFile("debug.txt");
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << root.ReadFile("game.log");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  RunResult grab = RunProgram(xwd, {"-root", "-silent", "-display", display, "-out", root.path() + "/window.xwd"}, {});
  ASSERT_TRUE(game.Running()) << root.ReadFile("game.log");
  game.Stop();
  server.Stop();
  ASSERT_EQ(grab.exitCode, 0) << grab.output;

  int w = 0, h = 0;
  const std::vector<uint32_t> window = ReadXwd(root.ReadFile("window.xwd"), w, h);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  const std::string snap = root.ReadFile("snaps/frame-00060.bmp");
  // The title itself reached the window (not a black or half-drawn one).
  ASSERT_TRUE(ShowsPicture(snap, root.ReadFile("Gfx/ui/title/title.bmp"), 0, 40, 480, 600, 31));
  // Pixel for pixel, but for the pointer's corner: the cursor animates.
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if (!(x >= 770 && y < 60) && To565(window[size_t(y) * 800 + size_t(x)]) != To565(BmpPixel(snap, x, y))) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << ")";
}

}  // namespace
