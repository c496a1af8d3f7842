// The special images: loading by SpecialImage.ini (the sample tree's and a small one made
// here), slots checked at both ends, the animation clock, depth-tested drawing and the sounds.
#include "engine/effects/effectimage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/display/depthview.h"
#include "engine/sound/dsound.h"
#include "engine/resources/mpclib.h"
#include "engine/resources/rle16.h"
#include "engine/sound/wavlib.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "tests/engine/effects_root.h"
#include "tests/support/test_support.h"
#include "tools/writers/frame_writer.h"
#include "tools/writers/sprite_writer.h"
#include "tools/writers/wav_writer.h"

namespace {

// SetUp brings up the sound, a depth view without scenery, a fixed clock and the fixture files,
// but no display: tests that draw call OpenDisplay themselves. gc_SpecialImage and the libraries
// behind it are global, so TearDown has to empty them or counts would leak into the next test.
class SpecialImageTest : public EffectsRootTest {
 protected:
  // As a member it is set before SetUp calls DSound_Init, and it lives until after TearDown has
  // called DSound_Shutdown.
  testing_support::ScopedEnv m_nullAudio{"GAME_NULL", "audio"};  // the sounds play into no device

  void SetUp() override {
    EffectsRootTest::SetUp();
    ASSERT_EQ(DSound_Init(), 1);
    m_depth.assign(800 * 600, 0);
    m_index.resize(800);
    // An identity table: each entry holds its own index. Its 800 entries serve both index
    // arguments of the view, for columns and for rows.
    for (int i = 0; i < 800; ++i) m_index[i] = uint16_t(i);
    // The view holds bare pointers into the two vectors, so they must not be reallocated while it
    // is set; TearDown resets it before they are destroyed.
    g_DepthView = TDepthView{m_depth.data(), m_index.data(), m_index.data()};
    plat::SetTestTick(1000);
    WriteFixtures();
    // Tests compare the whole log with an empty string, so whatever the setup wrote has to go.
    ClearDebugLog();
  }
  void TearDown() override {
    // The sounds stay in the sound library past Clear: give them back for the next test.
    for (int i = 0; i < TSpecialImage::kSlots; ++i) gc_WavLib.Release(gc_SpecialImage.GetSound(i));
    // Clear sets the sound numbers to 0, so it may run only after the loop above has used them.
    gc_SpecialImage.Clear();
    g_DepthView = TDepthView{};
    plat::ClearTestTick();
    DSound_Shutdown();
    EffectsRootTest::TearDown();
  }
  // An MPC image of two 16 x 16 white frames, an RPC image of four (90 ms apart), a sound.
  void WriteFixtures() {
    writers::MpcFile mpc;
    mpc.width = mpc.height = 16;
    // The palette has one colour, white, and every pixel has index 0, so a drawn frame has no
    // holes and its pixels can be counted.
    mpc.palette = {{255, 255, 255}};
    for (int f = 0; f < 2; ++f) mpc.frames.push_back(writers::ByteRunFrame(16, 16, std::vector<int>(256, 0)));
    Write("Gfx/Effects/Spark.mpc", writers::BuildMpc(mpc));
    writers::RpcFile rpc;
    rpc.width = rpc.height = 16;
    rpc.interval = 90;
    for (int f = 0; f < 4; ++f)
      rpc.frames.push_back(writers::RpcFrame(16, 16, std::vector<writers::RpcPixel>(256, {31, 0xFFFF})));
    Write("Gfx/Effects/Ring.rpc", writers::BuildRpc(rpc));
    Write("sound/chime.wav", writers::BuildWav({}, writers::Pcm16Bytes(std::vector<int16_t>(4000, 1000))));
    writers::IniText ini;
    // Keys count from 1 and slots from 0: Image01 fills slot 0. Slot 1 gets an image but no sound,
    // which the tests use as the silent case.
    ini.Section("NameList").Key("Image01", "Spark.mpc").Key("Image02", "Ring.rpc").Key("Sound01", "chime.wav");
    Write("ini/SpecialImage.ini", ini.Text());
  }
  // Pixels of the back buffer that are not black after drawing slot's frame at (x, y).
  int Drawn(int slot, int x, int y, int depth) {
    // Each call starts from black, so counts don't add up over several draws.
    plat::FillRect(*DirectDraw::GetBackBuffer(), nullptr, 0);
    const plat::Rect screen{0, 0, 800, 600};
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(DirectDraw::Lock(&screen), 1);
    gc_SpecialImage.Draw(slot, x, y, 0, 0, depth);
    DirectDraw::Unlock();
    const plat::Surface& bb = *DirectDraw::GetBackBuffer();
    int n = 0;
    for (int yy = 0; yy < 600; ++yy)
      for (int xx = 0; xx < 800; ++xx) n += bb.Row(yy)[xx] != 0;
    return n;
  }

