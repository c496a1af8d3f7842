// The message queue, the keyboard poller and the mouse cursor, fed through the platform's input
// layer as the pump feeds it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/input/dinput.h"
#include "engine/shell/gamestate.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "platform/app.h"
#include "platform/input.h"
#include "platform/system.h"

namespace {

// One popped message without its target, which Drain checks by itself. The defaulted equality lets
// a test compare a whole vector of messages in one expectation.
struct Msg {
  uint32_t code, p1, p2, p3;
  bool operator==(const Msg&) const = default;
};

// Found through the type's namespace by gtest, so a failed comparison prints the four numbers
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Msg& m) {
  return os << "{" << m.code << ", " << m.p1 << ", " << m.p2 << ", " << m.p3 << "}";
}

// Everything waiting, in order (the targets of input are all 0).
std::vector<Msg> Drain() {
  std::vector<Msg> out;
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
    // Msg has no field for the target, so this is the one place where a wrong target would show.
    EXPECT_EQ(m.target, 0u);
    out.push_back({m.message, m.p1, m.p2, m.p3});
  }
  return out;
}

// Counts matches that overlap too, as each search resumes one character after the last hit: "aa"
// occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// ---- The queue ----

class MsgQueueTest : public ::testing::Test {
 protected:
  // The queue and the debug log are globals shared by the whole test program, so each test starts
  // by emptying both.
  void SetUp() override {
    gc_MsgQueue.Flush();
    ClearDebugLog();
  }
  void TearDown() override { gc_MsgQueue.Flush(); }
};

// Post takes the target, the code and then three parameters. It returns 1 when the message is
// stored; when the queue is full it returns 0, logs one line per refusal and leaves the waiting
// messages alone.
TEST_F(MsgQueueTest, HoldsFortyNineAndDropsTheNewestWhenFull) {
  for (uint32_t i = 0; i < 49; ++i) ASSERT_EQ(gc_MsgQueue.Post(5, 100 + i, i, 0, 0), 1) << i;
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_EQ(gc_MsgQueue.Post(5, 999, 0, 0, 0), 0);
  EXPECT_EQ(gc_MsgQueue.Post(5, 998, 0, 0, 0), 0);
  EXPECT_EQ(DebugLogText(), "Message Queue Overflow !\r\nMessage Queue Overflow !\r\n");
  TMessage m;
  ASSERT_EQ(gc_MsgQueue.Pop(&m), 1);
  EXPECT_EQ(m.message, 100u);  // the oldest stays; the lost one is the new one
  // The single pop made room for one message, so 200 fits and 201 is refused again.
  EXPECT_EQ(gc_MsgQueue.Post(6, 200, 1, 2, 3), 1);
  EXPECT_EQ(gc_MsgQueue.Post(6, 201, 0, 0, 0), 0);
  uint32_t last = 0;
  int n = 0;
  while (gc_MsgQueue.Pop(&m)) {
    last = m.message;
    ++n;
  }
  // Messages 101 to 148 make 48, and 200 is the 49th.
  EXPECT_EQ(n, 49);
  EXPECT_EQ(last, 200u);
  EXPECT_EQ(m.target, 6u);  // a failed pop leaves all but the code
  EXPECT_EQ(m.message, 0u);
  EXPECT_EQ(m.p3, 3u);
}

// Runs post and pop in lockstep for 130 rounds, enough for both indices to pass 49 at least twice.
// The start index is read, not assumed to be 0, because the test does not rely on where a flush
// leaves it.
TEST_F(MsgQueueTest, BothIndicesWrapFromFortyNineToZero) {
  uint32_t r0 = gc_MsgQueue.ReadIndex();
  for (uint32_t i = 0; i < 130; ++i) {
    ASSERT_EQ(gc_MsgQueue.Post(1, 12, i, i + 1, i + 2), 1);
    // With r0 = 30, round i = 19 gives (30 + 19 + 1) % 50 = 0, the step from 49 back to zero.
    EXPECT_EQ(gc_MsgQueue.WriteIndex(), (r0 + i + 1) % 50);
    TMessage m;
    ASSERT_EQ(gc_MsgQueue.Pop(&m), 1);
    EXPECT_EQ(m.p1, i);
    EXPECT_EQ(m.p3, i + 2);
    EXPECT_EQ(gc_MsgQueue.ReadIndex(), (r0 + i + 1) % 50);
  }
  // Full across the seam of the ring as well.
  for (uint32_t i = 0; i < 49; ++i) ASSERT_EQ(gc_MsgQueue.Post(0, 1, i), 1);
  // With r0 = 0 the 130 rounds leave both indices at 30. Forty-nine posts then bring the write
  // index to 79 % 50 = 29, just behind the read index, and that counts as full.
  EXPECT_EQ(gc_MsgQueue.Post(0, 1, 49), 0);
  std::vector<uint32_t> got;
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) got.push_back(m.p1);
  ASSERT_EQ(got.size(), 49u);
  for (uint32_t i = 0; i < 49; ++i) EXPECT_EQ(got[i], i);
}

