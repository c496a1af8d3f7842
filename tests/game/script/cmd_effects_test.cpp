// The effect of every command that the family tests leave out, one row each, run as a script
// file through the runner frame by frame with the real owners on the small map: a guard and the
// player's character on it, a body whose special action is a bow of three frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/movie.h"
#include "engine/effects/weather.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/sound/dsound.h"
#include "engine/sound/music.h"
#include "game/duel/duel.h"
#include "screens/boxes/selection.h"
#include "screens/hud/caption.h"
#include "screens/messages/message.h"
#include "screens/progress/progress.h"
#include "tests/game/script/cmd_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/wav_writer.h"
#include "world/mapres/mapres.h"

namespace {

// The cursor's pictures counted instead of drawn (the engine's seam for them).
int g_shapeDraws = 0;
const TMouseArt kCountingArt = {
    [](const std::string&) -> int32_t { return 0; },
    [](int32_t) {},
    [](int32_t, int32_t, int32_t, int) { ++g_shapeDraws; },
    [](int32_t) -> uint32_t { return 0; },
    [](int32_t) -> int { return 0; },
    [](int32_t, int32_t, int32_t) {},
    [](const char*) -> const char* { return nullptr; },
};

// Whether the cursor draws its shape.
bool CursorShown() {
  SetMouseArt(&kCountingArt);
  g_shapeDraws = 0;
  gc_Mouse.Draw();
  SetMouseArt(nullptr);
  return g_shapeDraws > 0;
}

class CommandEffectsTest : public ScriptCmdTest {
 protected:
  static constexpr int kGuardX = 8, kGuardY = 20, kHeroX = 10, kHeroY = 22;

  void SetUp() override {
    ScriptCmdTest::SetUp();
    m_mouseShown = CursorShown();
    m_tint[0] = gc_MpcLib.Tint()[0], m_tint[1] = gc_MpcLib.Tint()[1], m_tint[2] = gc_MpcLib.Tint()[2];
    m_sutar = TOption::MapSutar;
    m_showLight = TOption::ShowLight;
    m_showEffect = TOption::ShowEffect;
    WriteSprite8("bow.mpc", 3, 50);
    // The message and selection boxes read their texts from the map's script directory: an
    // unnamed map's is \script\map itself.
    writers::IniText talk;
    talk.Section("Greet").Key("1", "Welcome");
    talk.Section("Ask").Key("1", "Stay").Key("2", "Go");
    Write("script/map/Talk.txt", talk.Text());
  }
  void TearDown() override {
    if (m_mouseShown)
      gc_Mouse.Show();
    else
      gc_Mouse.Hide();
    Advance(1);
    Map.UpdateShake();  // a shake past its end puts the camera back
    MapRes.SetTint(31, 31, 31);
    gc_MpcLib.SetTintAll(m_tint[0], m_tint[1], m_tint[2]);
    TOption::MapTimeColorR = TOption::MapTimeColorG = TOption::MapTimeColorB = 0;
    TOption::SetMapSutar(m_sutar);
    TOption::ShowLight = m_showLight;
    TOption::ShowEffect = m_showEffect;
    gc_Weather.SetState(2);
    Map.ClearGoods();
    for (GuiMessage* m : {static_cast<GuiMessage*>(&gc_GuiMessage), static_cast<GuiMessage*>(&gc_GuiMessageEx)}) {
      m->m_Label.SetText("");
      m->m_bOpen = 0;
    }
    gc_GuiMessageEx.m_byPhase = GuiMessageEx::kClosed;
    gc_GuiProgress.SetCaptionMode(0);
    gc_GuiCaption.SetSection("");
    gc_Music.Close();
    gc_Duel.SetMode("NORMAL");
    gc_GuiSelection.FreeOptions();
    gc_GuiSelection.Clear();
    gc_MsgQueue.Flush();
    ScriptCmdTest::TearDown();
  }

  // What a row checks, after the script ended or after each of its frames.
  using Check = std::function<void()>;
  struct Row {
    std::string script;
    Check before;     // the world made ready (may be empty)
    Check check;      // the effect, once the script has ended
    int frames = 1;   // the frames it takes; 0: any number (checked by the row)
    Check eachFrame = nullptr;  // after every frame (may be empty)
  };

