// The program started in process on the sample town and run through the play state's frames:
// the presented frame shows the town's picture at the camera, the town's people are drawn where
// they stand and as they walk, the hero walks where the keys send it, the camera with it, and
// another map loads behind the loading window; a frame's update reaches the countdown, the hero's
// recovery, his input and the HUD's, and slides the scrolling message on due ticks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/shell/debuglog.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "game/play/game.h"
#include "game/script/scriptrunner.h"
#include "platform/bytes.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/hud/bottom.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/messages/message.h"
#include "tests/game/play/loading_frame.h"
#include "tests/game/sample_play.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

class SamplePlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::MakeSampleData(m_root.path()));
    ClearDebugLog();
    ASSERT_TRUE(sample_play::Start(m_root.path())) << DebugLogText();
    m_picture = m_root.ReadFile("Map/town");
    ASSERT_GT(m_picture.size(), 32u);
  }
  void TearDown() override {
    sample_play::Stop();
    plat::ClearTestTick();
  }
  // Frames of play 31 ms apart, each ending as the engine ends it.
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      plat::SetTestTick(m_tick += 31);
      RunStateFrame();
    }
  }
  // The presented frame in 5-6-5.
  static std::vector<uint16_t> Presented() {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    std::vector<uint16_t> out;
    if (!plat::ReadPresentedFrame(rgb, w, h) || w != 800 || h != 600) return out;
    out.resize(size_t(w) * h);
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = uint16_t((rgb[3 * i] >> 3) << 11 | (rgb[3 * i + 1] >> 2) << 5 | rgb[3 * i + 2] >> 3);
    return out;
  }
  uint16_t Picture(int x, int y) const {
    const auto* p = reinterpret_cast<const uint8_t*>(m_picture.data());
    const uint32_t w = plat::Le32(p + 4), h = plat::Le32(p + 8);
    if (x < 0 || y < 0 || uint32_t(x) >= w || uint32_t(y) >= h) return 0;
    return plat::Le16(p + 32 + 2 * (size_t(y) * w + x));
  }
  // The screen boxes of the people standing in view: a sprite, its shadow and its board stand on
  // its tile and rise above it.
  static std::vector<plat::Rect> PeopleBoxes() {
    std::vector<plat::Rect> boxes;
    for (int i = 1; i < TNpc::kCount; ++i) {
      if (!g_Npc[i].IsLive()) continue;
      int x = g_Npc[i].m_MapX, y = g_Npc[i].m_MapY;
      Map.TileToScreen(x, y);
      if (x > -200 && x < 1000 && y > -200 && y < 800) boxes.push_back({x - 160, y - 256, x + 224, y + 96});
    }
    return boxes;
  }

  // Of the picture's pixels at the camera (the pond's blue aside), how many the frame shows,
  // and how many there are.
  std::pair<int, int> PictureShown(const std::vector<uint16_t>& frame) const {
    const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
    int same = 0, shown = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint16_t want = Picture(x + cx, y + cy);
        if (want == 0x001F) continue;
        ++shown;
        same += frame[size_t(y) * 800 + x] == want;
      }
    return {same, shown};
  }
  // Pixels of the frame that are not the picture's inside the box (screen coordinates).
  int NotPicture(const std::vector<uint16_t>& frame, const plat::Rect& box) const {
    const int cx = Map.GetCameraX(), cy = Map.GetCameraY();
    int n = 0;
    for (int y = std::max(0, box.top); y < std::min(600, box.bottom); ++y)
      for (int x = std::max(0, box.left); x < std::min(800, box.right); ++x) {
        const uint16_t want = Picture(x + cx, y + cy);
        n += want != 0x001F && frame[size_t(y) * 800 + x] != want;
      }
    return n;
  }
  // The screen box of the figure standing on tile (x, y) at the current camera.
  static plat::Rect FigureBox(int x, int y) {
    Map.TileToScreen(x, y);
    return {x - 16, y - 96, x + 80, y + 32};
  }

  testing_support::TempDir m_root;
  std::string m_picture;
  uint32_t m_tick = 1000;
};

