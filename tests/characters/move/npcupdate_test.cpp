// The update's order around the action: the freeze, the boost's end, floating texts, the last
// victim forgotten, and the duel's think and step in place of the AI and the path step.
#include <gtest/gtest.h>

#include <vector>

#include "game/duel/duel.h"
#include "tests/characters/move/move_root.h"

namespace {

class UpdateTest : public MoveRootTest {};

// Frozen (the whole set, or by a freeze count), a walker neither moves nor thinks.
TEST_F(UpdateTest, AFrozenCharacterStaysAsItIs) {
  TNpc& n = Make(1, 0, 8, 20);
  n.m_byDir = 0;
  n.SetCommand(2, 8, 30, 0);
  n.m_dwThink = 1;
  Frame();
  ASSERT_EQ(n.m_byActState, 2);
  for (int how = 0; how < 2; ++how) {
    if (how == 0)
      gc_NpcSet.SetFreezeAll(1);
    else
      n.m_sFreeze = 3;
    n.SetCommand(0, 0, 0, 0);
    n.m_dwThink = 1;
    const int16_t offY = n.m_sOffY;
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_EQ(n.m_sOffY, offY);
    EXPECT_EQ(n.m_Order.nOrder, 0);
    gc_NpcSet.SetFreezeAll(0);
    n.m_sFreeze = 0;
  }
  Frame();
  EXPECT_EQ(n.m_Order.nOrder, -1);
  EXPECT_EQ(n.m_byActState, 0);
}

TEST_F(UpdateTest, TheBoostEndsAfter254UpdatesAndFloatingTextsRise) {
  TNpc& n = Make(1, 1, 8, 20);
  n.m_wAttackSpeed = 1500;
  n.m_nAttack = 100;
  n.SetBoost(1);
  ASSERT_EQ(n.m_nAttack, 120);
  n.m_FloatText[0].sLife = 31;
  n.m_FloatText[0].dwTick = m_now;
  for (int f = 0; f < 253; ++f) n.Update();
  EXPECT_TRUE(n.m_wSpecialKind & kSpecialBoost);
  EXPECT_EQ(n.m_FloatText[0].sLife, 31);  // no time passed
  n.Update();
  EXPECT_FALSE(n.m_wSpecialKind & kSpecialBoost);
  EXPECT_EQ(n.m_nAttack, 100);
  EXPECT_EQ(n.m_wAttackSpeed, 1500);
  EXPECT_EQ(n.m_byBoostFrames, 0);
  // A text steps once more than 30 ms have passed since its last step.
  Advance(30);
  n.Update();
  EXPECT_EQ(n.m_FloatText[0].sLife, 31);
  Advance(1);
  n.Update();
  EXPECT_EQ(n.m_FloatText[0].sLife, 30);
  EXPECT_EQ(n.m_FloatText[0].sRise, 1);
}

TEST_F(UpdateTest, ALastVictimIsForgottenAfterSixSeconds) {
  TNpc& n = Make(1, 1, 8, 20);
  n.m_wLastVictim = 5;
  n.m_dwKillTick = m_now;
  Advance(6000);
  n.Update();
  EXPECT_EQ(n.m_wLastVictim, 5);
  Advance(1);
  n.Update();
  EXPECT_EQ(n.m_wLastVictim, 0);
}

// In duel mode the duel's AI thinks and the fighters move along their detour walkers.
TEST_F(UpdateTest, InDuelModeTheDuelThinksAndSteps) {
  // Another character thought of last, then let go: the think below is the knight's.
  Make(2, 1, 14, 30);
  gc_DuelAI.Think(2);
  ASSERT_EQ(gc_DuelAI.Current(), 2);
  g_Npc[2].Remove();
  g_dwDuelMode = 1;
  g_dwKnightCount = 1;
  gc_Duel.m_nKnights[0] = 1;
  TNpc& knight = Make(1, 1, 4, 20, 1);
  knight.m_byDir = 6;
  knight.SetCommand(21, 9, 20, 0);
  knight.m_dwThink = 1;
  int frames = 0;
  while (frames < 300 && !(knight.m_MapX == 9 && knight.m_byActState == 0)) Frame(), ++frames;
  g_dwDuelMode = 0;
  g_dwKnightCount = 0;
  gc_Duel.m_nKnights[0] = 0;
  EXPECT_EQ(knight.m_MapX, 9);
  EXPECT_EQ(knight.m_MapY, 20);
  EXPECT_EQ(gc_DuelAI.Current(), 1);
  // Five tiles sideways at speed 1, moving on every tick: 32 ticks a tile.
  EXPECT_LE(frames, 5 * 32 + 5);
  EXPECT_GE(frames, 5 * 32);
}

}  // namespace