  // The guard and the player's character on their tiles, the script run to its end, then the
  // row's check.
  void Run(const Row& row) {
    SCOPED_TRACE(row.script);
    Named(1, "Guard", 0, kGuardX, kGuardY);
    Make(2, 3, kHeroX, kHeroY);
    if (row.before) row.before();
    // After the row's own statements: the statement behind a command that does not wait runs in
    // the same frame.
    Queue({row.script, "Assign($After, 1);"});
    int frames = 0;
    while (gc_ScriptRunner.IsBusy() && frames < 400) {
      Step();
      ++frames;
      if (row.eachFrame) row.eachFrame();
    }
    EXPECT_EQ(Var("After"), 1);
    if (row.frames) {
      EXPECT_EQ(frames, row.frames);
    }
    row.check();
    SetScriptVar("After", 0);
    gc_Player.ClearPartners();
    g_Npc[1].Remove();
    g_Npc[2].Remove();
    gc_Player.SetNpcIndex(0);
  }

  static TNpc& Guard() { return g_Npc[1]; }
  // The tile's middle stands within a tile of the view's middle.
  static void ExpectCentredOn(int x, int y) {
    Map::TileToPixel(x, y);
    EXPECT_LT(std::abs(x + 32 - Map.GetCameraX() - Map.GetViewWidth() / 2), 32) << "x";
    EXPECT_LT(std::abs(y + 16 - Map.GetCameraY() - Map.GetViewHeight() / 2), 16) << "y";
  }
  static void ExpectOrder(int order, int x, int y) {
    EXPECT_EQ(Guard().m_Order.nOrder, order);
    EXPECT_EQ(Guard().m_Order.nX, x);
    EXPECT_EQ(Guard().m_Order.nY, y);
  }

