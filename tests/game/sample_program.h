// The real program run over a copy of the sample tree: input from a file, snapshots and a fixed
// clock, for the tests that play the game from outside.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/test_support.h"

class SampleProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing_support::MakeSampleData(m_root.path())); }
  // FRAMES frames of the program fed INPUT, 20 ms a frame, silent, its snapshots in snaps/;
  // EXTRA adds to the environment.
  testing_support::RunResult Run(const std::string& input, int frames,
                                 const std::map<std::string, std::string>& extra = {}) {
    return RunOn(m_root, input, frames, extra);
  }
  // The same on another copy of the tree.
  static testing_support::RunResult RunOn(const testing_support::TempDir& root, const std::string& input, int frames,
                                          const std::map<std::string, std::string>& extra = {}) {
    root.WriteFile("input.txt", input);
    std::map<std::string, std::string> env = {{"GAME_EXIT_AFTER", std::to_string(frames)},
                                              {"GAME_FIXED_TICK", "20"},
                                              {"GAME_NULL", "audio"},
                                              {"GAME_SNAP", root.path() + "/snaps"},
                                              {"GAME_INPUT", root.path() + "/input.txt"}};
    env.insert(extra.begin(), extra.end());
    return testing_support::RunProgram(GAME_BINARY, {"--root", root.path()}, env);
  }
  // A key line ("GodMode=1") added to the [Init] section of the tree's Game.ini.
  void AddInitKey(const std::string& line) {
    std::string ini = m_root.ReadFile("Game.ini");
    const size_t at = ini.find("[Init]\r\n");
    ASSERT_NE(at, std::string::npos);
    ini.insert(at + 8, line + "\r\n");
    m_root.WriteFile("Game.ini", ini);
  }
  // The snapshot of frame FRAME, empty when none was written.
  std::string Snap(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "snaps/frame-%05d.bmp", frame);
    return m_root.Exists(name) ? m_root.ReadFile(name) : std::string();
  }

  testing_support::TempDir m_root;
};
