// The boxes drawn over the panels, played in the sample town in process: once the item tip is
// taken down and the yes/no box answered, the presented frame is the panels' as it was before.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/video.h"
#include "screens/boxes/yesno.h"
#include "screens/goods/goods.h"
#include "screens/shops/buysell.h"
#include "tests/game/play/town_play.h"

namespace {

constexpr int kBoots = 5;

// The presented frame's RGB bytes with the cursor's 24 x 24 box at (cx, cy) left out (its two
// frames take turns with time).
std::vector<uint8_t> Presented(int cx, int cy) {
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  if (!plat::ReadPresentedFrame(rgb, w, h)) return {};
  for (int y = cy; y < cy + 24 && y < h; ++y)
    for (int x = cx; x < cx + 24 && x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[(size_t(y) * w + x) * 3 + c] = 0;
  return rgb;
}

int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 3) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
  return n;
}

class PanelsPlayTest : public TownPlayTest {};

TEST_F(PanelsPlayTest, ATipAndAQuestionTakenDownLeaveThePanelsAsTheyWere) {
  ASSERT_TRUE(RunScript({"AddGoods(5);", "SellGoods(\"grocer.ini\");"}));
  ASSERT_TRUE(gc_BuySell.IsOpen());
  const auto boots = PointOfGoods(gc_GuiGoods.m_Box[0], gc_Player.m_Goods, kBoots);
  ASSERT_NE(boots.first, -1);
  // A place on the goods screen off its boxes and buttons.
  const int rx = 780, ry = 580;
  plat::FeedPointer(rx, ry);
  Play(4);
  const std::vector<uint8_t> before = Presented(rx, ry);
  ASSERT_FALSE(before.empty());

  // The pointer rests on the boots until their tip shows, then leaves.
  plat::FeedPointer(boots.first, boots.second);
  ASSERT_TRUE(PlayUntil(100, [] { return gc_GuiItemInfo.IsOpen(); }));
  Play(2);
  EXPECT_GT(Differing(Presented(rx, ry), before), 1000) << "the tip is shown";
  plat::FeedPointer(rx, ry);
  Play(4);
  EXPECT_FALSE(gc_GuiItemInfo.IsOpen());
  EXPECT_EQ(Differing(Presented(rx, ry), before), 0);

  // The boots offered to the grocer: the question, answered No, and the boots put back.
  Click(boots);
  Click(Middle(gc_BuySell.m_GoodsBox.m_rcScreen));
  ASSERT_TRUE(gc_GuiYesNo.IsOpen());
  EXPECT_GT(Differing(Presented(rx, ry), before), 1000) << "the question is shown";
  Click(Middle(gc_GuiYesNo.m_BtnNo.m_rcScreen));
  ASSERT_FALSE(gc_GuiYesNo.IsOpen());
  if (gc_Mouse.m_nDragPic) Click(boots);
  ASSERT_EQ(gc_Mouse.m_nDragPic, 0);
  plat::FeedPointer(rx, ry);
  Play(4);
  EXPECT_EQ(Differing(Presented(rx, ry), before), 0);
}

}  // namespace
