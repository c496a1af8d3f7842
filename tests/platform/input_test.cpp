// The input layer: key numbering, the devices' acquisition, and the GAME_INPUT file.
#include <gtest/gtest.h>

#include <iterator>
#include <tuple>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/input/inputfile.h"

namespace {

// The codes from 156 up follow the PC's extended keys, the plain key's code plus 128: Right Ctrl
// is 29 + 128 = 157, Keypad Enter 28 + 128 = 156, and Home 71 + 128 = 199, sharing its base with
// Keypad 7. A name that is not known gives 0.
TEST(InputKeysTest, HostKeysGetThePcScanCodes) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"Escape", 1},     {"1", 2},          {"0", 11},          {"Q", 16},           {"Return", 28},
      {"Left Ctrl", 29}, {"A", 30},         {"Left Shift", 42}, {"Right Shift", 54}, {"Left Alt", 56},
      {"Space", 57},     {"F1", 59},        {"F10", 68},        {"Keypad 7", 71},    {"Keypad 8", 72},
      {"Keypad -", 74},  {"Keypad 5", 76},  {"Keypad 0", 82},   {"Keypad .", 83},    {"F11", 87},
      {"F12", 88},       {"Keypad Enter", 156}, {"Right Ctrl", 157}, {"Keypad /", 181}, {"Right Alt", 184},
      {"Home", 199},     {"Up", 200},       {"PageUp", 201},    {"Left", 203},       {"Right", 205},
      {"End", 207},      {"Down", 208},     {"PageDown", 209},  {"Insert", 210},     {"Delete", 211},
      {"ScrollLock", 70}, {"no such key", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(plat::KeyCodeFromName(c.name), c.code) << c.name;
}

class InputDeviceTest : public ::testing::Test {
 protected:
  // The application and its 800 x 600 window are made once and shared by the suite's tests, so a
  // test that destroys the window has to make it again.
  static void SetUpTestSuite() {
    ASSERT_TRUE(plat::AppInit());
    ASSERT_TRUE(plat::CreateMainWindow("Game Window", 800, 600));
  }
  static void TearDownTestSuite() {
    plat::CloseInput();
    plat::AppShutdown();
  }
  // Opens both devices but acquires neither; each test does that itself, since acquisition is part
  // of what is tested.
  void SetUp() override {
    plat::FeedFocus(true);
    ASSERT_TRUE(plat::OpenInput());
    ASSERT_TRUE(plat::OpenKeyboard());
    ASSERT_TRUE(plat::OpenMouse(false));
  }
  void TearDown() override {
    plat::FeedFocus(false);  // lets go of everything held
    plat::FeedFocus(true);
    plat::CloseInput();
  }
};

TEST_F(InputDeviceTest, DevicesReadOnlyOnceAcquired) {
  uint8_t state[256];
  plat::MouseReading m;
  m.dx = 77;
  // The key goes down before the keyboard is acquired, yet the later read finds it held: key state
  // is kept whether or not the device is acquired.
  plat::FeedKey(30, true);
  EXPECT_FALSE(plat::ReadKeyboard(state));
  EXPECT_FALSE(plat::ReadMouse(&m));
  // The 77 set above shows that a failed read leaves the reading alone; the successful read below
  // replaces it with 0.
  EXPECT_EQ(m.dx, 77);  // untouched
  ASSERT_TRUE(plat::AcquireKeyboard());
  ASSERT_TRUE(plat::AcquireMouse());
  ASSERT_TRUE(plat::ReadKeyboard(state));
  EXPECT_EQ(state[30], 0x80);
  EXPECT_EQ(state[31], 0);
  ASSERT_TRUE(plat::ReadMouse(&m));
  EXPECT_EQ(m.dx, 0);
}

TEST_F(InputDeviceTest, LosingTheFocusUnacquiresAndLetsGo) {
  ASSERT_TRUE(plat::AcquireKeyboard());
  ASSERT_TRUE(plat::AcquireMouse());
  plat::FeedKey(157, true);
  plat::FeedButton(0, true);
  plat::FeedFocus(false);
  uint8_t state[256];
  plat::MouseReading m;
  EXPECT_FALSE(plat::ReadKeyboard(state));
  EXPECT_FALSE(plat::AcquireKeyboard());  // only an active window acquires
  EXPECT_FALSE(plat::AcquireMouse());
  plat::FeedFocus(true);
  ASSERT_TRUE(plat::AcquireKeyboard());
  ASSERT_TRUE(plat::AcquireMouse());
  ASSERT_TRUE(plat::ReadKeyboard(state));
  // No release was fed for key 157 or button 0, so the zeros here and below can come only from the
  // loss of focus. Its return does not acquire the devices again; the test had to do so first.
  EXPECT_EQ(state[157], 0);
  ASSERT_TRUE(plat::ReadMouse(&m));
  EXPECT_EQ(m.buttons[0], 0);
}

