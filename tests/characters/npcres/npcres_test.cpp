// The animation resources: which sections each Kind reads, the fight stance, releases and
// reloads that give every library reference back, the frame clock, the fades, the boost's
// quicker frames, the sound's voice, the special action file and the after-image trail.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/paths.h"
#include "tests/characters/characters_root.h"

namespace {

class NpcResTest : public CharactersRootTest {
 protected:
  void TearDown() override {
    m_res.ReleaseAll();
    CharactersRootTest::TearDown();
  }
  // A sprite file for every section name given, each of its own size so that slots can be told
  // apart by their file.
  void WriteSprites(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) WriteSprite(names[i], BarSprite(8, 1 + int(i % 4)));
  }
  // The slots that hold a sprite.
  std::set<int> Slots() const {
    std::set<int> s;
    for (int i = 0; i < NpcRes::kSlots; ++i)
      if (m_res.GetImage(i)) s.insert(i);
    return s;
  }
  int LoadAs(uint32_t kind, const char* file) {
    m_res.SetKind(kind);
    return m_res.Load(file);
  }

  NpcRes m_res;
};

const char* const kAllSections[] = {"Stand",      "Stand1",    "Walk",     "Run",      "Jump",   "Attack",
                                    "Attack1",    "Attack2",   "Magic",    "Hurt",     "Defend", "Death",
                                    "StandFight", "WalkFight", "RunFight", "JumpFight"};

