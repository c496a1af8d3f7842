// The partner column: rows close up over empty, unset and dying partners, the horse row only
// while riding, the warning below a fifth, and the little faces by number.
#include "screens/hud/partnercolumn.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/shell/debuglog.h"
#include "tests/screens/hud/hud_root.h"

namespace {

class PartnerColumnTest : public HudRootTest {
 protected:
  static constexpr int kRowHeight = 40, kHorseHeight = 50;

  void SetUp() override {
    HudRootTest::SetUp();
    using namespace writers;
    const std::string dir = "PartnerColumn";
    ScreenLayout(dir, "Window.ini", WindowIni{.rect = {0, 0, 120, 300}});
    ScreenLayout(dir, "PartnerBackImg.ini",
                 ImageIni{.rect = {0, 0, 120, kRowHeight}, .image = "pback.rpc", .style = 1});
    ScreenLayout(dir, "HorseBackImg.ini",
                 ImageIni{.rect = {0, 0, 120, kHorseHeight}, .image = "hback.rpc", .style = 1});
    // The faces' own places differ; every row is drawn at slot 0's.
    for (int i = 0; i < 4; ++i) {
      ScreenLayout(dir, "PartnerFace0" + std::to_string(i) + ".ini", ImageIni{.rect = {4, 4 + 7 * i, 32, 32}});
      ScreenLayout(dir, "ColLife0" + std::to_string(i) + ".ini", MeterIni{.rect = {40, 10, 60, 8}, .image = "life.mpc"});
    }
    ScreenLayout(dir, "HorseFace.ini", ImageIni{.rect = {4, 4, 32, 32}});
    ScreenLayout(dir, "HorseColLife.ini", MeterIni{.rect = {40, 20, 60, 8}, .image = "life.mpc"});
    art.AddRle("pback.rpc", 120, kRowHeight);
    art.AddRle("hback.rpc", 120, kHorseHeight);
    art.AddImg("life.mpc", 60, 8);
    for (int i = 0; i < 4; ++i) m_face[i] = art.AddImg("face" + std::to_string(i) + ".mpc", 32, 32);
    gc_GuiPartnerColumn.Init();
    gc_GuiPartnerColumn.Open();
    gc_GuiPartnerColumn.Move(TPoint{});
    for (int i = 0; i < 4; ++i) gc_GuiPartnerColumn.m_Face[i].m_nImage = m_face[i];
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) gc_GuiPartnerColumn.m_Face[i].m_nImage = 0;
    gc_GuiPartnerColumn.m_HorseFace.m_nImage = 0;
    gc_GuiPartnerColumn.Close();
    for (int n = 2; n < 8; ++n) g_Npc[n].m_sIndex = 0;
    HudRootTest::TearDown();
  }
  static void Partner(int slot, int index, int actState = 0) {
    g_Npc[index].Init(index);
    g_Npc[index].m_byActState = static_cast<uint8_t>(actState);
    gc_Player.m_nPartner[slot] = index;
  }
  // The game paths with a Portrait folder, where the little faces lie.
  void PortraitPaths() {
    writers::IniText paths;
    paths.Section("Directory").Key("Gfx", "\\Gfx").Key("Set", "\\ini");
    paths.Section("Sort").Key("Gui", "ui").Key("Portrait", "Portrait");
    Write("ini/GamePath.ini", paths.Text());
    gc_GamePath.Load();
  }
  // The top of each face drawn, in drawing order.
  std::vector<std::pair<int, int>> FaceTops() {
    std::vector<std::pair<int, int>> out;
    for (const auto& d : art.drawn)
      for (int i = 0; i < 4; ++i)
        if (d.lib == RecordingArt::kImg && d.slot == m_face[i]) out.push_back({i, d.y});
    return out;
  }

  int m_face[4] = {};
};

TEST_F(PartnerColumnTest, RowsCloseUpOverEmptyAndDyingPartners) {
  Partner(0, 2);
  Partner(1, 3, 12);  // dying: no row
  Partner(2, 4);
  gc_Player.m_nPartner[3] = -1;  // never an index
  art.Clear();
  gc_GuiPartnerColumn.Draw();
  EXPECT_EQ(FaceTops(), (std::vector<std::pair<int, int>>{{0, 4}, {2, 4 + kRowHeight}}));

  // A horse chosen but not ridden gives no horse row; riding, the rows start below it.
  gc_Player.m_Horse[0].wId = 1;
  gc_Player.m_sHorseIdx = 0;
  art.Clear();
  gc_GuiPartnerColumn.Draw();
  EXPECT_EQ(FaceTops().front().second, 4);
  gc_Player.m_sPlayerState = 1;
  art.Clear();
  gc_GuiPartnerColumn.Draw();
  EXPECT_EQ(FaceTops(), (std::vector<std::pair<int, int>>{{0, 4 + kHorseHeight}, {2, 4 + kHorseHeight + kRowHeight}}));
  // The meters' clips move with their rows, and go back after the draw.
  EXPECT_EQ(gc_GuiPartnerColumn.m_Life[2].m_rcScreen.top, 10);
}