TEST_F(SamplePlayTest, TheTownIsDrawnWithItsPeopleWhereTheyStand) {
  ASSERT_EQ(GetGameState(), GS_PLAY);
  Play(3);
  const std::vector<uint16_t> withPeople = Presented();
  ASSERT_EQ(withPeople.size(), 800u * 600u);

  // The town's picture at the camera, but for what stands on it and the water under the picture's blue.
  const auto [same, shown] = PictureShown(withPeople);
  ASSERT_GT(shown, 100000);
  EXPECT_GT(same, shown * 6 / 10) << same << " of " << shown;

  // The same frame without the people differs only inside their boxes, and somewhere.
  const std::vector<plat::Rect> boxes = PeopleBoxes();
  ASSERT_FALSE(boxes.empty());
  gc_NpcSet.Clear();
  Play(2);
  const std::vector<uint16_t> without = Presented();
  ASSERT_EQ(without.size(), withPeople.size());
  int inside = 0, outside = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if (withPeople[size_t(y) * 800 + x] == without[size_t(y) * 800 + x]) continue;
      bool in = false;
      for (const plat::Rect& b : boxes) in = in || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(SamplePlayTest, TheHeroWalksWhereTheKeysSendItAndTheCameraFollows) {
  const TNpc& hero = *gc_Player.Npc();
  plat::FeedFocus(false);
  plat::FeedFocus(true);
  Play(3);
  const int x0 = hero.m_MapX, y0 = hero.m_MapY;
  const int camY0 = Map.GetCameraY();
  const std::vector<uint16_t> before = Presented();
  ASSERT_EQ(before.size(), 800u * 600u);
  EXPECT_GT(NotPicture(before, FigureBox(x0, y0)), 200);  // the hero stands drawn on its tile

  // Keypad 2 held: the hero walks down the map, tile after tile, and the camera goes with it.
  plat::FeedKey(80, true);
  Play(40);
  plat::FeedKey(80, false);
  for (int i = 0; i < 60 && hero.m_byActState != 0; ++i) Play(1);
  Play(2);
  EXPECT_EQ(hero.m_byActState, 0);
  EXPECT_EQ(hero.m_MapX, x0);
  EXPECT_GE(hero.m_MapY, y0 + 4) << "from " << y0;
  EXPECT_GT(Map.GetCameraY(), camY0);

  // The frame shows the town at the new camera, and the hero where it now stands.
  const std::vector<uint16_t> after = Presented();
  ASSERT_EQ(after.size(), 800u * 600u);
  const auto [same, shown] = PictureShown(after);
  EXPECT_GT(same, shown * 6 / 10) << same << " of " << shown;
  EXPECT_GT(NotPicture(after, FigureBox(hero.m_MapX, hero.m_MapY)), 200);
  EXPECT_NE(before, after);
}

TEST_F(SamplePlayTest, TheTownsAnimalsWanderByThemselves) {
  struct Start {
    int index, x, y;
  };
  std::vector<Start> animals;
  for (int i = 1; i < TNpc::kCount; ++i)
    if (g_Npc[i].IsLive() && (g_Npc[i].m_byKind == 2 || g_Npc[i].m_byKind == 6))
      animals.push_back({i, g_Npc[i].m_MapX, g_Npc[i].m_MapY});
  ASSERT_GE(animals.size(), 3u);  // two hens and a cat
  Play(2);
  const std::vector<uint16_t> first = Presented();
  // Ten seconds of play: each of them has left its first tile at some time.
  std::vector<bool> moved(animals.size());
  for (int f = 0; f < 320; ++f) {
    Play(1);
    for (size_t a = 0; a < animals.size(); ++a) {
      const TNpc& n = g_Npc[animals[a].index];
      moved[a] = moved[a] || n.m_MapX != animals[a].x || n.m_MapY != animals[a].y;
    }
  }
  for (size_t a = 0; a < animals.size(); ++a) EXPECT_TRUE(moved[a]) << g_Npc[animals[a].index].m_szNpcIni;
  EXPECT_NE(Presented(), first);
}

TEST_F(SamplePlayTest, APersonSentAwayWalksThereFrameByFrame) {
  // A hen near the hero is sent three tiles on, as a script's order would send it.
  int hen = 0;
  for (int i = 1; i < TNpc::kCount && !hen; ++i)
    if (g_Npc[i].IsLive() && g_Npc[i].m_byKind == 2) hen = i;
  ASSERT_NE(hen, 0);
  TNpc& n = g_Npc[hen];
  const int x0 = n.m_MapX, y0 = n.m_MapY;
  int tx = x0, ty = y0;
  for (int i = 0; i < 3; ++i) Map::Step(tx, ty, 2);
  ASSERT_FALSE(Map.GetBlock(tx, ty));
  Play(2);
  const std::vector<uint16_t> standing = Presented();
  n.SetCommand(2, tx, ty, 0);
  std::vector<std::pair<int, int>> path;
  for (int i = 0; i < 400 && !(n.m_MapX == tx && n.m_MapY == ty && n.m_byActState == 0); ++i) {
    Play(1);
    if (path.empty() || path.back() != std::make_pair(int(n.m_MapX), int(n.m_MapY)))
      path.emplace_back(n.m_MapX, n.m_MapY);
  }
  EXPECT_EQ(std::make_pair(int(n.m_MapX), int(n.m_MapY)), std::make_pair(tx, ty));
  EXPECT_GE(path.size(), 3u);  // tile after tile, not in one jump
  Play(2);
  const std::vector<uint16_t> arrived = Presented();
  ASSERT_EQ(arrived.size(), standing.size());
  EXPECT_GT(NotPicture(arrived, FigureBox(tx, ty)), 100);
  EXPECT_GT(NotPicture(standing, FigureBox(x0, y0)), 100);
  EXPECT_NE(standing, arrived);
}

TEST_F(SamplePlayTest, ANewGameFadesInFromBlackTwoLevelsADrawnFrame) {
  Play(2);
  const std::vector<uint16_t> bright = Presented();
  ASSERT_EQ(bright.size(), 800u * 600u);
  // As a new game leaves it: the fade level at 0 and the fade-in switched on.
  TOption::SetFadeLum(0);
  gc_Game.SetFadeIn(1);
  const auto brightness = [](const std::vector<uint16_t>& frame) {
    long long sum = 0;
    for (uint16_t p : frame) sum += (p >> 11) + ((p >> 5) & 63) / 2 + (p & 31);
    return sum;
  };
  std::vector<int> levels;
  std::vector<long long> shown;
  for (int i = 0; i < 20 && gc_Game.m_bFadeIn; ++i) {
    Play(1);
    levels.push_back(TOption::FadeLum);
    shown.push_back(brightness(Presented()));
  }
  ASSERT_EQ(levels.size(), 16u);
  for (size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_EQ(levels[i], 2 * int(i + 1));
  EXPECT_EQ(levels.back(), 31);
  EXPECT_EQ(TOption::Dimmed, 0);
  // The scene brightens frame by frame from nearly black, and ends as bright as before.
  EXPECT_LT(shown.front() * 8, brightness(bright));
  for (size_t i = 0; i + 2 < shown.size(); ++i) EXPECT_LT(shown[i], shown[i + 1]) << i;
  const std::vector<uint16_t> after = Presented();
  const auto [same, pictured] = PictureShown(after);
  EXPECT_GT(same, pictured * 6 / 10) << same << " of " << pictured;
  EXPECT_NEAR(double(brightness(after)), double(brightness(bright)), brightness(bright) / 100.0);
}

TEST_F(SamplePlayTest, AnotherMapLoadsBehindTheLoadingWindowWhoseLastFrameShowsTheBarFull) {
  Play(2);
  ASSERT_EQ(Map.Load("field.map", 0), 1) << DebugLogText();
  EXPECT_EQ(std::make_pair(Map.GetWidth(), Map.GetHeight()).second, 200);
  // What the screen shows once the load is over is the window's last frame: one of its six
  // pictures, with the bar (400 x 40 at (200, 530), its steps 8 pixels inside) full over it.
  const std::vector<uint16_t> shown = Presented();
  ASSERT_EQ(shown.size(), 800u * 600u);
  ASSERT_NE(loading_frame::PictureShown(shown, m_root), 0) << "the frame is none of the loading pictures";
  // The steps are warm yellow over the dark well of the bar's back, from one end to the other.
  const auto warm = [&](int x0) {
    int n = 0;
    for (int y = 540; y < 560; ++y)
      for (int x = x0; x < x0 + 30; ++x) {
        const uint16_t p = shown[size_t(y) * 800 + x];
        n += (p >> 11) >= 20 && (p & 31) <= 12;
      }
    return n;
  };
  EXPECT_GT(warm(212), 500);  // of 600
  EXPECT_GT(warm(545), 500);  // the full bar is 368 pixels long, to x = 576
  EXPECT_LT(warm(100), 100);  // beside the bar: the picture's dusk
}

TEST_F(SamplePlayTest, AMapChangeEndsInOneFrameHoweverLongItsLoadTakes) {
  // The caption drifts across the loading window until it has passed, and the window's waits move
  // the held clock with it: seconds go by inside the one statement that loads the map.
  Play(2);
  m_root.WriteFile("script/map/field/Talk.txt", "[Gate]\r\n1=Field\r\n\r\n");
  m_root.WriteFile("Save/Game/field.npc", m_root.ReadFile("ini/GameInit/field.npc"));
  m_root.WriteFile("script/common/gofield.txt",
                   "DisableInput; ShowCaption(\"Gate\"); LoadMap(\"field.map\"); LoadNpc(\"field.npc\");\r\n"
                   "SetPlayerPos(11,6); EnableInput;\r\n");
  SetDataDir("\\script\\common");
  gc_ScriptRunner.Push("gofield.txt");
  const uint32_t before = plat::TickMs();
  Play(1);
  EXPECT_GT(plat::TickMs() - before, 2000u);
  EXPECT_EQ(DebugLogText().find("Failed"), std::string::npos) << DebugLogText();
  EXPECT_STREQ(Map.GetName(), "field.map");
  ASSERT_NE(gc_Player.Npc(), nullptr);
  EXPECT_EQ(gc_Player.Npc()->m_MapX, 11);
  EXPECT_EQ(gc_Player.Npc()->m_MapY, 6);
  EXPECT_EQ(gc_Player.m_bCanInput, 1u);
  EXPECT_EQ(gc_ScriptRunner.IsBusy(), 0);
}

TEST_F(SamplePlayTest, TheEnemyBarLetsAKilledBanditGo) {
  int bandit = 0;
  for (int i = 1; i < TNpc::kCount && !bandit; ++i)
    if (g_Npc[i].IsLive() && g_Npc[i].m_byRelation == 1 && g_Npc[i].m_byKind == 1) bandit = i;
  ASSERT_NE(bandit, 0);
  Play(1);
  gc_Game.HoverEnemy(bandit);
  ASSERT_EQ(gc_Game.GetEnemy(), bandit);
  g_Npc[bandit].m_nLife = 0;
  g_Npc[bandit].Die();
  EXPECT_EQ(gc_Game.GetEnemy(), 0);
}

// A hit's one-digit number narrows the shared 16-pixel font's line for the figure it floats over;
// the bottom bar's captions, drawn after the map in the same frame, keep their own line: their
// pixels are those of the frame before the hit.
TEST_F(SamplePlayTest, AOneDigitDamageNumberLeavesTheBarsCaptionsWhole) {
  // Shown as a new game's script shows them, and hidden again for the tests after.
  struct Bars {
    Bars() { GuiHud::ShowBars(); }
    ~Bars() { GuiHud::HideBars(); }
  } bars;
  Play(3);
  TNpc* hero = gc_Player.Npc();
  ASSERT_NE(hero, nullptr);
  const TvTrackBtn& system = gc_GuiBottom.m_BtnSystem;
  const TvToggleBtn& map = gc_GuiBottom.m_LMapBtn;
  ASSERT_NE(system.m_szCaption[0], 0);
  ASSERT_NE(map.m_szCaption[0], 0);
  // The bar's four captioned buttons, two rows of two.
  const plat::Rect captions{map.m_rcScreen.left, map.m_rcScreen.top, system.m_rcScreen.right,
                            gc_GuiBottom.m_ActionBtn.m_rcScreen.bottom};
  ASSERT_GT(captions.right - captions.left, 100);
  ASSERT_GT(captions.bottom - captions.top, 40);
  auto region = [](const std::vector<uint16_t>& frame, const plat::Rect& r) {
    std::vector<uint16_t> px;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) px.push_back(frame[size_t(y) * 800 + x]);
    return px;
  };
  const std::vector<uint16_t> before = Presented();
  ASSERT_EQ(before.size(), 800u * 600u);
  // The captions are there: light strokes over the buttons' dark faces.
  int light = 0;
  for (uint16_t p : region(before, captions)) light += (p >> 11) > 24 && (p >> 5 & 63) > 48;
  ASSERT_GT(light, 50);

  hero->TakeDirectDamage(5);
  ASSERT_STREQ(hero->m_FloatText[0].szText, "5");
  Play(2);
  ASSERT_GT(hero->m_FloatText[0].sLife, 0);  // still floating over the hero in this frame
  const std::vector<uint16_t> after = Presented();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(region(after, captions), region(before, captions));
}

TEST_F(SamplePlayTest, AFrameDrivesTheCountdownTheHerosRecoveryAndInputAndTheMessageOnDueTicks) {
  Play(2);
  TNpc* hero = gc_Player.Npc();
  ASSERT_NE(hero, nullptr);
  gc_Timer.Start(30, "");
  hero->m_nLife = hero->m_nLifeMax / 2;
  const int32_t life = hero->m_nLife;
  gc_Player.m_nAddBlood = 10;
  gc_Player.m_sAddBloodStep = 5;
  gc_Player.m_nSkillsBak = 3;
  gc_Player.m_sSkills = 50;
  TOption::ShowLittleMap = 0;
  gc_MsgQueue.Flush();
  gc_MsgQueue.Post(0, 12, 15);  // Tab: the player shows the little map
  Play(1);
  EXPECT_EQ(gc_Timer.m_dwPart, m_tick);  // the countdown looked at this frame's tick
  EXPECT_EQ(hero->m_nLife, life + 5);    // a step of the healing
  EXPECT_EQ(gc_Player.m_sSkills, 4);     // the skill points held to the guard's range
  EXPECT_EQ(TOption::ShowLittleMap, 1);
  gc_MsgQueue.Post(0, 12, 57);  // Space: the HUD hides it
  Play(1);
  EXPECT_EQ(TOption::ShowLittleMap, 0);
  gc_Timer.Stop();

  // The scrolling message slides only in a frame whose update tick is due.
  gc_GuiMessageEx.Show("\xA7\x41\xA6\x6E");  // 你好
  const int top = gc_GuiMessageEx.m_rcBox.top;
  plat::SetTestTick(m_tick + 10);
  gc_Game.Update();
  EXPECT_EQ(gc_GuiMessageEx.m_rcBox.top, top);
  plat::SetTestTick(m_tick += 31);
  gc_Game.Update();
  EXPECT_GT(gc_GuiMessageEx.m_rcBox.top, top);
}

}  // namespace