TEST_F(NpcResTest, EachKindReadsItsSectionsAndFallsBackToTheFightPictures) {
  std::vector<Section> all;
  std::vector<std::string> files;
  for (const char* s : kAllSections) {
    all.push_back({s, std::string(s) + ".mpc", "", "", ""});
    files.push_back(std::string(s) + ".mpc");
  }
  WriteSprites(files);
  // Stand, Walk and Run without pictures: their fight sections stand in where a fallback is read.
  const std::vector<Section> fallback = {{"Stand", "", "", "", "step.wav"},
                                         {"Stand1", "Stand1.mpc"},
                                         {"Walk"},
                                         {"Run"},
                                         {"StandFight", "StandFight.mpc"},
                                         {"WalkFight", "WalkFight.mpc"},
                                         {"RunFight", "RunFight.mpc"}};
  // The player's character reads the file numbered with the player's state (0 here).
  gc_Player.m_sPlayerState = 0;
  for (const char* suffix : {"", "S00"}) {
    WriteRes(std::string("all") + suffix + ".ini", all);
    WriteRes(std::string("fallback") + suffix + ".ini", fallback);
  }
  const struct {
    uint32_t kind;
    std::set<int> slots;
  } rows[] = {
      {0, {0, 1, 2}},
      {8, {0, 1, 2}},
      {2, {0, 1, 2, 3}},
      {4, {0, 1, 2, 3, 12}},
      {6, {0, 1, 2, 3, 4}},
      {1, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}},
      {3, {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}},
      {7, {0, 1, 5, 6, 10, 11, 12}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("Kind " + std::to_string(r.kind));
    ASSERT_EQ(LoadAs(r.kind, "all.ini"), 1);
    EXPECT_EQ(Slots(), r.slots);
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kDeath).image, r.slots.count(12) ? "Death.mpc" : "");
    EXPECT_EQ(m_res.GetSlot(), NpcRes::kStand);
    EXPECT_EQ(m_res.GetDirections(), 8);
    EXPECT_EQ(m_res.IsLoaded(), 1);

    ASSERT_EQ(LoadAs(r.kind, "fallback.ini"), 1);
    EXPECT_STREQ(m_res.GetPicture(0).image, "StandFight.mpc");
    EXPECT_STREQ(m_res.GetSound(0).sound, "");  // the whole fallback section, sound included
    // Walk falls back for every Kind but the spawner, which reads no Walk at all.
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kWalk).image, r.kind == 7 ? "" : "WalkFight.mpc");
    // Run falls back only where Kinds 2, 4 and 6 read it; the odd Kinds read it plain.
    const bool runFalls = r.kind == 2 || r.kind == 4 || r.kind == 6;
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kRun).image, runFalls ? "RunFight.mpc" : "");
  }
  m_res.ReleaseAll();
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(NpcResTest, AMissingFileLeavesTheSetAsItWas) {
  WriteSprites({"a.mpc"});
  WriteRes("a.ini", {{"Stand", "a.mpc"}});
  SetDataDir("\\Map");
  ASSERT_EQ(LoadAs(0, "a.ini"), 1);
  EXPECT_EQ(GetDataDir(), "\\Map\\");  // the caller's data directory stays
  const std::vector<int> loaded = Counts();
  EXPECT_EQ(m_res.Load("missing.ini"), 0);
  EXPECT_EQ(m_res.Load(""), 0);
  EXPECT_EQ(m_res.Load(nullptr), 0);
  EXPECT_STREQ(m_res.GetPicture(0).image, "a.mpc");
  EXPECT_EQ(Counts(), loaded);
  // A file whose pictures are missing loads with empty slots: the actions do not exist.
  WriteRes("ghost.ini", {{"Stand", "nothing.mpc", "nothing.rpc", "nothing.shd", "nothing.wav"}});
  ASSERT_EQ(m_res.Load("ghost.ini"), 1);
  EXPECT_EQ(m_res.GetImage(0), 0);
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(NpcResTest, TheFightStanceSwitchesAndComesBackWithEveryReference) {
  WriteSprites({"stand.mpc", "walk.mpc", "run.mpc", "jump.mpc", "fstand.mpc", "fwalk.mpc", "fjump.mpc"});
  Write("Gfx/Character/stand.shd", BarShadow(8));
  Write("Gfx/Character/fstand.shd", BarShadow(8));
  Write("Gfx/Character/fstand.rpc", BlockOverlay(8, 4, 4, 0x07E0));
  const std::vector<Section> sections = {{"Stand", "stand.mpc", "", "stand.shd"},
                                         {"Walk", "walk.mpc"},
                                         {"Run", "run.mpc"},
                                         {"Jump", "jump.mpc"},
                                         {"StandFight", "fstand.mpc", "fstand.rpc", "fstand.shd"},
                                         {"WalkFight", "fwalk.mpc"},
                                         {"JumpFight", "fjump.mpc"}};
  WriteRes("f.ini", sections);
  WriteRes("fS00.ini", sections);  // the player's, numbered with its state (0)
  WriteRes("plain.ini", {{"Stand", "stand.mpc"}, {"Walk", "walk.mpc"}});
  for (uint32_t kind : {1u, 3u}) {
    SCOPED_TRACE("Kind " + std::to_string(kind));
    ASSERT_EQ(LoadAs(kind, "f.ini"), 1);
    const std::vector<int> normal = Counts();
    m_res.SetFight(1);
    EXPECT_STREQ(m_res.GetPicture(0).image, "fstand.mpc");
    EXPECT_STREQ(m_res.GetPicture(0).imageEx, "fstand.rpc");
    EXPECT_NE(m_res.GetPicture(0).imageExSlot, 0);
    EXPECT_STREQ(m_res.GetShade(0).shade, "fstand.shd");
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kWalk).image, "fwalk.mpc");
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kRun).image, "run.mpc");  // no RunFight: kept
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kJump).image, "fjump.mpc");
    m_res.SetFight(0);
    EXPECT_STREQ(m_res.GetPicture(0).image, "stand.mpc");
    EXPECT_STREQ(m_res.GetPicture(0).imageEx, "");
    EXPECT_STREQ(m_res.GetShade(0).shade, "stand.shd");
    EXPECT_STREQ(m_res.GetPicture(NpcRes::kJump).image, "jump.mpc");
    EXPECT_EQ(Counts(), normal);
    m_res.SetFight(0);
    EXPECT_EQ(Counts(), normal);
  }
  // A fighter without fight pictures: on changes nothing, off gives the same pictures back.
  ASSERT_EQ(LoadAs(1, "plain.ini"), 1);
  const std::vector<int> plain = Counts();
  m_res.SetFight(1);
  EXPECT_STREQ(m_res.GetPicture(0).image, "stand.mpc");
  m_res.SetFight(0);
  EXPECT_STREQ(m_res.GetPicture(0).image, "stand.mpc");
  EXPECT_STREQ(m_res.GetPicture(NpcRes::kWalk).image, "walk.mpc");
  EXPECT_EQ(Counts(), plain);
  // A Kind that keeps no normal stance keeps its pictures when the stance goes off.
  ASSERT_EQ(LoadAs(0, "plain.ini"), 1);
  m_res.SetFight(0);
  EXPECT_STREQ(m_res.GetPicture(0).image, "stand.mpc");
  EXPECT_NE(m_res.GetImage(0), 0);
  m_res.ReleaseAll();
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(NpcResTest, ReleasesAndReloadsGiveEveryReferenceBackWhateverTheDataDirectory) {
  WriteSprites({"s.mpc", "w.mpc", "x.mpc"});
  Write("Gfx/Character/s.shd", BarShadow(8));
  Write("Gfx/Character/s.rpc", BlockOverlay(8, 4, 4, 0x001F));
  WriteTone("s.wav", 0.1);
  WriteRes("r.ini", {{"Stand", "s.mpc", "s.rpc", "s.shd", "s.wav"}, {"Walk", "w.mpc", "", "s.shd", "s.wav"}});
  NpcRes other;
  for (const char* dir : {"\\", "\\Map", "\\Gfx\\Character", "\\ini\\NpcRes"}) {
    SCOPED_TRACE(dir);
    SetDataDir(dir);
    ASSERT_EQ(LoadAs(1, "r.ini"), 1);
    other.SetKind(0);
    ASSERT_EQ(other.Load("r.ini"), 1);
    EXPECT_EQ(other.GetImage(0), m_res.GetImage(0));  // one slot, two references
    EXPECT_EQ(gc_MpcLib.GetRefCount(m_res.GetImage(0)), 2);
    ASSERT_EQ(m_res.Load("r.ini"), 1);  // loading again first gives the old references back
    EXPECT_EQ(gc_MpcLib.GetRefCount(m_res.GetImage(0)), 2);
    EXPECT_EQ(gc_WavLib.GetCount(m_res.GetSound(0).soundSlot), 4);
    for (int slot = 0; slot < NpcRes::kSlots; ++slot) m_res.ReloadSlot(slot);
    m_res.ReloadSlot(16);
    m_res.ReloadSlot(-1);
    EXPECT_EQ(m_res.LoadActionFile(NpcRes::kSpecial, "x.mpc"), 1);
    EXPECT_EQ(m_res.LoadActionFile(NpcRes::kSpecial, "x.mpc"), 1);  // the slot is released first
    m_res.ReleaseAll();
    EXPECT_EQ(m_res.IsLoaded(), 0);
    EXPECT_EQ(m_res.GetImage(NpcRes::kSpecial), 0);
    other.ReleaseAll();
    EXPECT_TRUE(CountsAtBaseline());
    EXPECT_EQ(GetDataDir(), std::string(dir) + (std::string(dir) == "\\" ? "" : "\\"));
  }
}

