// The program started in process on the sample town and run through the play state's frames:
// the elder joins the hero as his partner, and his row's life meter in the partner column follows
// his life as a bandit's thunder strikes him and as he takes a potion lying by the hero; the
// spearman hired at the barracks shows in the column the face the barracks' list showed.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/hud/partnercolumn.h"
#include "screens/shops/soldiershop.h"
#include "tests/game/play/town_play.h"
#include "tests/support/test_support.h"
#include "world/goods/goodslist.h"
#include "world/map/map.h"

namespace {

// 長老, the elder; 山賊, the bandit.
constexpr const char kElder[] = "\xAA\xF8\xA6\xD1";
constexpr const char kBandit[] = "\xA4\x73\xB8\xE9";
constexpr int kPotion = 9;  // the sample's potion, Life 100

class PartnerPlayTest : public TownPlayTest {
 protected:
  // The length partner slot 0's meter shows for a life of life out of lifeMax.
  static int32_t Shown(int32_t life, int32_t lifeMax) {
    const TvMeter& m = gc_GuiPartnerColumn.m_Life[0];
    return static_cast<int32_t>(int64_t{m.m_nStyle == 0 ? m.m_nWidth : m.m_nHeight} * life / lifeMax);
  }
};

TEST_F(PartnerPlayTest, APartnersMeterFollowsAHitAndAPotionHeTakes) {
  const int elder = gc_NpcSet.FindByName(kElder), bandit = gc_NpcSet.FindByName(kBandit);
  ASSERT_GT(elder, 0);
  ASSERT_GT(bandit, 0);
  TNpc& e = g_Npc[elder];
  const TNpc& hero = *gc_Player.Npc();
  // He joins, a few steps from the hero.
  int x = hero.m_MapX, y = hero.m_MapY;
  Map::StepN(x, y, 6, 2);
  e.PlaceAt(x, y);
  e.m_nLife = e.m_nLifeMax = 400;  // a potion does not heal him whole
  gc_NpcSet.SetKindByName(kElder, 5);
  ASSERT_EQ(gc_Player.FindPartnerSlot(elder), 0);
  const TvMeter& meter = gc_GuiPartnerColumn.m_Life[0];
  ASSERT_GT(meter.m_nWidth, 0);
  EXPECT_EQ(meter.m_nFilled, Shown(e.m_nLife, e.m_nLifeMax));
  const int32_t full = e.m_nLife;

  // The bandit's thunder falls where he aims: on the elder, for more than half his life.
  TNpc& b = g_Npc[bandit];
  b.m_nAttack = e.m_nLifeMax * 7 / 10;
  b.m_nDestX = e.m_MapX;
  b.m_nDestY = e.m_MapY;
  ASSERT_EQ(gc_FlySet.Launch("thunder.ini", 1, bandit, 0, 0, 0), 1);
  ASSERT_TRUE(PlayUntil(100, [&] { return e.m_nLife < full; }));
  const int32_t hurt = e.m_nLife;
  EXPECT_LT(hurt, e.m_nLifeMax * 4 / 10);
  EXPECT_EQ(meter.m_nFilled, Shown(hurt, e.m_nLifeMax));
  EXPECT_LT(meter.m_nFilled, Shown(full, e.m_nLifeMax));

  // So hurt, he goes for the healing goods lying by the hero and takes them.
  const int slot = Map.GetGoods().Add(kPotion, 0, 0);
  ASSERT_GT(slot, 0);
  ASSERT_TRUE(Map.DropGoodsNear(hero.m_MapX, hero.m_MapY, Map.GetGoods().Item(slot), -1));
  ASSERT_TRUE(PlayUntil(600, [&] { return e.m_nLife > hurt; })) << "he took the potion";
  EXPECT_EQ(Map.GetGoods().Item(slot)->IsEmpty(), true);
  EXPECT_EQ(e.m_nLife, hurt + 100);
  EXPECT_EQ(meter.m_nFilled, Shown(e.m_nLife, e.m_nLifeMax));
  EXPECT_GT(meter.m_nFilled, Shown(hurt, e.m_nLifeMax));
}

// The 48 x 48 pixels from (left, top) of the presented frame, as RGB bytes; empty without one.
std::vector<uint8_t> FaceAt(int left, int top) {
  std::vector<uint8_t> frame, face;
  int w = 0, h = 0;
  if (!plat::ReadPresentedFrame(frame, w, h) || left < 0 || top < 0 || left + 48 > w || top + 48 > h) return face;
  for (int y = top; y < top + 48; ++y)
    face.insert(face.end(), frame.begin() + (size_t(y) * w + left) * 3,
                frame.begin() + (size_t(y) * w + left + 48) * 3);
  return face;
}

TEST_F(PartnerPlayTest, TheHiredSpearmanShowsTheFaceOfTheBarracksList) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunScript({"BuySoldier(\"barracks.ini\");"}));
  ASSERT_TRUE(gc_SoldierBuySell.IsOpen());
  // His row chosen; the pointer off the faces while the frames are read.
  Click(gc_SoldierBuySell.m_List.m_rcScreen.left + 120, gc_SoldierBuySell.m_List.m_rcScreen.top + 40);
  plat::FeedPointer(400, 300);
  Play(2);
  const plat::Rect& row = gc_SoldierBuySell.m_List.m_Images[0].m_rcScreen;
  const std::vector<uint8_t> listed = FaceAt(row.left, row.top);
  ASSERT_FALSE(listed.empty());

  Click(Middle(gc_SoldierBuySell.m_SoldierBuyBtn.m_rcScreen));
  ASSERT_FALSE(gc_SoldierBuySell.IsOpen()) << "hired, the barracks closes";
  ASSERT_GT(gc_Player.m_nPartner[0], 0);
  plat::FeedPointer(400, 300);
  Play(4);
  const plat::Rect& face = gc_GuiPartnerColumn.m_Face[0].m_rcScreen;
  EXPECT_TRUE(FaceAt(face.left, face.top) == listed) << "the column's face at " << face.left << ", " << face.top;
}

}  // namespace
