// The push buttons: their message sequences, the input guard and the enabled flag, the frames
// they draw and where the caption goes, and their layout keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "gui/controls/button.h"
#include "tests/gui/gui_root.h"

namespace {

// One mouse event for Run to pass to Send. The tests use code 22 for a press, 21 for a release, 23
// for a move with the button held, 27 for a plain move, 25 for a right press and 28 for the
// pointer at rest.
struct Input {
  uint32_t code;
  int x, y;
};

// Inside and outside the button placed at (100, 100), 100 x 30.
constexpr int kIn = 110, kOut = 300;

// Failure messages print a kind as its number, so 0 is the plain button and 3 the check button.
enum Kind { kButton, kTrack, kToggle, kCheck };

// The result is held through the base class, and calls such as Init and Draw still reach the
// subclass. A kind added to the enum needs its own case here, or the default branch turns it into
// a check button.
std::unique_ptr<TvButton> Make(Kind kind) {
  switch (kind) {
    case kButton: return std::make_unique<TvButton>();
    case kTrack: return std::make_unique<TvTrackBtn>();
    case kToggle: return std::make_unique<TvToggleBtn>();
    default: return std::make_unique<TvCheckBtn>();
  }
}

}  // namespace

class ButtonTest : public GuiRootTest {
 protected:
  // Sends all the inputs first and collects the codes afterwards, so the result is one flat list
  // that doesn't tell which input posted what. Reading the codes also empties the queue: a second
  // Run returns only what its own inputs caused.
  std::vector<uint32_t> Run(TvWindow& b, const std::vector<Input>& inputs) {
    for (const Input& i : inputs) Send(b, i.code, i.x, i.y);
    return Codes();
  }
};

TEST_F(ButtonTest, PressMoveAndReleaseSequences) {
  // The wanted codes must match in order and in number, so an extra message fails a case just as a
  // lost one does.
  struct Case {
    const char* what;
    Kind kind;
    std::vector<Input> inputs;
    std::vector<uint32_t> want;
  };
  // A plain press posts 201 and 104, and a release inside posts 203 and 104. A toggle puts 701 and
  // 104 in front of that 203, which makes six codes for one click. A check button posts a lone 701
  // on release, and a release outside does not use up its press: the next one inside still counts.
  const Case cases[] = {
      {"press in, held out, release out",
       kButton,
       {{22, kIn, kIn}, {23, kOut, kOut}, {21, kOut, kOut}},
       {201, 104, 202}},
      {"press in, release in", kButton, {{22, kIn, kIn}, {21, kIn, kIn}}, {201, 104, 203, 104}},
      {"press out, held in, release in", kButton, {{22, kOut, kIn}, {23, kIn, kIn}, {21, kIn, kIn}}, {}},
      {"right press in and out", kButton, {{25, kIn, kIn}, {25, kOut, kIn}}, {102, 104}},
      {"rest in twice, then move",
       kButton,
       {{28, kIn, kIn}, {28, kIn, kIn}, {27, kOut, kOut}, {27, kIn, kIn}},
       {103, 104}},
      {"rest out", kButton, {{28, kOut, kOut}}, {}},
      {"track: press in, move out, release out",
       kTrack,
       {{22, kIn, kIn}, {27, kOut, kOut}, {21, kOut, kOut}},
       {201, 104, 202}},
      {"track: press out, move in, release in", kTrack, {{22, kOut, kOut}, {27, kIn, kIn}, {21, kIn, kIn}}, {}},
      {"track: held and right press are ignored",
       kTrack,
       {{22, kIn, kIn}, {23, kOut, kOut}, {25, kIn, kIn}},
       {201, 104}},
      {"track: rest in, move", kTrack, {{28, kIn, kIn}, {27, kIn, kIn}}, {103, 104}},
      {"toggle: release in without a press", kToggle, {{21, kIn, kIn}}, {701, 104}},
      {"toggle: press in, release in", kToggle, {{22, kIn, kIn}, {21, kIn, kIn}}, {201, 104, 701, 104, 203, 104}},
      {"check: press in, release in", kCheck, {{22, kIn, kIn}, {21, kIn, kIn}}, {201, 104, 701}},
      {"check: press in, release out, release in",
       kCheck,
       {{22, kIn, kIn}, {21, kOut, kIn}, {21, kIn, kIn}},
       {201, 104, 701}},
      {"check: held posts 202", kCheck, {{22, kIn, kIn}, {23, kIn + 5, kIn - 2}}, {201, 104, 202}},
  };
  for (const Case& c : cases) {
    // A new button for each case, because the pressed, hover, checked and state fields outlive a
    // single input and would change the next case's codes.
    auto b = Make(c.kind);
    Place(*b, 100, 100, 100, 30);
    EXPECT_EQ(Run(*b, c.inputs), c.want) << c.what;
  }
}

