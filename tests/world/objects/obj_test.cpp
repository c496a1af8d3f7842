// What each Kind of object does every frame: loops and boxes on their frame clock, ground
// objects that count down and fade, looped and ambient sounds placed by the camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/world/objects/objects_root.h"

namespace {

class ObjKindTest : public ObjectsRootTest {
 protected:
  // The clock moves on by ms, then one frame of the objects.
  void Frame(uint32_t ms) {
    m_now += ms;
    plat::SetTestTick(m_now);
    gc_ObjSet.Update();
  }

  // Whether the play state's update tick is due in the frames that follow.
  static void Due(int on) { gc_Game.m_bUpdateDue = on ? 1 : 0; }

  uint32_t m_now = 10000;
};

TEST_F(ObjKindTest, LoopsRunOnTheirClockAndBoxesPlayOnceAndStay) {
  WriteRes("four.ini", "four.mpc", BarSprite(1, 4, 100));
  UseTemplate("loop.ini", Keys("", "four.ini", 0, 0, 0));
  const TObj& loop = *gc_ObjSet.GetObj(gc_ObjSet.AddObj(2, 2));
  UseTemplate("box.ini", Keys("", "four.ini", 1, 0, 0));
  TObj& box = *gc_ObjSet.GetObj(gc_ObjSet.AddObj(3, 3));
  std::vector<int> loops, boxes;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frame(101);  // more than the interval
      loops.push_back(loop.GetRes().GetFrame());
      boxes.push_back(box.GetRes().GetFrame());
    }
  };
  Frame(100);  // not more than the interval: no frame yet
  EXPECT_EQ(loop.GetRes().GetFrame(), 0);
  frames(5);
  EXPECT_EQ(loops, (std::vector<int>{1, 2, 3, 0, 1}));
  EXPECT_EQ(boxes, (std::vector<int>{0, 0, 0, 0, 0}));  // a box waits for its command

  boxes.clear();
  box.SetAnimCommand(TObj::kAnimForward);
  frames(5);
  EXPECT_EQ(boxes, (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(box.GetAnimCommand(), TObj::kAnimNone);
  box.SetAnimCommand(TObj::kAnimForward);  // open already: stays open
  boxes.clear();
  frames(2);
  EXPECT_EQ(boxes, (std::vector<int>{3, 3}));
  box.SetAnimCommand(TObj::kAnimBackward);
  boxes.clear();
  frames(5);
  EXPECT_EQ(boxes, (std::vector<int>{2, 1, 0, 0, 0}));
  EXPECT_EQ(box.GetAnimCommand(), TObj::kAnimNone);
}

TEST_F(ObjKindTest, AGroundObjectCountsDownThenFadesOverThirtyOneUpdateTicks) {
  WriteRes("body.ini", "body.mpc", BarSprite(1, 1));
  writers::MapObjectKeys k = Keys("", "body.ini", 2, 6, 6);
  k.count = 2;
  UseTemplate("body.ini", k);
  const int slot = gc_ObjSet.AddObj(6, 6);
  const TObj& body = *gc_ObjSet.GetObj(slot);
  const int image = body.GetRes().GetImage();
  Frame(299);
  EXPECT_EQ(body.GetCount(), 2);
  Frame(1);  // 300 ms after it was placed
  EXPECT_EQ(body.GetCount(), 1);
  EXPECT_EQ(body.GetDie(), 0);
  Frame(299);
  EXPECT_EQ(body.GetDie(), 0);
  Frame(1);
  EXPECT_EQ(body.GetCount(), 0);
  EXPECT_EQ(body.GetDie(), 1);
  EXPECT_EQ(body.GetTranLevel(), 31);

  // The fade goes by the play state's update tick only.
  Due(0);
  for (int i = 0; i < 10; ++i) Frame(31);
  EXPECT_EQ(body.GetTranLevel(), 31);
  Due(1);
  for (int i = 0; i < 30; ++i) Frame(1);
  EXPECT_EQ(body.GetTranLevel(), 1);
  EXPECT_TRUE(body.IsLive());
  Frame(1);
  EXPECT_FALSE(body.IsLive());
  EXPECT_EQ(Map.GetObjCount(6, 6), 0);
  EXPECT_EQ(gc_MpcLib.GetRefCount(image), 1);  // the template's own reference is left
}

TEST_F(ObjKindTest, ALoopedSoundStartsPansWithItsTileAndStopsWithTheObject) {
  WriteTone("fire.wav", 1.0);
  // Seen from camera (0, 0), tile (11, 19) is 304 pixels right of the view's centre, (1, 19) 336
  // pixels left.
  LoadObjects({Keys("", "", 3, 11, 19, "fire.wav")});
  TObj& fire = *gc_ObjSet.GetObj(1);
  const int sound = fire.GetSound();
  ASSERT_NE(sound, 0);
  ASSERT_GE(fire.GetVoice(), 0);  // at once, before any frame
  Peaks p = Listen();
  EXPECT_GT(p.right, 3 * p.left);
  fire.SetPos(1, 19);
  Frame(31);
  Listen(200);  // the mixer takes the new pan from here on
  p = Listen();
  EXPECT_GT(p.left, 3 * p.right);
  // Looped: still there after more than its length.
  for (int i = 0; i < 12; ++i) Listen();
  Frame(31);
  EXPECT_GT(Listen().left, 1000);

  fire.Free();
  p = Listen();
  EXPECT_EQ(p.left + p.right, 0);
  EXPECT_EQ(gc_WavLib.GetCount(sound), 0);

  // Too far for the sound volume at first: it starts once the camera brings it near enough.
  TOption::SoundVolume = -2000;
  LoadObjects({Keys("", "", 3, 19, 39, "fire.wav")});
  TObj& far = *gc_ObjSet.GetObj(1);
  EXPECT_EQ(far.GetVoice(), -1);
  Frame(31);
  EXPECT_EQ(far.GetVoice(), -1);
  EXPECT_EQ(Listen().left, 0);
  far.SetPos(6, 19);
  Frame(31);
  EXPECT_GE(far.GetVoice(), 0);
  EXPECT_GT(Listen().left, 0);
  gc_ObjSet.Clear();
  EXPECT_EQ(Listen().left, 0);
  TOption::SoundVolume = 0;
}

TEST_F(ObjKindTest, AnAmbientSoundPlaysOnceNowAndThenOnTheUpdateTick) {
  WriteTone("drip.wav", 0.05);
  LoadObjects({Keys("", "", 4, 1, 19, "drip.wav")});
  TObj& drip = *gc_ObjSet.GetObj(1);
  ASSERT_NE(drip.GetSound(), 0);
  EXPECT_EQ(drip.GetVoice(), -1);  // not at once
  Due(0);
  for (int i = 0; i < 3000; ++i) Frame(1);
  EXPECT_EQ(drip.GetVoice(), -1);

  Due(1);
  int frames = 0;
  while (drip.GetVoice() < 0 && frames < 10000) {
    Frame(1);
    ++frames;
  }
  ASSERT_GE(drip.GetVoice(), 0);
  const Peaks p = Listen(220);
  EXPECT_GT(p.left, 3 * p.right);  // the tile lies left of the view's centre
  Listen(2205);                    // longer than the drip: once, not looped
  EXPECT_EQ(gc_WavLib.IsPlaying(drip.GetSound(), drip.GetVoice()), 0);
  EXPECT_EQ(Listen().left, 0);
}

}  // namespace
