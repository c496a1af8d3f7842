// The simple controls: pictures, images, texts, the check box, the meter and the loading bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/data/gamepath.h"
#include "engine/data/paths.h"
#include "engine/display/draw16.h"
#include "engine/text/bmpfonts.h"
#include "gui/controls/progress.h"
#include "gui/controls/simple.h"
#include "tests/gui/gui_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/font_writer.h"

// Runs the small controls against the fixture's recording art, which hands out image slots, counts
// their references and notes what was drawn, written or played. The usual path is to write a
// layout, Init the control from it, Move it so that its screen position is known, then Draw it and
// compare the record with numbers worked out by hand. Input goes in through Send() and comes back
// as posted messages. Bitmaps, the font test and the caption line are checked as pixels in
// m_screen instead. Cases that test arithmetic may set fields directly and skip the layout.
class SimpleTest : public GuiRootTest {};

TEST_F(SimpleTest, ABitmapTakesThePicturesSizeDrawsItAndComesBackAfterARelease) {
  std::vector<uint16_t> px(6 * 4);
  // The 24 values rise from 0x1000 without wrapping and none is 0, so each pixel can be told from
  // its neighbours and from the blank screen.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint16_t>(0x1000 + i * 0x0841);
  Write("ui/pic.bm16", writers::Bm16File(6, 4, 0xFFFF, px));
  TvBitmap b;
  ASSERT_EQ(b.Init(Layout("ui/b.ini", writers::BitmapIni{.rect = {10, 20, 0, 0}, .bitmap = "\\ui\\pic.bm16"}).c_str()),
            1);
  EXPECT_EQ(std::vector<int>({b.m_nWidth, b.m_nHeight}), std::vector<int>({6, 4}));
  b.Move(TPoint{100, 100});
  b.Paint();
  // 100 + 10 and 100 + 20 give the corner. Pixel 23 is column 5 of row 3, and one column further
  // the screen is untouched.
  EXPECT_EQ(Px(110, 120), px[0]);
  EXPECT_EQ(Px(115, 123), px[23]);
  EXPECT_EQ(Px(116, 123), 0);

  b.ReleaseImage();
  EXPECT_FALSE(b.m_bVisible);
  EXPECT_EQ(b.m_Picture.GetPixels(), nullptr);
  b.Reload();
  EXPECT_TRUE(b.m_bVisible);
  ASSERT_NE(b.m_Picture.GetPixels(), nullptr);
  // In grey, kept for the next reload.
  b.SetBitmap("\\ui\\pic.bm16", 1);
  b.ReleaseImage();
  b.Reload();
  const uint16_t p = b.m_Picture.GetPixels()[5];
  // Grey means equal red and blue, both 5 bits wide here. The file's pixel 5 is 0x3945 with red 7
  // and blue 5, so a reload that lost the setting would fail.
  EXPECT_EQ(p >> 11, p & 31);
}