TEST_F(InputDeviceTest, MotionAddsUpUntilReadAndThePointerStaysOnTheScreen) {
  plat::FeedPointer(100, 100);
  ASSERT_TRUE(plat::AcquireMouse());  // motion from before the acquisition is dropped
  plat::FeedPointer(110, 95);
  plat::FeedPointer(130, 90);
  plat::FeedButton(1, true);
  plat::MouseReading m;
  ASSERT_TRUE(plat::ReadMouse(&m));
  // Motion counts from the pointer's place at acquisition, (100, 100): 130 - 100 = 30 across and
  // 90 - 100 = -10 down, over two feeds. The read takes the sum, so the next one gives 0.
  EXPECT_EQ(m.dx, 30);
  EXPECT_EQ(m.dy, -10);
  EXPECT_EQ(m.buttons[0], 0);
  EXPECT_EQ(m.buttons[1], 0x80);
  ASSERT_TRUE(plat::ReadMouse(&m));
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.dy, 0);
  int32_t x = -1, y = -1;
  plat::PointerPos(&x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 90);
  // Each entry is a fed position and the one expected. The window is 800 x 600, so x is held to
  // 0..799 and y to 0..599, each axis on its own: (-5, 1000) becomes (0, 599).
  for (auto [fx, fy, ex, ey] : {std::tuple{800, 600, 799, 599}, {-5, 1000, 0, 599}, {900, -1, 799, 0}}) {
    plat::FeedPointer(fx, fy);
    plat::PointerPos(&x, &y);
    EXPECT_EQ(x, ex) << fx;
    EXPECT_EQ(y, ey) << fy;
  }
}

TEST_F(InputDeviceTest, TheMouseNeedsTheMainWindow) {
  plat::DestroyMainWindow();
  EXPECT_FALSE(plat::OpenMouse(false));
  EXPECT_TRUE(plat::OpenKeyboard());
  // Puts back the window that the rest of the suite relies on; the mouse can be opened again only
  // after this.
  ASSERT_TRUE(plat::CreateMainWindow("Game Window", 800, 600));
  EXPECT_TRUE(plat::OpenMouse(true));
}

using plat::inputfile::Event;
using plat::inputfile::Kind;

// Underscores stand for the spaces in key names, and comments, blank lines, leading spaces, a
// carriage return and a missing last newline are all accepted. Events are sorted by frame, and
// those of one frame keep the order of their lines: at frame 20 the move comes before the snap
// although other frames stand between them.
TEST(InputFileTest, ReadsEveryKindOfLineInFrameOrder) {
  std::string errors;
  auto ev = plat::inputfile::Parse(
      "# a run\n"
      "20 move 400 300   # the pointer\r\n"
      "\n"
      "10 key down Left_Shift\n"
      "   10 key down A\n"
      "12 key up code:30\n"
      "21 button down left\n"
      "25 button up right\n"
      "20 snap\n"
      "0 key down Keypad_7",
      &errors);
  EXPECT_EQ(errors, "");
  struct Want {
    uint32_t frame;
    Kind kind;
    // For keys a is the scan code, for a move a and b are x and y, and for buttons a is 0 for left
    // and 1 for right. Unused values are 0.
    int32_t a, b;
  } want[] = {
      {0, Kind::KeyDown, 71, 0},  {10, Kind::KeyDown, 42, 0},  {10, Kind::KeyDown, 30, 0},
      {12, Kind::KeyUp, 30, 0},   {20, Kind::Move, 400, 300},  {20, Kind::Snap, 0, 0},
      {21, Kind::ButtonDown, 0, 0}, {25, Kind::ButtonUp, 1, 0},
  };
  // The sizes must agree before the loop, which indexes want by the length of ev.
  ASSERT_EQ(ev.size(), std::size(want));
  for (size_t i = 0; i < ev.size(); ++i) {
    EXPECT_EQ(ev[i].frame, want[i].frame) << i;
    EXPECT_EQ(ev[i].kind, want[i].kind) << i;
    EXPECT_EQ(ev[i].a, want[i].a) << i;
    EXPECT_EQ(ev[i].b, want[i].b) << i;
  }
}

// A bad line costs only itself: it is reported with its number, counted from 1, and its text, and
// parsing goes on to the good line at frame 12. Key codes given by number must lie in 1..255, so 0
// and 256 are both refused.
TEST(InputFileTest, SkipsLinesItCannotReadAndSaysWhich) {
  std::string errors;
  auto ev = plat::inputfile::Parse(
      "5 key down NoSuchKey\n"
      "x key down A\n"
      "-1 snap\n"
      "6 key press A\n"
      "7 move 10\n"
      "8 button down middle\n"
      "9 key up code:0\n"
      "10 key up code:256\n"
      "11 snap now\n"
      "12 key down A\n",
      &errors);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].frame, 12u);
  EXPECT_EQ(errors,
            "line 1: 5 key down NoSuchKey\nline 2: x key down A\nline 3: -1 snap\nline 4: 6 key press A\n"
            "line 5: 7 move 10\nline 6: 8 button down middle\nline 7: 9 key up code:0\n"
            "line 8: 10 key up code:256\nline 9: 11 snap now\n");
}

}  // namespace