  std::vector<uint16_t> m_depth, m_index;
};

TEST_F(SpecialImageTest, LoadsTheList) {
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1) << DebugLogText();
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_STREQ(gc_SpecialImage.GetIniName(), "SpecialImage.ini");
  // Image names are kept in lower case, whatever the list wrote.
  EXPECT_STREQ(gc_SpecialImage.GetImageName(0), "spark.mpc");
  EXPECT_EQ(gc_SpecialImage.IsRpc(0), 0);
  EXPECT_STREQ(gc_SpecialImage.GetImageName(1), "ring.rpc");
  EXPECT_EQ(gc_SpecialImage.IsRpc(1), 1);
  // The numbers are saved because Clear wipes them from the slots, and the reference counts can
  // then be asked for only by number.
  const int spark = gc_SpecialImage.GetImage(0), ring = gc_SpecialImage.GetImage(1);
  EXPECT_GT(spark, 0);
  EXPECT_GT(ring, 0);
  EXPECT_EQ(gc_SpecialImage.GetImage(2), 0);
  EXPECT_EQ(gc_SpecialImage.GetDirections(1), 1);
  EXPECT_GT(gc_SpecialImage.GetSound(0), 0);
  EXPECT_EQ(gc_SpecialImage.GetSound(1), 0);

  // Clearing releases the images, not the sounds.
  const int chime = gc_SpecialImage.GetSound(0);
  gc_SpecialImage.Clear();
  EXPECT_EQ(gc_ImgLib.GetRefCount(spark), 0);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(ring), 0);
  // The sound library still counts one user after Clear, although the slot itself reads 0 from
  // then on. The test therefore gives the sound back by the number it saved.
  EXPECT_EQ(gc_WavLib.GetCount(chime), 1);
  gc_WavLib.Release(chime);
  EXPECT_STREQ(gc_SpecialImage.GetImageName(0), "");
  EXPECT_EQ(gc_SpecialImage.GetSound(0), 0);

  EXPECT_EQ(gc_SpecialImage.Load("Missing.ini"), 0);
  EXPECT_EQ(DebugLogText(), "Special Image::Load(Missing.ini) Fail\r\n");
}

TEST_F(SpecialImageTest, NamesOfAnyLengthLoad) {
  writers::RpcFile rpc;
  rpc.width = rpc.height = 8;
  rpc.frames.push_back(writers::RpcFrame(8, 8, std::vector<writers::RpcPixel>(64, {31, 0xFFFF})));
  // The folder and file have capitals while the slot keeps the name in lower case, so the image is
  // found whatever its case. Sound names, checked further down, keep theirs.
  Write("Gfx/Effects/Weather/Storm/Lightning_Strike_Big.rpc", writers::BuildRpc(rpc));
  Write("sound/Ambient/Thunderstorm/rolling_thunder_far.wav",
        writers::BuildWav({}, writers::Pcm16Bytes(std::vector<int16_t>(400, 500))));
  writers::IniText ini;
  ini.Section("NameList")
      .Key("Image01", "Weather\\Storm\\Lightning_Strike_Big.rpc")
      .Key("Sound01", "Ambient\\Thunderstorm\\rolling_thunder_far.wav");
  Write("ini/Special Images Of The Long Storm.ini", ini.Text());
  ASSERT_EQ(gc_SpecialImage.Load("Special Images Of The Long Storm.ini"), 1) << DebugLogText();
  EXPECT_STREQ(gc_SpecialImage.GetIniName(), "Special Images Of The Long Storm.ini");
  EXPECT_STREQ(gc_SpecialImage.GetImageName(0), "weather\\storm\\lightning_strike_big.rpc");
  EXPECT_EQ(gc_SpecialImage.IsRpc(0), 1);
  EXPECT_GT(gc_SpecialImage.GetImage(0), 0);
  EXPECT_STREQ(gc_SpecialImage.GetSoundName(0), "Ambient\\Thunderstorm\\rolling_thunder_far.wav");
  EXPECT_GT(gc_SpecialImage.GetSound(0), 0);
  EXPECT_EQ(DebugLogText(), "");
}

