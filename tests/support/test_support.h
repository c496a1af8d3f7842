// Shared helpers of the tests: temporary trees, captured message boxes, running the program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory below the system's temporary directory, removed with everything in it. One
// that cannot be made throws, naming the reason, so the test fails at once (as its constructor's
// or body's exception) rather than later, writing into whatever directory it is in.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // Host path of a relative path below it (slashes), directories on the way created.
  std::string Make(const std::string& rel) const;
  void WriteFile(const std::string& rel, const std::string& bytes) const;
  std::string ReadFile(const std::string& rel) const;
  bool Exists(const std::string& rel) const;

 private:
  std::string m_path;
};

// Captures every message box shown while it lives, by any library of the process (each holds
// its own copy of the platform layer): GAME_BOXES names a file the boxes are written to.
class MessageBoxCapture {
 public:
  struct Box {
    std::string text, caption;
    unsigned flags;
  };
  MessageBoxCapture();
  ~MessageBoxCapture();
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;
  // The boxes shown so far, in order.
  const std::vector<Box>& boxes();

 private:
  TempDir m_dir;
  std::string m_file;
  std::vector<Box> m_boxes;
};

// Sets an environment variable (null: unsets it) for as long as it lives, then puts back what
// was there. The platform's services read such switches when they open (GAME_NULL, SDL's drivers).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  bool m_had = false;
  std::string m_old;
};

struct RunResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs a program with arguments and extra environment (added to the test's own, which already
// holds SDL's dummy drivers), waiting at most timeoutSeconds (a bound against a hang, far past
// any run on a loaded machine).
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, int timeoutSeconds = 900);

// The pixel (x, y), counted from the top, of a 24-bit BMP file's bytes (a snapshot, or a
// writer's picture) as 0xRRGGBB; 0 outside the picture or for bytes that are no such file.
uint32_t BmpPixel(const std::string& bmp, int x, int y);
// The channels of a 0xRRGGBB pixel.
inline int Red(uint32_t rgb) { return rgb >> 16 & 255; }
inline int Green(uint32_t rgb) { return rgb >> 8 & 255; }
inline int Blue(uint32_t rgb) { return rgb & 255; }
// The pixels of a snapshot's rectangle (left and top inside, right and bottom outside) for which
// the test holds.
int CountPixels(const std::string& snap, int left, int top, int right, int bottom,
                const std::function<bool(uint32_t)>& test);
// The pixels of the rectangle that differ between two snapshots.
int Changed(const std::string& a, const std::string& b, int left, int top, int right, int bottom);
// Whether every pixel of the rectangle, sampled every step pixels, is within tolerance of
// picture's pixel scaled by level / 32 in each channel (a faded picture as the screen shows it).
bool ShowsPicture(const std::string& snap, const std::string& picture, int left, int top, int right, int bottom,
                  int level, int tolerance = 20, int step = 7);

// The texts one after another, each appended. Tests build names and lines with it rather than as
// "x" + a string made on the spot: GCC 12 inlines that at -O2 into an insert at the string's
// start, of which it wrongly warns that the copy may overlap (-Wrestrict).
template <class... Texts>
std::string Cat(const Texts&... texts) {
  std::string s;
  (s.append(texts), ...);
  return s;
}

// The little-endian 32-bit word at offset at of bytes (the caller keeps at + 4 within them).
uint32_t Le32(const std::string& bytes, size_t at);

// The 5-6-5 value of a 0xRRGGBB pixel: the screen's own pixel, whichever way it was widened.
uint16_t To565(uint32_t rgb);
// A snapshot's pixel (x, y) as the 5-6-5 value the screen held: the present widens 5-6-5
// exactly, so this gives it back.
uint16_t SnapPixel565(const std::string& snap, int x, int y);

// A map picture (BM16-like: 32 header bytes with the width at 4 and the height at 8, then 5-6-5
// pixels, rows top first), viewed over its file's bytes, which must outlive it.
struct Bm16Picture {
  int w = 0, h = 0;
  const uint8_t* pixels = nullptr;
  uint16_t At(int x, int y) const;
};
// The picture the bytes hold; nullopt when they are shorter than their header says.
std::optional<Bm16Picture> ReadBm16(const std::string& bytes);

// Input lines for the program (GAME_INPUT) that press the title's New Game button: the pointer
// moved onto it on frame `frame`, the button pressed two frames later and let go on the third.
std::string NewGameInput(int frame = 10);
// Input lines for a click at (x, y): the pointer moved there on frame `frame`, the button pressed
// two frames later and let go on the third.
std::string ClickInput(int frame, int x, int y, const char* button = "left");
// The input line that writes the frame's snapshot (GAME_SNAP).
std::string SnapInput(int frame);

// The sample tree is built once per build of the tests, into the build directory, and made
// unwritable there; the tests work on copies of it. It is made again when the builder changes
// (the build makes it ahead, else the first program that asks for it, under a lock).
//
// A copy of the sample tree put into dir, which a test may change as it likes: the folders are
// its own, the lists, settings and other small files copied, the large files the game only
// reads (pictures, sounds, maps, fonts, movies) linked to the build's tree. Whatever writes a
// file anew (the game writes beside and renames; TempDir::WriteFile and the writers replace the
// file) leaves the build's tree as it was. False when the tree could not be made or copied.
bool MakeSampleData(const std::string& dir);
// One copy of the sample tree for the whole test program, made at the first call and removed
// when the program ends; null when the tree could not be made. Every test of the program sees
// the same copy: a test that changes a tree makes its own with MakeSampleData.
const TempDir* SampleTree();
// The build's own sample tree (read only), made now if it is missing or older than the builder;
// empty when the builder failed.
std::string SharedSampleTree();
// The same over a cache folder and builder of the caller's (its tree is cacheDir/tree), for the
// tests of the cache itself; the builder is run with the tree's folder as its one argument.
std::string MakeSampleTreeIn(const std::string& cacheDir, const std::string& builder);
std::string TreeChanges(const std::string& cacheDir);
// What changed in the build's sample tree since it was made (a file written through a link, a
// file added or removed), one line each; empty when nothing did or this program never used it.
// Every test program checks it as it ends (tests/support/test_environment.cpp).
std::string SharedSampleTreeChanges();

std::string ReadHostFile(const std::string& path);

}  // namespace testing_support
