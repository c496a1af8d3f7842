// The play screen: the 31 ms tick, frame skipping, the enemy bar and the debug-log key.
#include "game/play/game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/option.h"
#include "platform/system.h"
#include "tests/engine/data_root.h"
#include "tests/engine/drawing_target.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"

namespace {

// Each test starts from a value-initialised TGame with the test clock at 0. The NPC table and the
// options are globals that outlive a test, so TearDown puts back what the tests changed in them.
class GameTest : public DataRootTest {
 protected:
  void SetUp() override {
    DataRootTest::SetUp();
    SetScreenPixelLayout(true);
    m_game = TGame{};
    plat::SetTestTick(0);
  }
  void TearDown() override {
    plat::ClearTestTick();
    for (int i : m_used) g_Npc[i].Init(0);
    TOption::AutoSkipFrm = 1;
    DataRootTest::TearDown();
  }
  // Fills a record of the global table and notes its index, so that TearDown can empty it again.
  // Calling it twice for one index replaces the occupant; the index is then noted twice, which
  // only repeats the Init(0).
  TNpc& Npc(int index, const char* name, int life, int lifeMax) {
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    std::snprintf(n.m_szName, sizeof n.m_szName, "%s", name);
    n.m_nLife = life;
    n.m_nLifeMax = lifeMax;
    m_used.push_back(index);
    return n;
  }
  TGame m_game;
  std::vector<int> m_used;
};

TEST_F(GameTest, TheTickMakesUpdateAndDrawDueEvery31Ms) {
  struct Step {
    uint32_t now;
    int due;
  };
  // The first tick at 0 follows a last tick of 0: not due until 31 ms have passed.
  const Step steps[] = {{0, 0}, {20, 0}, {31, 1}, {51, 0}, {61, 0}, {62, 1}, {100, 1}};
  // Due times count from the last tick that was due: after 31, the ticks at 51 and 61 are 20 and
  // 30 ms on and too early, while 62 is exactly 31 ms on. The flags are cleared before each Tick,
  // so a 1 can only come from that call.
  for (const Step& s : steps) {
    plat::SetTestTick(s.now);
    m_game.m_bUpdateDue = m_game.m_bDrawDue = 0;
    m_game.Tick();
    EXPECT_EQ(m_game.m_dwNow, s.now);
    EXPECT_EQ(int(m_game.m_bUpdateDue), s.due) << s.now;
    EXPECT_EQ(int(m_game.m_bDrawDue), s.due) << s.now;
  }
}

TEST_F(GameTest, AFinishedSecondRetunesTheSkipTarget) {
  struct Case {
    uint32_t rate;
    int target;
  };
  const Case cases[] = {{35, 0}, {30, 0}, {25, 1}, {20, 1}, {15, 2}, {5, 3}, {1, 3}, {0, 2}};  // 0: unchanged
  for (const Case& c : cases) {
    m_game.m_sSkipTarget = 2;
    // With the count already at the target the frame is drawn, so the call returns 1 in every row,
    // even where the rate raises the target to 3.
    m_game.m_sSkipCount = 2;
    EXPECT_EQ(m_game.SkipFrameWith(1, c.rate), 1);
    EXPECT_EQ(m_game.m_sSkipTarget, c.target) << c.rate;
  }
  // Without AutoSkipFrm the target stays.
  TOption::AutoSkipFrm = 0;
  // Starts at 1 because a rate of 5 gives 3 in the cases above, so a retune would show. TearDown
  // turns AutoSkipFrm on again.
  m_game.m_sSkipTarget = 1;
  m_game.m_sSkipCount = 1;
  m_game.SkipFrameWith(1, 5);
  EXPECT_EQ(m_game.m_sSkipTarget, 1);
}

TEST_F(GameTest, TargetOneDrawsEveryOtherFrame) {
  // The count starts at the target, so the first frame is drawn and the next skipped. The rate of
  // 0 passed below leaves the target alone.
  m_game.m_sSkipTarget = 1;
  m_game.m_sSkipCount = 1;
  std::vector<int> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(m_game.SkipFrameWith(0, 0));
  EXPECT_EQ(drawn, (std::vector<int>{1, 0, 1, 0, 1, 0}));
}

// The bar drawn into a screen of the test's own: Left 300, Top 20, Width 200, Height 20.
class EnemyBarTest : public GameTest {
 protected:
  static constexpr int W = 800, H = 600;
  // Neither black nor red: dimming has to change it visibly, and RedRun must not count it.
  static constexpr uint16_t kGrey = 0x8410;
  void SetUp() override {
    GameTest::SetUp();
    m_screen.assign(size_t(W) * H, kGrey);
    // The pitch is in bytes, two per pixel. The target keeps drawing into this buffer, so tests
    // refill m_screen in place and never resize it.
    m_target.Use(m_screen.data(), W * 2, plat::Rect{0, 0, W, H});
    m_game.LoadEnemyBar();  // no file: the built-in layout
    m_game.m_rcFull = plat::Rect{0, 0, W, H};
    m_language = Language;
    Language = 1;  // the bitmap font, which has no glyphs here: only the bar is drawn
  }
  void TearDown() override {
    Language = m_language;
    GameTest::TearDown();
  }
  uint16_t At(int x, int y) const { return m_screen[size_t(y) * W + x]; }
  // Red pixels of the bar's middle row.
  int RedRun() const {
    // Columns 300 to 499 are the bar's whole width, so the count is the filled width in pixels, 0
    // to 200.
    int n = 0;
    for (int x = 300; x < 500; ++x) n += At(x, 30) == MakeColor16(255, 0, 0);
    return n;
  }
  std::vector<uint16_t> m_screen;
  DrawingTarget m_target;
  int m_language = 0;
};

TEST_F(EnemyBarTest, FillsByLifeAndDimsTheRest) {
  struct Case {
    int life, lifeMax, red;
  };
  // The red width is 200 * life / lifeMax rounded down: 1 of 3 gives 66.67, drawn as 66.
  const Case cases[] = {{0, 100, 0}, {50, 100, 100}, {100, 100, 200}, {33, 100, 66}, {1, 3, 66}};
  for (const Case& c : cases) {
    // Red left by the full bar of one round would otherwise be counted in the next.
    std::fill(m_screen.begin(), m_screen.end(), kGrey);
    Npc(5, "wolf", c.life, c.lifeMax);
    m_game.SetEnemy(5);
    m_game.DrawEnemyBar();
    EXPECT_EQ(RedRun(), c.red) << c.life;
    // The unfilled part is dimmed; nothing outside the bar changes.
    if (c.red < 200) {
      EXPECT_NE(At(499, 30), kGrey) << c.life;
    }
    // (499, 39) is the bar's last pixel, changed at any life; the three points after it lie just
    // outside the right, left and bottom edges.
    EXPECT_NE(At(499, 39), kGrey);
    EXPECT_EQ(At(500, 30), kGrey);
    EXPECT_EQ(At(299, 30), kGrey);
    EXPECT_EQ(At(300, 40), kGrey);
  }
}

TEST_F(EnemyBarTest, GoneTenSecondsAfterItWasSet) {
  Npc(7, "boar", 10, 10);
  // SetEnemy stamps the bar with m_dwNow, which Tick takes from the clock, so Tick comes first. At
  // 11000 exactly 10000 ms have passed and the bar still shows; one more millisecond ends it.
  plat::SetTestTick(1000);
  m_game.Tick();
  m_game.SetEnemy(7);
  m_game.m_dwNow = 11000;
  m_game.DrawEnemyBar();
  EXPECT_EQ(m_game.m_sEnemy, 7);
  EXPECT_EQ(RedRun(), 200);
  std::fill(m_screen.begin(), m_screen.end(), kGrey);
  m_game.m_dwNow = 11001;
  m_game.DrawEnemyBar();
  EXPECT_EQ(m_game.m_sEnemy, 0);
  EXPECT_EQ(RedRun(), 0);
}

TEST_F(EnemyBarTest, AnExpiredBarComesBackForAnotherOrForThisOneAfterAnother) {
  Npc(7, "boar", 10, 10);
  Npc(8, "wolf", 10, 10);
  m_game.HoverEnemy(7);
  EXPECT_EQ(m_game.GetEnemy(), 7);  // an empty bar takes the first one pointed at
  m_game.m_dwNow = 10001;
  m_game.DrawEnemyBar();
  EXPECT_EQ(m_game.GetEnemy(), 0);
  // The expired bar still remembers 7 as the last one set, so resting the pointer on him does not
  // bring it back. Setting 8 replaces that memory, and 7 is accepted again.
  m_game.HoverEnemy(7);
  EXPECT_EQ(m_game.GetEnemy(), 0);
  m_game.HoverEnemy(8);
  EXPECT_EQ(m_game.GetEnemy(), 8);
  EXPECT_EQ(m_game.m_dwEnemyTick, 10001u);
  m_game.HoverEnemy(7);
  EXPECT_EQ(m_game.GetEnemy(), 7);
  // Once the one last set is gone, a character in its slot is another.
  m_game.ClearEnemy(7);
  Npc(7, "deer", 10, 10);
  m_game.HoverEnemy(7);
  EXPECT_EQ(m_game.GetEnemy(), 7);
}

TEST_F(EnemyBarTest, HidesOnceTheRecordIsNoLongerThatCharacter) {
  Npc(9, "bandit", 10, 10);
  m_game.SetEnemy(9);
  g_Npc[9].Init(0);  // removed
  m_game.DrawEnemyBar();
  EXPECT_EQ(m_game.m_sEnemy, 0);
  EXPECT_EQ(RedRun(), 0);

  Npc(9, "bandit", 10, 10);
  m_game.SetEnemy(9);
  // Index and life are the same as before; only the name tells the two apart.
  Npc(9, "deer", 10, 10);  // the slot taken by someone else
  m_game.DrawEnemyBar();
  EXPECT_EQ(m_game.GetEnemy(), 0);
  EXPECT_EQ(RedRun(), 0);

  Npc(9, "bandit", 10, 10);
  m_game.SetEnemy(9);
  // Takes effect at once, with no draw in between, unlike the two cases above.
  m_game.ClearEnemy(9);  // it died
  EXPECT_EQ(m_game.GetEnemy(), 0);
}

TEST_F(GameTest, ShiftF11WritesTheDebugLogAndF11AloneDoesNot) {
  // The second argument is the shift state. Key 87 without shift and another key with it must both
  // leave no file, before the combination is tried.
  m_game.OnKeyDown(87, 0);
  m_game.OnKeyDown(88, 1);
  EXPECT_FALSE(Exists("debug.txt"));
  DebugLog("marker");
  m_game.OnKeyDown(87, 1);
  ASSERT_TRUE(Exists("debug.txt"));
  EXPECT_NE(ReadBack("debug.txt").find("marker"), std::string::npos);
}

}  // namespace

