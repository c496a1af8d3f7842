// The real program on the sample tree, driven by input files from the title's New Game on: the
// hero walks up to one of the keepers west of the town's road, whose talk opens his screen. At
// the stable he buys the pony and rides it, the partner column showing the horse's row; at the
// barracks he hires a spearman, who joins the column and follows him; at the forge he smelts the
// smith's ice stone into the smith's spear and two potions into an elixir by the recipe file, and
// what he leaves in the smelt box lies on the ground when Esc takes him out of the forge.
// Each run saves through the game menu, and the saved game tells what the hero has: money,
// horses, partners and goods.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "platform/bytes.h"
#include "tests/game/sample_program.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

// Where the keepers' feet stand on the screen of a new game, whose view is centred on the hero.
constexpr int kGroomX = 159, kGroomY = 108;     // tile (16, 46)
constexpr int kOfficerX = 255, kOfficerY = 188;  // tile (17, 51)
constexpr int kSmithX = 159, kSmithY = 268;     // tile (16, 56)

// A left click at frame f on (x, y).
std::string Key(int f, const char* key) {
  return std::to_string(f) + " key down " + key + "\n" + std::to_string(f + 1) + " key up " + key + "\n";
}

// New Game on the title, then a click a little above a keeper's feet: the hero walks up to him
// and the talk runs; his screen is open by frame 330.
std::string NewGameAndTalkTo(int x, int y) { return NewGameInput() + ClickInput(110, x, y - 8); }

// From play at frame f: Esc opens the panels, the System tab the game menu, Save the save screen,
// and S saves its first row (slot 1).
std::string SaveSlot1(int f) {
  return Key(f, "Escape") + ClickInput(f + 10, 396, 16) + ClickInput(f + 20, 400, 270) + Key(f + 40, "S");
}

uint16_t Rgb565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// The partner column's rows, 56 pixels high from (0, 120), are framed in the panels' gold: a row
// is drawn at k when its frame's top and bottom lines are gold across the row.
bool RowDrawn(const std::string& snap, int k) {
  const uint16_t gold = Rgb565(214, 178, 92);
  constexpr int kRow = 56;
  const int top = 120 + kRow * k;
  for (int x = 4; x < 116; x += 8)
    if (SnapPixel565(snap, x, top) != gold || SnapPixel565(snap, x, top + kRow - 1) != gold) return false;
  return true;
}

// The game saved in slot 1, unpacked by the game's own package reader.
struct SavedGame {
  TIniFile player, partners;
  std::string goods;  // Goods.dat
};

class ServicesProgramTest : public SampleProgramTest {
 protected:
  bool ReadSave(SavedGame* out) {
    SetRootPath(m_root.path() + "\\game");
    gc_PackSet.Reset();
    if (!ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Check")) return false;
    SetDataDir("\\Save\\Check");
    const bool ok = out->player.LoadPacked("player.ini") && out->partners.LoadPacked("partner.ini") &&
                    m_root.Exists("Save/Check/Goods.dat");
    if (ok) out->goods = m_root.ReadFile("Save/Check/Goods.dat");
    SetDataDir("\\");
    return ok;
  }
  static int32_t Int(const TIniFile& ini, const char* section, const char* key) {
    int32_t v = -1;
    ini.GetInt(section, key, -1, &v);
    return v;
  }
  std::string Log() const { return m_root.ReadFile("debug.txt"); }
};

// Goods.dat: a version byte, 99 bag slots of a u16 goods number and a 176-byte record, the goods
// screen's boxes, then the current horse slot (u16) and the three 268-byte horse slots.
constexpr size_t kRecord = 176, kSlot = 2 + kRecord, kHorse = 268;

size_t BagSlotOf(const std::string& goods, uint16_t number) {
  for (size_t s = 0; s < 99; ++s)
    if (1 + s * kSlot + kSlot <= goods.size() &&
        plat::Le16(reinterpret_cast<const uint8_t*>(goods.data()) + 1 + s * kSlot) == number)
      return s;
  return 99;
}
const uint8_t* BagRecord(const std::string& goods, size_t slot) {
  return reinterpret_cast<const uint8_t*>(goods.data()) + 1 + slot * kSlot + 2;
}
const uint8_t* HorseRecord(const std::string& goods, int slot) {
  return reinterpret_cast<const uint8_t*>(goods.data()) + goods.size() - 3 * kHorse + size_t(slot) * kHorse;
}

TEST_F(ServicesProgramTest, TheHeroBuysThePonyAtTheStableAndRidesIt) {
  // The pony (button 0 of the shop) chosen and bought; Esc leaves the shop. Then the panels'
  // mount button, and Esc back to the town, riding.
  std::string input = NewGameAndTalkTo(kGroomX, kGroomY) + SnapInput(330) + ClickInput(340, 56, 92) +
                      ClickInput(350, 228, 554) + SnapInput(360) + Key(370, "Escape") + SnapInput(390) +
                      Key(400, "Escape") + ClickInput(410, 688, 16) + Key(420, "Escape") + SnapInput(440) +
                      SaveSlot1(450);
  RunResult r = Run(input, 500);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Log().find("Failed"), std::string::npos) << Log();

