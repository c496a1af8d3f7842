// A save slot through the game: the files of a fresh slot (a new game in the sample town, saved)
// with the input's mutations of them, of their FileList.ini and of the package they are packed
// into, then loaded, played, saved and loaded again by gc_Game. A slot that loaded and saved must load again: a save
// never writes what its load refuses.
//
// The input is a list of pieces split at "\0FZ\1"; the first byte of a piece picks what it
// changes, by its remainder over the slot's file count n plus 3:
//   below n  a slot file (by its place in the sorted list): the rest is its new content;
//   n        FileList.ini: the rest replaces the list the package would carry;
//   n + 1    the built package: four bytes of offset (little-endian, taken modulo the package's
//            size plus one), then bytes written over it from there; no bytes cuts it there;
//   n + 2    the package's writing: a byte of flags (1 unsorted, 2 the first record twice,
//            4 raw blocks, the upper five bits the block tables' filler), then a byte picking
//            a damage; the rest is ignored.
// Files no piece names keep the fresh slot's bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_town.h"
#include "tools/writers/pack_writer.h"

namespace {

constexpr std::string_view kSplit("\0FZ\1", 4);

// The fresh slot's files as the save left them in the working directory, FileList.ini aside.
std::vector<std::pair<std::string, std::string>>& SlotFiles() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

bool Ready() {
  if (!fuzz_town::Start()) {
    std::fprintf(stderr, "fuzz_saveslot: the sample town did not start:\n%s\n", DebugLogText().c_str());
    return false;
  }
  for (const auto& e : std::filesystem::directory_iterator(fuzz_town::Host("Save/Game"))) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "FileList.ini" && name != "Filelist.ini")
      SlotFiles().emplace_back(name, fuzz_town::Read("Save/Game/" + name));
  }
  std::sort(SlotFiles().begin(), SlotFiles().end());
  return !SlotFiles().empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz_town::NoLeakCheckPerInput(argc, argv);
  if (!Ready()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::pair<std::string, std::string>> files = SlotFiles();
  const size_t n = files.size();
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  std::string fileList = writers::FileListIni(names);
  std::vector<std::string_view> patches;
  writers::PackOptions options;
  writers::BlockMode mode = writers::BlockMode::Compressed;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < input.size();) {
    size_t end = input.find(kSplit, at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view piece = input.substr(at, end - at);
    at = end + kSplit.size();
    if (piece.empty()) continue;
    const size_t pick = static_cast<uint8_t>(piece[0]) % (n + 3);
    const std::string_view rest = piece.substr(1);
    if (pick < n) {
      files[pick].second = std::string(rest);
    } else if (pick == n) {
      fileList = std::string(rest);
    } else if (pick == n + 1) {
      patches.push_back(rest);
    } else {
      const uint8_t flags = rest.size() > 0 ? static_cast<uint8_t>(rest[0]) : 0;
      const uint8_t damage = rest.size() > 1 ? static_cast<uint8_t>(rest[1]) : 0;
      options.unsorted = flags & 1;
      options.duplicate = flags & 2;
      options.damage = static_cast<writers::PackDamage>(damage % 5);
      mode = flags & 4 ? writers::BlockMode::Raw : writers::BlockMode::Compressed;
      options.filler = static_cast<uint8_t>(flags >> 3);
    }
  }
  std::vector<writers::PackFile> pack;
  pack.emplace_back("FileList.ini", fileList, mode);
  for (const auto& [name, bytes] : files) pack.emplace_back(name, bytes, mode);
  std::string package = writers::BuildPack(pack, options);
  for (const std::string_view patch : patches) {
    if (patch.size() < 4) continue;
    uint32_t offset = 0;
    for (int i = 0; i < 4; ++i) offset |= static_cast<uint32_t>(static_cast<uint8_t>(patch[i])) << (8 * i);
    const size_t from = offset % (package.size() + 1);
    const std::string_view over = patch.substr(4);
    if (over.empty()) {
      package.resize(from);
    } else {
      if (package.size() < from + over.size()) package.resize(from + over.size());
      package.replace(from, over.size(), over);
    }
  }

  if (!fuzz_town::Restart()) std::abort();
  fuzz_town::Put("Save/s1/Save1.dat", package);
  if (gc_Game.Load(1) != 1) return 0;
  fuzz_town::Play(3);
  if (gc_Game.Save(1) != 1) return 0;
  gc_Game.Clear();
  if (gc_Game.Load(1) != 1) {
    std::fprintf(stderr, "fuzz_saveslot: a slot that loaded and saved did not load again:\n%s\n",
                 DebugLogText().c_str());
    std::abort();
  }
  fuzz_town::Play(3);
  return 0;
}