TEST_F(NpcResTest, TheFrameClockAdvancesByTheSpriteIntervalAndTheBoostQuickensIt) {
  WriteSprite("slow.mpc", BarSprite(8, 3, 100));
  WriteSprite("fast.mpc", BarSprite(8, 2, 5));
  WriteRes("c.ini", {{"Stand", "slow.mpc"}, {"Walk", "fast.mpc"}});
  ASSERT_EQ(LoadAs(0, "c.ini"), 1);
  EXPECT_EQ(m_res.GetFrames(), 3);
  EXPECT_EQ(m_res.GetInterval(), 100u);
  Wait(99);
  EXPECT_FALSE(m_res.Advance());
  Wait(1);
  EXPECT_TRUE(m_res.Advance());
  EXPECT_EQ(m_res.GetFrame(), 1);
  Wait(100);
  EXPECT_TRUE(m_res.Advance());
  Wait(250);
  EXPECT_TRUE(m_res.Advance());  // one frame per call, however long it was
  EXPECT_EQ(m_res.GetFrame(), 0);
  // Boosted: 10 ms quicker, never below 1 ms; the end gives the sprite's interval back.
  const struct {
    int slot;
    uint32_t plain, quick;
  } rows[] = {{NpcRes::kStand, 100, 90}, {NpcRes::kWalk, 5, 1}};
  for (const auto& r : rows) {
    m_res.Quicken(0);
    m_res.SetAction(r.slot, 1);
    EXPECT_EQ(m_res.GetInterval(), r.plain);
    m_res.Quicken(1);
    EXPECT_EQ(m_res.GetInterval(), r.quick);
    m_res.Quicken(1);
    EXPECT_EQ(m_res.GetInterval(), r.quick);
    m_res.SetAction(r.slot, 1);  // a new action while boosted is quick as well
    EXPECT_EQ(m_res.GetInterval(), r.quick);
    m_res.Quicken(0);
    EXPECT_EQ(m_res.GetInterval(), r.plain);
  }
  // An action without a picture: no frames, the clock still runs.
  m_res.SetAction(NpcRes::kAttack, 0);
  EXPECT_EQ(m_res.GetInterval(), 1u);
  Wait(1);
  EXPECT_TRUE(m_res.Advance());
  EXPECT_EQ(m_res.GetFrame(), 0);
}

