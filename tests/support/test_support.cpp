/*
 * Gives tests temporary folders, a runner for child programs, pixel and picture readers, input
 * script lines, and a tree of sample data. The tree is built by an outside program into a cache
 * folder, under a file lock, and stays there for later test programs until the builder changes.
 * Tests work on their own copies, in which large files are hard links to the cached ones, so the
 * cached tree is kept read-only and a listing of sizes and times tells afterwards whether it was
 * altered. Most failures come back as an empty or null result; only a missing temporary folder
 * throws.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/system.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "gametest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so after it succeeds tmpl holds the real folder name.
  if (!mkdtemp(tmpl.data()))
    throw std::runtime_error("no temporary directory: mkdtemp(" + tmpl + ") failed: " + std::strerror(errno));
  m_path = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!m_path.empty()) fs::remove_all(m_path, ec);
}

// Creates the folders above rel but not rel itself. An error here is not reported; it shows when
// the caller opens the path.
std::string TempDir::Make(const std::string& rel) const {
  fs::path p = fs::path(m_path) / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  return p.string();
}

void TempDir::WriteFile(const std::string& rel, const std::string& bytes) const {
  // Written as a new file: one linked to the sample tree's is replaced, never written through.
  const std::string path = Make(rel);
  std::error_code ec;
  fs::remove(path, ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadFile(const std::string& rel) const { return ReadHostFile((fs::path(m_path) / rel).string()); }

bool TempDir::Exists(const std::string& rel) const { return fs::exists(fs::path(m_path) / rel); }

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The variable is set in this process, so a program started by RunProgram while the object lives
// inherits it through environ.
MessageBoxCapture::MessageBoxCapture() : m_file(m_dir.Make("boxes")) { setenv("GAME_BOXES", m_file.c_str(), 1); }

MessageBoxCapture::~MessageBoxCapture() { unsetenv("GAME_BOXES"); }

// Reads the whole file again on each call, so the returned reference shows the new contents after
// the next call. A record is a line "flags captionBytes textBytes", then caption, text and one
// closing byte: "16 5 3", newline, "ErrorBad", newline gives caption "Error" and text "Bad". The
// lengths let both hold newlines.
const std::vector<MessageBoxCapture::Box>& MessageBoxCapture::boxes() {
  m_boxes.clear();
  const std::string bytes = ReadHostFile(m_file);
  size_t at = 0;
  while (at < bytes.size()) {
    size_t eol = bytes.find('\n', at);
    if (eol == std::string::npos) break;
    unsigned flags = 0;
    size_t captionBytes = 0, textBytes = 0;
    if (std::sscanf(bytes.substr(at, eol - at).c_str(), "%u %zu %zu", &flags, &captionBytes, &textBytes) != 3) break;
    at = eol + 1;
    // A record whose end is not in the file yet is left out; a later call picks it up once it is
    // complete.
    if (bytes.size() - at < captionBytes + textBytes + 1) break;
    m_boxes.push_back(Box{bytes.substr(at + captionBytes, textBytes), bytes.substr(at, captionBytes), flags});
    at += captionBytes + textBytes + 1;
  }
  return m_boxes;
}

// A null value unsets the variable for the scope. m_had tells a variable that was set to an empty
// string from one that was not set, so the destructor can restore either. Scopes on the same name
// must end in reverse order.
ScopedEnv::ScopedEnv(const char* name, const char* value) : m_name(name) {
  if (const char* old = std::getenv(name)) {
    m_had = true;
    m_old = old;
  }
  if (value) setenv(name, value, 1);
  else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
  if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
  else unsetenv(m_name.c_str());
}

// Output holds stdout and stderr together. The exit code keeps its initial value when the pipe or
// fork fails, when the timeout kills the child, or when a signal ends it; 127 also stands for a
// program that could not be executed.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::string>& env, int timeoutSeconds) {
  RunResult result;
  // The child's environment and arguments are made here: between fork and exec the child only
  // calls what is safe after a fork, so that tests may run programs from several threads.
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // The caller's entries override the inherited ones; the defaults below go in only where neither
  // has set the name.
  for (const auto& [k, v] : env) all[k] = v;
  all.try_emplace("SDL_VIDEODRIVER", "dummy");
  all.try_emplace("SDL_AUDIODRIVER", "dummy");
  all.try_emplace("LSAN_OPTIONS", "suppressions=" TEST_LSAN_SUPPRESSIONS);
  std::vector<std::string> entries;
  for (const auto& [k, v] : all) entries.push_back(k + "=" + v);
  // envp and argv hold pointers into entries, program and args, so none of those strings may
  // change or move before the fork.
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipefd[2];
  // Close-on-exec keeps children started by other threads from holding this pipe's write end. The
  // copies dup2 makes on 1 and 2 do not carry the flag, so they outlive the exec.
  if (pipe2(pipefd, O_CLOEXEC) != 0) return result;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipefd[0]);
    close(pipefd[1]);
    return result;
  }
  if (pid == 0) {
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    execve(program.c_str(), argv.data(), envp.data());
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
  }
  close(pipefd[1]);
  // With a blocking read the loop would hang on a silent child and never reach the deadline check.
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  char buf[4096];
  // Each turn empties the pipe before asking for the child's end: a child that fills the pipe
  // would block in its write and never exit.
  for (;;) {
    ssize_t n;
    while ((n = read(pipefd[0], buf, sizeof(buf))) > 0) result.output.append(buf, static_cast<size_t>(n));
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.output += "\n[killed after timeout]\n";
      close(pipefd[0]);
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Takes what the child wrote between the last read and its exit.
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof(buf))) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

// Returns 0xRRGGBB. Anything that is not a 24-bit BMP, and any point outside it, gives 0, which
// looks the same as black. A height stored as negative (rows from the top down) also gives 0
// throughout.
uint32_t BmpPixel(const std::string& bmp, int x, int y) {
  auto le = [&bmp](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                 static_cast<uint8_t>(bmp[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
  };
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0 || (le(28) & 0xFFFF) != 24) return 0;
  const int w = static_cast<int>(le(18)), h = static_cast<int>(le(22));
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  // Rows are stored bottom first, so y = 0 in a picture 600 high is stored row 599.
  const size_t at = le(10) + static_cast<size_t>(h - 1 - y) * stride + static_cast<size_t>(x) * 3;
  if (at + 3 > bmp.size()) return 0;
  return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 | static_cast<uint8_t>(bmp[at]);
}

// Right and bottom are exclusive. Points outside the picture are passed to the test too, as 0.
int CountPixels(const std::string& snap, int left, int top, int right, int bottom,
                const std::function<bool(uint32_t)>& test) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += test(BmpPixel(snap, x, y)) ? 1 : 0;
  return n;
}

int Changed(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += BmpPixel(a, x, y) != BmpPixel(b, x, y) ? 1 : 0;
  return n;
}

// Compares both pictures at the same coordinates, the expected one dimmed to level / 32: at level
// 16 a channel of 200 should show as 100, give or take the tolerance. Step must be positive or the
// loops do not end; an empty rectangle counts as shown.
bool ShowsPicture(const std::string& snap, const std::string& picture, int left, int top, int right, int bottom,
                  int level, int tolerance, int step) {
  for (int y = top; y < bottom; y += step)
    for (int x = left; x < right; x += step) {
      const uint32_t a = BmpPixel(snap, x, y), b = BmpPixel(picture, x, y);
      for (int shift : {16, 8, 0}) {
        const int want = static_cast<int>(b >> shift & 255) * level / 32;
        if (std::abs(static_cast<int>(a >> shift & 255) - want) > tolerance) return false;
      }
    }
  return true;
}

// The caller must make sure that four bytes are there from at on.
uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (size_t k = 4; k-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[at + k]);
  return v;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 gives 31, 32 and 8, packed as
// 0xFC08.
uint16_t To565(uint32_t rgb) {
  return static_cast<uint16_t>((rgb >> 19 & 31) << 11 | (rgb >> 10 & 63) << 5 | (rgb >> 3 & 31));
}

uint16_t SnapPixel565(const std::string& snap, int x, int y) { return To565(BmpPixel(snap, x, y)); }

uint16_t Bm16Picture::At(int x, int y) const {
  const uint8_t* p = pixels + 2 * (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x));
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The result points into bytes rather than copying, so the string must outlive the picture and
// stay unchanged.
std::optional<Bm16Picture> ReadBm16(const std::string& bytes) {
  if (bytes.size() < 32) return std::nullopt;
  Bm16Picture picture;
  picture.w = static_cast<int>(Le32(bytes, 4));
  picture.h = static_cast<int>(Le32(bytes, 8));
  // The size is worked out in 64 bits, where two positive ints times 2 cannot overflow, so an
  // oversized header is refused here.
  if (picture.w < 0 || picture.h < 0 ||
      bytes.size() - 32 < static_cast<uint64_t>(picture.w) * static_cast<uint64_t>(picture.h) * 2)
    return std::nullopt;
  picture.pixels = reinterpret_cast<const uint8_t*>(bytes.data()) + 32;
  return picture;
}

std::string NewGameInput(int frame) {
  return ClickInput(frame, 648, 268);  // the button's middle on the title
}

// ClickInput(10, 5, 6, "left") gives the lines "10 move 5 6", "12 button down left" and "13 button
// up left". Each ends in a newline, so scripts can be joined.
std::string ClickInput(int frame, int x, int y, const char* button) {
  return std::to_string(frame) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 2) + " button down " + button + "\n" + std::to_string(frame + 3) + " button up " +
         button + "\n";
}

std::string SnapInput(int frame) { return std::to_string(frame) + " snap\n"; }

namespace {

// Files from this size on are linked into a copy of the sample tree rather than copied: only the
// pictures, sounds, maps, fonts and movies are that large, and the game only reads them.
constexpr uintmax_t kLinkedFrom = 64 * 1024;

// The builder's size and last change: a builder built again makes a new tree.
std::string BuilderKey(const std::string& builder) {
  struct stat st;
  // An empty key tells MakeSampleTreeIn that there is no builder to run.
  if (stat(builder.c_str(), &st) != 0) return {};
  return std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec) + "\n";
}

// p must lie below root, and root must not end in a slash: the 1 skips the separator between them.
std::string Below(const fs::path& root, const fs::path& p) { return p.string().substr(root.string().size() + 1); }

// Every folder and file below root, one sorted line each ("dir NAME", or "SIZE TIME NAME"):
// a file written in place, added or removed changes it.
std::vector<std::string> Listing(const fs::path& root) {
  std::vector<std::string> lines;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    struct stat st;
    if (lstat(it->path().c_str(), &st) != 0) continue;
    const std::string name = Below(root, it->path());
    if (S_ISDIR(st.st_mode))
      lines.push_back("dir " + name);
    else
      lines.push_back(std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                      std::to_string(st.st_mtim.tv_nsec) + " " + name);
  }
  // Folder iteration has no set order, and the set differences in TreeChanges need sorted input.
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

// Folders and files below root made writable by their owner again, or unwritable by anyone.
void SetWritable(const fs::path& root, bool writable) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return;
  const fs::perms dir = static_cast<fs::perms>(writable ? 0755 : 0555);
  const fs::perms file = static_cast<fs::perms>(writable ? 0644 : 0444);
  // Folders keep their reading and listing: one pass takes every entry.
  fs::permissions(root, dir, ec);
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A separate error code lets the walk go on past an entry whose mode cannot be changed.
    std::error_code one;
    if (it->is_directory(one))
      fs::permissions(it->path(), dir, one);
    else if (it->is_regular_file(one))
      fs::permissions(it->path(), file, one);
  }
}

const fs::path kCache = SAMPLE_TREE_CACHE;
// Set once this program has obtained the shared tree; without it SharedSampleTreeChanges skips the
// comparison.
std::atomic<bool> g_usedShared{false};

}  // namespace

// The tree is made (under the lock, which programs started together take in turn) unless the one
// there was made by this builder. "key" is written last, so a tree cut short by a failure or a
// kill is made again.
std::string MakeSampleTreeIn(const std::string& cacheDir, const std::string& builder) {
  const fs::path cache(cacheDir);
  std::error_code ec;
  fs::create_directories(cache, ec);
  // The builder must not inherit this descriptor: a flock lock lasts until every copy of the
  // descriptor is closed.
  const int lock = open((cache / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) {
    if (lock >= 0) close(lock);
    return {};
  }
  const fs::path tree = cache / "tree";
  const std::string key = BuilderKey(builder);
  std::string made;
  if (!key.empty() && ReadHostFile((cache / "key").string()) == key && fs::is_directory(tree, ec)) {
    made = tree.string();
  } else if (!key.empty()) {
    // The key goes first, so that a removal cut short cannot leave a valid key beside half a tree.
    fs::remove(cache / "key", ec);
    // Entries cannot be unlinked from a read-only folder.
    SetWritable(tree, true);
    fs::remove_all(tree, ec);
    // A busy machine can take minutes over the whole tree under the sanitizers.
    const RunResult r = RunProgram(builder, {tree.string()}, {}, 1200);
    if (r.exitCode == 0) {
      // Listed before the modes change, which is harmless to the comparison: chmod alters neither
      // size nor modification time.
      std::ofstream(cache / "listing", std::ios::binary | std::ios::trunc) << Joined(Listing(tree));
      SetWritable(tree, false);
      std::ofstream(cache / "key", std::ios::binary | std::ios::trunc) << key;
      made = tree.string();
    } else {
      std::fprintf(stderr, "The sample-data builder failed (exit %d):\n%s\n", r.exitCode, r.output.c_str());
    }
  }
  close(lock);
  return made;
}

std::string SharedSampleTree() {
  // Built or checked once per program; other threads wait for the first call, and a failure is
  // remembered, not tried again.
  static const std::string tree = MakeSampleTreeIn(kCache.string(), SAMPLE_BUILDER);
  if (!tree.empty()) g_usedShared = true;
  return tree;
}

std::string SharedSampleTreeChanges() {
  if (!g_usedShared) return {};
  return TreeChanges(kCache.string());
}

// A rewritten file gives both a "was:" and a "now:" line, a removed one only "was:", an added one
// only "now:".
std::string TreeChanges(const std::string& cacheDir) {
  const fs::path cache(cacheDir);
  std::vector<std::string> was, now = Listing(cache / "tree");
  std::istringstream lines(ReadHostFile((cache / "listing").string()));
  for (std::string l; std::getline(lines, l);) was.push_back(l);
  std::vector<std::string> gone, added;
  std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(gone));
  std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(added));
  std::string changes;
  for (const std::string& l : gone) changes += "was: " + l + "\n";
  for (const std::string& l : added) changes += "now: " + l + "\n";
  return changes;
}

// The walk reaches a folder before its contents, so each destination folder exists when its files
// arrive.
bool MakeSampleData(const std::string& dir) {
  const std::string shared = SharedSampleTree();
  if (shared.empty()) return false;
  const fs::path from(shared), to(dir);
  std::error_code ec;
  fs::create_directories(to, ec);
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path dest = to / Below(from, it->path());
    std::error_code one;
    if (it->is_directory(one)) {
      // create_directories also returns false when the folder already exists; only an error code
      // means failure.
      if (!fs::create_directories(dest, one) && one) return false;
      fs::permissions(dest, fs::perms::owner_all, fs::perm_options::add, one);
      continue;
    }
    // What is there already goes: a copy never writes through a file of the tree's.
    fs::remove(dest, one);
    if (it->file_size(one) >= kLinkedFrom) {
      fs::create_hard_link(it->path(), dest, one);
      // Skipping the rest matters: a link shares its mode with the tree's file, so adding write
      // permission below would make the cached file writable too.
      if (!one) continue;  // else (another file system) copied
    }
    if (!fs::copy_file(it->path(), dest, one)) return false;
    fs::permissions(dest, fs::perms::owner_write, fs::perm_options::add, one);
  }
  // An error in the walk ends the loop early, and this reports the copy as incomplete.
  return !ec;
}

// One copy per program, made on first use and deleted at normal exit. If the copying fails, the
// partial folder is removed with t and later calls return null as well.
const TempDir* SampleTree() {
  static const std::unique_ptr<TempDir> tree = [] {
    auto t = std::make_unique<TempDir>();
    return MakeSampleData(t->path()) ? std::move(t) : nullptr;
  }();
  return tree.get();
}

}  // namespace testing_support
