// The sample town played in process on a copy of the sample tree, 31 ms a frame on the held
// clock: the real input (keys, the pointer and its buttons as the host gives them), scripts
// queued on the real runner, and where on the screen the shops' goods lie.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/itembox.h"
#include "platform/input.h"
#include "platform/system.h"
#include "screens/goods/iteminfo.h"
#include "screens/panels/panels.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/script_writer.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"

class TownPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    // The clock is held from the start on, so that every timer the start sets runs on it.
    plat::SetTestTick(m_tick);
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    // The window has the focus, so that the input is read.
    plat::FeedFocus(false);
    plat::FeedFocus(true);
    Play(2);
    // The bars, which a new game's script shows once it has faded in.
    ASSERT_TRUE(RunScript({"ShowBottomWnd;"}));
  }
  void TearDown() override {
    // A shop, a question or a tip left open would still be open in the next test's game.
    GuiPanels::CloseAll();
    gc_GuiItemInfo.Close();
    // The pointer back in the corner where a new process has it: the next test draws the cursor.
    plat::FeedPointer(0, 0);
    plat::FeedFocus(false);
    sample_play::Stop();
    plat::ClearTestTick();
  }

 public:
  // The steps below are the tests' own, also for the situations their tables hold.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
  }
  // Frames until done holds, at most frames of them; whether it held.
  template <class Done>
  bool PlayUntil(int frames, Done done) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Play(1);
    }
    return done();
  }
  // A click of the button (0 left, 1 right) at (x, y), a few frames for each step.
  void Click(int x, int y, int button = 0) {
    plat::FeedPointer(x, y);
    Play(2);
    plat::FeedButton(button, true);
    Play(2);
    plat::FeedButton(button, false);
    Play(12);  // well apart from the next click: no double click
  }
  void Click(const std::pair<int, int>& at, int button = 0) { Click(at.first, at.second, button); }
  void Key(uint8_t code) {
    plat::FeedKey(code, true);
    Play(2);
    plat::FeedKey(code, false);
    Play(2);
  }
  static std::pair<int, int> Middle(const plat::Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  // The new game's script as the title's New Game queues it (its gifts for the road, the town
  // loaded afresh), run until the runner is idle. Whether it ended.
  bool NewGame() {
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("NewGame.txt");
    return PlayUntil(400, [] { return !gc_ScriptRunner.IsBusy(); });
  }

  // A script of these lines, queued from \script\common as a talk would queue one, run until
  // the runner is idle. Whether it ended.
  bool RunScript(std::initializer_list<const char*> lines) {
    writers::ScriptText script;
    for (const char* line : lines) script.Line(line);
    m_root.WriteFile("script/common/probe.txt", script.Text());
    SetDataDir("\\script\\common");
    gc_ScriptRunner.Push("probe.txt");
    return PlayUntil(200, [] { return !gc_ScriptRunner.IsBusy(); });
  }

  // The screen point inside the item of goods number id that a box shows from list, (-1, -1)
  // when it shows none.
  static std::pair<int, int> PointOfGoods(TvItemBox& box, const TGoodsList& list, int id) {
    for (int i = 0; i < box.CellCount(); ++i) {
      int cx = 0, cy = 0;
      box.IndexToCell(i, &cx, &cy);
      const TItemCell* cell = box.GetCell(cx, cy);
      if (!cell || cell->covered || cell->slot <= 0) continue;
      const TGoodsItem* item = list.Item(cell->slot);
      const TGoodsKind* kind = item && !item->IsEmpty() ? gc_GoodsKindList.Get(item->KindSlot) : nullptr;
      if (kind && kind->Id == id) return {box.m_rcScreen.left + cell->x + 6, box.m_rcScreen.top + cell->y + 6};
    }
    return {-1, -1};
  }

  testing_support::TempDir m_root;
  uint32_t m_tick = 1000;
};
