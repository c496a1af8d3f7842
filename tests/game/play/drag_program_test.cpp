// The program started in process on the sample town, driven by the real input: an item carried
// out of the goods screen whose drag the program cancels goes back where it came from, and the
// next pick neither hides it nor writes over it; a tip that closes leaves the screen under it as
// it was. The hero starts with potions on quick slots 83 and 84, which the goods screen's first
// two link items show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "characters/player/player.h"
#include "engine/data/paths.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/window.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/goods/goods.h"
#include "screens/goods/iteminfo.h"
#include "screens/system/systemscreens.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"
#include "tools/writers/script_writer.h"
#include "world/goods/goodslist.h"
#include "world/map/map.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHeld = TPlayer::kHeldSlot;
constexpr uint8_t kEsc = 1, kI = 23;

TGoodsItem& Bag(int slot) { return *gc_Player.m_Goods.Item(slot); }

class DragProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    plat::PointerPos(&m_pointerX, &m_pointerY);
    plat::FeedFocus(false);
    plat::FeedFocus(true);
    Play(3);
    m_potion = Bag(83).KindSlot;
    ASSERT_NE(m_potion, 0);
    ASSERT_EQ(Bag(84).KindSlot, m_potion);
    ASSERT_TRUE(Bag(kHeld).IsEmpty());
  }
  void TearDown() override {
    // The pointer goes back where the test found it, for the tests that run the town after.
    plat::FeedPointer(m_pointerX, m_pointerY);
    sample_play::Stop();
    plat::ClearTestTick();
  }
  // Frames 31 ms apart, each ending as the engine ends it.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
  }
  void Key(uint8_t code) {
    plat::FeedKey(code, true);
    Play(1);
    plat::FeedKey(code, false);
    Play(2);
  }
  void Click(int x, int y) {
    plat::FeedPointer(x, y);
    Play(1);
    plat::FeedButton(0, true);
    Play(1);
    plat::FeedButton(0, false);
    Play(2);
  }
  void Click(const TvWindow& w) {
    Click((w.m_rcScreen.left + w.m_rcScreen.right) / 2, (w.m_rcScreen.top + w.m_rcScreen.bottom) / 2);
  }
  // I opens the goods screen; a click on link item i lifts its quick slot's potion.
  void CarryFromLink(int i) {
    if (GetGameState() != GS_PANEL) Key(kI);
    ASSERT_EQ(GetGameState(), GS_PANEL);
    ASSERT_TRUE(gc_GuiGoods.IsOpen());
    Click(gc_GuiGoods.m_Link[i]);
    ASSERT_NE(gc_Mouse.m_nDragPic, 0);
    ASSERT_EQ(gc_Mouse.m_wDragItem, kHeld);
    ASSERT_EQ(Bag(kHeld).KindSlot, m_potion);
    ASSERT_TRUE(Bag(TPlayer::kQuickFirst + i).IsEmpty());
  }
  // The potion of quick slot 83 lies there again and its link item shows it; nothing is carried.
  void ExpectBackOnItsQuickSlot() {
    EXPECT_EQ(Bag(83).KindSlot, m_potion);
    EXPECT_EQ(Bag(83).Slot, 83);
    EXPECT_TRUE(Bag(kHeld).IsEmpty());
    EXPECT_EQ(gc_GuiGoods.m_Link[0].m_sItem, 83);
    EXPECT_NE(gc_GuiGoods.m_Link[0].m_nImage, 0);
    EXPECT_EQ(gc_Mouse.m_nDragPic, 0);
    EXPECT_FALSE(ItemCarried());
  }
  // Where the potions are: two of them, none but in a quick slot or the held slot.
  int PotionsOutside(std::initializer_list<int> slots) const {
    int n = 0;
    for (int s = 1; s < TPlayer::kBagSlots; ++s)
      if (Bag(s).KindSlot == m_potion && std::find(slots.begin(), slots.end(), s) == slots.end()) ++n;
    return n;
  }
  // The presented frame's pixels inside a rectangle, row by row; empty without a frame.
  static std::vector<uint8_t> Shown(const plat::Rect& r) {
    std::vector<uint8_t> rgb, out;
    int w = 0, h = 0;
    if (!plat::ReadPresentedFrame(rgb, w, h) || w != 800 || h != 600) return out;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, h); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, w); ++x)
        out.insert(out.end(), rgb.begin() + 3 * (ptrdiff_t{y} * w + x), rgb.begin() + 3 * (ptrdiff_t{y} * w + x + 1));
    return out;
  }
  // The next pick, from the second link item, carries the second potion and leaves the first.
  void ExpectTheNextPickToCarryOnlyItsOwn() {
    if (GetGameState() != GS_PANEL) Key(kI);
    CarryFromLink(1);
    EXPECT_EQ(Bag(83).KindSlot, m_potion);
    EXPECT_EQ(PotionsOutside({83, kHeld}), 0);
  }

  testing_support::TempDir m_root;
  uint32_t m_tick = 1000;
  uint16_t m_potion = 0;
  int32_t m_pointerX = 0, m_pointerY = 0;
};