  // The shop showed the pony on its first button (its brown coat); once bought it left the shop
  // for the first button of the horse screen beside it (seen through the screen's glass).
  const uint16_t coat = Rgb565(150, 95, 50);
  const std::string shop = Snap(330), bought = Snap(360);
  ASSERT_FALSE(shop.empty());
  ASSERT_FALSE(bought.empty());
  EXPECT_EQ(SnapPixel565(shop, 48, 92), coat) << "the pony on the shop's first button";
  EXPECT_NE(SnapPixel565(bought, 48, 92), coat);
  EXPECT_NE(SnapPixel565(bought, 448, 92), SnapPixel565(shop, 448, 92))
      << "the pony on the horse screen's first button";
  // On foot the column has no horse row; riding it shows the horse's row at its top.
  EXPECT_FALSE(RowDrawn(Snap(390), 0));
  EXPECT_TRUE(RowDrawn(Snap(440), 0));
  EXPECT_FALSE(RowDrawn(Snap(440), 1));

  SavedGame saved;
  ASSERT_TRUE(ReadSave(&saved)) << Log();
  // The pony cost his worth, 400; the hero is riding it.
  EXPECT_EQ(Int(saved.player, "Init", "Money"), 500 - 400);
  EXPECT_EQ(Int(saved.player, "Init", "PlayerState"), 1);
  ASSERT_GE(saved.goods.size(), 3 * kHorse + 2);
  const uint8_t* pony = HorseRecord(saved.goods, 0);
  EXPECT_EQ(plat::Le16(pony - 2), 0) << "slot 0 is the current horse";
  EXPECT_EQ(plat::Le16(pony + 230), 1) << "horse 1 of Horse.ini";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pony)), "pony.ini");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pony + 64)), "\xA4\x70\xB0\xA8");  // 小馬
  EXPECT_EQ(plat::Le16(HorseRecord(saved.goods, 1) + 230), 0);
}

TEST_F(ServicesProgramTest, TheHeroHiresASpearmanWhoFollowsHim) {
  // The spearman's row of the list chosen and hired: the shop closes by itself. Then the hero
  // walks off north-east to the pond's shore, away from the bandits by the south gate.
  std::string input = NewGameAndTalkTo(kOfficerX, kOfficerY) + SnapInput(330) + ClickInput(340, 300, 90) +
                      ClickInput(350, 308, 554) + SnapInput(370) + "380 key down Keypad_9\n440 key up Keypad_9\n" +
                      SnapInput(560) + SaveSlot1(570);
  RunResult r = Run(input, 620);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Log().find("Failed"), std::string::npos) << Log();
  EXPECT_FALSE(RowDrawn(Snap(330), 0));
  EXPECT_TRUE(RowDrawn(Snap(370), 0)) << "the partner's row";
  EXPECT_TRUE(RowDrawn(Snap(560), 0));

  SavedGame saved;
  ASSERT_TRUE(ReadSave(&saved)) << Log();
  EXPECT_EQ(Int(saved.player, "Init", "Money"), 500) << "hiring costs nothing";
  ASSERT_EQ(Int(saved.partners, "Head", "Count"), 1);
  EXPECT_EQ(saved.partners.GetString("NPC000", "Name"), "\xBA\x6A\xA7\x4C");  // 槍兵
  EXPECT_EQ(Int(saved.partners, "NPC000", "Kind"), 5);
  // He kept up with the hero, who walked several tiles from where he hired him.
  const int hx = Int(saved.player, "Init", "MapX"), hy = Int(saved.player, "Init", "MapY");
  const int px = Int(saved.partners, "NPC000", "MapX"), py = Int(saved.partners, "NPC000", "MapY");
  EXPECT_GT(std::abs(hx - 17) * 2 + std::abs(hy - 51), 6) << hx << "," << hy;
  EXPECT_LE(std::abs(px - hx) * 2 + std::abs(py - hy), 6) << px << "," << py << " by " << hx << "," << hy;
}

// The centres of the cells, row by row, of a grid of 30-pixel cells of the goods screen beside
// the forge in which at least a few pixels pass the test: the bag, 6 x 3 cells from (424, 52),
// or the quick slots, 8 cells from (424, 320).
struct Grid {
  int top, columns, rows;
};
constexpr Grid kBag{52, 6, 3}, kQuickSlots{320, 8, 1};