namespace {

// Found by the tests' own == inside EXPECT_TRUE. EXPECT_EQ compares within gtest's templates,
// where lookup would search plat, the namespace of Rect, and miss this one.
bool operator==(const plat::Rect& a, const plat::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(GameTest, WideScreenNarrowsThePictureViewAndDisableRestoresIt) {
  const plat::Rect full{0, 0, 800, 600};
  m_game.Enter();
  EXPECT_TRUE(m_game.m_rcView == full && m_game.m_rcFull == full);
  m_game.EnableWideScreen();
  // Bars of 100 take rows from the top and the bottom: 0 + 100 and 600 - 100. Bars of 40 below
  // give 40 and 560.
  EXPECT_TRUE(m_game.m_rcView == (plat::Rect{0, 100, 800, 500}));
  EXPECT_TRUE(Map.GetViewRect() == full);  // the map keeps the whole screen
  EXPECT_TRUE(MapRes.GetViewRect() == m_game.m_rcView);
  m_game.SetWideScreenBars(40);
  EXPECT_TRUE(m_game.m_rcView == (plat::Rect{0, 40, 800, 560}));
  EXPECT_TRUE(MapRes.GetViewRect() == m_game.m_rcView);
  m_game.DisableWideScreen();
  EXPECT_EQ(m_game.m_bWideScreen, 0u);
  EXPECT_TRUE(m_game.m_rcView == full && MapRes.GetViewRect() == full);
  m_game.OpenWideScreen();  // mode on, bars of 0
  // With bars of 0 the view equals the full screen although the mode is on, so only the flag tells
  // the two states apart.
  EXPECT_EQ(m_game.m_bWideScreen, 1u);
  EXPECT_TRUE(m_game.m_rcView == full);
  m_game.DisableWideScreen();
}

}  // namespace