TEST_F(PartnerColumnTest, WarningBelowAFifthForPartnersAndTheHorse) {
  Partner(0, 2);
  gc_Player.m_Horse[1].wId = 1;
  gc_Player.m_sHorseIdx = 1;
  struct Case {
    int life, max;
    uint32_t warning;
  };
  for (const Case& c : {Case{19, 100, 1}, Case{20, 100, 0}, Case{-1, 4, 1}, Case{0, 4, 0}}) {
    SCOPED_TRACE(c.life);
    g_Npc[2].m_nLife = c.life;
    g_Npc[2].m_nLifeMax = c.max;
    gc_GuiPartnerColumn.UpdatePartnerLife(0);
    EXPECT_EQ(gc_GuiPartnerColumn.m_bWarning[0], c.warning);
    gc_Player.m_Horse[1].nLife = c.life;
    gc_Player.m_Horse[1].nLifeMax = c.max;
    gc_GuiPartnerColumn.UpdateHorseLife();
    EXPECT_EQ(gc_GuiPartnerColumn.m_bHorseWarning, c.warning);
  }
  // Slots without a partner, or out of range, change nothing.
  gc_GuiPartnerColumn.m_bWarning[1] = 7;
  gc_Player.m_nPartner[1] = -1;
  gc_GuiPartnerColumn.UpdatePartnerLife(1);
  gc_GuiPartnerColumn.UpdatePartnerLife(4);
  gc_GuiPartnerColumn.UpdatePartnerLife(-1);
  EXPECT_EQ(gc_GuiPartnerColumn.m_bWarning[1], 7u);
}

TEST_F(PartnerColumnTest, FacesByNumberWithLongNamesAndAMissingList) {
  PortraitPaths();
  EXPECT_EQ(ParterFace::Load(3), 0);  // no LittleFace.ini
  EXPECT_NE(DebugLogText().find("ParterFace::Load() Failed !"), std::string::npos);

  const std::string longName(28, 'f');  // 28 + ".mpc": 32 characters exactly
  writers::IniText faces;
  faces.Section("NameList").Key("0003", longName + ".mpc").Key("0004", "..\\up.mpc");
  Write("ini/LittleFace.ini", faces.Text());
  const int pic = art.AddImg(longName + ".mpc", 32, 32);
  art.AddImg("..\\up.mpc", 32, 32);
  gc_GuiPartnerColumn.SetFace(1, 3);
  EXPECT_EQ(gc_GuiPartnerColumn.m_Face[1].m_nImage, pic);
  gc_GuiPartnerColumn.SetFace(1, 4);  // leaves the folder: none, the old one given back
  EXPECT_EQ(gc_GuiPartnerColumn.m_Face[1].m_nImage, 0);
  EXPECT_EQ(art.Img(pic).refs, 0);
  gc_GuiPartnerColumn.SetHorseFace(3);
  EXPECT_EQ(gc_GuiPartnerColumn.m_HorseFace.m_nImage, pic);
  gc_GuiPartnerColumn.SetHorseFace(0);
  EXPECT_EQ(art.Img(pic).refs, 0);
}

// A partner's face is LittleFace.ini's key of its face number, "0000" too; a partner who leaves,
// or all of them cleared, gives its face back and leaves the row without one.
TEST_F(PartnerColumnTest, FaceZeroIsAFaceAndLeavingPartnersGiveTheirsBack) {
  PortraitPaths();
  Write("ini/LittleFace.ini", writers::IniText().Section("NameList").Key("0000", "zero.mpc").Key("0005", "five.mpc").Text());
  const int zero = art.AddImg("zero.mpc", 32, 32), five = art.AddImg("five.mpc", 32, 32);
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "the partners cleared" : "a partner leaves");
    for (int i = 0; i < 4; ++i) gc_GuiPartnerColumn.m_Face[i].m_nImage = 0;
    g_Npc[2].Init(2);
    g_Npc[3].Init(3);
    g_Npc[2].m_byFaceIcon = 0;
    g_Npc[3].m_byFaceIcon = 5;
    ASSERT_EQ(gc_Player.AddPartner(2), 1);
    ASSERT_EQ(gc_Player.AddPartner(3), 1);
    EXPECT_EQ(gc_GuiPartnerColumn.m_Face[0].m_nImage, zero);
    EXPECT_EQ(gc_GuiPartnerColumn.m_Face[1].m_nImage, five);
    if (clear) {
      gc_Player.ClearPartners();
      EXPECT_EQ(gc_GuiPartnerColumn.m_Face[1].m_nImage, 0);
      EXPECT_EQ(art.Img(five).refs, 0);
    } else {
      gc_Player.DelPartner(2);
      EXPECT_EQ(gc_GuiPartnerColumn.m_Face[1].m_nImage, five);
    }
    EXPECT_EQ(gc_GuiPartnerColumn.m_Face[0].m_nImage, 0);
    EXPECT_EQ(art.Img(zero).refs, 0);
    gc_Player.ClearPartners();
  }
}

}  // namespace
