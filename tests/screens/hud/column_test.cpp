// The player's column: the life warning below a fifth, the little face by number, and the life
// bars' tint of the status effects, the hero's and his partners'.
#include "screens/hud/column.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/shell/debuglog.h"
#include "screens/hud/partnercolumn.h"
#include "tests/screens/hud/hud_root.h"

namespace {

using ColumnTest = HudRootTest;

TEST_F(ColumnTest, LifeBelowAFifthWarns) {
  struct Case {
    int life, max;
    uint32_t warning;
  };
  for (const Case& c : {Case{19, 100, 1}, Case{20, 100, 0}, Case{0, 4, 0}, Case{100, 100, 0}}) {
    SCOPED_TRACE(c.life);
    Hero().m_nLife = c.life;
    Hero().m_nLifeMax = c.max;
    gc_GuiColumn.Refresh();
    EXPECT_EQ(gc_GuiColumn.m_bLifeWarning, c.warning);
  }
}

TEST_F(ColumnTest, AFaceNumberIsTakenAsAByteAndItsNameStaysInThePortraitFolder) {
  writers::IniText paths;
  paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini");
  paths.Section("Sort").Key("Gui", "ui").Key("Portrait", "Portrait");
  Write("ini/GamePath.ini", paths.Text());
  gc_GamePath.Load();
  writers::IniText faces;
  faces.Section("NameList").Key("0044", "face44.mpc").Key("0045", "..\\..\\face45.mpc");
  Write("ini/LittleFace.ini", faces.Text());
  const int face44 = art.AddImg("face44.mpc", 48, 48);
  art.AddImg("..\\..\\face45.mpc", 48, 48);

  gc_GuiColumn.LoadFace(300);
  EXPECT_STREQ(gc_GuiColumn.m_szFaceFile, "face44.mpc");
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, face44);
  gc_GuiColumn.LoadFace(45);
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, 0);
  EXPECT_EQ(art.Img(face44).refs, 0);
  gc_GuiColumn.LoadFace(7);  // no name: no face
  EXPECT_EQ(gc_GuiColumn.m_PlayerFace.m_nImage, 0);
}

// The two columns laid out, with meters over a picture the recording art tints; the hero, a
// partner in slot 0 and an enemy the mouse points at, none of whom evades an effect.
class LifeBarTest : public HudRootTest {
 protected:
  static constexpr int kPartner = 2, kEnemy = 3;

  void SetUp() override {
    HudRootTest::SetUp();
    using namespace writers;
    ScreenLayout("column", "Window.ini", WindowIni{.rect = {0, 0, 200, 80}});
    for (const char* c : {"ImageFrame.ini", "PlayerFace.ini"})
      ScreenLayout("column", c, ImageIni{.rect = {0, 0, 40, 40}});
    for (const char* c : {"ColLife.ini", "ColMana.ini"})
      ScreenLayout("column", c, MeterIni{.rect = {60, 20, 100, 8}, .image = "bar.mpc"});
    ScreenLayout("PartnerColumn", "Window.ini", WindowIni{.rect = {0, 100, 120, 300}});
    for (int i = 0; i < 4; ++i)
      ScreenLayout("PartnerColumn", "ColLife0" + std::to_string(i) + ".ini",
                   MeterIni{.rect = {40, 10, 60, 8}, .image = "bar.mpc"});
    art.AddImg("bar.mpc", 100, 8);
    gc_GuiColumn.Init();
    gc_GuiPartnerColumn.Init();
    for (int i : {kHero, kPartner, kEnemy}) {
      g_Npc[i].Init(static_cast<uint16_t>(i));
      g_Npc[i].m_sEvade = 0;
    }
    Hero().m_byKind = 3;
    g_Npc[kPartner].m_byKind = 5;
    g_Npc[kEnemy].m_byKind = 1;
    g_Npc[kEnemy].m_byRelation = 1;
    ASSERT_EQ(gc_Player.AddPartner(kPartner), 1);
    gc_Player.m_sNpcIdx = kEnemy;  // the mouse on the enemy
  }
  void TearDown() override {
    for (int i : {kPartner, kEnemy}) g_Npc[i].Init(0), g_Npc[i].m_sIndex = 0;
    HudRootTest::TearDown();
  }
  // The tint a meter's palette was last made with, as the recording art fills it: r + g + b.
  static int Tint(const TvMeter& m) { return reinterpret_cast<const uint16_t*>(m.m_Palette.Data())[0]; }
  static int HeroBar() { return Tint(gc_GuiColumn.m_ColLife); }
  static int PartnerBar() { return Tint(gc_GuiPartnerColumn.m_Life[0]); }
  static void Poison(int index) { g_Npc[index].ApplyEffects(kEffectPoison, 0, 5, 0, 3000, 0); }
};

TEST_F(LifeBarTest, PoisonTurnsTheHerosAndAPartnersBarGreenAndItsEndWhite) {
  constexpr int kWhite = 3 * 255, kGreen = 255;
  ASSERT_EQ(HeroBar(), kWhite);
  ASSERT_EQ(PartnerBar(), kWhite);
  // The enemy under the mouse has no bar: poisoned, neither bar changes.
  Poison(kEnemy);
  ASSERT_TRUE(g_Npc[kEnemy].m_byState & kEffectPoison);
  EXPECT_EQ(HeroBar(), kWhite);
  EXPECT_EQ(PartnerBar(), kWhite);
  Poison(kHero);
  ASSERT_TRUE(Hero().m_byState & kEffectPoison);
  EXPECT_EQ(HeroBar(), kGreen);
  EXPECT_EQ(art.lastPalette, (std::vector<int>{'T', 0, 255, 0}));
  EXPECT_EQ(PartnerBar(), kWhite);
  Poison(kPartner);
  EXPECT_EQ(PartnerBar(), kGreen);
  // Cured, the hero's bar is white again; the poisoned partner leaving whitens his.
  Hero().ClearEffect(2);
  EXPECT_EQ(HeroBar(), kWhite);
  EXPECT_EQ(PartnerBar(), kGreen);
  g_Npc[kPartner].Remove();
  EXPECT_EQ(PartnerBar(), kWhite);
  EXPECT_EQ(gc_Player.FindPartnerSlot(kPartner), -1);
}

}  // namespace