TEST_F(ButtonTest, HeldMessagesCarryTheMoveAndTheDownFlagFollowsThePointer) {
  TvButton b;
  Place(b, 100, 100, 100, 30);
  Send(b, 22, 110, 110);
  EXPECT_TRUE(b.m_bDown);
  // Drops the press's own 201 and 104, so that the two messages counted below come from the held
  // moves.
  Posted();
  Send(b, 23, 115, 108);
  Send(b, 23, 300, 200);
  const std::vector<TMessage> m = Posted();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].target, b.m_dwId);
  // The distance is measured from the previous pointer position, not from the press. From (110,
  // 110) to (115, 108) gives 5 and -2; the next move, to (300, 200), gives 185 and 92. The
  // parameters are unsigned, hence the casts to read a negative step.
  EXPECT_EQ(static_cast<int32_t>(m[0].p1), 5);
  EXPECT_EQ(static_cast<int32_t>(m[0].p2), -2);
  EXPECT_EQ(static_cast<int32_t>(m[1].p1), 185);
  EXPECT_EQ(static_cast<int32_t>(m[1].p2), 92);
  EXPECT_FALSE(b.m_bDown);  // drawn up again once the pointer left
  // Down and pressed are separate: down decides the picture and goes out when the pointer leaves,
  // while pressed lasts until the release, even one outside the button.
  EXPECT_TRUE(b.m_bPressed);
  Send(b, 21, 300, 200);
  EXPECT_FALSE(b.m_bPressed);
}

TEST_F(ButtonTest, TheToggleFlipsOnAnyReleaseInsideEvenDisabled) {
  TvToggleBtn t;
  Place(t, 100, 100, 100, 30);
  t.m_bEnabled = 0;
  // The disabled toggle drops the press, so there is no 201 and no later 203, yet the release
  // inside still flips the state and posts its 701 and 104.
  EXPECT_EQ(Run(t, {{22, kIn, kIn}, {21, kIn, kIn}}), (std::vector<uint32_t>{701, 104}));
  EXPECT_EQ(t.m_dwState, 1u);
  // The release outside changes nothing; the one inside takes the state from 1 back to 0.
  EXPECT_EQ(Run(t, {{21, kOut, kOut}, {21, kIn, kIn}}), (std::vector<uint32_t>{701, 104}));
  EXPECT_EQ(t.m_dwState, 0u);
  // A disabled track button does nothing at all.
  TvTrackBtn track;
  Place(track, 100, 100, 100, 30);
  track.m_bEnabled = 0;
  EXPECT_EQ(Run(track, {{22, kIn, kIn}, {28, kIn, kIn}, {21, kIn, kIn}}), std::vector<uint32_t>{});
}

TEST_F(ButtonTest, ATabChecksOnceAndAToggleCheckFlipsAndStaysPressed) {
  TvCheckBtn tab;
  Place(tab, 100, 100, 100, 30);
  tab.m_cStyle = 1;
  tab.m_bPressed = 1;  // as Init leaves a tab
  EXPECT_EQ(Run(tab, {{21, kIn, kIn}}), (std::vector<uint32_t>{701}));
  EXPECT_TRUE(tab.m_bChecked);
  // A checked tab still answers the press, but its release posts no 701, so clicking the current
  // tab again does not announce a change.
  EXPECT_EQ(Run(tab, {{22, kIn, kIn}, {21, kIn, kIn}}), (std::vector<uint32_t>{201, 104}));
  // The tab never clears its own check in these clicks. Once it is cleared from outside, a release
  // alone is enough again, because pressed has stayed set.
  tab.m_bChecked = 0;  // the screen unchecks it
  EXPECT_EQ(Run(tab, {{21, kIn, kIn}}), (std::vector<uint32_t>{701}));

  TvCheckBtn box;
  Place(box, 100, 100, 100, 30);
  EXPECT_EQ(Run(box, {{21, kIn, kIn}}), std::vector<uint32_t>{});  // never pressed yet
  // The first full click sets pressed, and it remains set after the release. That is why the lone
  // release that follows can flip the box back.
  Run(box, {{22, kIn, kIn}, {21, kIn, kIn}});
  EXPECT_TRUE(box.m_bChecked);
  EXPECT_TRUE(box.m_bPressed);
  EXPECT_FALSE(box.m_bDown);
  // Every later release inside flips it again, pressed or not.
  EXPECT_EQ(Run(box, {{21, kIn, kIn}}), (std::vector<uint32_t>{701}));
  EXPECT_FALSE(box.m_bChecked);
  // Disabled, nothing reaches it.
  box.m_bEnabled = 0;
  EXPECT_EQ(Run(box, {{22, kIn, kIn}, {21, kIn, kIn}}), std::vector<uint32_t>{});
}

