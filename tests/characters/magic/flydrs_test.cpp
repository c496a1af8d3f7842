#include "characters/magic/flydrs.h"

#include <cstdlib>
#include <set>
#include <string>

#include "tests/characters/fly/fly_root.h"
#include "tests/support/test_support.h"

namespace {

class FlyDrsTest : public FlyRootTest {};

TEST_F(FlyDrsTest, RandomPicksThePlainOrTheNumberedKeysOnceForAsLongAsItIsPooled) {
  WriteFlight("rnd.ini", writers::FlightDef()
                             .Key("Random", 3)
                             .Key("FlyingImage", "a.rpc")
                             .Key("FlyingImage01", "b.rpc")
                             .Key("FlyingImage02", "c.rpc")
                             .Key("XOffset", 10)
                             .Key("XOffset01", 11)
                             .Key("XOffset02", 12)
                             .Key("VanishSound", "v.wav")
                             .Key("VanishSound02", "v2.wav"));
  static const char* const kPictures[3] = {"a.rpc", "b.rpc", "c.rpc"};
  std::set<int> seen;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::srand(seed);
    const int v = std::rand() % 3;
    std::srand(seed);
    const int slot = gc_FlyDrsLib.Load("rnd.ini", 0);
    ASSERT_NE(slot, 0);
    const FlyDrs& d = *gc_FlyDrsLib.Get(slot);
    EXPECT_EQ(d.m_nVariant, v);
    EXPECT_STREQ(d.PictureName(FlyDrs::kFlying), kPictures[v]);
    EXPECT_EQ(d.m_sXOffset, 10 + v);
    EXPECT_STREQ(d.SoundName(FlyDrs::kVanish), v == 0 ? "v.wav" : v == 2 ? "v2.wav" : "");
    // Held in the pool, the variant stays whatever Random says next.
    EXPECT_EQ(gc_FlyDrsLib.Load("rnd.ini", 0), slot);
    EXPECT_EQ(gc_FlyDrsLib.Get(slot)->m_nVariant, v);
    gc_FlyDrsLib.Release("rnd.ini");
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(FlyDrsTest, EachPhaseDrawsAndReleasesFromTheLibraryItWentTo) {
  WriteRpc("s.RPC", 1, 2);
  WriteRpc("f.rpc", 8, 3);
  WriteRpc("v.Rpc", 1, 4);
  // A start picture ending in ".RPC", in any case, sends both moving phases to the run-length
  // library; the vanish picture always goes there.
  WriteFlight("all.ini",
              writers::FlightDef().Key("StartImage", "s.RPC").Key("FlyingImage", "f.rpc").Key("VanishImage", "v.Rpc"));
  const int slot = gc_FlyDrsLib.Load("all.ini", 0);
  ASSERT_NE(slot, 0);
  const FlyDrs& d = *gc_FlyDrsLib.Get(slot);
  for (int phase = 0; phase < 3; ++phase) {
    EXPECT_TRUE(d.HasPicture(phase)) << phase;
    EXPECT_TRUE(d.PictureIsRle(phase)) << phase;
  }
  EXPECT_EQ(d.m_dwRle, 1u);
  EXPECT_EQ(d.PictureDirs(FlyDrs::kFlying), 8);
  EXPECT_EQ(d.PictureFrames(FlyDrs::kFlying), 3);
  // No LifeFrame: the flying picture's frames per direction.
  EXPECT_EQ(d.m_dwLifeFrame, 3u);

  // An MPC start picture with a run-length flying one: the start stays with the MPC images and is
  // given back there.
  writers::MpcFile m;
  m.width = m.height = 4;
  m.palette = {{1, 2, 3}};
  m.frames.push_back(writers::ByteRunFrame(4, 4, std::vector<int>(16, 0)));
  Write("Gfx/Character/s.mpc", writers::BuildMpc(m));
  WriteFlight("mixed.ini", writers::FlightDef().Key("StartImage", "s.mpc").Key("FlyingImage", "f.rpc"));
  const int mixed = gc_FlyDrsLib.Load("mixed.ini", 0);
  ASSERT_NE(mixed, 0);
  const FlyDrs& x = *gc_FlyDrsLib.Get(mixed);
  EXPECT_TRUE(x.HasPicture(FlyDrs::kStart));
  EXPECT_FALSE(x.PictureIsRle(FlyDrs::kStart));
  EXPECT_TRUE(x.PictureIsRle(FlyDrs::kFlying));
  gc_FlyDrsLib.FreeAll();
  EXPECT_EQ(RefCounts(), m_baseline);
  for (int i = 1; i < TImgLib::kSlots; ++i) EXPECT_EQ(gc_ImgLib.GetRefCount(i), 0) << i;
}

TEST_F(FlyDrsTest, KeysTheirDefaultsAndTheLevelsLifeFrame) {
  writers::FlightDef def;
  def.Key("MoveKind", 2).Key("LifeFrame", 30).Key("VanishFile", "boom.ini");
  def.levelLifeFrames = {{3, 55}};
  WriteFlight("k.ini", def);
  FlyDrs d;
  ASSERT_EQ(d.Load("k.ini", 3), 1);
  EXPECT_EQ(d.m_dwLifeFrame, 55u);
  EXPECT_EQ(d.m_dwSpeed, 4u);
  EXPECT_EQ(d.m_dwWaitFrame, 2u);
  EXPECT_EQ(d.m_dwFlyingLum, 16u);
  EXPECT_EQ(d.m_dwVanishLum, 24u);
  EXPECT_EQ(d.m_wSpInterval, 75u);
  EXPECT_STREQ(d.m_szVanishFile, "boom.ini");
  ASSERT_EQ(d.Load("k.ini", 2), 1);  // no section for level 2
  EXPECT_EQ(d.m_dwLifeFrame, 30u);
  EXPECT_EQ(d.Load("none.ini", 0), 0);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(LogHas("FlyDrs::Load(none.ini) Fail"));
}

// Every number of a definition that counts, sizes, times or places is held to its field, never
// wrapped: ShockRange=65537 is the widest range, not 1, and Speed=-1 is 0.
TEST_F(FlyDrsTest, NumbersPastTheirFieldsAreHeld) {
  struct Case {
    long file;
    uint32_t u32;
    int u16, i16;
  } cases[] = {
      {256, 256, 256, 256},
      {65537, 65537, 65535, 32767},
      {-1, 0, 0, -1},
      {2147483647, 2147483647u, 65535, 32767},
  };
  const char* const kU32[] = {"Speed", "Region", "AlphaBlend", "FlyingLum", "VanishLum", "WaitFrame", "SpLifeTime"};
  const char* const kU16[] = {"ShockRange", "ShockTime", "AttackDir", "SpInterval", "SpecialDamage"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::FlightDef def;
    for (const char* k : kU32) def.Key(k, c.file);
    for (const char* k : kU16) def.Key(k, c.file);
    def.Key("XOffset", c.file).Key("YOffset", c.file).Key("LifeFrame", 9).Key("UseEffect", c.file);
    def.levelLifeFrames = {{2, c.file}};
    WriteFlight("w.ini", def);
    FlyDrs d;
    ASSERT_EQ(d.Load("w.ini", 2), 1);
    for (uint32_t v : {d.m_dwSpeed, d.m_dwRegion, d.m_dwAlphaBlend, d.m_dwFlyingLum, d.m_dwVanishLum, d.m_dwWaitFrame,
                       d.m_dwSpLifeTime})
      EXPECT_EQ(v, c.u32);
    for (int v : {d.m_wShockRange, d.m_wShockTime, d.m_wAttackDir, d.m_wSpInterval, d.m_wSpecialDamage})
      EXPECT_EQ(v, c.u16);
    // The carried damage is signed: -1 stays -1.
    EXPECT_EQ(static_cast<int32_t>(d.m_dwUseEffect), c.file);
    EXPECT_EQ(d.m_sXOffset, c.i16);
    EXPECT_EQ(d.m_sYOffset, c.i16);
    // The level's LifeFrame alike; 0 takes the flying picture's frames, none here.
    EXPECT_EQ(d.m_dwLifeFrame, c.u32);
  }
}

// The flags, the move kind and the sets of bits take the number as their own type does: Only=-1
// is set, a negative SpecialKind keeps every bit, SpecialFlag=65537 keeps its low bit.
TEST_F(FlyDrsTest, FlagsAndSetsOfBitsTakeTheirTypesValue) {
  struct Case {
    long file;
    uint32_t u32;
    int u16;
  } cases[] = {
      {-1, 0xFFFFFFFFu, 0xFFFF}, {0, 0, 0}, {1, 1, 1}, {65537, 65537, 1}, {-2147483647 - 1, 0x80000000u, 0},
  };
  const char* const kKeys[] = {"MoveKind", "SpecialKind",      "Only",      "MouseDir",
                               "CastDir",  "BeforeCasterShow", "UseEffect", "SpecialFlag"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writers::FlightDef def;
    for (const char* k : kKeys) def.Key(k, c.file);
    WriteFlight("f.ini", def);
    FlyDrs d;
    ASSERT_EQ(d.Load("f.ini", 0), 1);
    for (uint32_t v : {d.m_dwMoveKind, d.m_dwSpecialKind, d.m_dwOnly, d.m_dwMouseDir, d.m_dwCastDir,
                       d.m_dwBeforeCasterShow, d.m_dwUseEffect})
      EXPECT_EQ(v, c.u32);
    EXPECT_EQ(d.m_wSpecialFlag, c.u16);
  }
}

TEST_F(FlyDrsTest, ThePoolSharesByNameFreesAtOnceAndHoldsNinetyNine) {
  WriteFlight("a.ini", writers::FlightDef().Key("MoveKind", 2));
  const int a = gc_FlyDrsLib.Load("a.ini", 0);
  ASSERT_EQ(a, 1);
  EXPECT_EQ(gc_FlyDrsLib.Load("a.ini", 5), a);
  EXPECT_EQ(gc_FlyDrsLib.Find("a.ini"), a);
  EXPECT_EQ(gc_FlyDrsLib.Find("A.ini"), 0);
  gc_FlyDrsLib.AddRef("a.ini");
  gc_FlyDrsLib.AddRef("a.ini");
  gc_FlyDrsLib.Release("a.ini");
  EXPECT_EQ(gc_FlyDrsLib.Find("a.ini"), 0);
  EXPECT_EQ(gc_FlyDrsLib.Get(a), nullptr);
  EXPECT_EQ(gc_FlyDrsLib.Load("", 0), 0);

  for (int i = 1; i <= 100; ++i)
    WriteFlight(testing_support::Cat("f", std::to_string(i), ".ini"), writers::FlightDef().Key("MoveKind", 2));
  for (int i = 1; i <= 99; ++i)
    EXPECT_EQ(gc_FlyDrsLib.Load(testing_support::Cat("f", std::to_string(i), ".ini").c_str(), 0), i);
  EXPECT_EQ(gc_FlyDrsLib.Load("f100.ini", 0), 0);
  gc_FlyDrsLib.FreeAll();
  EXPECT_EQ(gc_FlyDrsLib.Load("f100.ini", 0), 1);
}

// A name of 32 characters or more (a vanish file may have 63) is kept whole: however often it
// flies, it takes one slot of the pool; a name longer than 63 is refused.
TEST_F(FlyDrsTest, ALongNameTakesOneSlotHoweverOftenItFlies) {
  const auto pooled = [] {
    int n = 0;
    for (int i = 1; i < FlyDrsLib::kSlots; ++i) n += gc_FlyDrsLib.Get(i) != nullptr;
    return n;
  };
  const std::string burst = std::string(40, 'b') + ".ini";  // 44 characters
  const std::string spark = std::string(59, 's') + ".ini";  // 63, the most a vanish file holds
  const std::string huge = std::string(60, 'h') + ".ini";   // 64
  WriteFlight(burst, writers::FlightDef().Key("MoveKind", 2));
  WriteFlight(spark, writers::FlightDef().Key("MoveKind", 4).Key("LifeFrame", 50));
  WriteFlight(huge, writers::FlightDef().Key("MoveKind", 2));
  WriteFlight("shot.ini", writers::FlightDef().Key("MoveKind", 2).Key("VanishFile", spark));
  TNpc& c = Put(1, 1, 0, 4, 10);
  c.m_nDestX = 4, c.m_nDestY = 16;
  for (int i = 0; i < 120; ++i) {
    ASSERT_EQ(gc_FlySet.Launch(burst.c_str(), 1, 1, 0, 0, 0), 1) << i;
    gc_FlySet.Clear();
  }
  EXPECT_EQ(pooled(), 1);
  EXPECT_STREQ(gc_FlyDrsLib.Get(gc_FlyDrsLib.Find(burst.c_str()))->File(), burst.c_str());
  // The shot's vanish launches the ring of the long name from where the shot ended, each time
  // from the same slot.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(gc_FlySet.Launch("shot.ini", 1, 1, 0, 0, 0), 1);
    Run(3);
    EXPECT_EQ(gc_FlySet.CountLiving(), 32) << i;
    gc_FlySet.Clear();
  }
  EXPECT_EQ(pooled(), 3);
  EXPECT_NE(gc_FlyDrsLib.Find(spark.c_str()), 0);
  // A flight of the long name goes through proj.ini whole.
  ASSERT_EQ(gc_FlySet.Launch(burst.c_str(), 1, 1, 0, 0, 0), 1);
  Write("Save/Game/game.ini", "");
  ASSERT_EQ(gc_FlySet.Save("\\Save\\Game\\proj.ini"), 1);
  gc_FlyDrsLib.FreeAll();
  ASSERT_EQ(gc_FlySet.Load("\\Save\\Game\\proj.ini"), 1);
  EXPECT_EQ(gc_FlySet.CountLiving(), 1);
  EXPECT_EQ(pooled(), 1);
  EXPECT_NE(gc_FlyDrsLib.Find(burst.c_str()), 0);
  // What does not fit is refused, and takes nothing.
  ClearDebugLog();
  EXPECT_EQ(gc_FlySet.Launch(huge.c_str(), 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(gc_FlyDrsLib.Load(huge.c_str(), 0), 0);
  EXPECT_EQ(pooled(), 1);
  EXPECT_TRUE(LogHas("FlyDrs::Load(" + huge + ") Fail"));
}

}  // namespace
