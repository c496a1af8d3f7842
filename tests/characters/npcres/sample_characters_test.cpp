// The sample's characters: each one's resource file loads for its Kind with every action it has,
// and every action draws, in each direction, exactly the figure maker's picture standing on the
// tile's centre, with its shadow below and its head's line at the top of the head.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/display/draw16.h"
#include "engine/effects/effectimage.h"
#include "tests/characters/characters_root.h"
#include "tests/support/test_support.h"
#include "tools/sample/cast.h"
#include "tools/writers/figure_maker.h"

namespace {

constexpr int kAnchorX = 300, kAnchorY = 300;
constexpr uint16_t kGround = 0x07FF;  // cyan, a colour no figure has

// The slot a section fills; -1 for the player's magic variants, which only go to its table.
int SlotOf(const char* section) {
  static const struct {
    const char* section;
    int slot;
  } kSlots[] = {{"Stand", 0},      {"Stand1", 1},    {"Walk", 2},     {"Run", 3},      {"Jump", 4},    {"Attack", 5},
                {"Attack1", 6},    {"Attack2", 7},   {"Magic", 9},    {"Hurt", 10},    {"Defend", 11}, {"Death", 12},
                {"StandFight", 0}, {"WalkFight", 2}, {"RunFight", 3}, {"JumpFight", 4}};
  for (const auto& s : kSlots)
    if (std::strcmp(s.section, section) == 0) return s.slot;
  return -1;
}
bool IsFight(const char* section) { return std::strstr(section, "Fight") != nullptr; }

class SampleCharactersTest : public CharactersRootTest {
 protected:
  void SetUp() override {
    CharactersRootTest::SetUp();
    m_sample = testing_support::SampleTree();
    ASSERT_NE(m_sample, nullptr);
    Take("ini/GamePath.ini");
    gc_GamePath.Load();
    for (const sample::CastMember& m : sample::Cast()) {
      Take(std::string("ini/NpcRes/") + m.ini);
      for (const sample::CastAction& a : m.actions) {
        Take("Gfx/Character/" + sample::CastSprite(m, a, "mpc"));
        Take("Gfx/Character/" + sample::CastSprite(m, a, "shd"));
        if (*a.sound) Take(std::string("sound/") + a.sound);
      }
    }
  }
  void Take(const std::string& file) { Write(file, m_sample->ReadFile(file)); }

  // The frame of the current action shown after frame steps of its clock.
  static void StepTo(NpcRes& res, int frame) {
    for (int i = 0; i < frame; ++i) {
      Wait(res.GetInterval());
      ASSERT_TRUE(res.Advance());
    }
    ASSERT_EQ(res.GetFrame(), frame);
  }
  // The screen rectangle of a sprite's frames drawn at the anchor, two pixels more all round.
  struct Area {
    int left, top, width, height;
  };
  static Area AreaOf(const writers::FigureSprite& s) {
    return {kAnchorX - (s.width - 64) / 2 - 2, kAnchorY + s.anchor - s.height + 32 - 2, s.width + 4, s.height + 4};
  }
  void Clear(const Area& a) {
    for (int y = a.top; y < a.top + a.height; ++y)
      for (int x = a.left; x < a.left + a.width; ++x) Px(x, y) = kGround;
  }
  Box Drawn(const Area& a) { return Changed(kGround, a.left, a.top, a.width, a.height); }
  // Whether the area shows exactly the picture: the figure's colours at full light, the ground
  // elsewhere.
  void ExpectPicture(const writers::FigureSprite& s, const writers::IndexPicture& pic) {
    const Area a = AreaOf(s);
    int wrong = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        const int i = pic.At(x - 2, y - 2);
        const uint16_t want = i < 0 ? kGround : MakeColor16(s.palette[i].r, s.palette[i].g, s.palette[i].b);
        wrong += Px(a.left + x, a.top + y) != want;
      }
    EXPECT_EQ(wrong, 0);
  }

  const testing_support::TempDir* m_sample = nullptr;
};

