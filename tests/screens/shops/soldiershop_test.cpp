// The soldier shop: its file's limits and strings, and employing a soldier beside the player:
// four partners, a soldier the player may not hire, no free direction, no template, a full set.
#include "screens/shops/soldiershop.h"

#include <gtest/gtest.h>

#include <cstring>

#include "characters/npc/npcset.h"
#include "characters/npc/npctemplate.h"
#include "engine/shell/debuglog.h"
#include "screens/messages/message.h"
#include "tests/screens/hud/hud_root.h"
#include "tools/writers/npc_writer.h"
#include "world/map/map.h"

namespace {

// Loads a soldier file into the global shop, arranges the tiles, partners and NPC records around
// the hero, then calls Employ and checks its result, the message line and the records. The fixture
// writes the chain of files a hire follows: the soldier list names a template, and the template
// names a picture file. Shop, message box, player, map and NPC set are globals, so a test that
// fills or blocks something has to undo it before a later case that needs it free.
class SoldierShopTest : public HudRootTest {
 protected:
  static constexpr int kX = 6, kY = 10;

  void SetUp() override {
    HudRootTest::SetUp();
    ASSERT_EQ(Map.Init(), 1);
    ASSERT_EQ(Map.CreateEmpty(20, 40), 1);
    g_Npc[kHero].Init(kHero);  // the map's start cleared the records
    Hero().m_MapX = kX;
    Hero().m_MapY = kY;
    ScreenLayout("Employ", "Window.ini", writers::WindowIni{.rect = {0, 0, 400, 300}});
    // The refusals tested here show texts 17 and 18, so the message file has to reach at least
    // that far.
    WriteMessages(20);
    // Level.ini lists who may be hired. The entry has to match the soldier's Name, or Employ
    // refuses with text 18.
    Write("ini/SoldierBuySell/Level.ini",
          writers::IniText().Section("Level00").Key("Kind00", "spearman").Text());
    Write("ini/NpcRes/spear.ini", writers::NpcResIni({{"Stand", "spear.mpc", "", "", ""}}));
    // This spear.ini is the template that a soldier's Ini key names; its NpcIni key leads on to
    // the file of the same name in NpcRes.
    Write("ini/npc/spear.ini",
          writers::NpcTemplateIni(writers::NpcRecord("spearman", 1, 0, 0).Key("NpcIni", "spear.ini")));
    m_face = art.AddImg("spear.mpc", 40, 40);
    gc_SoldierBuySell.Init();
    gc_SoldierBuySell.Open();
    gc_GuiMessage.m_Label.SetText("");  // no line from an earlier test's message box
  }
  void TearDown() override {
    gc_SoldierBuySell.PurgeImages();
    gc_SoldierBuySell.Close();
    gc_GuiMessage.Close();
    gc_NpcSet.FreeAll();
    Map.Free();
    HudRootTest::TearDown();
  }
  // A soldier file of one soldier (and num as its count).
  void Soldiers(const std::string& ini, int num = 1) {
    writers::IniText f;
    f.Section("Init").Key("Num", num);
    f.Section("Name000").Key("Name", "spearman").Key("Cost", 500).Key("Ini", ini).Key("Intro", "a spearman")
        .Key("Face", "spear.mpc");
    Write("ini/SoldierBuySell/men.ini", f.Text());
    ASSERT_EQ(gc_SoldierBuySell.LoadSoldier("men.ini"), 1);
    // Employ takes no argument and works on the selected row, here the only one.
    gc_SoldierBuySell.m_sSelected = 0;
  }
  static int Partners() { return gc_Player.CountPartners(); }

  // The picture number of spear.mpc, compared with the loaded face and used to look up its
  // reference count.
  int m_face = 0;
};

TEST_F(SoldierShopTest, EmployingPutsAPartnerOnTheFirstFreeTile) {
  Soldiers("spear.ini");
  EXPECT_EQ(gc_SoldierBuySell.m_sCount, 1);
  EXPECT_EQ(gc_SoldierBuySell.m_pSoldiers[0].dwCost, 500u);
  EXPECT_EQ(gc_SoldierBuySell.m_pSoldiers[0].wFace, m_face);
  EXPECT_STREQ(gc_SoldierBuySell.m_List.Items()[0].text, "a spearman");
  // Direction 0 blocked: the soldier stands one step away in direction 1, facing it.
  int bx = kX, by = kY;
  // Step moves the coordinates it is given, so it works on copies of the hero's position.
  Map::Step(bx, by, 0);
  Map.SetBarrier(bx, by, 1);
  // 50 is far below the soldier's cost of 500, yet the hire succeeds and the money is still 50
  // afterwards: Employ neither asks for the cost nor takes it.
  gc_Player.m_nMoney = 50;
  ASSERT_EQ(gc_SoldierBuySell.Employ(), 1);
  int x = kX, y = kY;
  Map::Step(x, y, 1);
  const int index = Map.GetNpcAt(x, y, 0);
  ASSERT_GT(index, 0);
  EXPECT_EQ(g_Npc[index].m_byKind, 5);
  EXPECT_EQ(g_Npc[index].m_byRelation, 0);
  EXPECT_EQ(g_Npc[index].m_byDir, 1);
  EXPECT_GE(gc_Player.FindPartnerSlot(index), 0);
  EXPECT_EQ(gc_Player.m_nMoney, 50);
}

TEST_F(SoldierShopTest, RefusalsChangeNothing) {
  Soldiers("spear.ini");
  // Looks through the whole set, record 0 included, for a live record other than the hero's.
  const auto nobodyAdded = [] {
    for (int i = 0; i < TNpc::kCount; ++i)
      if (i != kHero && g_Npc[i].IsLive()) return false;
    return true;
  };
  // Four partners already: message text 17.
  for (int i = 0; i < 4; ++i) {
    g_Npc[2 + i].Init(2 + i);
    gc_Player.m_nPartner[i] = 2 + i;
  }
  EXPECT_EQ(gc_SoldierBuySell.Employ(), 0);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "text17");
  for (int i = 0; i < 4; ++i) {
    gc_Player.m_nPartner[i] = 0;
    // An index of 0 frees the record again. Left live, these four would make nobodyAdded fail in
    // the next case.
    g_Npc[2 + i].m_sIndex = 0;
  }

