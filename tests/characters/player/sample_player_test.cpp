// The sample's new game gives the town its hero, and the hero walks and runs where the keyboard
// and the mouse send it, as the engine's pollers read them from the input layer.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/dinput.h"
#include "engine/input/keyboard.h"
#include "engine/shell/gamestate.h"
#include "engine/display/ddraw.h"
#include "platform/app.h"
#include "tests/characters/player/player_root.h"
#include "tests/support/test_support.h"

namespace {

class SamplePlayerTest : public PlayerRootTest {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(plat::AppInit());
    ASSERT_TRUE(plat::CreateMainWindow("Game Window", 800, 600));
  }
  static void TearDownTestSuite() {
    DirectInput::Release();
    plat::AppShutdown();
  }
  void SetUp() override {
    PlayerRootTest::SetUp();
    const testing_support::TempDir* sample = testing_support::SampleTree();
    ASSERT_NE(sample, nullptr);
    const auto take = [&](const std::string& from, const std::string& to = "") {
      Write(to.empty() ? from : to, sample->ReadFile(from));
    };
    take("ini/GamePath.ini");
    gc_GamePath.Load();
    take("Map/town.map");
    take("ini/Goods.ini");
    for (const char* g : {"Sword", "Potion"}) {
      take(std::string("ini/Goods/") + g + ".ini");
      take(std::string("Gfx/Goods/") + g + ".rpc");
      take(std::string("Gfx/Goods/") + g + ".mpc");
    }
    take("ini/NpcRes/heroS00.ini");
    take("ini/LittleFace.ini");  // the character column's face
    for (const char* action : {"stand", "stand1", "walk", "run"})
      for (const char* ext : {".mpc", ".shd"}) take(std::string("Gfx/Character/hero_") + action + ext);
    for (const char* f : {"player.ini", "magic.ini", "partner.ini", "Goods.dat"})
      take(std::string("ini/GameInit/") + f, std::string("Save/Game/") + f);
    ASSERT_EQ(Map.Load("town.map", 0), 1);
    Map.SetViewRect({0, 0, 800, 600});

    plat::FeedFocus(false);
    plat::FeedFocus(true);
    SetScreenMode(0, 800, 600);
    ASSERT_EQ(DirectInput::Create(), 1);
    uint8_t state[256];
    DirectInput::ReadKeyboard(state);  // the first reads acquire
    int32_t dx, dy;
    int8_t b0, b1;
    DirectInput::ReadMouse(&dx, &dy, &b0, &b1);
    gc_Keyboard = TKeyboard();
  }
  void TearDown() override {
    plat::FeedFocus(false);
    gc_Keyboard = TKeyboard();
    PlayerRootTest::TearDown();
  }
  // One frame of input: the pollers post, the player takes every message.
  static void Frame() {
    PollInput();
    TMessage m;
    while (gc_MsgQueue.Pop(&m)) gc_Player.OnEvent(m);
  }
  // The screen point of a tile's centre.
  static std::pair<int, int> PointOf(int x, int y) {
    Map.TileToScreen(x, y);
    return {x + 32, y + 16};
  }
  // The character update runs frame by frame until the hero stands on (x, y): true, or false
  // when it never gets there.
  static bool Walk(int x, int y) {
    for (int i = 0; i < 2000; ++i) {
      const TNpc& hero = *gc_Player.Npc();
      if (hero.m_MapX == x && hero.m_MapY == y && hero.m_byActState == 0) return true;
      Wait(25);
      Frame();
      gc_NpcSet.Update();
    }
    return false;
  }
  static std::pair<int, int> OrderTile() { return {gc_Player.Npc()->m_Order.nX, gc_Player.Npc()->m_Order.nY}; }
};

TEST_F(SamplePlayerTest, TheNewGamesHeroStandsInTown) {
  gc_Player.Load("player.ini");
  EXPECT_EQ(DebugLogText().find("Failed"), std::string::npos) << DebugLogText();
  const TNpc* hero = gc_Player.Npc();
  ASSERT_NE(hero, nullptr);
  EXPECT_STREQ(hero->m_szName, "\xA4\xD6\xAB\x4C");  // 少俠
  EXPECT_EQ(hero->m_byKind, 3);
  EXPECT_EQ(std::make_pair(hero->m_MapX, hero->m_MapY), std::make_pair(20, 58));
  EXPECT_EQ(Map.GetNpcAt(20, 58, 0), gc_Player.m_sIndex);
  EXPECT_TRUE(hero->Res().IsLoaded());
  EXPECT_NE(hero->Res().GetImage(NpcRes::kWalk), 0);
  EXPECT_STREQ(gc_Player.m_szDefImgFile, "hero.ini");
  EXPECT_EQ(gc_Player.m_sWeapon, 1);
  EXPECT_EQ(gc_Player.m_Goods.Item(91)->Attack, 30);
  EXPECT_EQ(gc_Player.CountGoods(9), 2);
  EXPECT_EQ(gc_Player.m_nMoney, 200);
  EXPECT_EQ(gc_Player.GetAttackWithoutWeapon(), 20);
  // The camera shows the hero in the middle of the view.
  const auto [x, y] = PointOf(20, 58);
  EXPECT_NEAR(x, 400, 64);
  EXPECT_NEAR(y, 300, 32);
}

TEST_F(SamplePlayerTest, KeysAndClicksMoveTheHero) {
  gc_Player.Load("player.ini");
  ASSERT_NE(gc_Player.Npc(), nullptr);
  Frame();
  // Keypad 2 held: a walk one tile down, every frame while it is held; with Shift a run.
  plat::FeedKey(80, true);
  Frame();
  Frame();
  int x = 20, y = 58;
  Map::Step(x, y, 0);
  EXPECT_EQ(gc_Player.Npc()->m_Order.nOrder, 2);
  EXPECT_EQ(OrderTile(), std::make_pair(x, y));
  EXPECT_EQ(gc_Player.Npc()->m_byDir, 0);
  plat::FeedKey(42, true);
  Frame();
  EXPECT_EQ(gc_Player.Npc()->m_Order.nOrder, 3);
  plat::FeedKey(42, false);
  plat::FeedKey(80, false);
  Frame();
  EXPECT_TRUE(Walk(x, y));

  // A click on a tile walks there; a second click at once runs.
  const auto [px, py] = PointOf(24, 50);
  plat::FeedPointer(px, py);
  Frame();
  Wait(1000);
  plat::FeedButton(0, true);
  Frame();
  EXPECT_EQ(gc_Player.Npc()->m_Order.nOrder, 2);
  EXPECT_EQ(OrderTile(), std::make_pair(24, 50));
  plat::FeedButton(0, false);
  Frame();
  Wait(100);
  plat::FeedButton(0, true);
  Frame();
  EXPECT_EQ(gc_Player.Npc()->m_Order.nOrder, 3);
  plat::FeedButton(0, false);
  Frame();
  EXPECT_TRUE(Walk(24, 50));
  EXPECT_EQ(Map.GetNpcAt(24, 50, 0), gc_Player.m_sIndex);
}

}  // namespace