  bool m_mouseShown = false;
  uint8_t m_tint[3] = {};
  int16_t m_sutar = 0;
  int32_t m_showLight = 0, m_showEffect = 0;
  int m_bowFrames = 0;  // frames of the waiting bow
};

TEST_F(CommandEffectsTest, EachCommandReachesItsOwner) {
  const Row rows[] = {
      // The interface.
      {"HideMouseCursor;", [] { gc_Mouse.Show(); }, [] { EXPECT_FALSE(CursorShown()); }},
      {"ShowMouseCursor;", [] { gc_Mouse.Hide(); }, [] { EXPECT_TRUE(CursorShown()); }},
      // The camera.
      {"SetScreenCenter(10, 21);", [] { Map.SetCamera(0, 0); }, [] { ExpectCentredOn(10, 21); }},
      {"CameraWithPlayer;",
       [] {
         Map.SetCamera(0, 0);
         gc_NpcSet.SetFollowed(1);
       },
       [] {
         EXPECT_EQ(gc_NpcSet.GetFollowed(), 2);
         ExpectCentredOn(kHeroX, kHeroY);
       }},
      {"SetPlayerScn;",
       [] {
         Map.SetCamera(0, 0);
         gc_NpcSet.SetFollowed(1);
       },
       [] {
         EXPECT_EQ(gc_NpcSet.GetFollowed(), 1);  // the camera's character stays
         ExpectCentredOn(kHeroX, kHeroY);
       }},
      {"ShockScreen(6, 300);", nullptr,
       [this] {
         EXPECT_EQ(Map.IsShaking(), 1);
         Advance(300);
         Map.UpdateShake();
         EXPECT_EQ(Map.IsShaking(), 1);  // for 300 ms
         Advance(1);
         Map.UpdateShake();
         EXPECT_EQ(Map.IsShaking(), 0);
       }},
      // Time and light.
      {"SetMapTime(2);", nullptr,
       [] {
         EXPECT_EQ(Map.GetMapTime(), 2);
         EXPECT_EQ(gc_MpcLib.Tint()[0], 255);  // the evening's light, 255, 119, 71
         EXPECT_EQ(gc_MpcLib.Tint()[1], 119);
         EXPECT_EQ(gc_MpcLib.Tint()[2], 71);
       }},
      {"SetMapTimeRGB(40, 50, 60);", nullptr,
       [] {
         EXPECT_EQ(TOption::MapTimeColorR, 40);
         EXPECT_EQ(TOption::MapTimeColorG, 50);
         EXPECT_EQ(TOption::MapTimeColorB, 60);
         EXPECT_EQ(gc_MpcLib.Tint()[1], 50);
       }},
      {"SetMapTimeSatur(-12);", nullptr, [] { EXPECT_EQ(TOption::MapSutar, -12); }},
      {"EnablePeopleLight;", [] { TOption::ShowEffect = 1, TOption::ShowLight = 0; },
       [] { EXPECT_EQ(TOption::ShowLight, 1); }},
      {"DisablePeopleLight;", [] { TOption::ShowEffect = 1, TOption::ShowLight = 1; },
       [] { EXPECT_EQ(TOption::ShowLight, 0); }},
      // The weather: 1 starts the snow appearing, 2 stops it at once.
      {"ShowSnow(1);", [] { gc_Weather.SetState(2); },
       [] {
         EXPECT_EQ(gc_Weather.IsActive(), 1);
         EXPECT_EQ(gc_Weather.GetPhase(), 0);
       }},
      {"ShowSnow(2);", [] { gc_Weather.SetState(2), gc_Weather.SetState(1); },
       [] { EXPECT_EQ(gc_Weather.IsActive(), 0); }},
      // Barriers: kind 0 is 0x40, kind 1 is 0x80.
      {"PlaceBarrier(4, 6, 0); PlaceBarrier(5, 6, 1);", nullptr,
       [] {
         EXPECT_EQ(Map.GetBarrier(4, 6), 0x40);
         EXPECT_EQ(Map.GetBarrier(5, 6), 0x80);
       }},
      {"ClearBarrier(4, 6);", [] { Map.SetBarrier(4, 6, 1); }, [] { EXPECT_EQ(Map.GetBarrier(4, 6), 0); }},
      {"ClearMapGoods;",
       [] {
         TGoodsItem item{};
         item.KindSlot = 1;
         ASSERT_EQ(Map.DropGoodsNear(4, 10, &item, 6), 1);
         ASSERT_NE(Map.GetGoodsAt(5, 10), 0);
       },
       [] {
         EXPECT_EQ(Map.GetGoodsAt(5, 10), 0);
         for (int slot = 1; slot < Map.GetGoods().Count(); ++slot) EXPECT_TRUE(Map.GetGoods().Item(slot)->IsEmpty());
       }},
      // Messages and the caption.
      {"ShowMessage(\"Hello\");", nullptr,
       [] {
         EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "Hello");
         EXPECT_EQ(gc_GuiMessage.m_bOpen, 1u);
       }},
      {"ShowMessage2(\"Slide\");", nullptr,
       [] {
         EXPECT_STREQ(gc_GuiMessageEx.m_Label.m_szText, "Slide");
         EXPECT_EQ(gc_GuiMessageEx.m_byPhase, GuiMessageEx::kSlidingIn);
         EXPECT_EQ(gc_GuiMessageEx.m_bOpen, 1u);
       }},
      {"ShowMessageEx(\"Greet\");", nullptr,
       [] {
         EXPECT_STREQ(gc_GuiMessage.m_Label.m_szText, "Welcome");  // key 1 of the section
         EXPECT_EQ(gc_GuiMessage.m_bOpen, 1u);
       }},
      {"ShowCaption(\"Ending\");", nullptr,
       [] {
         EXPECT_EQ(gc_GuiProgress.m_bCaptionMode, 1u);
         EXPECT_STREQ(gc_GuiCaption.m_szSection, "Ending");
       }},
      // The selection's texts from the talk file: the options numbered, a run from the first.
      {"SetSelectMessage(\"Ask\");", [] { gc_GuiSelection.SetOption(2, "Old"); },
       [] {
         EXPECT_EQ(gc_GuiSelection.m_sCount, 2);
         EXPECT_STREQ(gc_GuiSelection.Option(0), "1-Stay");
         EXPECT_STREQ(gc_GuiSelection.Option(1), "2-Go");
         EXPECT_EQ(gc_GuiSelection.Option(2), nullptr);
       }},
      // No movie plays while a script runs (PlayMovie waits for its end): nothing to end.
      {"StopMovie;", nullptr,
       [] {
         EXPECT_EQ(gc_CGPlayer.IsPlaying(), 0);
         EXPECT_EQ(GameState, GS_PLAY);
       }},
      {"DuelSetMode(\"INSIDE\");", nullptr, [] { EXPECT_EQ(gc_Duel.m_dwMode, 2u); }},
      // The guard's orders, idle behaviour and actions.
      {"SetNpcAction(\"Guard\", 5, 3, 4);", nullptr, [] { ExpectOrder(5, 3, 4); }},
      {"NpcGotoEx(\"Guard\", 8, 30);", nullptr, [] { ExpectOrder(2, 8, 30); }},
      {"NpcRuntoEx(\"Guard\", 9, 31);", nullptr, [] { ExpectOrder(3, 9, 31); }},
      {"NpcAttackEx(\"Guard\", 10, 32);", nullptr, [] { ExpectOrder(5, 10, 32); }},
      {"SetNpcActionType(\"Guard\", 2);", nullptr, [] { EXPECT_EQ(Guard().m_byAction, 2); }},
      {"SetNpcActionFile(\"Guard\", 13, \"bow.mpc\");", nullptr,
       [] {
         EXPECT_NE(Guard().Res().GetImage(NpcRes::kSpecial), 0);
         EXPECT_EQ(Guard().m_byActState, 0);  // only loaded
       }},
      {"EnableSActionAlways(\"Guard\");", nullptr, [] { EXPECT_EQ(Guard().m_dwHoldSpecial, 1u); }},
      {"DisableSActionAlways(\"Guard\");", [] { Guard().m_dwHoldSpecial = 1; },
       [] { EXPECT_EQ(Guard().m_dwHoldSpecial, 0u); }},
      {"NpcSpecialActionEx(\"Guard\", \"bow.mpc\");", nullptr, [] { EXPECT_EQ(Guard().m_byActState, 13); }},
      // The one that waits: while the bow lasts (its three frames, then half a second on the
      // last) the statement after it does not run.
      {"NpcSpecialAction(\"Guard\", \"bow.mpc\");", nullptr,
       [] {
         EXPECT_EQ(Guard().m_byActState, 0);
         EXPECT_EQ(Guard().Res().GetImage(NpcRes::kSpecial), 0);
       },
       0,
       [this] {
         if (Guard().m_byActState != 13) return;
         EXPECT_EQ(gc_ScriptRunner.GetState(), 2u);
         EXPECT_EQ(Var("After"), 0);
         ++m_bowFrames;
       }},
      {"FollowPlayer(\"Guard\");", nullptr, [] { EXPECT_EQ(Guard().m_sTarget, 2); }},
      // The player's numbers, goods and partners.
      {"UpdateState;", [] { gc_Player.m_nSkillsBak = 3, gc_Player.m_sSkills = 50; },
       [] { EXPECT_EQ(gc_Player.m_sSkills, 4); }},  // at most the points kept + 1
      {"AddRandGoods;", nullptr,
       [] {
         for (int slot = 1; slot < gc_Player.m_Goods.Count(); ++slot)
           EXPECT_TRUE(gc_Player.m_Goods.Item(slot)->IsEmpty());
       }},
      // A partner walks at the player's speed; cleared, at its own again.
      {"ClearPartner;",
       [] {
         Guard().m_byWalkSpeed = 1;
         ASSERT_EQ(gc_Player.AddPartner(1), 1);
         ASSERT_EQ(Guard().m_byWalkSpeed, 2);
       },
       [] {
         EXPECT_EQ(gc_Player.CountPartners(), 0);
         EXPECT_EQ(Guard().m_byWalkSpeed, 1);
       }},
  };
  for (const Row& row : rows) Run(row);
  EXPECT_GT(m_bowFrames * static_cast<int>(kFrameMs), 500);
}