TEST_F(NpcResTest, AVanishCompletesAndTheCharacterReappears) {
  WriteSprite("s.mpc", BarSprite(8, 4, 100));
  WriteRes("v.ini", {{"Stand", "s.mpc"}});
  ASSERT_EQ(LoadAs(0, "v.ini"), 1);
  m_res.SetAction(NpcRes::kFadeOut, 1);
  EXPECT_EQ(m_res.GetFade(), 31);
  EXPECT_EQ(m_res.GetInterval(), 20u);
  EXPECT_EQ(m_res.GetFrames(), 4);    // the stand picture's frames
  EXPECT_FALSE(m_res.AdvanceFade());  // no time passed: nothing moves
  EXPECT_EQ(m_res.GetFade(), 31);
  // The fade level after each frame, until the fade completes.
  auto fade = [&] {
    std::vector<int> levels;
    for (int i = 0; i < 20; ++i) {
      Wait(20);
      const bool done = m_res.AdvanceFade();
      levels.push_back(m_res.GetFade());
      if (done) break;
    }
    return levels;
  };
  EXPECT_EQ(fade(), (std::vector<int>{27, 23, 19, 15, 11, 7, 3, 0}));
  m_res.SetAction(NpcRes::kFadeIn, 0);
  EXPECT_EQ(m_res.GetFade(), 0);
  EXPECT_EQ(fade(), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 31}));
  // Other slots never complete a fade.
  m_res.SetAction(NpcRes::kStand, 0);
  Wait(100);
  EXPECT_FALSE(m_res.AdvanceFade());
  EXPECT_EQ(m_res.GetFrame(), 1);
}

