// The sample town for the fuzz targets that play: a copy of the sample tree (which the build
// makes once, FUZZ_SAMPLE_TREE) in the fuzz root, the program started on it in process as the
// play tests start it, a new game loaded and saved into slot 2. Each input starts again from
// that slot, so that an input plays the same wherever it comes in a run.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "fuzz/fuzz_root.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/input.h"
#include "platform/system.h"
#include "screens/hud/hud.h"
#include "screens/panels/panels.h"
#include "tests/game/sample_play.h"
#include "tools/writers/ini_writer.h"

// The allocations that host libraries keep until the process ends, which the leak check at the
// end of a run is not to report (as in the test programs).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libasound\nleak:libpulse\n";
}

namespace fuzz_town {

constexpr int kFreshSlot = 2;

inline uint32_t& Tick() {
  static uint32_t tick = 1000;
  return tick;
}

// The game keeps what it loaded (pictures, sounds, fonts) from one input to the next, so an input
// ends with more blocks held than it started with: libFuzzer's check of each such input for
// leaks would run every input twice and scan the whole heap. The targets that play turn it off
// (-detect_leaks=0 added to their arguments); the check at the end of a run stays.
inline void NoLeakCheckPerInput(int* argc, char*** argv) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  static char flag[] = "-detect_leaks=0";
  args.insert(args.begin() + 1, flag);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
}

// Frames of play 31 ms apart on the held clock.
inline void Play(int frames) {
  for (int i = 0; i < frames; ++i) {
    plat::SetTestTick(Tick() += 31);
    RunStateFrame();
  }
}

inline std::string Host(const std::string& rel) { return FuzzRoot() + "/" + rel; }
inline void Put(const std::string& rel, const std::string& bytes) { writers::WriteHostFile(Host(rel), bytes); }
inline std::string Read(const std::string& rel) {
  std::ifstream in(Host(rel), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The fresh slot's package as the start saved it.
inline std::string& FreshPackage() {
  static std::string bytes;
  return bytes;
}
inline std::string FreshPackageRel() {
  const std::string n = std::to_string(kFreshSlot);
  return "Save/s" + n + "/Save" + n + ".dat";
}

// The sample tree copied into the fuzz root, once.
inline bool CopyTree() {
  namespace fs = std::filesystem;
  static const bool copied = [] {
    std::error_code error;
    fs::copy(FUZZ_SAMPLE_TREE, FuzzRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    return !error;
  }();
  return copied;
}

// The town started and the fresh slot saved; false when a step failed (the log says which).
inline bool Start() {
  if (!CopyTree()) return false;
  plat::SetTestTick(Tick());
  if (!sample_play::Start(FuzzRoot())) return false;
  plat::FeedFocus(false);
  plat::FeedFocus(true);
  Play(2);
  gc_Game.Clear();
  if (gc_Game.Load(0) != 1 || !gc_Player.Npc()) return false;
  // The bars, which a new game's script shows once it has faded in.
  GuiHud::ShowBars();
  Play(2);
  if (gc_Game.Save(kFreshSlot) != 1) return false;
  FreshPackage() = Read(FreshPackageRel());
  // The program's own end, before the globals go: the libraries and the owners freed in order.
  std::atexit([] {
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_Game.Clear();
    sample_play::Stop();
  });
  return !FreshPackage().empty();
}

// What a frame left open is closed, the fresh slot loaded again in the play state, the random
// sequence started afresh and the log emptied.
inline bool Restart() {
  gc_ScriptRunner.End();
  gc_ScriptRunner.ClearQueue();
  GuiPanels::CloseAll();
  gc_Game.EndWideScreen();
  Put(FreshPackageRel(), FreshPackage());
  gc_Game.Clear();
  const bool ok = gc_Game.Load(kFreshSlot) == 1;
  if (GetGameState() != GS_PLAY) SetGameState(GS_PLAY);
  // The same chances for every input, as a run of the input alone has them.
  std::srand(1);
  ClearDebugLog();
  return ok;
}

}  // namespace fuzz_town