TEST_F(MsgQueueTest, EmptyPopSetsOnlyTheCodeAndFlushEmpties) {
  // Every field starts non-zero, so any field the empty pop touches would show.
  TMessage m{7, 99, 1, 2, 3};
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  EXPECT_EQ(m.message, 0u);
  EXPECT_EQ(m.target, 7u);
  EXPECT_EQ(m.p1, 1u);
  EXPECT_EQ(m.p2, 2u);
  EXPECT_EQ(m.p3, 3u);
  gc_MsgQueue.Post(0, 1);
  gc_MsgQueue.Post(0, 2);
  gc_MsgQueue.Flush();
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  // After a flush the next message out must be 3; getting 1 or 2 would mean that flushed messages
  // had survived.
  EXPECT_EQ(gc_MsgQueue.Post(0, 3), 1);
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 1);
  EXPECT_EQ(m.message, 3u);
}

// One thread posts and one pops, with no lock in the test itself. The worker leaves its loop only
// after 20000 messages, so a message that Post accepted but Pop never delivered would hang the
// test.
TEST_F(MsgQueueTest, AWorkerPopsWhileTheWindowThreadPosts) {
  constexpr uint32_t kCount = 20000;
  std::atomic<bool> inOrder{true};
  std::thread worker([&] {
    uint32_t expected = 0;
    TMessage m;
    while (expected < kCount) {
      if (!gc_MsgQueue.Pop(&m)) continue;
      // The second parameter is three times the first, so a message popped half-written shows up
      // as well as one out of order.
      if (m.p1 != expected || m.p2 != expected * 3) inOrder = false;
      ++expected;
    }
  });
  uint32_t dropped = 0;
  for (uint32_t i = 0; i < kCount;) {
    // The number advances only when the post was accepted. A refused message is posted again, so
    // the worker sees an unbroken sequence however often the queue fills.
    if (gc_MsgQueue.Post(0, 1000, i, i * 3, 0)) {
      ++i;
    } else {
      ++dropped;
      std::this_thread::yield();
    }
  }
  worker.join();
  EXPECT_TRUE(inOrder);
  // Whether the queue ever fills depends on thread timing, so neither outcome is demanded: the log
  // must hold an overflow line exactly when a post was refused.
  EXPECT_EQ(Count(DebugLogText(), "Message Queue Overflow !") > 0, dropped > 0);
}

TEST_F(MsgQueueTest, EnteringPlayEmptiesTheQueue) {
  gc_MsgQueue.Post(0, 12, 1);
  int32_t was = GameState;
  SetGameState(GS_PLAY);
  TMessage m;
  EXPECT_EQ(gc_MsgQueue.Pop(&m), 0);
  // Assigned directly, since going through SetGameState would run its state-change work again.
  // Both globals take the state that was current before the test.
  GameState = PrevGameState = was;
}

// ---- Keyboard and mouse through the input layer ----

class InputTest : public ::testing::Test {
 protected:
  // Runs once per suite, not per test. MouseArtTest inherits it, so that suite starts and stops
  // the platform layer for itself.
  static void SetUpTestSuite() {
    ASSERT_TRUE(plat::AppInit());
    ASSERT_TRUE(plat::CreateMainWindow("Game Window", 800, 600));
  }
  static void TearDownTestSuite() {
    // The input devices go first, while the platform layer is still up.
    DirectInput::Release();
    plat::AppShutdown();
  }
  void SetUp() override {
    plat::FeedFocus(false);  // nothing held from before
    plat::FeedFocus(true);
    SetScreenMode(0, 800, 600);
    ASSERT_EQ(DirectInput::Create(), 1);
    // The first reads after the devices are made fail and acquire them.
    uint8_t state[256];
    // Without these throwaway reads, the first Poll in a test would be the failing one and would
    // post nothing.
    EXPECT_EQ(DirectInput::ReadKeyboard(state), 0);
    int32_t dx = 0, dy = 0;
    int8_t b0 = 0, b1 = 0;
    DirectInput::ReadMouse(&dx, &dy, &b0, &b1);
    // From here the clock stands still at 10000 and moves only through Advance, which makes every
    // interval below exact.
    plat::SetTestTick(10000);
    gc_MsgQueue.Flush();
    ClearDebugLog();
  }
  void TearDown() override {
    plat::ClearTestTick();
    SetScreenMode(0, 800, 600);
    // A test may leave modifier bits in the global keyboard, and the mouse would stamp them on the
    // messages of later tests.
    gc_Keyboard = TKeyboard();
    gc_MsgQueue.Flush();
  }
  void Advance(uint32_t ms) { plat::SetTestTick(plat::TickMs() + ms); }
};