TEST_F(NpcResTest, ThePlayersFileIsNumberedWithItsStateWhateverTheLengthOfTheName) {
  int16_t& state = gc_Player.m_sPlayerState;
  char(&table)[16][32] = gc_Player.m_szMagicRes;
  WriteSprites({"foot.mpc", "horse.mpc", "m.mpc", "m1.mpc"});
  const std::string longName(27, 'a');  // with ".ini" the 31 characters a name holds
  const struct {
    int state;
    std::string file, numbered, image;
  } rows[] = {
      {0, "hero.ini", "heroS00.ini", "foot.mpc"},
      {1, "hero.ini", "heroS01.ini", "horse.mpc"},
      {12, "heroS01.ini", "heroS12.ini", "m.mpc"},
      {-1, longName + ".ini", longName + "S-1.ini", "m1.mpc"},
      {32767, longName + ".ini", longName + "S32767.ini", "foot.mpc"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.numbered);
    WriteRes(r.numbered, {{"Stand", r.image}, {"Magic", "m.mpc", "", "", "s.wav"}, {"Magic2", "m1.mpc"}});
    state = static_cast<int16_t>(r.state);
    ASSERT_EQ(LoadAs(3, r.file.c_str()), 1);
    EXPECT_STREQ(m_res.GetPicture(0).image, r.image.c_str());
    EXPECT_NE(m_res.GetImage(NpcRes::kMagic), 0);
    // The magic variants go to the player's table: {Image, ImageEx, Shade, Sound} each.
    EXPECT_STREQ(table[0], "m.mpc");
    EXPECT_STREQ(table[3], "s.wav");
    EXPECT_STREQ(table[8], "m1.mpc");
    EXPECT_STREQ(table[4], "");
    // Another Kind reads the name as it is.
    EXPECT_EQ(LoadAs(0, r.file.c_str()), r.file == "heroS01.ini" ? 1 : 0);
  }
  // The full reload reads every section whatever the Kind, the fight pictures in when asked.
  state = 0;
  WriteRes("heroS00.ini", {{"Stand", "foot.mpc"},
                           {"Walk", "foot.mpc"},
                           {"Hurt", "m.mpc"},
                           {"Magic2", "m1.mpc"},
                           {"StandFight", "horse.mpc"}});
  m_res.SetKind(0);
  m_res.LoadPlayer("hero.ini", 1);
  EXPECT_STREQ(m_res.GetPicture(0).image, "horse.mpc");
  EXPECT_NE(m_res.GetImage(NpcRes::kHurt), 0);
  m_res.SetFight(0);
  EXPECT_STREQ(m_res.GetPicture(0).image, "foot.mpc");
  m_res.LoadPlayer("hero.ini", 0);
  EXPECT_STREQ(m_res.GetPicture(0).image, "foot.mpc");
  // Selecting a magic: the slot takes a variant's names and loads them.
  m_res.SetMagicNames(table[8], table[9], table[10], table[11]);
  m_res.ReloadMagic();
  EXPECT_STREQ(m_res.GetPicture(NpcRes::kMagic).image, "m1.mpc");
  EXPECT_NE(m_res.GetImage(NpcRes::kMagic), 0);
  m_res.ReleaseAll();
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(NpcResTest, VoiceZeroIsARealVoiceAndAFailedPlayIsNone) {
  WriteSprite("s.mpc", BarSprite(8, 1));
  WriteTone("loop.wav", 0.2);
  WriteRes("snd.ini", {{"Stand", "s.mpc", "", "", "loop.wav"}, {"Walk", "s.mpc", "", "", "loop.wav"}});
  ASSERT_EQ(LoadAs(0, "snd.ini"), 1);
  const int sound = m_res.GetSound(0).soundSlot;
  ASSERT_NE(sound, 0);
  EXPECT_EQ(m_res.GetVoice(), kNoVoice);
  m_res.PlaySound(1, 0, 0);
  ASSERT_EQ(m_res.GetVoice(), 0);  // the first voice of the sound
  EXPECT_EQ(gc_WavLib.IsPlaying(sound, 0), 1);
  m_res.PlaySound(1, 0, 0);  // already playing: no second voice
  EXPECT_EQ(m_res.GetVoice(), 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(sound, 1), 0);
  // A change of action without stopping leaves the loop playing until it is stopped, on the
  // sound that played it.
  m_res.SetAction(NpcRes::kWalk, 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(sound, 0), 1);
  m_res.StopSound();
  EXPECT_EQ(gc_WavLib.IsPlaying(sound, 0), 0);
  EXPECT_EQ(m_res.GetVoice(), kNoVoice);
  // Sound effects off: nothing plays and no voice is kept.
  TOption::SoundEffect = 0;
  m_res.PlaySound(1, 0, 0);
  EXPECT_EQ(m_res.GetVoice(), kNoVoice);
  TOption::SoundEffect = 1;
  // A one-shot sound that has ended plays again.
  m_res.SetAction(NpcRes::kStand, 1);
  m_res.PlaySound(0, 0, 0);
  ASSERT_EQ(m_res.GetVoice(), 0);
  gc_WavLib.Stop(sound, 0);  // as when it ends
  m_res.PlaySound(0, 0, 0);
  EXPECT_EQ(gc_WavLib.IsPlaying(sound, m_res.GetVoice()), 1);
  // Releasing the slot of the playing sound stops it.
  m_res.SetAction(NpcRes::kStand, 1);
  m_res.PlaySound(1, 0, 0);
  m_res.ReleaseAll();
  EXPECT_EQ(m_res.GetVoice(), kNoVoice);
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(NpcResTest, TheSpecialActionFileBringsItsShadowAndShortNamesAreSafe) {
  WriteSprite("wave.mpc", BarSprite(8, 5, 40));
  Write("Gfx/Character/wave.shd", BarShadow(40));
  WriteSprite("ab", BarSprite(1, 1));
  WriteRes("sp.ini", {{"Stand", "wave.mpc"}});
  ASSERT_EQ(LoadAs(0, "sp.ini"), 1);
  m_res.SetAction(NpcRes::kSpecial, 1);
  EXPECT_EQ(m_res.GetFrames(), 0);
  ASSERT_EQ(m_res.LoadActionFile(NpcRes::kSpecial, "wave.mpc"), 1);
  EXPECT_STREQ(m_res.GetShade(NpcRes::kSpecial).shade, "wave.shd");
  EXPECT_NE(m_res.GetShade(NpcRes::kSpecial).shadeSlot, 0);
  EXPECT_EQ(m_res.GetFrames(), 5);  // the current slot restarts with the new sprite
  EXPECT_EQ(m_res.GetInterval(), 40u);
  // A reload of the current slot starts it again from its first frame.
  for (int i = 0; i < 3; ++i) {
    Wait(40);
    ASSERT_TRUE(m_res.Advance());
  }
  ASSERT_EQ(m_res.GetFrame(), 3);
  m_res.ReloadSlot(NpcRes::kSpecial);
  EXPECT_EQ(m_res.GetFrame(), 0);
  EXPECT_EQ(m_res.GetFrameTick(), plat::TickMs());
  const struct {
    const char* name;
    int loaded;
    const char* shade;
  } rows[] = {{"ab", 1, ""}, {"a", 0, ""}, {"", 0, ""}, {"mpc", 0, "shd"}, {"wave.mpc", 1, "wave.shd"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(m_res.LoadActionFile(NpcRes::kSpecial, r.name), r.loaded);
    EXPECT_STREQ(m_res.GetShade(NpcRes::kSpecial).shade, r.shade);
  }
  EXPECT_EQ(m_res.LoadActionFile(NpcRes::kSlots, "wave.mpc"), 0);
  EXPECT_EQ(m_res.LoadActionFile(-1, "wave.mpc"), 0);
  m_res.ReleaseAll();
  EXPECT_TRUE(CountsAtBaseline());
}

}  // namespace
