// The groom's stable in a new game: the pony bought and sold back through the horse shop and the
// horse screen beside it. The one money figure the shop shows of him is what buying him takes.
// The stable never pays more for him than it asks, so buying and selling him makes no money: the
// purse never rises above where it started.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "characters/player/player.h"
#include "platform/video.h"
#include "screens/goods/equip.h"
#include "screens/hud/partnercolumn.h"
#include "screens/shops/horseequip.h"
#include "screens/shops/horseshop.h"
#include "screens/system/systemscreens.h"
#include "tests/game/play/town_play.h"
#include "tests/support/frame_glyphs.h"

namespace {

constexpr int32_t kNewGameMoney = 500, kPonyPrice = 400;
constexpr uint8_t kEsc = 1;

using StablePlayTest = TownPlayTest;

// The 48 x 48 pixels of the presented frame from box's corner, where a button or an image draws
// its picture (a horse's picture and a little face are that size), as RGB bytes; empty without
// a frame.
std::vector<uint8_t> Square(const plat::Rect& box) {
  constexpr int kSize = 48;
  std::vector<uint8_t> frame, out;
  int w = 0, h = 0;
  if (!plat::ReadPresentedFrame(frame, w, h) || box.left < 0 || box.top < 0 || box.left + kSize > w ||
      box.top + kSize > h)
    return out;
  for (int y = box.top; y < box.top + kSize; ++y)
    out.insert(out.end(), frame.begin() + (size_t(y) * w + box.left) * 3,
               frame.begin() + (size_t(y) * w + box.left + kSize) * 3);
  return out;
}

TEST_F(StablePlayTest, ThePonyBoughtAndSoldBackLeavesLessMoneyThanBefore) {
  ASSERT_TRUE(NewGame());
  ASSERT_EQ(gc_Player.m_nMoney, kNewGameMoney);
  ASSERT_TRUE(RunScript({"BuyHorse(\"stable.ini\");"}));
  ASSERT_TRUE(gc_GuiHorseBuySell.IsOpen());
  ASSERT_TRUE(gc_GuiHorseEquip.IsOpen()) << "the horse screen stands beside the shop";

  int32_t low = kNewGameMoney;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const int32_t before = gc_Player.m_nMoney;
    // The pony, in the shop's first place, chosen (the shop's lines then show him, his worth
    // last) and bought.
    Click(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
    const int32_t shown = std::atoi(gc_GuiHorseBuySell.m_Info[5].m_szText);
    EXPECT_EQ(shown, kPonyPrice);
    Click(Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
    if (before < shown) {
      EXPECT_EQ(gc_Player.m_nMoney, before) << "too dear now";
      break;
    }
    EXPECT_EQ(gc_Player.m_nMoney, before - shown) << "the price shown is the price paid";
    EXPECT_LE(gc_Player.m_nMoney, kNewGameMoney);
    // Chosen on the horse screen and sold back: the stable pays less than it asked.
    Click(Middle(gc_GuiHorseEquip.m_Face[0].m_rcScreen));
    Click(Middle(gc_GuiHorseBuySell.m_SellBtn.m_rcScreen));
    EXPECT_GT(gc_Player.m_nMoney, before - kPonyPrice) << "the sale pays something";
    EXPECT_LT(gc_Player.m_nMoney, before) << "and less than the pony cost";
    EXPECT_LT(gc_Player.m_nMoney, low);
    low = gc_Player.m_nMoney;
  }
  EXPECT_LT(gc_Player.m_nMoney, kNewGameMoney);
}

// The shop and the horse screen beside it name the numbers they show of a horse, in the panels'
// own pictures: 等級, 經驗, 生命, 防禦 and 價值 (what the horse is worth, which the shop asks and
// pays a share of), and the shop names the player's money.
TEST_F(StablePlayTest, TheHorsePanelsNameTheirNumbersAndForgetASoldHorse) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunScript({"BuyHorse(\"stable.ini\");"}));
  ASSERT_TRUE(gc_GuiHorseBuySell.IsOpen());
  // The pointer on the pony: the shop's lines show him, his worth last.
  plat::FeedPointer(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen).first,
                    Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen).second);
  Play(4);
  EXPECT_EQ(std::string(gc_GuiHorseBuySell.m_Info[5].m_szText), "400");
  std::vector<uint8_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(frame, w, h));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  const std::string font = m_root.ReadFile("font/HZK16.FNT");
  const testing_support::InkMap ink(frame, 0xFAECC8);  // the pictures' warm white
  const struct {
    const char* what;
    const char* word;
  } kWords[] = {
      {"level", "\xB5\xA5\xAF\xC5"},       // 等級
      {"experience", "\xB8\x67\xC5\xE7"},  // 經驗
      {"life", "\xA5\xCD\xA9\x52"},        // 生命
      {"defence", "\xA8\xBE\xBF\x6D"},     // 防禦
      {"worth", "\xBB\xF9\xAD\xC8"},       // 價值
      {"money", "\xAA\xF7\xBF\xFA"},       // 金錢
  };
  for (const auto& k : kWords) EXPECT_TRUE(testing_support::ShowsLine(ink, font, k.word)) << k.what;

  // Bought, chosen on the horse screen (whose lines then show him) and sold back, the pointer
  // resting on the sell button: neither panel shows anything of him any more.
  Click(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
  Click(Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
  ASSERT_EQ(gc_Player.m_nMoney, kNewGameMoney - kPonyPrice);
  Click(Middle(gc_GuiHorseEquip.m_Face[0].m_rcScreen));
  ASSERT_STREQ(gc_GuiHorseEquip.m_Info[5].m_szText, "400") << "the horse screen shows the chosen pony";
  Click(Middle(gc_GuiHorseBuySell.m_SellBtn.m_rcScreen));
  ASSERT_GT(gc_Player.m_nMoney, kNewGameMoney - kPonyPrice) << "sold";
  for (const TvLabel* line : {&gc_GuiHorseBuySell.m_Info[0], &gc_GuiHorseEquip.m_Info[0]})
    EXPECT_STREQ(line->m_szText, "");
  for (int i = 1; i < GuiHorseEquip::kLabels; ++i) {
    EXPECT_STREQ(gc_GuiHorseBuySell.m_Info[i].m_szText, "0") << i;
    EXPECT_STREQ(gc_GuiHorseEquip.m_Info[i].m_szText, "0") << i;
  }
}

// The pony bought, then the goods screen's equipment side switched to its horse tab: no horse is
// chosen yet. The tab bar's 上馬 chooses the first and mounts him; the horse tab's lines follow
// the chosen horse as the pointer moves, and keep him after 下馬. A right click on his face
// leaves him: on foot, none chosen.
TEST_F(StablePlayTest, TheHorseTabShowsThePonyTheHeroMounts) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunScript({"BuyHorse(\"stable.ini\");"}));
  Click(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
  Click(Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
  ASSERT_EQ(gc_Player.m_Horse[0].wId, 1) << "bought";
  Key(kEsc);
  ASSERT_FALSE(gc_GuiHorseBuySell.IsOpen());
  Key(kEsc);
  ASSERT_TRUE(gc_Equip.IsOpen()) << "the goods screen with the equipment beside it";
  Click(Middle(gc_Equip.m_Tabs.m_Horse.m_rcScreen));
  ASSERT_TRUE(gc_GuiHorseEquip.IsOpen());
  constexpr const char* kNoHorse = "\xA8\x53\xA6\xB3\xB8\xCB\xB3\xC6";  // 沒有裝備
  constexpr const char* kPony = "\xA4\x70\xB0\xA8";                     // 小馬
  EXPECT_STREQ(gc_GuiHorseEquip.m_Info[0].m_szText, kNoHorse);

  const std::pair<int, int> rest = {200, 400};  // on the horse screen, off its faces
  const struct {
    const char* what;
    std::pair<int, int> at;
    int button;
    int16_t state;  // on foot 0, riding 1
    const char* name;
    const char* cost;
  } kSteps[] = {
      {"mounted", Middle(gc_GuiSystem.m_Mount.m_rcScreen), 0, 1, kPony, "400"},
      {"dismounted", Middle(gc_GuiSystem.m_Mount.m_rcScreen), 0, 0, kPony, "400"},
      {"mounted again", Middle(gc_GuiSystem.m_Mount.m_rcScreen), 0, 1, kPony, "400"},
      {"left by a right click on his face", Middle(gc_GuiHorseEquip.m_Face[0].m_rcScreen), 1, 0, kNoHorse, "0"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    Click(step.at, step.button);
    EXPECT_EQ(gc_Player.m_sPlayerState, step.state);
    plat::FeedPointer(rest.first, rest.second);
    Play(2);
    EXPECT_STREQ(gc_GuiHorseEquip.m_Info[0].m_szText, step.name);
    EXPECT_STREQ(gc_GuiHorseEquip.m_Info[5].m_szText, step.cost);
  }
}

// The pony as a newcomer sees him: in the stable's list his picture lies over the panel; on the
// equipment screen's horse tab the faces lie under the panel's picture, which has a window for
// each; riding him, the partner column's horse row shows his little face, drawn from the same
// pixels. Each place shows him whole: the same pixels as the stable's list, none of a panel's
// face or of the map.
TEST_F(StablePlayTest, ThePonyShowsOnTheHorseTabAndInThePartnerColumn) {
  ASSERT_TRUE(NewGame());
  ASSERT_TRUE(RunScript({"BuyHorse(\"stable.ini\");"}));
  const std::pair<int, int> rest = {200, 400};  // off the faces, on the panels
  plat::FeedPointer(rest.first, rest.second);
  Play(2);
  const std::vector<uint8_t> listed = Square(gc_GuiHorseBuySell.m_Link[0].m_rcScreen);
  ASSERT_FALSE(listed.empty());
  // His coat, as the stable's list shows it, is most of his picture.
  int coat = 0;
  for (size_t i = 0; i < listed.size(); i += 3) coat += listed[i] == 148 && listed[i + 1] == 92 && listed[i + 2] == 49;
  EXPECT_GT(coat, 48 * 48 / 4);

  Click(Middle(gc_GuiHorseBuySell.m_Link[0].m_rcScreen));
  Click(Middle(gc_GuiHorseBuySell.m_BuyBtn.m_rcScreen));
  ASSERT_EQ(gc_Player.m_Horse[0].wId, 1) << "bought";
  Key(kEsc);
  Key(kEsc);
  ASSERT_TRUE(gc_Equip.IsOpen());
  Click(Middle(gc_Equip.m_Tabs.m_Horse.m_rcScreen));
  ASSERT_TRUE(gc_GuiHorseEquip.IsOpen());
  plat::FeedPointer(rest.first, rest.second);
  Play(2);
  EXPECT_TRUE(Square(gc_GuiHorseEquip.m_Face[0].m_rcScreen) == listed) << "the horse tab's first face";

  Click(Middle(gc_GuiSystem.m_Mount.m_rcScreen));
  ASSERT_EQ(gc_Player.m_sPlayerState, 1) << "riding";
  Click(Middle(gc_GuiSystem.m_Restore.m_rcScreen));  // back to the town
  ASSERT_FALSE(gc_GuiHorseEquip.IsOpen());
  plat::FeedPointer(400, 300);
  Play(4);
  EXPECT_TRUE(Square(gc_GuiPartnerColumn.m_HorseFace.m_rcScreen) == listed) << "the partner column's horse row";
}

}  // namespace