template <class Test>
std::vector<std::pair<int, int>> CellsWith(const std::string& snap, Grid grid, Test test) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.columns; ++col) {
      const int left = 424 + 30 * col + 2, top = grid.top + 30 * row + 2;
      int hits = 0;
      for (int y = top; y < top + 28; ++y)
        for (int x = left; x < left + 28; ++x) {
          const uint32_t c = BmpPixel(snap, x, y);
          hits += test(int(c >> 16), int(c >> 8 & 255), int(c & 255));
        }
      if (hits >= 6) cells.emplace_back(left + 14, top + 14);
    }
  return cells;
}

bool PaleBlue(int r, int, int b) { return b >= 180 && b - r >= 50; }
bool Reddish(int r, int g, int b) { return r >= 180 && g <= 80 && b <= 80; }
bool Golden(int r, int g, int b) { return r >= 200 && g >= 150 && b <= 90; }

TEST_F(ServicesProgramTest, TheForgeSmeltsTheSmithsStoneIntoHisSpearAndTwoPotionsIntoAnElixir) {
  // The smith's gifts go into the bag's first free cells, which depend on what else the hero
  // carries: a first run finds them by their looks, the ice stone pale blue and the spear's
  // tassel red, and the potions (red) among the quick slots.
  std::string input = NewGameAndTalkTo(kSmithX, kSmithY) + SnapInput(330);
  ASSERT_EQ(Run(input, 332).exitCode, 0);
  const std::string forge = Snap(330);
  const auto stones = CellsWith(forge, kBag, PaleBlue), spears = CellsWith(forge, kBag, Reddish);
  const auto potions = CellsWith(forge, kQuickSlots, Reddish);
  ASSERT_FALSE(stones.empty()) << "the ice stone in the bag";
  ASSERT_FALSE(spears.empty()) << "the spear in the bag";
  ASSERT_GE(potions.size(), 2u) << "potions in the quick slots";
  const auto [stoneX, stoneY] = stones[0];
  const auto [spearX, spearY] = spears[0];

  // The spear and the stone go into the smelt box, the smelt button smelts, and the spear goes
  // back to its place in the bag. Then two potions into the box: the recipe's elixir shows as the
  // result, is smelted, and goes into the stone's old cell. Esc leaves the forge.
  input += ClickInput(340, spearX, spearY) + ClickInput(350, 40, 70) + ClickInput(360, stoneX, stoneY) +
           ClickInput(370, 100, 70) + SnapInput(380) + ClickInput(390, 70, 553) + SnapInput(400) +
           ClickInput(410, 40, 70) + ClickInput(420, spearX, spearY) + SnapInput(430) +
           ClickInput(440, potions[0].first, potions[0].second) + ClickInput(450, 40, 70) +
           ClickInput(460, potions[1].first, potions[1].second) + ClickInput(470, 70, 70) + SnapInput(480) +
           ClickInput(490, 70, 553) + ClickInput(510, 40, 70) + ClickInput(520, stoneX, stoneY) + Key(540, "Escape") +
           SaveSlot1(560);
  RunResult r = Run(input, 610);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Log().find("Failed"), std::string::npos) << Log();

  // The stone's cell of the smelt box showed its pale blue before the smelt and the empty grid
  // after, like a cell never used.
  const std::string before = Snap(380), after = Snap(400);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  int stone = 0, same = 0;
  for (int y = 56; y < 80; y += 2)
    for (int x = 88; x < 112; x += 2) {
      stone += SnapPixel565(before, x, y) != SnapPixel565(before, x + 60, y);
      same += SnapPixel565(after, x, y) == SnapPixel565(after, x + 60, y);
    }
  EXPECT_GT(stone, 20);
  EXPECT_EQ(same, 144);
  // The result's picture beside the box: none for the lone spear back in the bag, the golden
  // elixir for the two potions.
  const auto golden = [](const std::string& snap) {
    int n = 0;
    for (int y = 380; y < 470; y += 2)
      for (int x = 260; x < 320; x += 2) {
        const uint32_t c = BmpPixel(snap, x, y);
        n += Golden(int(c >> 16), int(c >> 8 & 255), int(c & 255));
      }
    return n;
  };
  EXPECT_EQ(golden(Snap(430)), 0);
  EXPECT_GT(golden(Snap(480)), 10);

  SavedGame saved;
  ASSERT_TRUE(ReadSave(&saved)) << Log();
  // One stone and the spear: (1 + 1) x 100; two potions: 2 x 100.
  EXPECT_EQ(Int(saved.player, "Init", "Money"), 500 - 200 - 200);
  EXPECT_LT(BagSlotOf(saved.goods, 16), 99u) << "the elixir in the bag";
  EXPECT_EQ(BagSlotOf(saved.goods, 14), 99u) << "the stone went into the spear";
  const size_t slot = BagSlotOf(saved.goods, 2);
  ASSERT_LT(slot, 99u) << "the spear is back in the bag";
  const uint8_t* spear = BagRecord(saved.goods, slot);
  EXPECT_EQ(static_cast<int32_t>(plat::Le32(spear + 140)), 44) << "attack 40, a tenth more";
  EXPECT_EQ(static_cast<int32_t>(plat::Le32(spear + 136)), 600) << "cost 400 and 200 for the stone";
  EXPECT_EQ(plat::Le32(spear + 164) & 2u, 2u) << "ice";
}

