// A temporary game root for the data-file tests: the root set for both the game's paths and the
// host mapping, an empty package set, and helpers that write fixtures below it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/shell/debuglog.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRootPath(m_root.path() + "\\game");
    SetDataDir("\\");
    gc_PackSet.Reset();
    ClearDebugLog();
  }
  void TearDown() override {
    gc_PackSet.Reset();
    SetDataDir("\\");
  }
  // rel uses slashes, below the root.
  void Write(const std::string& rel, const std::string& bytes) { m_root.WriteFile(rel, bytes); }
  std::string ReadBack(const std::string& rel) const { return m_root.ReadFile(rel); }
  bool Exists(const std::string& rel) const { return m_root.Exists(rel); }
  const std::string& Root() const { return m_root.path(); }

  testing_support::TempDir m_root;
};
