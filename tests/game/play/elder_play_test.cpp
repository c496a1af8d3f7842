// The elder's errand as a new game's player meets it: a click on the elder opens his talk, and
// the presented frame shows his ask for the town's token lying by the pond, in the glyphs of the
// sample's 20-pixel font, which the talk box writes with. Once the talk is over the memo, opened
// by the bottom bar's 筆記, shows the errand in the 16-pixel font.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/shell/gamemain.h"
#include "platform/video.h"
#include "screens/hud/bottom.h"
#include "screens/hud/dialog.h"
#include "screens/messages/memo.h"
#include "tests/game/play/town_play.h"
#include "tests/support/frame_glyphs.h"
#include "world/map/map.h"

namespace {

constexpr const char kElder[] = "\xAA\xF8\xA6\xD1";  // 長老
constexpr uint8_t kKeyX = 45;                        // no play control: it only moves the talk on
// The memo's two lines of the errand: 長老託我找回鎮上的令牌。 / 它遺落在池塘邊。
constexpr const char kErrandLines[2][25] = {
    "\xAA\xF8\xA6\xD1\xB0\x55\xA7\xDA\xA7\xE4\xA6\x5E\xC2\xED\xA4\x57\xAA\xBA\xA5\x4F\xB5\x50\xA1\x43",
    "\xA5\xA6\xBF\xF2\xB8\xA8\xA6\x62\xA6\xC0\xB6\xED\xC3\xE4\xA1\x43"};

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

  // The talk to its end, then 筆記 on the bottom bar and the pointer off the memo.
  ASSERT_TRUE(PlayUntil(200, [&] {
    if (gc_GuiDialog.IsFinished()) return true;
    Key(kKeyX);
    return false;
  }));
  Play(10);
  Click(Middle(gc_GuiBottom.m_InfoBtn.m_rcScreen));
  ASSERT_TRUE(gc_GuiMemo.IsOpen());
  plat::FeedPointer(100, 300);
  Play(2);
  ASSERT_TRUE(plat::ReadPresentedFrame(frame, w, h));
  const testing_support::InkMap note(frame, 0xF0F0DC);  // the memo's colour
  const std::string font16 = m_root.ReadFile("font/HZK16.FNT");
  for (const char* line : kErrandLines) EXPECT_TRUE(testing_support::ShowsLine(note, font16, line)) << line;
}

}  // namespace
