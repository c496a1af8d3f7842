// The numbers of the controls' layout files, through each control's own Init: a number is held
// to its field, never wrapped; a flag, a selector or a set of bits takes its type's value.
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/button.h"
#include "gui/controls/dragbox.h"
#include "gui/controls/itembox.h"
#include "gui/controls/listbox.h"
#include "gui/controls/memo.h"
#include "gui/controls/scrollbar.h"
#include "gui/controls/simple.h"
#include "tests/gui/gui_root.h"
#include "tools/writers/ini_writer.h"
#include "screens/goods/goodsbox.h"

class LayoutNumbersTest : public GuiRootTest {
 protected:
  // A layout whose keys all hold value, and its game path.
  std::string Keys(const char* file, std::initializer_list<const char*> keys, long value) {
    writers::IniText ini;
    ini.Section("Init").Key("Left", 0).Key("Top", 0).Key("Width", 20).Key("Height", 20);
    // An item box needs cells to load at all.
    ini.Key("WidthNum", 2).Key("HeightNum", 2).Key("BoxWidth", 10).Key("BoxHeight", 10);
    for (const char* k : keys) ini.Key(k, value);
    Write(std::string("ui/") + file, ini.Text());
    return std::string("\\ui\\") + file;
  }
};

// The numbers that place, size or pick a frame are held to their fields: Style=65537 is the
// highest tag, not 1, and Check=-1 stays -1.
TEST_F(LayoutNumbersTest, EveryNumberIsHeldToItsField) {
  struct Case {
    long file;
    int i16;
  } cases[] = {
      {256, 256},
      {65537, 32767},
      {-1, -1},
      {2147483647, 32767},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TvDragBox drag;
    ASSERT_EQ(drag.Init(Keys("db.ini", {"Style"}, c.file).c_str()), 1);
    EXPECT_EQ(drag.m_sTag, c.i16);

    TvCheckBox box;
    ASSERT_EQ(box.Init(Keys("bx.ini", {"Check", "Normal"}, c.file).c_str()), 1);
    EXPECT_EQ(box.m_sCheckFrame, c.i16);
    EXPECT_EQ(box.m_sNormalFrame, c.i16);
  }
}

