// What Map::DrawTiles draws on the visible tiles besides the objects (tests/world/objects): the
// flying objects' ground pass over every tile first, then tile by tile, row by row, the lying
// goods, the characters (one, or the several on a tile) and the flying objects above them, and
// the trap marker on a marked tile of a named trap, its frame stepped each pass. The pictures are
// the owners' own, drawn from files the writers made, large enough to overlap.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "engine/effects/effectimage.h"
#include "tests/characters/characters_root.h"
#include "tools/writers/magic_writer.h"
#include "world/goods/goodskind.h"
#include "world/map/map.h"

namespace {

constexpr int kKindSlot = 5, kGoodsSlot = 3, kStackedGoods = 4;
constexpr int kAlone = 8, kPairA = 4, kPairB = 5, kStacked = 9;

class MapDrawTest : public CharactersRootTest {
 protected:
  void SetUp() override {
    CharactersRootTest::SetUp();
    TOption::ShowLight = 0;
    gc_NpcSet.FreeAll();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    Map.SetCamera(64, 32);  // the visible columns -1 to 14 and rows 1 to 50 (here to 39)

    // A character alone on (5, 5), two on (1, 6) and one on (4, 6), each its own colour.
    Body(kAlone, "alone", 0xF800, 5, 5);
    Body(kPairA, "pairA", 0x07E0, 1, 6);
    Body(kPairB, "pairB", 0x001F, 1, 6);
    Body(kStacked, "stacked", 0x8000, 4, 6);

    // Goods on (6, 5), its tile two steps high, and on (4, 6).
    WriteSprite("ground.mpc", Block(160, 80, {200, 200, 40}));
    SetDataDir("\\Gfx\\Character");
    TGoodsKind* k = gc_GoodsKindList.Edit(kKindSlot);
    ASSERT_NE(k, nullptr);
    std::strcpy(k->IniFile, "g.ini");
    k->RefCount = 1;
    k->GroundImage = static_cast<int16_t>(gc_MpcLib.Load("ground.mpc"));
    ASSERT_NE(k->GroundImage, 0);
    for (int slot : {kGoodsSlot, kStackedGoods}) {
      TGoodsItem* item = Map.GetGoods().Item(slot);
      item->KindSlot = kKindSlot;
      item->Slot = static_cast<uint16_t>(slot);
      item->StarWaitTick = plat::TickMs();
    }
    Map.GetTile(6, 5)->wGoods = kGoodsSlot;
    Map.GetTile(6, 5)->byHeight = 2;
    Map.GetTile(4, 6)->wGoods = kStackedGoods;

    // Over (3, 4) a flight shown before the characters and one after them; over (4, 6) one
    // after them; over (5, 6) one before them, under the character of the row above.
    Write("Gfx/Character/low.rpc", BlockOverlay(1, 160, 80, 0xFFE0));
    Write("Gfx/Character/high.rpc", BlockOverlay(1, 160, 80, 0x07FF));
    Write("ini/magic/low.ini",
          writers::FlightIni(writers::FlightDef().Key("FlyingImage", "low.rpc").Key("BeforeCasterShow", 1)));
    Write("ini/magic/high.ini", writers::FlightIni(writers::FlightDef().Key("FlyingImage", "high.rpc")));
    std::vector<writers::ProjObject> flights;
    for (auto [file, x, y] : {std::tuple{"low.ini", 3, 4}, {"high.ini", 3, 4}, {"high.ini", 4, 6}, {"low.ini", 5, 6}}) {
      int cx = x, cy = y;
      Map::TileToPixel(cx, cy);
      flights.push_back(writers::ProjObject{file, {}}
                            .Key("MapX", x)
                            .Key("MapY", y)
                            .Key("CurX", cx + 32)
                            .Key("CurY", cy + 16)
                            .Key("Doing", 1));
    }
    Write("Save/Game/proj.ini", writers::Lzpk(writers::ProjIni(flights)));
    ASSERT_EQ(gc_FlySet.Load("\\Save\\Game\\proj.ini"), 1);
    ASSERT_EQ(gc_FlySet.CountLiving(), 4);

    // The trap marker, three frames of their own colours stepped at every pass.
    writers::RpcFile marker;
    marker.width = 64;
    marker.height = 32;
    marker.interval = 0;
    for (uint16_t c : {0xF81F, 0x8410, 0xFFFF})
      marker.frames.push_back(writers::RpcFrame(64, 32, std::vector<writers::RpcPixel>(64 * 32, {31, c})));
    Write("Gfx/Effects/marker.rpc", writers::BuildRpc(marker));
    ASSERT_EQ(gc_SpecialImage.SetImage(Map::kTrapMarkerImage, "marker.rpc"), 1);
    Map.SetTrapScript(3, "Fire.txt");
    Map.SetTrapScript(11, "Far.txt");
    Map.GetTile(4, 6)->byTrap = 3;  // marked and named
    Map.GetTile(4, 6)->byTrapMark = 1;
    Map.GetTile(5, 6)->byTrap = 11;  // above 10: never shown
    Map.GetTile(5, 6)->byTrapMark = 1;
    Map.GetTile(6, 6)->byTrap = 4;  // no name
    Map.GetTile(6, 6)->byTrapMark = 1;
  }
  void TearDown() override {
    gc_SpecialImage.Clear();
    gc_FlySet.Clear();
    gc_FlyDrsLib.FreeAll();
    gc_NpcSet.FreeAll();
    Map.GetGoods().ZeroAll();
    gc_GoodsKindList.ReleaseAll();
    CharactersRootTest::TearDown();
  }