TEST_F(SpecialImageTest, ALoadGivesBackTheSoundsOfTheOneBefore) {
  Write("sound/bell.wav", writers::BuildWav({}, writers::Pcm16Bytes(std::vector<int16_t>(400, 500))));
  writers::IniText other;
  other.Section("NameList").Key("Sound01", "bell.wav").Key("Sound02", "chime.wav");
  Write("ini/Other.ini", other.Text());
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  const int chime = gc_SpecialImage.GetSound(0);
  ASSERT_GT(chime, 0);
  // Loading the same list twice must leave the count at 1: the old reference is given back for the
  // new one taken.
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  EXPECT_EQ(gc_SpecialImage.GetSound(0), chime);
  EXPECT_EQ(gc_WavLib.GetCount(chime), 1);
  // A sound both lists name stays loaded; one only the first names goes.
  ASSERT_EQ(gc_SpecialImage.Load("Other.ini"), 1);
  // The chime moves from slot 0 to slot 1, as Other.ini names it second, but keeps its number in
  // the library.
  EXPECT_EQ(gc_SpecialImage.GetSound(1), chime);
  EXPECT_EQ(gc_WavLib.GetCount(chime), 1);
  const int bell = gc_SpecialImage.GetSound(0);
  ASSERT_GT(bell, 0);
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  // The bell is only in the list just replaced, so nothing holds it any more.
  EXPECT_EQ(gc_WavLib.GetCount(bell), 0);
  EXPECT_EQ(gc_WavLib.GetCount(chime), 1);
  // A list that cannot be read still gives back what the last one took.
  EXPECT_EQ(gc_SpecialImage.Load("Missing.ini"), 0);
  // The old sounds are given back even when the new list fails to load, so a failed load doesn't
  // leave the previous sounds in place.
  EXPECT_EQ(gc_WavLib.GetCount(chime), 0);
}

TEST_F(SpecialImageTest, TheSampleTreeListsASparkAndARing) {
  ASSERT_TRUE(testing_support::MakeSampleData(Root()));
  // The sample files are written after SetUp, so the paths are loaded again before the list is
  // read.
  gc_GamePath.Load();
  ClearDebugLog();
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1) << DebugLogText();
  EXPECT_EQ(DebugLogText(), "");
  EXPECT_GT(gc_SpecialImage.GetImage(0), 0);
  EXPECT_GT(gc_SpecialImage.GetImage(1), 0);
  EXPECT_EQ(gc_SpecialImage.IsRpc(1), 1);
  EXPECT_GT(gc_SpecialImage.GetSound(0), 0);
  EXPECT_GT(gc_SpecialImage.GetSound(1), 0);
  ASSERT_TRUE(OpenDisplay());
  // The sample art isn't a full square, so a lower bound is tested here and not an exact count.
  EXPECT_GT(Drawn(0, 400, 300, 1000), 100);
  EXPECT_GT(Drawn(1, 400, 300, 1000), 100);
}

TEST_F(SpecialImageTest, SlotsAreCheckedAtBothEndsAndShortNamesAreNotRpc) {
  // The values -1 and 7 lie just past the ends, and the others far outside.
  for (int slot : {-1, 7, 100, -100}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(gc_SpecialImage.SetImage(slot, "Ring.rpc"), 0);
    uint32_t last = 0;
    // A bad slot gives -1, which differs from the -2 that marks the end of an animation.
    EXPECT_EQ(gc_SpecialImage.NextFrame(slot, 0, &last), -1);
    gc_SpecialImage.Free(slot);
    gc_SpecialImage.PlaySound(slot, 0, 0, 0);
    gc_SpecialImage.StopSound(slot);
    gc_SpecialImage.PlaySoundAt(slot, 1, 2);
    // A slot out of range has no name at all, nullptr, while an empty slot has the name "", as the
    // end of this test shows.
    EXPECT_EQ(gc_SpecialImage.GetImageName(slot), nullptr);
  }
  EXPECT_EQ(gc_SpecialImage.SetImage(0, ""), 0);
  EXPECT_EQ(gc_SpecialImage.SetImage(0, nullptr), 0);
  // Names of fewer than three characters, and names that only end in "rpc" loosely.
  EXPECT_EQ(gc_SpecialImage.SetImage(2, "pc"), 0);
  // A name of two characters can't hold the ending, so the check must not look three characters
  // back from its end.
  EXPECT_EQ(gc_SpecialImage.IsRpc(2), 0);
  EXPECT_EQ(gc_SpecialImage.SetImage(3, "r"), 0);
  EXPECT_EQ(gc_SpecialImage.IsRpc(3), 0);
  EXPECT_EQ(gc_SpecialImage.SetImage(4, "RING.RPC"), 1);
  EXPECT_EQ(gc_SpecialImage.IsRpc(4), 1);
  EXPECT_STREQ(gc_SpecialImage.GetImageName(4), "ring.rpc");
  gc_SpecialImage.Free(4);
  EXPECT_EQ(gc_SpecialImage.GetImage(4), 0);
  EXPECT_STREQ(gc_SpecialImage.GetImageName(4), "");
}

