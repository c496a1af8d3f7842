#include "tests/support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/system.h"

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "gametest-XXXXXX").string();
  char* p = mkdtemp(tmpl.data());
  m_path = p ? std::string(p) : std::string();
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!m_path.empty()) fs::remove_all(m_path, ec);
}

std::string TempDir::Make(const std::string& rel) const {
  fs::path p = fs::path(m_path) / rel;
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  return p.string();
}

void TempDir::WriteFile(const std::string& rel, const std::string& bytes) const {
  std::ofstream f(Make(rel), std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::ReadFile(const std::string& rel) const { return ReadHostFile((fs::path(m_path) / rel).string()); }

bool TempDir::Exists(const std::string& rel) const { return fs::exists(fs::path(m_path) / rel); }

std::string ReadHostFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

MessageBoxCapture::MessageBoxCapture() : m_file(m_dir.Make("boxes")) { setenv("GAME_BOXES", m_file.c_str(), 1); }

MessageBoxCapture::~MessageBoxCapture() { unsetenv("GAME_BOXES"); }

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
    if (bytes.size() - at < captionBytes + textBytes + 1) break;
    m_boxes.push_back(Box{bytes.substr(at + captionBytes, textBytes), bytes.substr(at, captionBytes), flags});
    at += captionBytes + textBytes + 1;
  }
  return m_boxes;
}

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
  for (const auto& [k, v] : env) all[k] = v;
  all.try_emplace("SDL_VIDEODRIVER", "dummy");
  all.try_emplace("SDL_AUDIODRIVER", "dummy");
  all.try_emplace("LSAN_OPTIONS", "suppressions=" TEST_LSAN_SUPPRESSIONS);
  std::vector<std::string> entries;
  for (const auto& [k, v] : all) entries.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipefd[2];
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
    _exit(127);
  }
  close(pipefd[1]);
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  char buf[4096];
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
  ssize_t n;
  while ((n = read(pipefd[0], buf, sizeof(buf))) > 0) result.output.append(buf, static_cast<size_t>(n));
  close(pipefd[0]);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

uint32_t BmpPixel(const std::string& bmp, int x, int y) {
  auto le = [&bmp](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                 static_cast<uint8_t>(bmp[at + 2]) << 16 |
                                 static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 3])) << 24);
  };
  if (bmp.size() < 54 || bmp.compare(0, 2, "BM") != 0 || (le(28) & 0xFFFF) != 24) return 0;
  const int w = static_cast<int>(le(18)), h = static_cast<int>(le(22));
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  const size_t at = le(10) + static_cast<size_t>(h - 1 - y) * stride + static_cast<size_t>(x) * 3;
  if (at + 3 > bmp.size()) return 0;
  return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bmp[at + 1])) << 8 | static_cast<uint8_t>(bmp[at]);
}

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

bool MakeSampleData(const std::string& dir) {
  // A busy machine can take minutes over the whole tree under the sanitizers.
  RunResult r = RunProgram(SAMPLE_BUILDER, {dir}, {}, 600);
  return r.exitCode == 0;
}

const TempDir* SampleTree() {
  static const std::unique_ptr<TempDir> tree = [] {
    auto t = std::make_unique<TempDir>();
    return MakeSampleData(t->path()) ? std::move(t) : nullptr;
  }();
  return tree.get();
}

}  // namespace testing_support
