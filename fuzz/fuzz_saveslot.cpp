// A save slot through the game: the files of a fresh slot (a new game in the sample town, saved)
// with the input's mutations, packed as the slot's package, then loaded, played, saved and loaded
// again by gc_Game. A slot that loaded and saved must load again: a save never writes what its
// load refuses.
//
// The input is a list of pieces split at "\0FZ\1"; the first byte of a piece picks the slot's
// file (by its place in the sorted list), the rest is the file's new content. Files no piece
// names keep the fresh slot's bytes.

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
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at < input.size();) {
    size_t end = input.find(kSplit, at);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view piece = input.substr(at, end - at);
    if (!piece.empty()) files[static_cast<uint8_t>(piece[0]) % files.size()].second = std::string(piece.substr(1));
    at = end + kSplit.size();
  }
  std::vector<writers::PackFile> pack;
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  pack.emplace_back("FileList.ini", writers::FileListIni(names));
  for (const auto& [name, bytes] : files) pack.emplace_back(name, bytes);

  if (!fuzz_town::Restart()) std::abort();
  fuzz_town::Put("Save/s1/Save1.dat", writers::BuildPack(pack));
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
