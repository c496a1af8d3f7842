// The Ombrel tests' fixture: a temporary directory for the files and a library left empty.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ombrel/ombrel.h"
#include "platform/system.h"
#include "tests/support/test_support.h"

class RlaTest : public ::testing::Test {
 protected:
  void SetUp() override { RLA_FreeResource(); }
  void TearDown() override { RLA_FreeResource(); }

  const testing_support::TempDir& Dir() const { return m_dir; }

  // Writes the bytes to a new file of the temporary directory; its host path.
  std::string Write(const std::string& bytes) {
    std::string name = testing_support::Cat("f", std::to_string(m_files++), ".rla");
    m_dir.WriteFile(name, bytes);
    return m_dir.path() + "/" + name;
  }

  static void ExpectNothingLoaded() {
    EXPECT_EQ(RLA_GetImagePtr(), nullptr);
    EXPECT_EQ(RLA_GetAlphaPtr(), nullptr);
    EXPECT_EQ(RLA_GetZChannelsPtr(), nullptr);
    int w = -1, h = -1;
    EXPECT_EQ(RLA_GetWindowSize(&w, &h), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }

 private:
  testing_support::TempDir m_dir;
  int m_files = 0;
};