TEST_F(ButtonTest, TheGuardSparesOnlyTheCheckButtonsReleaseAndMove) {
  // The mouse holds a pointer to a flag, and a drag counts as under way while that flag is not
  // zero.
  uint32_t held = 1;
  const std::function<void()> guards[] = {[] { gc_Mouse.m_wShape = 2; }, [&] { gc_Mouse.m_pDragHeld = &held; }};
  for (const auto& guard : guards) {
    for (Kind kind : {kButton, kTrack, kToggle, kCheck}) {
      auto b = Make(kind);
      Place(*b, 100, 100, 100, 30);
      // With both flags already set, a release or a move would have something to report if the
      // guard let it through; on an untouched button an empty result would prove less.
      b->m_bPressed = b->m_bHover = 1;  // a press and a tip from before
      // The mouse is global, so the reset must come before the guard: otherwise the shape set by
      // the first guard would still be there when the second is tried.
      ResetMouse();
      guard();
      const std::vector<uint32_t> got =
          Run(*b, {{22, kIn, kIn}, {23, kIn, kIn}, {28, kIn, kIn}, {21, kIn, kIn}, {25, kIn, kIn}, {27, kIn, kIn}});
      // The check button's 701 comes from the release and its 104 from the move that ends the tip.
      // Its press, held move, rest and right press are blocked like everyone else's.
      const std::vector<uint32_t> want = kind == kCheck ? std::vector<uint32_t>({701, 104}) : std::vector<uint32_t>();
      EXPECT_EQ(got, want) << kind;
      EXPECT_TRUE(art.played.empty()) << kind;
    }
  }
}

TEST_F(ButtonTest, FramesFollowDownTrackingAndState) {
  const int image = art.AddRle("b.rpc", 100, 30, 6);
  // Forgets earlier drawing, draws once and gives the first frame used, or -1 when nothing was
  // drawn.
  auto frameOf = [&](TvWindow& b) {
    art.Clear();
    b.Draw();
    return art.drawn.empty() ? -1 : art.drawn[0].frame;
  };
  TvButton button;
  Place(button, 100, 100, 100, 30);
  button.m_nImage = image;
  button.m_nUpFrame = 4, button.m_nDownFrame = 5;
  EXPECT_EQ(frameOf(button), 4);
  Send(button, 22, kIn, kIn);
  EXPECT_EQ(frameOf(button), 5);

  TvToggleBtn toggle;
  Place(toggle, 100, 100, 100, 30);
  toggle.m_nImage = image;
  toggle.m_nUpFrame = 0, toggle.m_nTrackFrame = 1, toggle.m_nDownFrame = 2;
  EXPECT_EQ(frameOf(toggle), 0);
  Send(toggle, 27, kIn, kIn);
  EXPECT_EQ(frameOf(toggle), 1);
  // State 1 adds 3 to each frame: up 0 becomes 3, track 1 becomes 4 and down 2 becomes 5. The
  // pointer is still over the toggle here, so the track frame shows.
  Send(toggle, 21, kIn, kIn);  // state 1
  EXPECT_EQ(frameOf(toggle), 4);
  Send(toggle, 22, kIn, kIn);
  EXPECT_EQ(frameOf(toggle), 5);
  Send(toggle, 21, kOut, kOut);
  // The release outside leaves the state at 1, and this move ends the tracking, which leaves the
  // up frame, 0 + 3.
  Send(toggle, 27, kOut, kOut);
  EXPECT_EQ(frameOf(toggle), 3);
  // The second state's frames stay at the top of the field, never wrap past it.
  toggle.m_nUpFrame = INT32_MAX;
  EXPECT_EQ(frameOf(toggle), INT32_MAX);

  // The plain up and down frames are both 0, so a wanted 0 shows only that no Ck frame was used.
  // Checked with style 1 gives 9 whatever the down and tracking flags are, while style 0 gives 8
  // until it is down. Checked with style 2 draws nothing, hence -1.
  struct Case {
    uint32_t checked;
    uint8_t style;
    uint32_t down, tracking;
    int want;
  };
  // Up and down frames are 0; CkTrack 7, CkUp 8, CkDown 9.
  const Case cases[] = {{0, 0, 1, 1, 0}, {0, 1, 0, 1, 7}, {0, 0, 0, 0, 0}, {1, 0, 0, 1, 8},
                        {1, 0, 1, 0, 9}, {1, 1, 0, 0, 9}, {1, 1, 1, 1, 9}, {1, 2, 0, 0, -1}};
  for (const Case& c : cases) {
    TvCheckBtn check;
    Place(check, 100, 100, 100, 30);
    check.m_nImage = image;
    check.m_nCkTrackFrame = 7, check.m_nCkUpFrame = 8, check.m_nCkDownFrame = 9;
    check.m_bChecked = c.checked, check.m_cStyle = c.style, check.m_bDown = c.down, check.m_bTracking = c.tracking;
    // The message prints the four inputs as digits; the style needs the cast because a uint8_t
    // would print as a character.
    EXPECT_EQ(frameOf(check), c.want) << c.checked << int(c.style) << c.down << c.tracking;
  }
}