// Every number that places, sizes or moves a control is held to 16 bits, as its rectangle is, so
// that the control is placed, pressed, dragged and drawn with every sum inside 32 bits (the
// sanitizers stop any that is not): a scroll bar's slide ends, a list line's height, a memo's
// line step, an item box's pitches, places and board offsets, and each control's rectangle.
TEST_F(LayoutNumbersTest, PlacingNumbersAreHeldTo16Bits) {
  struct Case {
    int file, held;
  } cases[] = {
      {INT32_MAX, 32767}, {INT32_MIN, -32768}, {65536, 32767}, {-65537, -32768},
      {32768, 32767},     {-32769, -32768},    {32767, 32767}, {120, 120},
  };
  const TPoint origins[] = {{0, 0}, {32767, -32768}, {-32768, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const writers::LayoutRect at = {c.file, c.file, c.file, c.file};

    // The slide's ends go into its button's left: the bar's own and its slide's sums.
    writers::ScrollBarIni bar{.rect = at,
                              .max = 10,
                              .slideBegin = c.file,
                              .slideEnd = c.file,
                              .slideBtn = Layout("ui/sl.ini", writers::ButtonIni{.rect = at})};
    bar.up.rect = bar.down.rect = at;
    TvScrollBar scroll;
    ASSERT_EQ(scroll.Init(Layout("ui/sb.ini", bar).c_str()), 1);
    EXPECT_EQ(scroll.m_nSlideBegin, c.held);
    EXPECT_EQ(scroll.m_nSlideEnd, c.held);
    EXPECT_EQ(scroll.m_SlideBtn.m_nLeft, c.held);
    EXPECT_EQ(scroll.m_nWidth, c.held);
    bar.slideBegin = INT32_MIN;  // the widest span there is
    TvScrollBar wide;
    ASSERT_EQ(wide.Init(Layout("ui/sb.ini", bar).c_str()), 1);
    EXPECT_EQ(wide.m_nSlideBegin, -32768);
    EXPECT_EQ(wide.m_nSlideEnd, c.held);
    for (const TPoint& o : origins)
      for (TvScrollBar* b : {&scroll, &wide}) {
        b->Move(o);
        Send(*b, 22, o.x, o.y);
        TMessage held{b->m_SlideBtn.m_dwId, 202, static_cast<uint32_t>(c.file), static_cast<uint32_t>(c.file), 0};
        b->Dispatch(&held);
        b->Move(o);
        b->Paint();
        EXPECT_GE(b->m_SlideBtn.m_nLeft, -32768);
        EXPECT_LE(b->m_SlideBtn.m_nLeft, 32767);
      }

    TvTextList list;
    ASSERT_EQ(
        list.Init(
            Layout("ui/tl.ini", writers::TextListIni{.rect = at, .itemHeight = c.file, .items = {"a", "b"}}).c_str()),
        1);
    EXPECT_EQ(list.m_nItemHeight, c.held > 0 ? c.held : 20);

    TvMemo memo;
    ASSERT_EQ(memo.Init(Layout("ui/mm.ini", writers::MemoIni{.rect = at, .font = c.file}).c_str()), 1);
    EXPECT_EQ(memo.m_nLineStep, c.held);
    memo.AddText("abcdef");

    // The cells' places are 16-bit words: a far cell stops at their end.
    writers::ItemBoxIni grid{.rect = at,
                             .widthNum = 3,
                             .heightNum = 7,
                             .borderWidth = c.file,
                             .boardLeft = c.file,
                             .boardTop = c.file,
                             .boxWidth = c.file,
                             .boxHeight = c.file,
                             .itemLeft = c.file,
                             .itemTop = c.file,
                             .boardH = {c.file, c.file, c.file, c.file, c.file}};
    TvGoodsBox items;
    ASSERT_EQ(items.Init(Layout("ui/ib.ini", grid).c_str()), c.held > 0 ? 1 : 0);
    EXPECT_EQ(items.m_sBorderWidth, c.held);
    EXPECT_EQ(items.m_sBoxWidth, c.held);
    EXPECT_EQ(items.m_sItemTop, c.held);
    EXPECT_EQ(items.m_sBoardH[4], c.held);
    if (c.held > 0) {
      const int64_t far = int64_t{c.held} + 3 * int64_t{c.held} + 2 * int64_t{c.held};  // column 2
      EXPECT_EQ(items.GetCell(2, 0)->x, std::min<int64_t>(far, 32767));
    }

    TvWindow* all[] = {&list, &memo, &items};
    for (const TPoint& o : origins)
      for (TvWindow* w : all) {
        w->Move(o);
        for (uint32_t code : {22u, 25u, 27u, 28u, 21u}) Send(*w, code, o.x + 1, o.y + 1);
        w->Paint();
      }
    Posted();
  }
}

// Flags, selectors and sets of bits take the number as their own type does: Checked=-1 is
// checked, ColorStyle=257 is the library of 1, a u32 flag keeps its high bit.
TEST_F(LayoutNumbersTest, FlagsAndSelectorsTakeTheirTypesValue) {
  struct Case {
    long file;
    int u8, i16;
    uint32_t u32;
  } cases[] = {
      {-1, 255, -1, 0xFFFFFFFFu}, {0, 0, 0, 0},         {1, 1, 1, 1},
      {257, 1, 257, 257},         {65537, 1, 1, 65537}, {-2147483647 - 1, 0, 0, 0x80000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TvButton button;
    ASSERT_EQ(button.Init(Keys("bt.ini", {"ColorStyle"}, c.file).c_str()), 1);
    EXPECT_EQ(button.m_cImageLib, c.u8);

    TvCheckBtn check;
    ASSERT_EQ(check.Init(Keys("cb.ini", {"Checked", "CtrlStyle"}, c.file).c_str()), 1);
    EXPECT_EQ(check.m_bChecked, c.u32);
    EXPECT_EQ(check.m_cStyle, c.u8);

    TvDragBox drag;
    ASSERT_EQ(drag.Init(Keys("db.ini", {"Mode", "DlgType", "ColorStyle"}, c.file).c_str()), 1);
    EXPECT_EQ(drag.m_cMode, c.u8);
    EXPECT_EQ(drag.m_sKind, c.i16);
    EXPECT_EQ(drag.m_cImageLib, c.u8);

    TvGoodsBox items;
    ASSERT_EQ(items.Init(Keys("ib.ini", {"ShowBack", "ShowTip"}, c.file).c_str()), 1);
    EXPECT_EQ(items.m_cShowBack, c.u8);
    EXPECT_EQ(items.m_bShowTip, c.u32);

    TvImage image;
    ASSERT_EQ(image.Init(Keys("im.ini", {"Style", "Center", "PlayLoop"}, c.file).c_str()), 1);
    EXPECT_EQ(image.m_sStyle, c.i16);
    EXPECT_EQ(image.m_bCenter, c.u32);
    EXPECT_EQ(image.m_bPlayLoop, c.u32);

    TvLabel label;
    ASSERT_EQ(label.Init(Keys("lb.ini", {"Center"}, c.file).c_str()), 1);
    EXPECT_EQ(label.m_bCenter, c.u32);

    TvCheckBox box;
    ASSERT_EQ(box.Init(Keys("bx.ini", {"Checked", "ColorStyle"}, c.file).c_str()), 1);
    EXPECT_EQ(box.m_bChecked, c.u32);
    EXPECT_EQ(box.m_cImageLib, c.u8);
  }
}
