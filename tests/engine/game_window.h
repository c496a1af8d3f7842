// The game's window class and its one main window, made once by the tests that open the display.
#pragma once

#include <gtest/gtest.h>

#include "engine/shell/gamemain.h"
#include "platform/app.h"

inline void OpenGameWindow() {
  ASSERT_TRUE(RegisterGameClass());
  if (!plat::MainWindowExists()) {
    ASSERT_TRUE(CreateGameWindow());
  }
}