TEST_F(ButtonTest, TheCaptionIsCentredAndShiftsWhileDown) {
  TvButton b;
  Place(b, 100, 100, 100, 30);
  std::snprintf(b.m_szCaption, sizeof(b.m_szCaption), "ABCDE");
  b.m_Color[0] = 9;
  b.Draw();
  ASSERT_EQ(art.written.size(), 1u);
  EXPECT_EQ(art.written[0].size, 16);
  // Five characters of 8 pixels make 40, so x is 100 + (100 - 40) / 2 = 130. The 16-pixel line
  // gives y as 100 + (30 - 16) / 2 = 107. While down, both grow by 1.
  EXPECT_EQ(art.written[0].x, 130);
  EXPECT_EQ(art.written[0].y, 107);
  EXPECT_EQ(art.written[0].rgb[0], 9);
  EXPECT_EQ(art.written[0].lineWidth, 40);
  EXPECT_EQ(art.written[0].lineStep, 16);
  Send(b, 22, kIn, kIn);
  art.Clear();
  b.Draw();
  ASSERT_EQ(art.written.size(), 1u);
  EXPECT_EQ(art.written[0].x, 131);
  EXPECT_EQ(art.written[0].y, 108);
  // A check button draws none.
  TvCheckBtn check;
  Place(check, 100, 100, 100, 30);
  std::snprintf(check.m_szCaption, sizeof(check.m_szCaption), "X");
  art.Clear();
  check.Draw();
  EXPECT_TRUE(art.written.empty());
}

// The 16-pixel font's line is shared: whatever a text drawn before left there (a damage number's
// is 10 pixels wide), every kind of button draws its caption on a line as long as the caption.
TEST_F(ButtonTest, ACaptionSetsItsOwnLine) {
  // The check button is left out because it draws no caption.
  for (Kind kind : {kButton, kTrack, kToggle}) {
    std::unique_ptr<TvButton> b = Make(kind);
    Place(*b, 100, 100, 100, 30);
    // Two double-byte characters are four bytes, and at 8 pixels a byte the line must be 32 wide.
    std::snprintf(b->m_szCaption, sizeof(b->m_szCaption), "\xA8\x74\xB2\xCE");  // 系統
    art.Clear();
    // Leaves values that differ from both expected numbers, so a button that kept the old line
    // would fail.
    art.TextLine(16, 10, 40);
    b->Draw();
    ASSERT_EQ(art.written.size(), 1u) << kind;
    EXPECT_EQ(art.written[0].lineWidth, 32) << kind;
    EXPECT_EQ(art.written[0].lineStep, 16) << kind;
  }
}

