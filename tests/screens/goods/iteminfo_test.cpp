// The item information popup: what each kind of goods shows, the box's size and place inside the
// bounds, texts cut on whole characters, and the drawing.
#include "screens/goods/iteminfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/shell/gamemain.h"
#include "tests/screens/goods/goods_root.h"

class ItemInfoTest : public GoodsScreenRootTest {
 protected:
  void SetUp() override {
    GoodsScreenRootTest::SetUp();
    info.Init();
    info.SetBounds(plat::Rect{0, 0, W, H});
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (int i = 0; i < info.m_sLineCount; ++i) out.emplace_back(info.m_Lines[i].text);
    return out;
  }
  std::vector<uint8_t> Colour(int line) const {
    const GuiItemInfo::Line& l = info.m_Lines[line];
    return {l.r, l.g, l.b};
  }
  GuiItemInfo info;
};

TEST_F(ItemInfoTest, PlainTextBoxesAreSizedByTheirLength) {
  struct Case {
    int length;
    int width, height;
  };
  const Case cases[] = {
      {40, 148, 3 * 21 + 20},  // 16 characters a row, three rows
      {16, 148, 21 + 20},
      {5, 60, 21 + 20},
      {0, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(static_cast<size_t>(c.length), 'a');
    info.ShowText(text.c_str(), 400, 100);
    EXPECT_TRUE(info.IsOpen());
    EXPECT_EQ(info.m_sBoxWidth, c.width);
    EXPECT_EQ(info.m_sBoxHeight, c.height);
    // Centred under the point.
    const int n = std::min(c.length, 16);
    EXPECT_EQ(info.m_nBoxX, 400 - 4 * n - 10);
    EXPECT_EQ(info.m_nBoxY, 140);
    EXPECT_EQ(info.m_nIntroX, c.width / 2 + info.m_nBoxX - 4 * n);
    EXPECT_EQ(info.m_nIntroY, 150);
  }
  info.Close();
  info.ShowText(nullptr, 0, 0);
  EXPECT_FALSE(info.IsOpen());
}

TEST_F(ItemInfoTest, BoxesAreKeptInsideTheBoundsAndCutWhenWider) {
  info.SetBounds(plat::Rect{100, 50, 400, 250});  // 300 x 200
  const std::string text(40, 'a');                // 148 x 83
  struct Case {
    int x, y;
    int boxX, boxY, width, height;
  };
  const Case cases[] = {
      {150, 40, 150 - 74, 80, 148, 83},          // inside
      {290, 150, 300 - 148, 200 - 83, 148, 83},  // past the right and the bottom
      {10, -100, 0, 0, 148, 83},                 // left of and above the bounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    info.ShowText(text.c_str(), c.x, c.y);
    EXPECT_EQ(info.m_nBoxX, c.boxX);
    EXPECT_EQ(info.m_nBoxY, c.boxY);
    EXPECT_EQ(info.m_rcScreen.left, 100 + c.boxX);
    EXPECT_EQ(info.m_rcScreen.top, 50 + c.boxY);
    EXPECT_EQ(info.m_rcScreen.right - info.m_rcScreen.left, c.width);
  }
  // Wider and higher than the bounds: at the corner, cut to them.
  info.SetBounds(plat::Rect{0, 0, 100, 50});
  info.ShowText(text.c_str(), 50, 10);
  EXPECT_EQ(info.m_nBoxX, 0);
  EXPECT_EQ(info.m_nBoxY, 0);
  EXPECT_EQ(info.m_sBoxWidth, 100);
  EXPECT_EQ(info.m_sBoxHeight, 50);
}

TEST_F(ItemInfoTest, AWeaponShowsItsValuesAndOnlyTheNonZeroOnes) {
  TGoodsKind& d = Define(1, 1);
  d.Life = 0;
  d.LifeMax = 12;
  d.Thew = -3;
  std::snprintf(d.Intro, sizeof(d.Intro), "%s", "intro");
  TGoodsItem& sword = Put(91, 1);
  sword.Solidity = 4, sword.SolidityMax = 50, sword.Attack = 7, sword.DedendFire = 9;
  sword.Specail = 0x400 | 0x04, sword.SpAttack = 3, sword.Cost = 200;
  info.ShowGoods(91, 100, 100, 0, 1);
  const std::vector<std::string> expected = {
      "item91",
      "m26:200",
      "\xB0\xED\xA9\x54\xAB\xD7:4/50",  // 堅固度:4/50
      "m27:7 ",
      "m28",
      "m313 m32",
      " +12 m39",  // the maximum form begins with a blank
      "-3 m40",    // a negative value: text 38 and the absolute value
      "+9 m45",
  };
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(Colour(0), (std::vector<uint8_t>{0, 255, 200}));  // by the poison bit
  EXPECT_EQ(Colour(2), (std::vector<uint8_t>{230, 3, 8}));    // below a tenth of its solidity
  EXPECT_EQ(Colour(8), (std::vector<uint8_t>{226, 116, 207}));
  EXPECT_STREQ(info.m_szIntro, "intro");
  EXPECT_EQ(info.m_nBoxY, 130);  // under the point
  // An item that no longer wears has no solidity line; without the shop no price.
  sword.FretPercent = 100;
  info.ShowGoods(91, 100, 100, 0, 0);
  EXPECT_EQ(Texts()[1], "m27:7 ");
  // Compact: above the point, the solidity from text 48, no extras, resistances or introduction.
  sword.FretPercent = 10;
  info.ShowGoods(91, 100, 100, 1, 1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"item91", "m484/50", "m27:7 ", " +12 m39", "-3 m40"}));
  EXPECT_STREQ(info.m_szIntro, "");
  EXPECT_EQ(info.m_nBoxY, 64);
}