  // Every direction but 7 blocked: nothing, and no message.
  gc_GuiMessage.m_Label.SetText("");
  for (int d = 0; d < 7; ++d) {
    int x = kX, y = kY;
    Map::Step(x, y, d);
    Map.SetBarrier(x, y, 1);
  }
  EXPECT_EQ(gc_SoldierBuySell.Employ(), 0);
  EXPECT_TRUE(nobodyAdded());
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "");
}

TEST_F(SoldierShopTest, NoTemplateOrAFullSetWritesNothing) {
  Soldiers("missing.ini");
  // Record 0 stands for no NPC, so a hire that went on after a failed add could write its kind
  // there. Its values are kept to show that it stays untouched.
  const uint8_t kindBefore = g_Npc[0].m_byKind;
  const int16_t indexBefore = g_Npc[0].m_sIndex;
  EXPECT_EQ(gc_SoldierBuySell.Employ(), 0);
  EXPECT_EQ(Partners(), 0);
  EXPECT_EQ(g_Npc[0].m_byKind, kindBefore);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "");

  Soldiers("spear.ini");
  // A nonzero index is enough to make a record count as taken, so the soldier finds no free one
  // although his template now exists.
  for (int i = 2; i < TNpc::kCount; ++i) g_Npc[i].m_sIndex = static_cast<int16_t>(i);
  EXPECT_EQ(gc_SoldierBuySell.Employ(), 0);
  EXPECT_EQ(g_Npc[0].m_byKind, kindBefore);
  EXPECT_EQ(g_Npc[0].m_sIndex, indexBefore);
  EXPECT_EQ(Partners(), 0);
  for (int i = 2; i < TNpc::kCount; ++i) g_Npc[i].m_sIndex = 0;

  // A soldier the player may not hire: message text 18.
  Write("ini/SoldierBuySell/Level.ini", writers::IniText().Section("Level00").Key("Kind00", "archer").Text());
  // The shop is not loaded or opened again after Level.ini changes, so the refusal shows that
  // Employ reads the list at the time of the hire.
  EXPECT_EQ(gc_SoldierBuySell.Employ(), 0);
  EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "text18");
}

TEST_F(SoldierShopTest, TheFileIsBoundedAndItsStringsEnd) {
  // A negative count is refused; the loaded list stays.
  Soldiers("spear.ini");
  Write("ini/SoldierBuySell/bad.ini", writers::IniText().Section("Init").Key("Num", -3).Text());
  EXPECT_EQ(gc_SoldierBuySell.LoadSoldier("bad.ini"), 0);
  EXPECT_NE(DebugLogText().find("SoldierBuySell::LoadSoldier() Failed ! "), std::string::npos);
  EXPECT_EQ(gc_SoldierBuySell.m_sCount, 1);
  // A name that climbs to the parent folder loads nothing.
  EXPECT_EQ(gc_SoldierBuySell.LoadSoldier("..\\men.ini"), 0);

  // 60 characters are longer than either field holds: 31 are kept, which leaves room for the
  // ending zero.
  const std::string longName(60, 'n');
  Write("ini/SoldierBuySell/long.ini",
        writers::IniText().Section("Init").Key("Num", 2).Section("Name001").Key("Name", longName)
            .Key("Intro", longName).Text());
  ASSERT_EQ(gc_SoldierBuySell.LoadSoldier("long.ini"), 1);
  EXPECT_EQ(gc_SoldierBuySell.m_sCount, 2);
  EXPECT_EQ(std::strlen(gc_SoldierBuySell.m_pSoldiers[1].szName), 31u);
  EXPECT_EQ(std::strlen(gc_SoldierBuySell.m_pSoldiers[1].szIntro), 31u);
  // The count is 2 but only Name001 has a section, so soldier 0 gets an empty name, not the
  // spearman's from the list before.
  EXPECT_STREQ(gc_SoldierBuySell.m_pSoldiers[0].szName, "");
  // The old faces were given back.
  EXPECT_EQ(art.Img(m_face).refs, 0);
}

}  // namespace