// The goods that lie on the town's ground in the saved game (the map's goods file of the save, a
// version byte and 99 slots of a goods number and a record), each with its tile.
struct GroundItem {
  uint16_t number;
  int32_t x, y, attack;
};
std::vector<GroundItem> GroundGoods(const TempDir& root, const std::string& dir) {
  std::vector<GroundItem> out;
  for (const auto& e : std::filesystem::directory_iterator(root.path() + "/" + dir)) {
    if (e.path().extension() != ".Itm") continue;
    const std::string bytes = root.ReadFile(dir + "/" + e.path().filename().string());
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t s = 0; 1 + s * kSlot + kSlot <= bytes.size(); ++s) {
      const uint8_t* rec = b + 1 + s * kSlot;
      if (plat::Le16(rec) == 0) continue;
      out.push_back({plat::Le16(rec), static_cast<int32_t>(plat::Le32(rec + 2 + 118)),
                     static_cast<int32_t>(plat::Le32(rec + 2 + 122)), static_cast<int32_t>(plat::Le32(rec + 2 + 140))});
    }
  }
  return out;
}

TEST_F(ServicesProgramTest, LeavingTheForgeByEscapePutsTheSmeltBoxOnTheGround) {
  std::string input = NewGameAndTalkTo(kSmithX, kSmithY) + SnapInput(330);
  ASSERT_EQ(Run(input, 332).exitCode, 0);
  const std::string forge = Snap(330);
  const auto stones = CellsWith(forge, kBag, PaleBlue), spears = CellsWith(forge, kBag, Reddish);
  const auto potions = CellsWith(forge, kQuickSlots, Reddish);
  ASSERT_FALSE(stones.empty());
  ASSERT_FALSE(spears.empty());
  ASSERT_FALSE(potions.empty());

  // The spear and the stone into the smelt box and smelted; a potion into the stone's old cell.
  // Esc leaves the forge with the spear and the potion in the box.
  input += ClickInput(340, spears[0].first, spears[0].second) + ClickInput(350, 40, 70) +
           ClickInput(360, stones[0].first, stones[0].second) + ClickInput(370, 100, 70) + ClickInput(390, 70, 553) +
           ClickInput(410, potions[0].first, potions[0].second) + ClickInput(420, 100, 70) + Key(440, "Escape") +
           SaveSlot1(460);
  RunResult r = Run(input, 510);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Log().find("Failed"), std::string::npos) << Log();

  SavedGame saved;
  ASSERT_TRUE(ReadSave(&saved)) << Log();
  EXPECT_EQ(Int(saved.player, "Init", "Money"), 500 - 200) << "the smelt was paid";
  EXPECT_EQ(BagSlotOf(saved.goods, 2), 99u) << "the spear is not in the bag";
  EXPECT_EQ(BagSlotOf(saved.goods, 14), 99u) << "the stone went into the spear";
  // Both lie on the ground next to the hero (the town's own goods lie far from the forge), the
  // spear as smelted.
  const int hx = Int(saved.player, "Init", "MapX"), hy = Int(saved.player, "Init", "MapY");
  std::vector<GroundItem> near;
  for (const GroundItem& g : GroundGoods(m_root, "Save/Check"))
    if (std::abs(g.x - hx) <= 2 && std::abs(g.y - hy) <= 2) near.push_back(g);
  ASSERT_EQ(near.size(), 2u) << "by " << hx << "," << hy;
  std::sort(near.begin(), near.end(), [](const GroundItem& a, const GroundItem& b) { return a.number < b.number; });
  EXPECT_EQ(near[0].number, 2) << "the spear";
  EXPECT_EQ(near[0].attack, 44) << "as smelted";
  EXPECT_EQ(near[1].number, 9) << "the potion";
}

}  // namespace