// Code 12 is a press, 13 a key still held and 11 a release; then come the key and the modifier
// bits. Keys are reported in ascending code, so 30 comes before 42 although 42 went down first.
TEST_F(InputTest, ShiftThenAGivesPressHeldAndReleaseInCodeOrder) {
  TKeyboard kb;
  kb.Poll();
  EXPECT_EQ(Drain(), std::vector<Msg>{});
  plat::FeedKey(42, true);
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{12, 42, 1, 0}}));
  plat::FeedKey(30, true);
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{12, 30, 1, 0}, {13, 42, 1, 0}}));
  kb.Poll();
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{13, 30, 1, 0}, {13, 42, 1, 0}, {13, 30, 1, 0}, {13, 42, 1, 0}}));
  plat::FeedKey(30, false);
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{11, 30, 1, 0}, {13, 42, 1, 0}}));
  plat::FeedKey(42, false);
  kb.Poll();
  kb.Poll();
  // The release of 42 carries 0, so the modifiers are worked out from the new state before
  // messages are posted. The second poll adds nothing, as a release is reported once.
  EXPECT_EQ(Drain(), (std::vector<Msg>{{11, 42, 0, 0}}));
  EXPECT_EQ(kb.GetModifiers(), 0);
}

// The cases sit on the borders of the ranges: 88 and 89, 198 and 199, 211 and 212. Keys 157 and
// 184 post nothing, yet still set modifier bits 2 and 4.
TEST_F(InputTest, OnlyTheTwoScannedRangesGiveMessagesButEveryModifierKeyCounts) {
  struct Case {
    uint8_t code;
    bool message;
    uint8_t mods;
  } cases[] = {
      {1, true, 0},     {29, true, 2},   {54, true, 1},   {56, true, 4},    {88, true, 0},
      {199, true, 0},   {211, true, 0},  {89, false, 0},  {156, false, 0},  {157, false, 2},
      {181, false, 0},  {184, false, 4}, {198, false, 0}, {212, false, 0},
  };
  for (const auto& c : cases) {
    TKeyboard kb;
    plat::FeedKey(c.code, true);
    kb.Poll();
    std::vector<Msg> want;
    if (c.message) want.push_back({12, c.code, c.mods, 0});
    EXPECT_EQ(Drain(), want) << int(c.code);
    EXPECT_EQ(kb.GetModifiers(), c.mods) << int(c.code);
    plat::FeedKey(c.code, false);
    kb.Poll();
    // Throws away the release message, which only keys in the scanned ranges post, so the next
    // case starts with an empty queue.
    Drain();
  }
}

TEST_F(InputTest, AFailedKeyboardReadPostsNothing) {
  TKeyboard kb;
  plat::FeedKey(16, true);
  ASSERT_EQ(DirectInput::Create(), 1);  // made again, as after a screen-mode change
  kb.Poll();
  EXPECT_EQ(Drain(), std::vector<Msg>{});
  // Key 16 arrives as a press, not as held, so the failed poll did not record it as seen. The
  // release further down is likewise delayed by a failed read, not lost.
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{12, 16, 0, 0}}));
  plat::FeedFocus(false);  // the window lost the foreground
  plat::FeedFocus(true);
  kb.Poll();
  EXPECT_EQ(Drain(), std::vector<Msg>{});
  kb.Poll();
  EXPECT_EQ(Drain(), (std::vector<Msg>{{11, 16, 0, 0}}));  // let go while away
}

