// A temporary game root for the script tests with \Save\Game made, the runner idle with nothing
// queued, the engine's scene empty, the play state current with a fresh play object whose draw
// and update ticks are always due (so a paced command steps on every call), the player's input on
// and the countdown stopped, and helpers that run a script text. ScriptSteps puts them over any
// root fixture (ScriptRootTest: the data root of the engine's tests).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/layers.h"
#include "engine/shell/option.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/system.h"
#include "screens/hud/timer.h"
#include "tests/engine/data_root.h"
#include "tests/game/program_layers.h"
#include "tools/writers/script_writer.h"

template <typename Root>
class ScriptSteps : public Root {
 protected:
  void SetUp() override {
    Root::SetUp();
    this->m_root.Make("Save/Game/x");
    Reset();
    gc_Game.m_bDrawDue = gc_Game.m_bUpdateDue = 1;
    GameState = GS_PLAY;
  }
  void TearDown() override {
    Reset();
    plat::ClearTestTick();
    GameState = GS_SCRIPT;
    TOption::SetFadeLum(31);
    Root::TearDown();
  }
  static void Reset() {
    gc_ScriptRunner.End();
    gc_ScriptRunner.ClearQueue();
    gc_ScriptRunner.ResetTrap();
    InstallGameLayers();
    gc_Game = TGame{};
    gc_Player.m_bCanInput = 1;
    gc_Timer.Stop();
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
  // Lets the script before it end, then queues the text as a script; the runner has opened it
  // and no statement ran yet.
  void Start(const std::string& text) {
    RunToEnd();
    this->Write("script/common/t.txt", writers::ScriptText().Line(text).Text());
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("t.txt");
    ASSERT_EQ(gc_ScriptRunner.GetState(), 1u);
  }
  void RunScript(const std::string& text) {
    Start(text);
    RunToEnd();
  }
  static int Var(const char* name) {
    int v = -1;
    GetScriptVar(name, &v);
    return v;
  }
  static bool Logged(const std::string& line) { return DebugLogText().find(line + "\r\n") != std::string::npos; }
};

using ScriptRootTest = ScriptSteps<DataRootTest>;