TEST_F(DragProgramTest, HideInterfaceWhileAnItemIsCarriedPutsItBack) {
  CarryFromLink(0);
  // A script closes every screen while the potion is on the cursor (the panel state runs it).
  m_root.WriteFile("script/common/hide.txt", writers::ScriptText().Line("HideInterface;").Text());
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("hide.txt");
  Play(3);
  EXPECT_FALSE(gc_ScriptRunner.IsBusy());
  EXPECT_FALSE(gc_GuiGoods.IsOpen());
  ExpectBackOnItsQuickSlot();
  SetGameState(GS_PLAY);
  Play(1);
  ExpectTheNextPickToCarryOnlyItsOwn();
}

TEST_F(DragProgramTest, AReleaseOverTheWorldWhereNoTileIsFreePutsItBack) {
  CarryFromLink(0);
  // The System tab closes the goods screen and Esc leaves the game menu: still carried, in play.
  Click(gc_GuiSystem.m_System);
  Key(kEsc);
  ASSERT_EQ(GetGameState(), GS_PLAY);
  ASSERT_NE(gc_Mouse.m_nDragPic, 0);
  ASSERT_EQ(Bag(kHeld).KindSlot, m_potion);
  // No tile of the town takes goods; the release over the world drops nothing.
  for (int y = 0; y < Map.GetHeight(); ++y)
    for (int x = 0; x < Map.GetWidth(); ++x) Map.GetTile(x, y)->byFlags |= 64;
  Click(200, 200);
  ExpectBackOnItsQuickSlot();
  EXPECT_EQ(Map.GetGoods().GetFreeSlot(), 1);  // nothing lies on the map
  ExpectTheNextPickToCarryOnlyItsOwn();
}

// The pointer resting on a link item brings up its potion's tip over the goods screen; moved off,
// the tip closes, and what it covered is drawn again as it was before the tip opened.
TEST_F(DragProgramTest, AClosedTipLeavesTheScreenUnderItAsItWas) {
  Key(kI);
  ASSERT_EQ(GetGameState(), GS_PANEL);
  const plat::Rect& cell = gc_GuiGoods.m_Link[0].m_rcScreen;
  const int away = cell.left - 40;
  plat::FeedPointer(away, cell.top);
  // The screens' see-through parts are drawn again over each frame: they settle in a few dozen.
  Play(40);
  ASSERT_FALSE(gc_GuiItemInfo.IsOpen());
  // The tip stands below the cell; before it opens the rectangle it will cover.
  const plat::Rect screen{0, 0, 800, 600};
  const std::vector<uint8_t> before = Shown(screen);
  ASSERT_FALSE(before.empty());

  plat::FeedPointer((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  Play(1);
  // The pointer rests there: the queue's resting message, as the mouse posts it after half a second.
  gc_MsgQueue.Post(0, 28, static_cast<uint32_t>((cell.left + cell.right) / 2),
                   static_cast<uint32_t>((cell.top + cell.bottom) / 2));
  Play(1);
  ASSERT_TRUE(gc_GuiItemInfo.IsOpen());
  const plat::Rect tip = gc_GuiItemInfo.m_rcScreen;
  ASSERT_GT(tip.right - tip.left, 40);
  auto under = [&](const std::vector<uint8_t>& full) {
    std::vector<uint8_t> out;
    for (int y = tip.top; y < tip.bottom; ++y)
      out.insert(out.end(), full.begin() + 3 * (ptrdiff_t{y} * 800 + tip.left),
                 full.begin() + 3 * (ptrdiff_t{y} * 800 + tip.right));
    return out;
  };
  EXPECT_NE(Shown(tip), under(before));  // the tip is on the screen

  plat::FeedPointer(away, cell.top);
  Play(3);
  ASSERT_FALSE(gc_GuiItemInfo.IsOpen());
  EXPECT_EQ(Shown(tip), under(before));
}

}  // namespace
