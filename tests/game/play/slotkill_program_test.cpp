// The real program killed in the middle of a save over a good slot, at each step between the
// slot's files flushed beside their places and the last of them in place (GAME_KILL_AFTER), and
// started again: before anything shows the slot it is all the old save or all the new one,
// package, description and shot alike, and nothing of the save's own (a file beside, the slot's
// mark) is left in the slot's directory or the shots'. The rows run side by side, each program
// on its own copy of the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/sample_program.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSlotFiles[] = {"Save/s1/Save1.dat", "Save/s1/GameSave.ini", "Save/Shot/S0.bmp"};
// New Game on the title.
constexpr const char* kNewGame = "10 move 648 268\n12 button down left\n13 button up left\n";

std::vector<std::string> SlotOf(const TempDir& root) {
  std::vector<std::string> files;
  for (const char* f : kSlotFiles) files.push_back(root.Exists(f) ? root.ReadFile(f) : std::string("<none>"));
  return files;
}

std::vector<std::string> EntriesOf(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Row {
  const char* kill;  // GAME_KILL_AFTER; null: the save runs whole
  bool finished;     // the slot holds the new save after the next start
};

// clang-format off
const Row kRows[] = {
    {nullptr,                     true},
    // Before the slot's mark: the new files dropped.
    {"flush Save1.dat.tmp",       false},
    {"flush GameSave.ini.tmp",    false},
    {"flush S0.bmp.tmp",          false},
    // The mark in: the placements finished.
    {"place Placing.mark",        true},
    {"place Save1.dat",           true},
    {"place GameSave.ini",        true},
    {"place S0.bmp",              true},
};
// clang-format on

struct Outcome {
  int saveExit = -1, startExit = -1;
  std::string output;
  std::vector<std::string> slot, slotDir, shotDir;
};

class SlotKillProgramTest : public SampleProgramTest {};

TEST_F(SlotKillProgramTest, AKilledSaveLeavesTheSlotAllOldOrAllNewAtTheNextStart) {
  // The good slot: New Game, saved at once.
  RunResult r =
      Run(std::string(kNewGame) + sample_save::SaveFrom(300), 380, {{"GAME_FIXED_TIME", "2003-03-07 09:05:00"}});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::vector<std::string> old = SlotOf(m_root);
  for (const std::string& f : old) ASSERT_NE(f, "<none>") << m_root.ReadFile("debug.txt");

  // Each row: another game (the hero walked away first) saved over it, killed at the step, then
  // a start that stays on the title.
  const std::string save = std::string(kNewGame) + "130 move 600 400\n132 button down left\n133 button up left\n" +
                           sample_save::SaveFrom(300);
  std::vector<Outcome> outcomes(std::size(kRows));
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < std::size(kRows);) {
      TempDir root;
      fs::copy(m_root.path(), root.path(), fs::copy_options::recursive);
      fs::remove_all(root.path() + "/snaps");
      std::map<std::string, std::string> env = {{"GAME_FIXED_TIME", "2004-04-08 10:00:00"}};
      if (kRows[i].kill) env["GAME_KILL_AFTER"] = kRows[i].kill;
      Outcome& o = outcomes[i];
      RunResult saved = RunOn(root, save, 380, env);
      o.saveExit = saved.exitCode;
      RunResult started = RunOn(root, "", 30);
      o.startExit = started.exitCode;
      o.output = saved.output + started.output + root.ReadFile("debug.txt");
      o.slot = SlotOf(root);
      o.slotDir = EntriesOf(root.path() + "/Save/s1");
      o.shotDir = EntriesOf(root.path() + "/Save/Shot");
    }
  };
  const size_t lanes = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
  std::vector<std::thread> workers;
  for (size_t i = 0; i < lanes; ++i) workers.emplace_back(work);
  for (std::thread& t : workers) t.join();

  const std::vector<std::string>& fresh = outcomes[0].slot;
  ASSERT_EQ(outcomes[0].saveExit, 0) << outcomes[0].output;
  for (size_t f = 0; f < old.size(); ++f) ASSERT_NE(fresh[f], old[f]) << kSlotFiles[f] << ": the new save differs";
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(row.kill ? row.kill : "no kill");
    EXPECT_EQ(o.saveExit, row.kill ? 9 : 0) << o.output;
    EXPECT_EQ(o.startExit, 0) << o.output;
    const std::vector<std::string>& want = row.finished ? fresh : old;
    for (size_t f = 0; f < want.size(); ++f)
      EXPECT_TRUE(o.slot[f] == want[f]) << kSlotFiles[f] << ": " << o.slot[f].size() << " bytes, "
                                        << (row.finished ? "the new save's " : "the old save's ") << want[f].size();
    EXPECT_EQ(o.slotDir, (std::vector<std::string>{"GameSave.ini", "Save1.dat"}));
    EXPECT_EQ(o.shotDir, (std::vector<std::string>{"S0.bmp"}));
  }
}

// A first start on a tree without \Save makes the directory and flushes it in the root, so that
// a slot saved into it cannot be lost with it: killed right after the root's flush, the start
// has made it.
TEST_F(SlotKillProgramTest, TheSaveDirectoryAStartMakesIsFlushedInTheRoot) {
  fs::remove_all(m_root.path() + "/Save");
  const std::string root = fs::path(m_root.path()).filename().string();
  const RunResult r = Run("", 30, {{"GAME_KILL_AFTER", "flush dir " + root}});
  EXPECT_EQ(r.exitCode, 9) << r.output << m_root.ReadFile("debug.txt");
  EXPECT_TRUE(fs::is_directory(m_root.path() + "/Save"));
}

}  // namespace