TEST_F(SampleCharactersTest, EveryCharacterDrawsEveryActionInEveryDirection) {
  for (const sample::CastMember& m : sample::Cast()) {
    SCOPED_TRACE(m.ini);
    NpcRes res;
    res.SetKind(uint32_t(m.kind));
    gc_Player.m_sPlayerState = std::strcmp(m.ini, "heroS01.ini") == 0 ? 1 : 0;  // riding
    ASSERT_EQ(res.Load(m.kind == 3 ? "hero.ini" : m.ini), 1);
    for (const sample::CastAction& a : m.actions) {
      SCOPED_TRACE(a.section);
      const int slot = SlotOf(a.section);
      if (slot < 0) {
        // A magic variant: its names wait in the player's table.
        const int v = a.section[5] - '0';
        EXPECT_EQ(std::string(gc_Player.m_szMagicRes[v * 4]), sample::CastSprite(m, a, "mpc"));
        EXPECT_STREQ(gc_Player.m_szMagicRes[v * 4 + 3], a.sound);
        continue;
      }
      if (IsFight(a.section)) res.SetFight(1);
      ASSERT_NE(res.GetImage(slot), 0);
      EXPECT_EQ(std::string(res.GetPicture(slot).image), sample::CastSprite(m, a, "mpc"));
      EXPECT_NE(res.GetShade(slot).shadeSlot, 0);
      // The fight stance brings pictures only: its slots keep the sound of the normal action.
      if (!IsFight(a.section)) {
        EXPECT_STREQ(res.GetSound(slot).sound, a.sound);
        EXPECT_EQ(res.GetSound(slot).soundSlot != 0, *a.sound != 0);
      }
      const writers::FigureSprite s = writers::MakeFigure(m.look, a.action);
      const Area area = AreaOf(s);
      res.SetAction(slot, 1);
      ASSERT_EQ(res.GetDirections(), s.directions);
      ASSERT_EQ(res.GetFrames(), s.framesPerDir);
      std::vector<std::vector<uint16_t>> faces;
      for (int frame : {0, s.framesPerDir / 2}) {
        res.SetAction(slot, 1);
        StepTo(res, frame);
        for (int d = 0; d < s.directions; ++d) {
          SCOPED_TRACE("direction " + std::to_string(d) + " frame " + std::to_string(frame));
          const writers::IndexPicture& pic = s.frames[size_t(d * s.framesPerDir + frame)];
          Clear(area);
          res.DrawNormal(kAnchorX, kAnchorY, d, 31, 1000, 0);
          ExpectPicture(s, pic);
          if (frame == 0) faces.push_back(Block(area.left, area.top, area.width, area.height));
          // The shadow, black on the ground where the figure maker cast it.
          TOption::ShadowTrans = 0;
          Clear(area);
          res.DrawShadow(kAnchorX, kAnchorY, d, 31, 1000);
          TOption::ShadowTrans = 1;
          const auto& shade = s.shadows[size_t(d * s.framesPerDir + frame)];
          EXPECT_EQ(Drawn(area).count, int(std::count(shade.begin(), shade.end(), 1)));
        }
      }
      // Eight directions, eight pictures.
      for (size_t i = 0; i < faces.size(); ++i)
        for (size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]) << i << " " << j;
      if (a.action == writers::FigureAction::Stand) {
        // Standing on the tile's centre (32, 16), the head's line (where icons go) at the top.
        Clear(area);
        res.SetAction(slot, 1);
        res.DrawNormal(kAnchorX, kAnchorY, 0, 31, 1000, 0);
        const Box body = Drawn(area);
        EXPECT_NEAR((body.left + body.right) / 2, kAnchorX + 32, 6);
        EXPECT_GT(body.bottom, kAnchorY + 10);
        EXPECT_NEAR(kAnchorY - res.GetHeadRise(0), body.top, 6);
      }
      if (IsFight(a.section)) res.SetFight(0);
    }
    res.ReleaseAll();
  }
  EXPECT_TRUE(CountsAtBaseline());
}

TEST_F(SampleCharactersTest, TheIconsOverTheHeadShowInEveryDirection) {
  Take("ini/SpecialImage.ini");
  for (const char* f : {"Spark.mpc", "Ring.rpc", "Shield.rpc", "Heart.rpc", "Crack.rpc", "TrapMark.rpc"})
    Take(std::string("Gfx/Effects/") + f);
  ASSERT_EQ(gc_SpecialImage.Load("SpecialImage.ini"), 1);
  // The reaction icons (hurt, defend) in the eight directions of a hit; stun, mood and weakness.
  const struct { int slot, directions; } rows[] = {{1, 8}, {2, 8}, {0, 1}, {3, 1}, {5, 1}};
  for (const auto& r : rows)
    for (int d = 0; d < r.directions; ++d) {
      SCOPED_TRACE(std::to_string(r.slot) + " " + std::to_string(d));
      ClearScreen(kGround);
      gc_SpecialImage.Draw(r.slot, kAnchorX, kAnchorY, d, 0, 1000);
      const Box icon = Changed(kGround);
      EXPECT_GT(icon.count, 60);
      EXPECT_NEAR((icon.left + icon.right) / 2, kAnchorX + 32, 4);  // over the figure's middle
    }
  gc_SpecialImage.Clear();
}

}  // namespace