TEST_F(SimpleTest, AnImageIsCentredAndLoopsItsFrames) {
  const int mpc = art.AddImg("i.mpc", 20, 10, 3, 50);
  TvImage img;
  ASSERT_EQ(img.Init(Layout("ui/i.ini",
                            writers::ImageIni{.rect = {0, 0, 100, 40}, .image = "i.mpc", .center = 1, .playLoop = 1})
                         .c_str()),
            1);
  EXPECT_EQ(img.m_nImage, mpc);
  img.m_sOffsetY = 3;
  img.Move(TPoint{200, 100});
  std::vector<int> frames;
  for (uint32_t t : {1000u, 1010u, 1050u, 1100u, 1150u}) {
    // The draw comes before the advance: 1000 shows 0 and moves on to 1, 1010 is too early, 1050
    // shows 1 and moves to 2, 1100 shows 2 and wraps to 0, which 1150 shows.
    plat::SetTestTick(t);
    art.Clear();
    img.Draw();
    ASSERT_EQ(art.drawn.size(), 1u);
    EXPECT_EQ(art.drawn[0].lib, RecordingArt::kImg);
    // Centred: half the control's 100 x 40 less half the image's 20 x 10, so 240 across and, with
    // the offset of 3, 118 down.
    EXPECT_EQ(art.drawn[0].x, 200 + 50 - 10);
    EXPECT_EQ(art.drawn[0].y, 100 + 3 + 20 - 5);
    frames.push_back(art.drawn[0].frame);
  }
  // A fresh timer fires at once; then every 50 ms, wrapping at 3 frames.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 0}));

  // A style-0 image goes back only by FreeImage; style 1 is an RPC image, which TvWindow purges.
  const int rpc = art.AddRle("i.rpc", 8, 8);
  img.PurgeAll();
  img.ReleaseImage();
  EXPECT_EQ(art.Img(mpc).refs, 1);
  EXPECT_EQ(art.Img(mpc).purges, 0);
  img.FreeImage();
  EXPECT_EQ(art.Img(mpc).refs, 0);
  EXPECT_EQ(img.m_nImage, 0);
  img.m_sStyle = 1;
  EXPECT_EQ(img.SetImage("i.rpc"), rpc);
  EXPECT_EQ(img.m_sFrame, 1);  // kept
  img.PurgeAll();
  EXPECT_EQ(art.Rle(rpc).purges, 1);
  EXPECT_EQ(img.SetImage("i.mpc"), 0);  // an MPC name is not an RPC image
  // The failed call has still given back the picture held before.
  EXPECT_EQ(art.Rle(rpc).refs, 0);

  // Style 2 loads nothing and draws nothing.
  TvImage none;
  // The image name is known to the art, so the empty slot is due to the style, and Init still
  // succeeds.
  ASSERT_EQ(none.Init(Layout("ui/n.ini", writers::ImageIni{.image = "i.mpc", .style = 2}).c_str()), 1);
  EXPECT_EQ(none.m_nImage, 0);
  art.Clear();
  none.Paint();
  EXPECT_TRUE(art.drawn.empty());
}