  // A sprite of one frame, a solid w x h block of one colour.
  static std::string Block(int w, int h, writers::Rgb colour) {
    writers::MpcFile m;
    m.width = static_cast<uint32_t>(w);
    m.height = static_cast<uint32_t>(h);
    m.palette = {colour};
    m.frames.push_back(writers::ByteRunFrame(w, h, std::vector<int>(size_t(w * h), 0)));
    return writers::BuildMpc(m);
  }
  // Character index standing on (x, y) with a body of its own colour.
  void Body(int index, const std::string& name, uint16_t colour, int x, int y) {
    WriteSprite(name + ".mpc", Block(120, 90, {uint8_t((colour >> 8) & 0xF8), uint8_t((colour >> 3) & 0xFC),
                                               uint8_t((colour << 3) & 0xF8)}));
    WriteRes(name + ".ini", {{"Stand", name + ".mpc"}});
    TNpc& n = g_Npc[index];
    n.Init(static_cast<uint16_t>(index));
    std::snprintf(n.m_szNpcIni, sizeof(n.m_szNpcIni), "%s", (name + ".ini").c_str());
    n.m_byKind = 1;
    n.LoadBody();
    ASSERT_NE(n.Res().GetImage(0), 0) << name;
    n.PlaceAt(x, y);
  }

  // The screen the map's pass draws, from a clear screen and depth buffer.
  std::vector<uint16_t> MapPicture() {
    Clear();
    Map.DrawTiles();
    return m_screen;
  }
  // The owners' pictures laid by hand in the order of the passes, with the marker's frame; each
  // one has to change the screen. Reversed, the other way round.
  std::vector<uint16_t> Expected(int markerFrame, bool reversed = false) {
    int sx = 6, sy = 5, tx = 4, ty = 6;
    Map.TileToScreen(sx, sy);
    Map.TileToScreen(tx, ty);
    const std::vector<std::function<void()>> draws = {
        [] { gc_FlySet.DrawAtBefore(3, 4); },  // the ground pass
        [] { gc_FlySet.DrawAtBefore(5, 6); },
        [] { gc_FlySet.DrawAtAfter(3, 4); },  // row 4
        [] { gc_NpcSet.DrawOne(kAlone); },     // row 5
        [=] { Map.GetGoods().DrawItem(kGoodsSlot, sx, sy, 2 + Map.GetBrightness(), sy + Map.GetCameraY()); },
        [] { gc_NpcSet.DrawAt(1, 6); },  // row 6
        [=] { Map.GetGoods().DrawItem(kStackedGoods, tx, ty, Map.GetBrightness(), ty + Map.GetCameraY()); },
        [] { gc_NpcSet.DrawOne(kStacked); },
        [] { gc_FlySet.DrawAtAfter(4, 6); },
        [=] { gc_SpecialImage.Draw(Map::kTrapMarkerImage, tx, ty, 0, markerFrame, 65535); },
    };
    Clear();
    for (size_t i = 0; i < draws.size(); ++i) {
      const std::vector<uint16_t> before = m_screen;
      draws[reversed ? draws.size() - 1 - i : i]();
      EXPECT_NE(m_screen, before) << "draw " << i << " changes nothing";
    }
    return m_screen;
  }
  void Clear() {
    ClearScreen(0);
    FillDepth(0);
  }
};

TEST_F(MapDrawTest, TheGroundPassThenTheStandingPassRowByRow) {
  // Marks of flights that are not there: one on a visible tile, two off the view.
  Map.AddFlyObj(2, 7);
  Map.AddFlyObj(16, 5);  // right of the visible columns
  Map.AddFlyObj(3, 0);   // above the visible rows

  const std::vector<uint16_t> first = MapPicture();
  EXPECT_TRUE(first == Expected(0));
  EXPECT_FALSE(Expected(0, true) == Expected(0)) << "the pictures overlap: the order shows";
  // The visited tile lost its mark, the tiles off the view were not visited.
  EXPECT_EQ(Map.GetFlyCount(2, 7), 0);
  EXPECT_EQ(Map.GetFlyCount(16, 5), 1);
  EXPECT_EQ(Map.GetFlyCount(3, 0), 1);
  // The marker's frame steps at each pass; after the last it starts again.
  for (int frame : {1, 2, 0}) {
    const std::vector<uint16_t> next = MapPicture();
    EXPECT_TRUE(next == Expected(frame)) << "frame " << frame;
  }
  EXPECT_TRUE(GuardIntact());
}

}  // namespace