TEST_F(ItemInfoTest, EachKindHasItsOwnLines) {
  struct Case {
    const char* name;
    int kind;
    void (*fill)(TGoodsItem&);
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"armour with evade",
       5,
       [](TGoodsItem& i) { i.FretPercent = 100, i.Defend = 4, i.Evade = 2, i.DedendLighting = 5; },
       {"item1", "m49:4 m50:2 "}},
      {"arrows of fire",
       7,
       [](TGoodsItem& i) { i.Attack = 3, i.Defend = 20, i.Specail = 0x08 | 0x02, i.SpAttack = 6; },
       {"item1", "m27:3 ", "m30", "m336 m34", "m51:20"}},
      {"a lasting boost",
       15,
       [](TGoodsItem& i) { i.Attack = 5, i.Evade = -2, i.SolidityMax = 3, i.Specail = 0x01 | 0x10; },
       {"item1", "+5 m27", "-2 m50", "+3 m68", "m52m53m57"}},
      {"a weapon whose extra bits say nothing",
       2,
       [](TGoodsItem& i) { i.FretPercent = 100, i.Specail = 0x20; },
       {"item1", "m27:0 ", ""}},
      {"script goods", 10, [](TGoodsItem& i) { i.Attack = 9; }, {"item1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearDefinitions();
    Define(1, c.kind);
    c.fill(Put(1, 1));
    info.ShowGoods(1, 0, 0, 0, 0);
    EXPECT_EQ(Texts(), c.lines);
  }
  EXPECT_EQ(Colour(0), (std::vector<uint8_t>{255, 255, 125}));  // script goods stand out
}

TEST_F(ItemInfoTest, NothingIsShownForAnEmptyOrUndefinedSlot) {
  Put(3, 9).Slot = 0;
  Put(4, 42);  // no definition
  for (int slot : {3, 4, 0, 100, -1}) {
    info.ShowGoods(slot, 0, 0, 0, 0);
    info.ShowGoods(slot, 0, 0, 1, 0);
  }
  EXPECT_FALSE(info.IsOpen());
}

TEST_F(ItemInfoTest, TextsAreCutOnWholeCharacters) {
  Define(1, 16);
  TGoodsItem& charm = Put(1, 1);
  // 37 ASCII bytes, then Chinese characters: the one at bytes 37 and 38 still fits (39 at most),
  // the next does not.
  std::string name(37, 'n');
  for (int i = 0; i < 10; ++i) name += "\xA4\x48";  // 人
  std::snprintf(charm.Name, sizeof(charm.Name), "%s", name.c_str());
  info.ShowGoods(1, 0, 0, 0, 0);
  EXPECT_EQ(Texts()[0], name.substr(0, 39));
  std::string odd(36, 'n');
  for (int i = 0; i < 10; ++i) odd += "\xA4\x48";
  std::snprintf(charm.Name, sizeof(charm.Name), "%s", odd.c_str());
  info.ShowGoods(1, 0, 0, 0, 0);
  EXPECT_EQ(Texts()[0], odd.substr(0, 38));  // not half a character
  char cut[8];
  CopyBig5(cut, sizeof(cut), "ab\xA4\x48\xA4\x48\xA4\x48");
  EXPECT_STREQ(cut, "ab\xA4\x48\xA4\x48");
}

TEST_F(ItemInfoTest, AnIntroductionLongerThanTheLinesWidensTheBox) {
  TGoodsKind& d = Define(1, 16);
  struct Case {
    int intro;
    int width, rows;
  };
  // One line of 5 characters ("item1").
  const Case cases[] = {
      {3, 5, 1},     // fits the line
      {9, 5, 2},     // 9 / 5 = 1, not above one line: two rows of 5
      {100, 30, 4},  // 100 / 5 above one line: 100 a row, at most 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intro);
    std::snprintf(d.Intro, sizeof(d.Intro), "%s", std::string(static_cast<size_t>(c.intro), 'i').c_str());
    Put(1, 1);
    info.ShowGoods(1, 200, 200, 0, 0);
    EXPECT_EQ(info.m_sIntroWidth, c.width);
    EXPECT_EQ(info.m_sBoxWidth, c.width * 8 + 20);
    EXPECT_EQ(info.m_sBoxHeight, (1 + c.rows) * 21 + 20);
    EXPECT_EQ(info.m_Lines[0].x, info.m_sBoxWidth / 2 + info.m_nBoxX - 4 * 5);
    EXPECT_EQ(info.m_Lines[0].y, info.m_nBoxY + 10);
  }
}

TEST_F(ItemInfoTest, TheMagicShowsItsLevelCostAndAttack) {
  TMagicSlot* m = gc_Player.m_MagicList.Get(2);
  std::snprintf(m->IniFile, sizeof(m->IniFile), "fire.ini");
  std::snprintf(m->Name, sizeof(m->Name), "fire");
  std::snprintf(m->Intro, sizeof(m->Intro), "burns");
  m->Level = 3, m->ManaCost = 12, m->Effect = 150;
  info.ShowMagic(2, 10, 20);
  // No player character: the attack is 0.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"fire", "m25:3", "m69:12", "m27:0"}));
  EXPECT_EQ(Colour(0), (std::vector<uint8_t>{255, 255, 0}));
  EXPECT_EQ(info.m_nBoxY, 20);
  info.Close();
  info.ShowMagic(5, 0, 0);
  EXPECT_FALSE(info.IsOpen());
  // With a player character: its attack x Effect / 100, held within 32 bits.
  g_Npc[1].Init(1);
  gc_Player.m_sIndex = 1;
  struct Case {
    int32_t attack, effect;
    const char* line;
  };
  for (const Case& c : {Case{100, 150, "m27:150"}, Case{2000000000, 300, "m27:2147483647"},
                        Case{2000000000, -300, "m27:-2147483648"}}) {
    SCOPED_TRACE(c.line);
    g_Npc[1].m_Attack[0].nAttack = c.attack;
    m->Effect = c.effect;
    info.ShowMagic(2, 10, 20);
    ASSERT_EQ(info.m_sLineCount, 4);
    EXPECT_STREQ(info.m_Lines[3].text, c.line);
    info.Close();
  }
  gc_Player.m_sIndex = 0;
  g_Npc[1].Init(0);
  m->IniFile[0] = 0;
}

TEST_F(ItemInfoTest, DrawingDimsTheBoxAndWritesInTheFontOfTheLanguage) {
  const uint16_t grey = MakeColor16(200, 200, 200);
  std::fill(m_screen.begin(), m_screen.end(), grey);
  uint16_t dimmed = grey;
  DimPixels(&dimmed, 1, 5);
  DimPixels(&dimmed, 1, 5);  // drawn twice below
  gc_DirtyGrid.Init();       // the script state's background: nothing is painted under the box
  TGoodsKind& d = Define(1, 16);
  std::snprintf(d.Intro, sizeof(d.Intro), "intro");
  Put(1, 1);
  info.SetBounds(plat::Rect{0, 0, W, H});
  const int32_t language = Language;
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang);
    Language = lang;
    art.Clear();
    info.ShowGoods(1, 300, 100, 0, 0);
    info.Draw();
    const std::vector<RecordingArt::Written>& out = lang ? art.written : art.gdi;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, "item1");
    EXPECT_EQ(out[0].x, info.m_Lines[0].x);
    EXPECT_EQ(out[0].lineWidth, 40);
    EXPECT_EQ(out[1].text, "intro");
    EXPECT_EQ(out[1].x, info.m_rcScreen.left + 10);
    EXPECT_EQ(out[1].y, info.m_Lines[0].y + 22);
    EXPECT_EQ(out[1].lineStep, 22);
    EXPECT_TRUE((lang ? art.gdi : art.written).empty());
  }
  Language = language;
  EXPECT_EQ(Px(info.m_rcScreen.left, info.m_rcScreen.top), dimmed);
  EXPECT_EQ(Px(info.m_rcScreen.right, info.m_rcScreen.top), grey);
  // 104 closes it; closed, it draws nothing.
  TMessage close{0, 104, 0, 0, 0};
  info.OnCommand(&close);
  EXPECT_FALSE(info.IsOpen());
  art.Clear();
  info.Draw();
  EXPECT_TRUE(art.gdi.empty() && art.written.empty());
}