// A label and an intro write with the bitmap font of their size, 12, 16 or 20; any other size
// writes nothing, the 32-pixel font too. Every font is loaded and draws a full cell for "x".
TEST_F(SimpleTest, LabelsAndIntrosWriteOnlyInTheTwelveSixteenAndTwentyFonts) {
  SetGuiArt(nullptr);
  auto load = [&](auto& font, int size) {
    writers::FontFileWriter w(size, size, 13973);
    // Level 7 in every pixel of the glyph makes the inked area the whole cell, size x size.
    w.SetGlyphLevels(uint32_t(writers::FontGlyphOfAscii('x')), std::vector<uint8_t>(size_t(size) * size, 7));
    const std::vector<uint8_t> bytes = w.Bytes();
    const std::string name = testing_support::Cat("f", std::to_string(size), ".fnt");
    Write(name, std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(font.LoadFont((Root() + "/" + name).c_str()), 1);
  };
  load(gc_BmpFont12, 12);
  load(gc_BmpFont16, 16);
  load(gc_BmpFont20, 20);
  load(gc_BmpFont32, 32);
  Font_SetSurface(m_screen.data());
  Font_SetScreenPitch(W * 2);
  Font_SetRGBMask(0xFFFF, 0x07E0F81F);
  const FontRect all = {0, 0, W, H};
  Font_SetClipRect(&all);
  auto inked = [&] {
    int n = 0;
    for (uint16_t p : m_screen) n += p != 0;
    return n;
  };
  for (int size : {12, 16, 20, 32, 24}) {
    SCOPED_TRACE(size);
    TvLabel label;
    TvIntro intro;
    for (TvWindow* w : {static_cast<TvWindow*>(&label), static_cast<TvWindow*>(&intro)}) Place(*w, 100, 100, 200, 60);
    label.m_nFont = intro.m_nFont = size;
    label.SetText("x");
    intro.SetText("x");
    // One channel is enough to keep the text from being black, which inked() would not count.
    label.m_Color[0] = intro.m_Color[0] = 255;
    for (TvWindow* w : {static_cast<TvWindow*>(&label), static_cast<TvWindow*>(&intro)}) {
      std::fill(m_screen.begin(), m_screen.end(), 0);
      w->Draw();
      EXPECT_EQ(inked(), size <= 20 ? size * size : 0) << (w == &label ? "label" : "intro");
    }
  }
  // The surface points into the fixture's screen and the fonts are global, so both are let go
  // before the test ends.
  Font_SetSurface(nullptr);
  gc_BmpFont12.Free();
  gc_BmpFont16.Free();
  gc_BmpFont20.Free();
  gc_BmpFont32.Free();
}

TEST_F(SimpleTest, LabelTextsAndTheirCentring) {
  struct Case {
    int width, font;
    uint32_t center;
    size_t length;
    int16_t want;
  };
  // A character is taken as half the font size wide: 100 - 4 x 8 leaves 68, so the text starts at
  // 34. 40 characters need 320 pixels and are kept at 0, an empty text starts in the middle, and
  // without centring the old offset of 7 stays.
  const Case cases[] = {{100, 16, 1, 4, 34}, {100, 16, 1, 40, 0}, {100, 12, 1, 0, 50}, {100, 16, 0, 4, 7}};
  for (const Case& c : cases) {
    TvLabel l;
    l.m_nWidth = c.width, l.m_nFont = c.font, l.m_bCenter = c.center;
    l.m_sOffsetX = 7;
    l.SetText(std::string(c.length, 'x').c_str());
    EXPECT_EQ(l.m_sOffsetX, c.want) << c.width << " " << c.font << " " << c.length;
  }
  TvLabel l;
  ASSERT_EQ(l.Init(Layout("ui/l.ini",
                          writers::LabelIni{
                              .rect = {5, 6, 120, 40}, .font = 20, .center = 1, .color = "1,2,3", .text = "abcd"})
                       .c_str()),
            1);
  // (120 - 4 x 10) / 2 would be 40: Init stores the text without the centring step that SetText()
  // adds.
  EXPECT_EQ(l.m_sOffsetX, 0);  // the layout's text is not centred
  l.SetText(std::string(300, 'y').c_str());
  EXPECT_EQ(std::strlen(l.m_szText), 255u);
  l.SetFraction(3, 7);
  EXPECT_STREQ(l.m_szText, "3/7");
  l.SetNumber(-12);
  EXPECT_STREQ(l.m_szText, "-12");
  l.m_sOffsetX = 4, l.m_sOffsetY = 2;
  l.Move(TPoint{10, 10});
  l.Draw();
  ASSERT_EQ(art.written.size(), 1u);
  const RecordingArt::Written& w = art.written[0];
  // Move, layout and offset add up: 10 + 5 + 4 = 19 and 10 + 6 + 2 = 18. The line width is the
  // label's and the step is the font size.
  EXPECT_EQ(std::vector<int>({w.size, w.x, w.y, w.lineWidth, w.lineStep}), std::vector<int>({20, 19, 18, 120, 20}));
  EXPECT_EQ(w.rgb[2], 3);
  EXPECT_EQ(w.text, "-12");

  TvIntro intro;
  ASSERT_EQ(intro.Init(Layout("ui/t.ini", writers::IntroIni{.rect = {0, 0, 64, 0}, .text = "hi"}).c_str()), 1);
  intro.Move(TPoint{1, 2});
  art.Clear();
  intro.Draw();
  ASSERT_EQ(art.written.size(), 1u);
  EXPECT_EQ(std::vector<int>({art.written[0].size, art.written[0].x, art.written[0].lineWidth}),
            std::vector<int>({16, 1, 64}));
  EXPECT_EQ(art.written[0].text, "hi");
}

TEST_F(SimpleTest, ACheckBoxFlipsOnAPressWhateverTheGuard) {
  const int img = art.AddRle("c.rpc", 16, 16, 2);
  const int sound = art.AddSound("c.wav");
  TvCheckBox box;
  ASSERT_EQ(
      box.Init(Layout("ui/c.ini", writers::CheckBoxIni{.rect = {10, 10, 16, 16}, .image = "c.rpc", .sound = "c.wav"})
                   .c_str()),
      1);
  EXPECT_EQ(box.m_nImage, img);
  box.Move(TPoint{});
  // With the guard up, the press and both tip messages must still come through, unlike a meter's
  // tip.
  gc_Mouse.m_wShape = 1;
  Send(box, 22, 12, 12);
  Send(box, 22, 40, 12);
  EXPECT_TRUE(box.m_bChecked);
  EXPECT_EQ(art.played, std::vector<int>{sound});
  Send(box, 28, 12, 12);
  Send(box, 27, 12, 12);
  const std::vector<TMessage> m = Posted();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(std::vector<uint32_t>({m[0].message, m[1].message, m[2].message}), std::vector<uint32_t>({601, 103, 104}));
  EXPECT_EQ(m[0].target, box.m_dwId);
  // A checked box draws frame 0 and an unchecked one frame 1, the reverse of the flag's value.
  box.Draw();
  Send(box, 22, 12, 12);
  box.Draw();
  ASSERT_EQ(art.drawn.size(), 2u);
  EXPECT_EQ(art.drawn[0].frame, 0);  // "Check"
  EXPECT_EQ(art.drawn[1].frame, 1);  // "Normal"
}

TEST_F(SimpleTest, MeterValuesFillTheClipInSixtyFourBits) {
  struct Case {
    int style, width, height;
    int value, maximum, extra;
    int filled, extraLength;
    plat::Rect clip;  // relative to the meter's corner at (10, 20)
  };
  // The filled length is length x value / maximum, 200 x 30 / 120 = 50. The extra length is
  // measured from the start too and includes the value: 60 of 120 gives 100. A vertical meter
  // fills from the bottom, so 30 of 90 pixels puts the clip's top at 60. The last product is
  // 2,700,000,000, beyond a signed 32-bit int.
  const Case cases[] = {
      {0, 200, 10, 30, 120, 0, 50, 50, {0, 0, 50, 10}},
      {0, 200, 10, 30, 120, 30, 50, 100, {0, 0, 50, 10}},
      {0, 200, 10, 0, 0, 0, 200, 0, {0, 0, 200, 10}},    // no maximum: the whole bar
      {0, 200, 10, -1, 10, 0, 200, 0, {0, 0, 200, 10}},  // a negative value likewise
      {1, 10, 90, 1, 3, 1, 30, 60, {0, 60, 10, 90}},
      {0, 30000, 5, 90000, 100000, 0, 27000, 27000, {0, 0, 27000, 5}},  // 30000 x 90000 is past 32 bits
  };
  art.AddImg("m.mpc", 200, 10);
  for (const Case& c : cases) {
    TvMeter m;
    ASSERT_EQ(m.Init(Layout("ui/m.ini",
                            writers::MeterIni{.rect = {10, 20, c.width, c.height}, .style = c.style, .image = "m.mpc"})
                         .c_str()),
              1);
    m.Move(TPoint{});
    m.SetValue(c.value, c.maximum, c.extra);
    EXPECT_EQ(m.m_nFilled, c.filled) << c.value;
    EXPECT_EQ(m.m_nExtra, c.extraLength) << c.value;
    EXPECT_EQ(std::vector<int>({m.m_rcClip.left, m.m_rcClip.top, m.m_rcClip.right, m.m_rcClip.bottom}),
              std::vector<int>({10 + c.clip.left, 20 + c.clip.top, 10 + c.clip.right, 20 + c.clip.bottom}))
        << c.value;
  }
}

TEST_F(SimpleTest, AMeterDrawsItsExtraTranslucentlyThenTheFilledPart) {
  const int img = art.AddImg("m.mpc", 200, 10, 2, 40, 5);
  TvMeter m;
  ASSERT_EQ(
      m.Init(Layout("ui/m.ini", writers::MeterIni{.rect = {10, 20, 200, 10}, .active = 1, .image = "m.mpc"}).c_str()),
      1);
  EXPECT_EQ(art.lastPalette, (std::vector<int>{'T', 255, 255, 255}));
  m.Move(TPoint{100, 100});
  EXPECT_EQ(m.m_rcClip.right, 310);  // full at first
  // A quarter of 200 fills 50 pixels and the extra reaches 100, both from the left edge at 110.
  m.SetValue(1, 4, 1);
  m.m_sOffsetY = 2;
  // Draw narrows the global clip for its parts and must put it back, or later controls would be
  // cut off.
  const plat::Rect before = DirectDraw::g_rcClip;
  m.Draw();
  ASSERT_EQ(art.drawn.size(), 2u);
  // The extra goes first because it spans the filled part as well; the solid fill then covers its
  // first half.
  const RecordingArt::Drawn& extra = art.drawn[0];
  const RecordingArt::Drawn& fill = art.drawn[1];
  EXPECT_EQ(extra.lib, RecordingArt::kImgAlphaPal);
  EXPECT_EQ(std::vector<int>({extra.clip.left, extra.clip.top, extra.clip.right, extra.clip.bottom}),
            std::vector<int>({110, 122, 210, 132}));
  EXPECT_EQ(g_dwAlphaLevel, 16u);
  EXPECT_EQ(fill.lib, RecordingArt::kImgPal);
  EXPECT_EQ(std::vector<int>({fill.x, fill.y, fill.clip.left, fill.clip.top, fill.clip.right, fill.clip.bottom}),
            std::vector<int>({110, 122, 110, 122, 160, 132}));
  EXPECT_EQ(fill.palette, extra.palette);
  EXPECT_EQ(fill.palette[4], 4 + 255 * 3);
  EXPECT_EQ(std::vector<int>({DirectDraw::g_rcClip.left, DirectDraw::g_rcClip.right}),
            std::vector<int>({before.left, before.right}));
  EXPECT_EQ(m.m_nFrame, 1);  // active: the fresh timer fired
  m.Colorize(10, 20, 30);
  EXPECT_EQ(art.lastPalette, (std::vector<int>{'M', 10, 20, 30}));

  // The image goes back to its own library; without it Init fails and the meter stays hidden.
  m.ReleaseImage();
  EXPECT_EQ(art.Img(img).refs, 0);
  TvMeter none;
  EXPECT_EQ(none.Init(Layout("ui/n.ini", writers::MeterIni{.image = "gone.mpc"}).c_str()), 0);
  EXPECT_FALSE(none.m_bVisible);
}

TEST_F(SimpleTest, AMeterTipFollowsTheGuard) {
  art.AddImg("m.mpc", 20, 10);
  TvMeter m;
  ASSERT_EQ(m.Init(Layout("ui/m.ini", writers::MeterIni{.rect = {0, 0, 20, 10}, .image = "m.mpc"}).c_str()), 1);
  m.Move(TPoint{});
  gc_Mouse.m_wShape = 3;
  // Refused under the guard, this move must also leave no trace: the first one after it still
  // counts as entering and posts 103. The second posts nothing, and leaving posts 104.
  Send(m, 28, 5, 5);
  EXPECT_TRUE(Codes().empty());
  gc_Mouse.m_wShape = 0;
  Send(m, 28, 5, 5);
  Send(m, 28, 5, 5);
  Send(m, 27, 50, 5);
  EXPECT_EQ(Codes(), (std::vector<uint32_t>{103, 104}));
}

TEST_F(SimpleTest, ProgressArithmetic) {
  struct Case {
    const char* what;
    std::vector<std::pair<char, int>> steps;  // 'A' AddPercent, 'S' SetPercent, 'T' Step, 'F' Finish, 'U' AutoStep
    int want;
  };
  // Positions are pixels of 300: 50 percent adds 150, 33 percent is 99 and a step is 10. Going
  // past the end is cut to 300, as in 270 + 4 x 10.
  const Case cases[] = {
      {"half twice", {{'A', 50}, {'A', 50}}, 300},
      {"half three times", {{'A', 50}, {'A', 50}, {'A', 50}}, 300},
      {"a third", {{'S', 33}}, 99},
      {"steps", {{'T', 0}, {'T', 0}}, 20},
      {"finish", {{'F', 0}}, 300},
      {"past the end", {{'S', 90}, {'T', 0}, {'T', 0}, {'T', 0}, {'T', 0}}, 300},
  };
  for (const Case& c : cases) {
    TvProgressBar bar;
    bar.m_nTotal = 300;
    for (const auto& [op, n] : c.steps) {
      if (op == 'A') bar.AddPercent(n);
      if (op == 'S') bar.SetPercent(n);
      if (op == 'T') bar.Step();
      if (op == 'F') bar.Finish();
    }
    EXPECT_EQ(bar.m_nPosition, c.want) << c.what;
  }
  TvProgressBar bar;
  bar.m_nTotal = 300;
  // 40 steps of 10 would reach 400, but AutoStep() stops at 80 percent of 300.
  for (int i = 0; i < 40; ++i) bar.AutoStep(80);
  EXPECT_EQ(bar.m_nPosition, 240);
}

TEST_F(SimpleTest, ProgressLoadsForSizesThenWholeFromItsFolder) {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx");
  paths.Section("Sort").Key("Gui", "ui");
  Write("ini/GamePath.ini", paths.Text());
  // Init asks gc_GamePath for the picture folder, so the paths must be loaded first.
  gc_GamePath.Load();
  const int back = art.AddImg("back.mpc", 400, 40);
  const int step = art.AddImg("step.mpc", 320, 20);
  TvProgressBar bar;
  // Init needs just the sizes, so it switches dynamic loading on, gives the pictures back and
  // restores the option. Starting from 0 lets the test see the switch.
  TOption::DynamicLoad = 0;
  ASSERT_EQ(
      bar.Init(
          Layout("ini/p.ini",
                 writers::ProgressIni{
                     .left = 200, .top = 500, .inLeft = 10, .inTop = 8, .image = "back.mpc", .stepImage = "step.mpc"})
              .c_str()),
      1);
  EXPECT_EQ(GetDataDir(), "\\Gfx\\ui\\Progress\\");
  EXPECT_EQ(std::vector<int>({bar.m_nWidth, bar.m_nHeight, bar.m_nTotal, bar.m_nStepSize, bar.m_nPosition}),
            std::vector<int>({400, 40, 300, 10, 0}));
  EXPECT_FALSE(bar.m_bLoaded);
  EXPECT_EQ(art.Img(back).refs, 0);
  EXPECT_EQ(art.Img(step).dynamicAtLoad, std::vector<int>{1});
  EXPECT_EQ(TOption::DynamicLoad, 0);

  SetDataDir("\\");
  // The folder and the option are both changed on purpose: LoadImages() must set the folder
  // itself, load with the option off and then restore the 1.
  TOption::DynamicLoad = 1;
  bar.LoadImages();
  EXPECT_TRUE(bar.m_bLoaded);
  EXPECT_EQ(GetDataDir(), "\\Gfx\\ui\\Progress\\");
  EXPECT_EQ(art.Img(back).dynamicAtLoad, (std::vector<int>{1, 0}));
  EXPECT_EQ(art.Img(back).refs, 1);
  EXPECT_EQ(TOption::DynamicLoad, 1);

  bar.Move(TPoint{0, 0});
  // Half of 300 is 150, so the clip runs from 200 + 10 to 360, its right end excluded; row 508 is
  // 500 + 8.
  bar.SetPercent(50);
  bar.Draw();
  ASSERT_EQ(art.drawn.size(), 2u);
  EXPECT_EQ(std::vector<int>({art.drawn[0].slot, art.drawn[0].x, art.drawn[0].y}), std::vector<int>({back, 200, 500}));
  const plat::Rect& clip = art.drawn[1].clip;
  EXPECT_EQ(std::vector<int>({art.drawn[1].x, art.drawn[1].y, clip.left, clip.top, clip.right, clip.bottom}),
            std::vector<int>({210, 508, 210, 508, 360, 548}));
  // The caption mode's line: row 599 from the inner left over the position.
  bar.DrawLine();
  EXPECT_EQ(Px(210, 599), MakeColor16(255, 0, 0));
  EXPECT_EQ(Px(359, 599), MakeColor16(255, 0, 0));
  EXPECT_EQ(Px(360, 599), 0);
  EXPECT_EQ(Px(209, 599), 0);
  bar.Unload();
  EXPECT_EQ(art.Img(back).refs, 0);
  EXPECT_EQ(art.Img(step).refs, 0);
  EXPECT_FALSE(bar.m_bLoaded);
  // An empty bar draws no line at all.
  std::fill(m_screen.begin(), m_screen.end(), 0);
  bar.m_nPosition = 0;
  bar.DrawLine();
  EXPECT_EQ(std::count(m_screen.begin(), m_screen.end(), 0), long(W) * H);

  TvProgressBar missing;
  EXPECT_EQ(missing.Init("\\ini\\none.ini"), 0);
  EXPECT_NE(DebugLogText().find("TvProgressBar::Init(\\ini\\none.ini) Open Error"), std::string::npos);
}
