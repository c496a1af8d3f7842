// The elder's errand as a new game's player meets it: a click on the elder opens his talk, and
// the presented frame shows his ask for the town's token lying by the pond, in the glyphs of the
// sample's 20-pixel font, which the talk box writes with.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/gamemain.h"
#include "platform/video.h"
#include "screens/hud/dialog.h"
#include "tests/game/play/town_play.h"
#include "tests/support/frame_glyphs.h"
#include "world/map/map.h"

namespace {

constexpr const char kElder[] = "\xAA\xF8\xA6\xD1";  // 長老
constexpr uint8_t kKeyX = 45;                        // no play control: it only moves the talk on

// The talk's text in the bitmap fonts, as the sample's Game.ini sets the language (the program
// reads it from its working directory, which the tests' process does not share).
class ElderPlayTest : public TownPlayTest {
 protected:
  void SetUp() override {
    m_language = Language;
    Language = 1;
    TownPlayTest::SetUp();
  }
  void TearDown() override {
    TownPlayTest::TearDown();
    Language = m_language;
  }
  int32_t m_language = 0;
};

TEST_F(ElderPlayTest, TheElderAsksForTheTokenByThePond) {
  ASSERT_TRUE(NewGame());
  const int elder = gc_NpcSet.FindByName(kElder);
  ASSERT_GT(elder, 0);
  // The hero a few steps south of him (as a walk up the west shore of the pond leaves him), and
  // the player clicks on him.
  ASSERT_TRUE(RunScript({"SetPlayerPos(12, 34);"}));
  int x = g_Npc[elder].m_MapX, y = g_Npc[elder].m_MapY;
  Map.TileToScreen(x, y);
  plat::FeedPointer(x + 32, y - 20);
  ASSERT_TRUE(PlayUntil(20, [&] { return gc_Player.m_sNpcIdx == elder; })) << "the pointer is on him";
  Click(x + 32, y - 20);
  ASSERT_TRUE(PlayUntil(200, [] { return !gc_GuiDialog.IsFinished(); })) << "his talk opens";

  // The hero's greeting, then the elder's answer typed out whole.
  ASSERT_TRUE(PlayUntil(200, [&] {
    if (gc_GuiDialog.m_sLine == 2 && gc_GuiDialog.m_bTypedOut) return true;
    Key(kKeyX);
    return false;
  }));
  Play(2);
  std::vector<uint8_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPresentedFrame(frame, w, h));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  const std::string font = m_root.ReadFile("font/LIBIAN20.FNT");
  const testing_support::InkMap white(frame, 0xFFFFFF);  // a talk's lines begin in white
  // 鎮上的令牌遺落在池塘邊， / 請你替我取回來。
  EXPECT_TRUE(testing_support::ShowsLine(
      white, font, "\xC2\xED\xA4\x57\xAA\xBA\xA5\x4F\xB5\x50\xBF\xF2\xB8\xA8\xA6\x62\xA6\xC0\xB6\xED\xC3\xE4\xA1\x41"));
  EXPECT_TRUE(
      testing_support::ShowsLine(white, font, "\xBD\xD0\xA7\x41\xB4\xC0\xA7\xDA\xA8\xFA\xA6\x5E\xA8\xD3\xA1\x43"));
}

}  // namespace