TEST_F(InputTest, ARestingMousePostsTwentyEightAboutEveryHalfSecond) {
  TMouse m;
  m.Init();
  std::vector<std::vector<uint32_t>> frames;
  // One reading every 100 ms: still for 1.3 s, one move, still again.
  for (int i = 0; i < 20; ++i) {
    // The move at reading 13 interrupts the rest that began at reading 12, so its 28, due at
    // reading 17, never comes.
    m.PostEvents(i == 13 ? 4 : 0, 0, 0, 0);
    std::vector<uint32_t> codes;
    for (const Msg& msg : Drain()) codes.push_back(msg.code);
    frames.push_back(codes);
    Advance(100);
  }
  // Readings not set below must stay empty, so an extra message fails the test as surely as a
  // missing one.
  std::vector<std::vector<uint32_t>> want(20);
  want[5] = {28};   // resting from reading 0
  want[11] = {28};  // the timer restarts at reading 6, the one after the 28
  want[13] = {27};
  want[19] = {28};  // resting again from reading 14
  EXPECT_EQ(frames, want);
}

// For the first button 22 is down, 23 held and 21 up; for the second the codes are 25, 26 and 24.
// The last field carries modifier bit 2 from key 29.
TEST_F(InputTest, HeldButtonsGiveDownThenHeldThenUpWithTheModifiers) {
  TKeyboard kb;
  plat::FeedKey(29, true);
  kb.Poll();
  gc_Keyboard = kb;  // the mouse reads gc_Keyboard's modifier bits
  Drain();
  TMouse m;
  m.Init();
  m.PostEvents(0, 0, 0, 0);  // starts resting
  m.PostEvents(0, 0, -128, 0);
  Advance(250);
  m.PostEvents(0, 0, -128, 0);
  m.PostEvents(0, 0, -128, -128);
  m.PostEvents(0, 0, 0, -128);
  m.PostEvents(0, 0, 0, 0);
  m.PostEvents(0, 0, -1, 0);  // any negative byte is down
  EXPECT_EQ(Drain(), (std::vector<Msg>{{22, 0, 0, 2},
                                       {23, 0, 0, 2},
                                       {23, 0, 0, 2},
                                       {25, 0, 0, 2},
                                       {21, 0, 0, 2},
                                       {26, 0, 0, 2},
                                       {24, 0, 0, 2},
                                       {22, 0, 0, 2}}));
  // The first button goes down at 10000 and again at 10250. The second button's press, also at
  // 10250, does not count: if it did, the gap would be 0.
  EXPECT_EQ(m.m_dwClickGap, 250u);
  EXPECT_EQ(m.m_dwLastPress, plat::TickMs());
}

TEST_F(InputTest, InAWindowTheCursorIsWhereThePointerIs) {
  TMouse m;
  m.Init();
  plat::FeedPointer(123, 45);
  plat::FeedButton(0, true);
  m.Poll();
  int32_t x = 0, y = 0;
  m.GetPos(&x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  TPoint p;
  m.GetPoint(&p);
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 45);
  // The move is posted before the button, and the press already carries the new position.
  EXPECT_EQ(Drain(), (std::vector<Msg>{{27, 123, 45, 0}, {22, 123, 45, 0}}));
}

TEST_F(InputTest, InFullScreenTheCursorMovesTwiceTheMotionAndStopsAtTheEdges) {
  SetScreenMode(1, 800, 600);
  TMouse m;
  m.Init();
  plat::FeedPointer(0, 0);
  // Takes up the motion left by the jump to (0, 0), so the first step measures only its own 3
  // pixels.
  plat::MouseReading drop;
  plat::ReadMouse(&drop);
  // Each step adds twice the pointer's motion to the cursor and then clamps. From (6, 10), moving
  // 497 right would give 6 + 994 = 1000, held at 799. Going back 100 from there gives 799 - 200 =
  // 599, so motion lost at the edge is not remembered.
  struct Step {
    int32_t px, py;  // where the host pointer goes (the motion is the step)
    int32_t x, y;    // the cursor
  } steps[] = {
      {3, 0, 6, 0},        {3, 5, 6, 10},       {500, 5, 800 - 1, 10},  // never the width itself
      {500, 400, 799, 599}, {400, 300, 599, 399}, {0, 0, 0, 0},
  };
  for (const auto& s : steps) {
    plat::FeedPointer(s.px, s.py);
    m.Poll();
    int32_t x = -1, y = -1;
    m.GetPos(&x, &y);
    EXPECT_EQ(x, s.x) << s.px << "," << s.py;
    EXPECT_EQ(y, s.y) << s.px << "," << s.py;
  }
}

// ---- The cursor's pictures ----