// The music commands need the sound layer: a tune of the music directory plays and stops.
TEST_F(CommandEffectsTest, MusicPlaysFromTheMusicDirectoryAndStops) {
  testing_support::ScopedEnv nullAudio{"GAME_NULL", "audio"};
  ASSERT_EQ(DSound_Init(), 1);
  const int mp3 = TOption::MP3;
  TOption::MP3 = 0;  // the stream of WAV files
  Write("music/tune.wav", writers::BuildWav({}, writers::Pcm16Bytes(std::vector<int16_t>(22050, 100))));
  const Row rows[] = {
      {"PlayMusic(\"tune.wav\");", nullptr,
       [] {
         EXPECT_EQ(gc_Music.GetName(), "tune.wav");
         EXPECT_EQ(gc_Music.GetWavStream().IsPlaying(), 1);
       }},
      {"StopMusic;", [] { ASSERT_EQ(gc_Music.Play("tune.wav"), 1); },
       [] {
         EXPECT_EQ(gc_Music.GetName(), "");
         EXPECT_EQ(gc_Music.GetWavStream().IsPlaying(), 0);
       }},
  };
  for (const Row& row : rows) Run(row);
  gc_Music.Close();
  TOption::MP3 = mp3;
  DSound_Shutdown();
}

}  // namespace
