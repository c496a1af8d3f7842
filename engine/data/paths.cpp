/*
 * Builds full paths, package keys and name hashes from the game's backslash names, joining a root
 * held by the file layer with a data directory held here. The data directory sits behind a mutex
 * and is handed out as a copy, so a name is resolved against a snapshot of it. A leading backslash
 * in a name bypasses the data directory in each of the resolvers. Names without one depend on the
 * last SetDataDir, so that call comes before loading. The file also deletes directory contents,
 * tints 16-bit pixels and parses byte triples.
 */
#include "engine/data/paths.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/shell/debuglog.h"
#include "engine/display/pixelformat.h"
#include "platform/ascii.h"
#include "platform/files.h"

namespace {

// The root itself is the file layer's (plat::RootDir): one holder for the game and the libraries.
std::mutex g_pathMutex;
// Guarded by g_pathMutex. Empty until the first SetDataDir; from then on it ends in a backslash.
std::string g_dataDir;

// A full path: a drive ("C:...") or, on this host, an absolute path (the root itself is one).
bool HasDrive(std::string_view s) { return (s.size() >= 2 && s[1] == ':') || (!s.empty() && s[0] == '/'); }

using plat::LowerAscii;

// Windows-style wildcard match ('*' and '?'), ASCII case-insensitive.
bool WildMatch(std::string_view pat, std::string_view s) {
  // star is the last '*' met and mark the end of the text it covers so far. On a mismatch the star
  // takes one character more and matching resumes after it: "*.tmp" on "a.b.tmp" matches the first
  // dot, fails at 'b', and moves on to the second dot.
  size_t p = 0, i = 0, star = std::string_view::npos, mark = 0;
  while (i < s.size()) {
    if (p < pat.size() && (pat[p] == '?' || LowerAscii(pat[p]) == LowerAscii(s[i]))) {
      ++p;
      ++i;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      mark = i;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

// Each byte is weighted by its position from 1, so the order of letters counts, and so does their
// case. "a" gives t = 97 and h = -1649 modulo 2^32, 0xFFFFF98F, before the final XOR.
uint32_t Hash(std::string_view text, uint32_t finalXor) {
  uint32_t h = 0;
  uint32_t i = 1;
  for (char ch : text) {
    // Bytes above 0x7F enter as negative numbers; reading them unsigned would change the keys of
    // such names.
    int32_t c = static_cast<int8_t>(ch);
    uint32_t t = i * static_cast<uint32_t>(c) + h;
    t = static_cast<uint32_t>(uint64_t{t} % 2147483659ull);
    h = static_cast<uint32_t>(0u - 17u * t);
    ++i;
  }
  return h ^ finalXor;
}

}  // namespace

// "C:\Game\run.exe" becomes "C:\Game". A bare directory "C:\Game" would lose its last part too and
// become "C:", so pass a file path or end the directory in a backslash.
void SetRootPath(std::string_view text) {
  std::string root(text);
  // The search runs from the end down to the second character.
  for (size_t i = root.size(); i-- > 1;) {
    if (root[i] == '\\') {
      root.resize(i);
      break;
    }
  }
  plat::SetRootDir(root);
  DebugLog("RootPath = %s", root.c_str());
}

std::string GetRootPath() { return plat::RootDir(); }

// A returned pointer leads into g_dataDir itself and lasts only until the next SetDataDir. An
// empty dir becomes "\".
const char* SetDataDir(std::string_view dir) {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  g_dataDir.assign(dir);
  if (g_dataDir.empty() || g_dataDir.back() != '\\') {
    g_dataDir.push_back('\\');
    return g_dataDir.c_str();
  }
  return nullptr;
}

std::string GetDataDir() {
  std::lock_guard<std::mutex> lock(g_pathMutex);
  return g_dataDir;
}

// With root "C:\Game" and data directory "\data\map\", "x.map" gives "C:\Game\data\map\x.map". A
// data directory that is itself a full path replaces the root.
std::string ResolvePath(std::string_view name) {
  std::string root = GetRootPath();
  std::string data = GetDataDir();
  if (!name.empty() && name[0] == '\\') return root + std::string(name);
  if (HasDrive(name)) return std::string(name);
  if (HasDrive(data)) return data + std::string(name);
  return root + data + std::string(name);
}

std::string DataRelativeName(std::string_view name) {
  if (!name.empty() && name[0] == '\\') return std::string(name);
  return GetDataDir() + std::string(name);
}

std::string PackRelativeName(std::string_view name) {
  std::string key;
  if (!name.empty() && name[0] == '\\') {
    key.assign(name.substr(1));
  } else {
    std::string data = GetDataDir();
    // Dropping the first character relies on the data directory beginning with a backslash:
    // "\Data\Map\" and "A.Map" give "data\map\a.map".
    if (!data.empty()) key = data.substr(1) + std::string(name);
    else key.assign(name);
  }
  return LowerAscii(key);
}

std::string CdPath(std::string_view name) {
  if (!name.empty() && name[0] == '\\') return "C:" + std::string(name);
  return "C:" + GetDataDir() + std::string(name);
}

// Anything but Missing counts, so a directory gives 1 too.
int FileExists(std::string_view fullPath) { return plat::KindOf(fullPath) != plat::PathKind::Missing ? 1 : 0; }

// Both hashes share one loop and differ only in the last XOR, so names that collide in one collide
// in the other.
uint32_t NameHash(std::string_view text) { return Hash(text, 0x12345678u); }
uint32_t NameHash2(std::string_view text) { return Hash(text, 0x87654321u); }

int MakeNumberedFileName(std::string& name, int16_t n) {
  if (name.empty()) return 0;
  const size_t len = name.size();
  std::string ext = name.substr(len >= 3 ? len - 3 : 0);
  size_t cut;
  // In "WalkS03.mpc" (11 characters) index 4 is 'S', so the old number is cut off with it;
  // "Walk.mpc" has 'a' at index 1 and loses only ".mpc". The extension is taken to be three
  // characters long.
  if (len >= 7 && (name[len - 7] == 'S' || name[len - 7] == 's')) cut = len - 7;
  else cut = len >= 4 ? len - 4 : 0;  // names shorter than the dot and extension keep nothing before it
  char tail[32];
  std::snprintf(tail, sizeof(tail), "S%02d.", static_cast<int>(n));
  name = name.substr(0, cut) + tail + ext;
  return 1;
}

void DeleteDirFiles(std::string_view dir, std::string_view name, std::string_view ext) {
  std::string full = GetRootPath();
  if (dir.empty() || dir[0] != '\\') full.push_back('\\');
  full += dir;
  std::vector<plat::DirEntry> entries;
  // A directory that cannot be listed ends the call silently with nothing deleted.
  if (!plat::ListDir(full, &entries)) return;
  const std::string pattern = std::string(name) + "." + std::string(ext);
  const bool all = (name == "*" && ext == "*");  // "*.*" also matches names without a dot
  for (const plat::DirEntry& e : entries) {
    if (e.kind == plat::PathKind::Directory) continue;
    if (all || WildMatch(pattern, e.name)) plat::RemoveFile(full + "\\" + e.name);
  }
}

// The current directory stays where it is: Linux removes a directory that a process has as its
// current one, and a relative name keeps meaning the directory the player started in.
void RemoveDataDir(std::string_view dir) {
  // An empty dir would name the root itself, and its files would be deleted.
  if (dir.empty()) return;
  DeleteDirFiles(dir, "*", "*");
  std::string full = GetRootPath();
  if (dir[0] != '\\') full.push_back('\\');
  full += dir;
  plat::RemoveDir(full);  // only when empty
}

int TintPixels16(uint16_t* pixels, int count, uint8_t level, int add, uint16_t colour, int stride) {
  if (!pixels || count < 2) return 1;
  // 1/31, which maps a 5-bit value onto 0..1.
  const float k = 0.032258064f;
  const float L = level * k;
  const float R = ((colour >> 10) & 0x1F) * k;
  const float G = ((colour >> 5) & 0x1F) * k;
  const float B = (colour & 0x1F) * k;
  const PixelLayout& f = ScreenPixelLayout();
  const uint32_t rMax = f.redMask >> f.redShift, gMax = f.greenMask >> f.greenShift, bMax = f.blueMask >> f.blueShift;
  auto channel = [&](uint32_t c, float factor, uint32_t max) {
    // Products outside the channel's range are clamped rather than spilling into the next field.
    const float v = (static_cast<float>(c) + static_cast<float>(add)) * factor * L;
    if (v <= 0.0f) return 0u;
    const uint32_t u = v >= static_cast<float>(max) ? max : static_cast<uint32_t>(v);
    return u > max ? max : u;
  };
  for (int i = 1; i < count; ++i) {
    // Index 0 is passed over by the loop's start, later row starts here. A stride of 0 or less
    // treats the pixels as one row.
    if (stride > 0 && i % stride == 0) continue;
    uint16_t p = pixels[i];
    uint32_t r = (p & f.redMask) >> f.redShift;
    uint32_t g = (p & f.greenMask) >> f.greenShift;
    uint32_t b = (p & f.blueMask) >> f.blueShift;
    pixels[i] = static_cast<uint16_t>((channel(r, R, rMax) << f.redShift) | (channel(g, G, gMax) << f.greenShift) |
                                      (channel(b, B, bMax) << f.blueShift));
  }
  return 1;
}

void ParseByteTriple(const char* text, uint8_t out[3]) {
  if (!text || !out) return;
  auto part = [](const char* s, size_t n) {
    char buf[16];
    if (n > 15) n = 15;
    std::memcpy(buf, s, n);
    buf[n] = 0;
    // The cast keeps the low byte, so "300" gives 44.
    return static_cast<uint8_t>(std::strtol(buf, nullptr, 10));  // atoi, without its overflow
  };
  const char* c1 = std::strchr(text, ',');
  if (!c1) return;
  out[0] = part(text, static_cast<size_t>(c1 - text));
  // A first or second part is stored only when a comma follows it: "10,20" sets out[0] to 10 and
  // leaves out[1] and out[2] alone.
  const char* c2 = std::strchr(c1 + 1, ',');
  if (!c2) return;
  out[1] = part(c1 + 1, static_cast<size_t>(c2 - c1 - 1));
  out[2] = part(c2 + 1, std::strlen(c2 + 1));
}