struct ArtCall {
  std::string what;
  int32_t image, x, y, frame;
  bool operator==(const ArtCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ArtCall& c) {
  return os << c.what << "(" << c.image << ", " << c.x << ", " << c.y << ", " << c.frame << ")";
}
// The fake art functions capture nothing, so they record into these globals, which the fixture
// clears before each test.
std::vector<ArtCall> g_calls;
std::vector<std::string> g_loaded;

// Stands in for the picture library and writes down each call. Only image 10, the first one
// loaded, animates: three frames at 100 ms. The last entry supplies the two parts from which the
// cursor's file paths are built.
const TMouseArt kFakeArt = {
    [](const std::string& name) -> int32_t {
      g_loaded.push_back(name);
      // The name is recorded first, so the four loads of Init return 10, 20, 0 and 40; the 0 for
      // mouse2 is a failed load.
      return name.find("mouse2") != std::string::npos ? 0 : static_cast<int32_t>(g_loaded.size() * 10);
    },
    [](int32_t image) { g_calls.push_back({"release", image, 0, 0, 0}); },
    [](int32_t image, int32_t x, int32_t y, int frame) { g_calls.push_back({"shape", image, x, y, frame}); },
    [](int32_t image) -> uint32_t { return image == 10 ? 100 : 0; },
    [](int32_t image) -> int { return image == 10 ? 3 : 0; },
    [](int32_t image, int32_t x, int32_t y) { g_calls.push_back({"carried", image, x, y, 0}); },
    [](const char* key) -> const char* { return std::string(key) == "Gfx" ? "\\Gfx" : "ui"; },
};

class MouseArtTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    g_calls.clear();
    g_loaded.clear();
    // Must be in place before a test calls Init, which loads the shapes through it.
    SetMouseArt(&kFakeArt);
  }
  void TearDown() override {
    SetMouseArt(nullptr);
    InputTest::TearDown();
  }
};

TEST_F(MouseArtTest, InitLoadsTheFourShapesAndAShapeThatFailsDrawsNothing) {
  TMouse m;
  EXPECT_EQ(m.Init(), 1);
  EXPECT_EQ(g_loaded, (std::vector<std::string>{"\\Gfx\\ui\\common\\mouse0.mpc", "\\Gfx\\ui\\common\\mouse1.mpc",
                                                "\\Gfx\\ui\\common\\mouse2.mpc", "\\Gfx\\ui\\common\\mouse3.mpc"}));
  m.m_wShape = 2;
  m.Draw();
  // The cursor still passes the failed shape's image 0 to the draw function; it does not filter it
  // out itself.
  EXPECT_EQ(g_calls, (std::vector<ArtCall>{{"shape", 0, 0, 0, 0}}));
  g_calls.clear();
  m.SetShape(2, "\\Gfx\\ui\\repair.mpc");
  // Replacing a shape releases the old image even when that is 0.
  EXPECT_EQ(g_calls, (std::vector<ArtCall>{{"release", 0, 0, 0, 0}}));
  EXPECT_EQ(g_loaded.back(), "\\Gfx\\ui\\repair.mpc");
  m.SetShape(4, "x.mpc");  // no such shape: nothing
  m.m_wShape = 9;
  g_calls.clear();
  m.Draw();
  EXPECT_EQ(g_calls, std::vector<ArtCall>{});
  m.SetDefaultShape();
  EXPECT_EQ(m.m_wShape, 0);
}

TEST_F(MouseArtTest, DrawsTheCarriedPictureThenTheShapeAndAnimatesAtTheShapesInterval) {
  TMouse m;
  m.Init();
  plat::FeedPointer(300, 200);
  m.Poll();
  m.m_nDragPic = 7;
  m.m_sHotX = 16;
  m.m_sHotY = 12;
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    g_calls.clear();
    m.Draw();
    ASSERT_EQ(g_calls.size(), 2u);
    // The carried picture is offset by the hot spot, and 2 pixels further up: x is 300 - 16 = 284
    // and y is 200 - 12 - 2 = 186.
    EXPECT_EQ(g_calls[0], (ArtCall{"carried", 7, 284, 186, 0}));
    EXPECT_EQ(g_calls[1].what, "shape");
    EXPECT_EQ(g_calls[1].image, 10);
    EXPECT_EQ(g_calls[1].x, 300);
    EXPECT_EQ(g_calls[1].y, 200);
    // The frame is drawn before the timer steps it. The first draw shows 0 and steps to 1, and the
    // draw at 100 ms shows 1 and steps to 2, so each later frame appears twice.
    frames.push_back(g_calls[1].frame);
    Advance(50);
  }
  // The fresh timer fires at once; then every 100 ms, wrapping at three frames.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 0, 0, 1}));
}