TEST_F(ButtonTest, LayoutKeysLibrariesAndSounds) {
  const int rpc = art.AddRle("b.rpc", 40, 20);
  const int mpc = art.AddImg("b.mpc", 40, 20);
  const int press = art.AddSound("press.wav");

  TvButton fromImg;
  // The image's extension picks the library: b.mpc comes from the Img one and b.rpc from the Rle
  // one. Draw and ReleaseImage must keep to the same choice.
  ASSERT_EQ(fromImg.Init(Layout("ui/a.ini", writers::ButtonIni{.caption = "Go",
                                                               .rect = {1, 2, 0, 0},
                                                               .colorStyle = 0,
                                                               .color = "4,5,6",
                                                               .image = "b.mpc",
                                                               .sound = "press.wav",
                                                               .up = 3,
                                                               .down = 4})
                             .c_str()),
            1);
  EXPECT_EQ(fromImg.m_nImage, mpc);
  EXPECT_EQ(fromImg.m_nWidth, 0);  // a button keeps a width of 0
  EXPECT_EQ(std::string(fromImg.m_szCaption), "Go");
  EXPECT_EQ(fromImg.m_Color[2], 6);
  EXPECT_EQ(std::vector<int>({fromImg.m_nUpFrame, fromImg.m_nDownFrame}), std::vector<int>({3, 4}));
  // The layout gave no size, so the press at (5, 5) could not land inside without this.
  fromImg.m_nWidth = fromImg.m_nHeight = 20;
  fromImg.Move(TPoint{});
  Send(fromImg, 22, 5, 5);
  EXPECT_EQ(art.played, std::vector<int>{press});
  art.Clear();
  fromImg.Draw();
  ASSERT_FALSE(art.drawn.empty());
  EXPECT_EQ(art.drawn[0].lib, RecordingArt::kImg);
  fromImg.ReleaseImage();
  EXPECT_EQ(art.Img(mpc).refs, 0);  // given back to the library it came from
  EXPECT_EQ(art.Rle(rpc).refs, 0);

  // Two track buttons from the sections of one file; "Sound" is the hover sound, a press is silent.
  writers::IniText ini;
  LayoutKeys(ini.Section("Ok"), writers::TrackBtnIni{.rect = {0, 0, 20, 20}, .image = "b.rpc", .sound = "press.wav"});
  // Cancel gives its own frames and position, which shows that each button reads its own section
  // of the shared file.
  LayoutKeys(ini.Section("Cancel"), writers::TrackBtnIni{.rect = {30, 0, 20, 20}, .up = 5, .track = 6, .down = 7});
  Write("ui/two.ini", ini.Text());
  TIniFile file;
  ASSERT_TRUE(file.Load("\\ui\\two.ini"));
  TvTrackBtn ok, cancel;
  ASSERT_EQ(ok.InitSection(file, "Ok"), 1);
  ASSERT_EQ(cancel.InitSection(file, "Cancel"), 1);
  EXPECT_EQ(ok.m_nImage, rpc);
  EXPECT_EQ(std::vector<int>({ok.m_nUpFrame, ok.m_nTrackFrame, ok.m_nDownFrame}), std::vector<int>({0, 1, 2}));
  EXPECT_EQ(std::vector<int>({cancel.m_nUpFrame, cancel.m_nTrackFrame, cancel.m_nDownFrame}),
            std::vector<int>({5, 6, 7}));
  EXPECT_EQ(cancel.m_nLeft, 30);
  ok.Move(TPoint{});
  art.Clear();
  Send(ok, 27, 5, 5);
  Send(ok, 27, 6, 5);
  Send(ok, 22, 5, 5);
  EXPECT_EQ(art.played, (std::vector<int>{press, 0}));  // entering once; the press plays slot 0

  // A check button: RPC always, frames from its own keys, a tab starts pressed.
  TvCheckBtn tab;
  ASSERT_EQ(
      tab.Init(Layout("ui/tab.ini", writers::CheckBtnIni{.image = "b.rpc", .checked = 1, .ctrlStyle = 1}).c_str()), 1);
  EXPECT_EQ(tab.m_nImage, rpc);
  // Pressed is set from the start for style 1, so the tab's very first release can already check
  // it.
  EXPECT_TRUE(tab.m_bChecked && tab.m_bPressed && tab.m_bVisible);
  EXPECT_EQ(std::vector<int>({tab.m_nCkUpFrame, tab.m_nCkTrackFrame, tab.m_nCkDownFrame}), std::vector<int>({2, 1, 3}));
}

TEST_F(ButtonTest, AMissingFileLogsTheClassAndLeavesItInvisible) {
  struct Case {
    Kind kind;
    const char* line;
  };
  // A toggle has the track button's name in its log line, since it loads through that class's
  // Init.
  const Case cases[] = {{kButton, "TvButton::Init(\\ui\\no.ini) Open Error"},
                        {kTrack, "TvTrackBtn::Init(\\ui\\no.ini) Open Error"},
                        {kToggle, "TvTrackBtn::Init(\\ui\\no.ini) Open Error"},
                        {kCheck, "TvCheckBtn::Init(\\ui\\no.ini) Open Error"}};
  for (const Case& c : cases) {
    // The log is compared as a whole below, so the previous case's line has to go first.
    ClearDebugLog();
    auto b = Make(c.kind);
    EXPECT_EQ(b->Init("\\ui\\no.ini"), 0);
    EXPECT_FALSE(b->m_bVisible);
    EXPECT_EQ(DebugLogText(), std::string(c.line) + "\r\n");
  }
}
