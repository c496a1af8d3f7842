// The numbers of the controls' layout files, through each control's own Init: a number is held
// to its field, never wrapped; a flag, a selector or a set of bits takes its type's value.
#include <gtest/gtest.h>

#include <string>

#include "gui/controls/button.h"
#include "gui/controls/dragbox.h"
#include "gui/controls/itembox.h"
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