TEST_F(SpecialImageTest, NextFrameFollowsTheInterval) {
  ASSERT_EQ(gc_SpecialImage.SetImage(0, "Ring.rpc"), 1);  // 4 frames, 90 ms apart
  // This matches the tick set in SetUp, so no time has passed at the first call.
  uint32_t last = 1000;
  EXPECT_EQ(gc_SpecialImage.NextFrame(0, 0, &last), 0);  // no time has passed
  int frame = 0;
  uint32_t now = 1000;
  // After the last frame, 3, the result is -2 and not a return to frame 0; starting over is left
  // to the caller.
  for (int expect : {1, 2, 3, -2}) {
    now += 89;
    plat::SetTestTick(now);
    // One millisecond short of 90, neither the frame nor last moves. In the first round tick 1089
    // keeps frame 0 and last 1000; tick 1090 gives frame 1 and last 1090.
    EXPECT_EQ(gc_SpecialImage.NextFrame(0, frame, &last), frame);
    EXPECT_EQ(last, now - 89);
    now += 1;
    plat::SetTestTick(now);
    EXPECT_EQ(gc_SpecialImage.NextFrame(0, frame, &last), expect);
    EXPECT_EQ(last, now);
    frame = expect;
  }
}

TEST_F(SpecialImageTest, DrawsWithTheDepthTest) {
  ASSERT_TRUE(OpenDisplay());
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  // 16 * 16 = 256: with depth 0 everywhere, each pixel of the frame passes.
  EXPECT_EQ(Drawn(0, 300, 300, 1000), 256);  // the MPC image
  EXPECT_EQ(Drawn(1, 300, 300, 1000), 256);  // the RPC image
  EXPECT_EQ(Drawn(7, 300, 300, 1000), 0);
  EXPECT_EQ(Drawn(-1, 300, 300, 1000), 0);
  EXPECT_EQ(Drawn(2, 300, 300, 1000), 0);  // an empty slot
  // Scenery in front everywhere hides both.
  m_depth.assign(800 * 600, 65535);
  // 65535 is the highest 16-bit depth and beats the image's 1000. The vector was refilled at the
  // same size, so the view's pointer is still good.
  EXPECT_EQ(Drawn(0, 300, 300, 1000), 0);
  EXPECT_EQ(Drawn(1, 300, 300, 1000), 0);
}

TEST_F(SpecialImageTest, SoundsPlayAndStop) {
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  gc_SpecialImage.PlaySound(0, 0, 0, 0);
  // The voice is saved before the sound is played again at a position, and StopSound must still
  // end this first one.
  const int voice = gc_SpecialImage.GetVoice(0);
  ASSERT_GE(voice, 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(gc_SpecialImage.GetSound(0), voice), 1);
  gc_SpecialImage.PlaySoundAt(0, 10, 20);
  gc_SpecialImage.StopSound(0);
  EXPECT_EQ(gc_WavLib.IsPlaying(gc_SpecialImage.GetSound(0), voice), 0);
  // A slot without a sound plays nothing.
  gc_SpecialImage.PlaySound(3, 0, 0, 0);
  // An empty slot must report kNoVoice, not 0, because 0 counts as a voice in the check above.
  EXPECT_EQ(gc_SpecialImage.GetVoice(3), kNoVoice);
}

}  // namespace
