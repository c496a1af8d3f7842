// Shared helpers of the tests: temporary trees, captured message boxes, running the program.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh directory below the system's temporary directory, removed with everything in it.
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
// Whether every pixel of the rectangle, sampled every step pixels, is within tolerance of
// picture's pixel scaled by level / 32 in each channel (a faded picture as the screen shows it).
bool ShowsPicture(const std::string& snap, const std::string& picture, int left, int top, int right, int bottom,
                  int level, int tolerance = 20, int step = 7);

// Builds the sample tree into dir with the sample-data builder.
bool MakeSampleData(const std::string& dir);
// One sample tree for the whole test program: built at the first call, removed when the program
// ends; null when the builder failed. Tests read it and write nothing into it.
const TempDir* SampleTree();

std::string ReadHostFile(const std::string& path);

}  // namespace testing_support
