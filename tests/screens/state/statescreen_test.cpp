// The state screen: skill and magic points spent and given back, and the levels applied when the
// screen closes.
#include "screens/state/statescreen.h"

#include <gtest/gtest.h>

#include "tests/screens/hud/hud_root.h"

namespace {

// Sends button commands straight to the global state screen and checks the levels and points it
// shows. Open takes the player's levels and points into the screen, clicks work on those, and
// Close writes them back, so a test has to fill the player before Open.
class StateScreenTest : public HudRootTest {
 protected:
  void TearDown() override {
    // Clearing the flag skips Close, which would write the shown levels and points into the
    // player.
    gc_GuiState.m_bOpen = 0;
    HudRootTest::TearDown();
  }
  static void Click(const TvButton& b, uint32_t code) {
    TMessage m{b.m_dwId, code, 0, 0, 0};
    gc_GuiState.OnCommand(&m);
  }
  GuiState& screen = gc_GuiState;
};

TEST_F(StateScreenTest, ASkillRaisedCostsItsLevelAndARightClickGivesItBack) {
  gc_Player.m_bySkill[3] = 2;
  gc_Player.m_sSkills = 3;
  ASSERT_EQ(screen.Open(), 1);
  EXPECT_EQ(screen.m_nPoints, 3);
  EXPECT_EQ(screen.m_SkillsBtn[3].m_bDown, 1u);

  // Going from level 2 to 3 costs 2, the level left behind: 3 points become 1.
  Click(screen.m_SkillsBtn[3], 203);
  EXPECT_EQ(screen.m_Skill[3].shown, 3);
  EXPECT_EQ(screen.m_nPoints, 1);
  Click(screen.m_SkillsBtn[3], 203);  // level 3 to 4 costs 3
  EXPECT_EQ(screen.m_Skill[3].shown, 3);
  EXPECT_EQ(screen.m_nPoints, 1);
  EXPECT_STREQ(screen.m_Labels[GuiState::kPoints].m_szText, "1");

  // Lowering 3 to 2 returns the 2 points that step cost: 1 becomes 3.
  Click(screen.m_SkillsBtn[3], 102);
  EXPECT_EQ(screen.m_Skill[3].shown, 2);
  EXPECT_EQ(screen.m_nPoints, 3);
  Click(screen.m_SkillsBtn[3], 102);  // the level the screen opened with
  EXPECT_EQ(screen.m_Skill[3].shown, 2);
  EXPECT_EQ(screen.m_nPoints, 3);

  // An unlearned skill does not rise.
  Click(screen.m_SkillsBtn[4], 203);
  // Three points are in hand, so it is the level of 0 that stops the rise, not a lack of points.
  EXPECT_EQ(screen.m_Skill[4].shown, 0);
  EXPECT_EQ(screen.m_nPoints, 3);
}

TEST_F(StateScreenTest, AMagicRisesToTenForAPointEachAndTheLevelsApplyOnClose) {
  PutMagic(2, 40);
  gc_Player.m_MagicList.Get(2)->Level = 9;
  gc_Player.m_bySkill[1] = 1;
  gc_Player.m_sSkills = 5;
  ASSERT_EQ(screen.Open(), 1);
  // List slot 2 appears on button 1, as the buttons count from 0 and the list from 1.
  EXPECT_EQ(screen.m_MagicBtn[1].m_nImage, 40);
  Click(screen.m_MagicBtn[1], 203);
  EXPECT_EQ(screen.m_Magic[1].shown, 10);
  EXPECT_EQ(screen.m_nPoints, 4);
  // At level 10 a further click neither raises the magic nor takes one of the 4 points left.
  Click(screen.m_MagicBtn[1], 203);
  EXPECT_EQ(screen.m_Magic[1].shown, 10);
  EXPECT_EQ(screen.m_nPoints, 4);
  Click(screen.m_SkillsBtn[1], 203);
  EXPECT_EQ(screen.m_nPoints, 3);

  EXPECT_EQ(screen.Close(), 1);
  EXPECT_EQ(gc_Player.m_sSkills, 3);
  EXPECT_EQ(gc_Player.m_nSkillsBak, 3);
  EXPECT_EQ(gc_Player.m_bySkill[1], 2);
  EXPECT_EQ(gc_Player.m_MagicList.Get(2)->Level, 10);
  EXPECT_EQ(screen.Close(), 0);
}

TEST_F(StateScreenTest, APortraitNameCannotLeaveItsFolder) {
  screen.m_Image.m_sStyle = 1;
  const int ok = art.AddRle("hero.rpc", 96, 96);
  // The climbing name has a picture too, so an empty result below comes from refusing the name,
  // not from missing art.
  art.AddRle("..\\hero.rpc", 96, 96);
  screen.SetPortrait("hero.rpc");
  EXPECT_EQ(screen.m_Image.m_nImage, ok);
  EXPECT_STREQ(screen.PortraitFile(), "hero.rpc");
  screen.SetPortrait("..\\hero.rpc");
  // A refused name clears the portrait shown before instead of keeping it.
  EXPECT_EQ(screen.m_Image.m_nImage, 0);
  EXPECT_STREQ(screen.PortraitFile(), "");
}

}  // namespace