TEST_F(MouseArtTest, AHiddenCursorDrawsNothingButStillPosts) {
  TMouse m;
  m.Init();
  m.Hide();
  plat::FeedPointer(5, 5);
  m.Poll();
  // Drops whatever the first poll posted, so the count below covers the second move alone.
  Drain();
  plat::FeedPointer(11, 13);
  m.Poll();
  m.Draw();
  EXPECT_EQ(g_calls, std::vector<ArtCall>{});
  EXPECT_EQ(Drain().size(), 1u);
  m.Show();
  m.Draw();
  EXPECT_EQ(g_calls.size(), 1u);
}

// A drag keeps a pointer to a flag owned by the slot it came from, and cancelling writes 0 through
// it. Suspending sets aside only the picture and that pointer.
TEST(MouseDragTest, SuspendResumeAndCancel) {
  TMouse m;
  uint32_t held = 1, other = 1;
  m.m_nDragPic = 5;
  m.m_pDragHeld = &held;
  m.m_nDragSource = 3;
  m.m_wDragItem = 42;
  m.m_wDragKind = 8;
  m.m_dwDragData = 77;
  m.SuspendDrag();
  EXPECT_EQ(m.m_nDragPic, 0);
  EXPECT_EQ(m.m_pDragHeld, nullptr);
  EXPECT_EQ(m.m_wDragItem, 42);  // the rest stays for the box's answer
  m.ResumeDrag();
  EXPECT_EQ(m.m_nDragPic, 5);
  EXPECT_EQ(m.m_pDragHeld, &held);
  m.CancelDrag();
  EXPECT_EQ(held, 0u);
  EXPECT_EQ(m.m_pDragHeld, nullptr);
  EXPECT_EQ(m.m_nDragPic, 0);
  EXPECT_EQ(m.m_nDragSource, 0);
  EXPECT_EQ(m.m_wDragItem, 0);
  EXPECT_EQ(m.m_wDragKind, 0);
  EXPECT_EQ(m.m_dwDragData, 0u);
  m.ResumeDrag();  // the saved copies went too
  EXPECT_EQ(m.m_nDragPic, 0);

  // Cancelled while a modal box holds it aside: the slot it came from is let go all the same.
  held = 1;
  m.m_nDragPic = 5;
  m.m_pDragHeld = &held;
  m.SuspendDrag();
  // The live pointer is null here, so the flag can only be cleared through the copy that the
  // suspend saved.
  m.CancelDrag();
  EXPECT_EQ(held, 0u);
  m.ResumeDrag();
  EXPECT_EQ(m.m_nDragPic, 0);

  // Without a link only the carried fields go.
  m.m_nDragPic = 9;
  m.m_wDragItem = 4;
  m.CancelDrag();
  EXPECT_EQ(m.m_nDragPic, 0);
  EXPECT_EQ(m.m_wDragItem, 0);
  EXPECT_EQ(other, 1u);
}

// Resuming uses up the saved copies. If they stayed, a later resume would overwrite a newer drag
// with the old one.
TEST(MouseDragTest, AResumeWithoutASuspendKeepsTheDragUnderWay) {
  TMouse m;
  uint32_t first = 1, second = 1;
  m.m_nDragPic = 5;
  m.m_pDragHeld = &first;
  m.SuspendDrag();
  m.ResumeDrag();
  // A second box closes without having put anything aside; a new drag has begun meanwhile.
  m.m_nDragPic = 8;
  m.m_pDragHeld = &second;
  m.ResumeDrag();
  EXPECT_EQ(m.m_nDragPic, 8);
  EXPECT_EQ(m.m_pDragHeld, &second);
  // Its end lets go of its own flag only: the first drag's copies went with their resume.
  m.CancelDrag();
  EXPECT_EQ(second, 0u);
  EXPECT_EQ(first, 1u);
  second = 1;
  m.m_nDragPic = 8;
  m.m_pDragHeld = &second;
  // And one suspend is resumed once.
  m.SuspendDrag();
  m.ResumeDrag();
  // Clearing the live fields by hand makes a leftover copy visible: the resume below would bring
  // back picture 8.
  m.m_nDragPic = 0;
  m.m_pDragHeld = nullptr;
  m.ResumeDrag();
  EXPECT_EQ(m.m_nDragPic, 0);
  EXPECT_EQ(m.m_pDragHeld, nullptr);
}

}  // namespace
