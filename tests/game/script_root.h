// A temporary game root for the script tests (the data root of the engine's tests) with
// \Save\Game made, the runner idle with nothing queued, the links and the engine's scene empty
// and the play state current.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/script/scriptlinks.h"
#include "game/script/scriptrunner.h"
#include "platform/system.h"
#include "tests/engine/data_root.h"

class ScriptRootTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    m_root.Make("Save/Game/x");
    Reset();
    GameState = GS_PLAY;
  }
  void TearDown() override {
    Reset();
    plat::ClearTestTick();
    GameState = GS_SCRIPT;
    TOption::SetFadeLum(31);
    DataRootTest::TearDown();
  }
  static void Reset() {
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_ScriptRunner.ResetTrap();
    g_ScriptLinks = TScriptLinks{};
    g_GameLayers = TGameLayers{};
  }

  // Steps the runner once a frame while it is busy, at most max frames; the frames it took.
  static int RunToEnd(int max = 1000) {
    int frames = 0;
    while (gc_ScriptRunner.IsBusy() && frames < max) {
      gc_ScriptRunner.Run();
      ++frames;
    }
    return frames;
  }
  static bool Logged(const std::string& line) { return DebugLogText().find(line + "\r\n") != std::string::npos; }
};
