/*
 * Checks how goods definitions are loaded, shared, sized and freed, using INI, icon and ground
 * files written below the test root. A test first writes a definition and the name list, then
 * loads it by goods number and gets a slot, which the getters and Release take; slot 0 means
 * nothing was loaded. The list and the image libraries are global, and the fixture empties the
 * list around each test, so the first load can be expected in slot 1. Random draws are compared by
 * seeding rand() again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/world/goods/goods_root.h"

class GoodsKindTest : public GoodsRootTest {};

TEST_F(GoodsKindTest, ADefinitionIsSharedByReferenceAndFreedWithTheLastRelease) {
  writers::GoodsDefinition d = Def("Sword", 1);
  d.intro = "sharp";
  d.playerImage = "hero_sword.ini";
  d.attackFile = "sword_attack.ini";
  d.lifeMax = 20;
  d.manaMax = -5;
  AddGoods(5, d);
  const int slot = gc_GoodsKindList.Load(5);
  ASSERT_EQ(slot, 1);
  const TGoodsKind* k = gc_GoodsKindList.Get(slot);
  EXPECT_STREQ(k->IniFile, "g005.ini");
  EXPECT_STREQ(k->Name, "Sword");
  EXPECT_EQ(k->Id, 5);
  EXPECT_EQ(gc_GoodsKindList.GetKind(slot), 1);
  EXPECT_STREQ(gc_GoodsKindList.GetIntro(slot), "sharp");
  EXPECT_STREQ(gc_GoodsKindList.GetPlayerImage(slot), "hero_sword.ini");
  EXPECT_STREQ(gc_GoodsKindList.GetAttackFile(slot), "sword_attack.ini");
  EXPECT_EQ(k->LifeMax, 20);
  EXPECT_EQ(k->ManaMax, -5);
  // Both handles are kept here because the slot no longer gives them once the definition is freed,
  // and the library counts are checked after that.
  const int icon = gc_GoodsKindList.GetIcon(slot), ground = gc_GoodsKindList.GetGroundImage(slot);
  EXPECT_EQ(gc_Rle16Lib.GetWidth(icon), 30);
  EXPECT_EQ(gc_Rle16Lib.Item(icon)->Mode(), 2);
  EXPECT_EQ(gc_MpcLib.GetFrameCount(ground), 3);

  EXPECT_EQ(gc_GoodsKindList.Load(5), slot);
  EXPECT_EQ(k->RefCount, 2);
  EXPECT_EQ(gc_GoodsKindList.FindById(5), slot);
  gc_GoodsKindList.Release(slot);
  EXPECT_EQ(k->RefCount, 1);
  // The definition still has one reference, so its icon must stay held; the library count reaches
  // 0 only with the last release.
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(icon), 1);
  gc_GoodsKindList.Release(slot);
  EXPECT_EQ(gc_GoodsKindList.FindById(5), 0);
  EXPECT_EQ(gc_GoodsKindList.GetFreeSlot(), 1);
  EXPECT_EQ(gc_Rle16Lib.GetRefCount(icon), 0);
  EXPECT_EQ(gc_MpcLib.GetRefCount(ground), 0);
  // Out of range and free slots answer nothing.
  for (int s : {-1, 0, 1, 100}) {
    EXPECT_EQ(gc_GoodsKindList.GetKind(s), 0);
    // Slot 1 was freed just above, so this includes one release too many.
    gc_GoodsKindList.Release(s);
  }
  EXPECT_EQ(gc_GoodsKindList.Get(100), nullptr);
  EXPECT_EQ(gc_GoodsKindList.GetIntro(0), nullptr);
  EXPECT_EQ(gc_GoodsKindList.Load(0), 0);
}

// A Kind past its 16 bits is held, not wrapped: Kind=65537 is no weapon.
TEST_F(GoodsKindTest, AKindPastSixteenBitsIsHeld) {
  // Values are held to 0..65535. Cut to 16 bits, 65537 would become 1, the kind the sword above
  // has; 256 shows that the upper byte is kept.
  struct Case {
    int file, kind;
  } cases[] = {{256, 256}, {65537, 65535}, {-1, 0}, {2147483647, 65535}};
  int id = 60;
  for (const Case& c : cases) {
    AddGoods(id, Def("Odd", c.file));
    const int slot = gc_GoodsKindList.Load(id);
    ASSERT_NE(slot, 0) << c.file;
    EXPECT_EQ(gc_GoodsKindList.GetKind(slot), c.kind) << c.file;
    gc_GoodsKindList.Release(slot);
    ++id;
  }
}

TEST_F(GoodsKindTest, IconsAreSizedInCellsOfTheGoodsScreen) {
  // The cell pitch is the layout's box plus its border.
  struct Case {
    // Sizes round up to whole cells: with a pitch of 22 + 2 = 24, a width of 50 needs 3 cells and
    // a height of 20 needs 1. An exact 48 stays at 2, while 49 takes 3.
    int w, h, boxW, boxH, border, cellsW, cellsH;
  } cases[] = {
      {50, 20, 22, 22, 2, 3, 1}, {48, 49, 24, 24, 0, 2, 3}, {1, 24, 24, 24, 0, 1, 1},
      {50, 50, 0, 25, 0, 0, 2},  // a pitch of 0 leaves that size at 0
  };
  int id = 1;
  for (const Case& c : cases) {
    WriteCellLayout(c.boxW, c.boxH, c.border);
    // Each case needs a number of its own: the earlier slots are still loaded, and loading the
    // same number would return the old definition with its old size.
    AddGoods(id, Def("G", 9), c.w, c.h);
    const int slot = gc_GoodsKindList.Load(id);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(gc_GoodsKindList.Get(slot)->Width, c.cellsW) << c.w << " " << c.boxW;
    EXPECT_EQ(gc_GoodsKindList.Get(slot)->Height, c.cellsH) << c.h << " " << c.boxH;
    ++id;
  }
  // Without the goods screen's layout the sizes stay 0.
  Write("ini/ui/GOODS/GoodsBox.ini", "");
  AddGoods(id, Def("G", 9), 50, 50);
  EXPECT_EQ(gc_GoodsKindList.Get(gc_GoodsKindList.Load(id))->Width, 0);
}

TEST_F(GoodsKindTest, ADefinitionWithoutIconIsDiscardedUnlessItIsMoney) {
  // An icon width of 0 writes no icon file, though the INI still names one.
  AddGoods(7, Def("NoIcon", 1), 0);
  AddGoods(13, Def("Gold", 13), 0);
  EXPECT_EQ(gc_GoodsKindList.Load(7), 0);
  EXPECT_EQ(gc_GoodsKindList.GetFreeSlot(), 1);
  EXPECT_EQ(gc_GoodsKindList.FindById(7), 0);
  // The freed slot is taken by the next definition and holds only it.
  const int gold = gc_GoodsKindList.Load(13);
  EXPECT_EQ(gold, 1);
  EXPECT_EQ(gc_GoodsKindList.GetIcon(gold), 0);
  EXPECT_NE(gc_GoodsKindList.GetGroundImage(gold), 0);
  EXPECT_EQ(gc_GoodsKindList.Get(gold)->RefCount, 1);
}

TEST_F(GoodsKindTest, MissingFilesGivePlaceholdersOrNothing) {
  // A listed INI file that is missing: the placeholder name and intro, nothing else.
  m_names.files.emplace_back(3, "missing.ini");
  AddGoods(4, Def("Axe", 1), 30, 30, /*ground=*/false);
  const int ph = gc_GoodsKindList.Load(3);
  ASSERT_NE(ph, 0);
  EXPECT_STREQ(gc_GoodsKindList.Get(ph)->Name, "\xA6\x57\xA6\x72\xBF\xF9\xBB\x7E");  // 名字錯誤
  EXPECT_STREQ(gc_GoodsKindList.GetIntro(ph), "\xA8\x53\xA6\xB3\xC2\xB2\xA4\xB6");  // 沒有簡介
  // With no INI file to read, the missing icon does not discard the definition.
  EXPECT_EQ(gc_GoodsKindList.GetIcon(ph), 0);
  // A missing ground sprite is logged; the definition stays.
  const int axe = gc_GoodsKindList.Load(4);
  ASSERT_NE(axe, 0);
  EXPECT_EQ(gc_GoodsKindList.GetGroundImage(axe), 0);
  EXPECT_TRUE(LogHas("Error load the ground image file of goods ground4.mpc !"));
  // A number Goods.ini does not list loads nothing and leaves no used slot behind.
  const int free = gc_GoodsKindList.GetFreeSlot();
  EXPECT_EQ(gc_GoodsKindList.Load(99), 0);
  EXPECT_EQ(gc_GoodsKindList.GetFreeSlot(), free);
  // Without Goods.ini.
  ClearDebugLog();
  std::remove((Root() + "/ini/Goods.ini").c_str());
  EXPECT_EQ(gc_GoodsKindList.Load(5), 0);
  EXPECT_EQ(gc_GoodsKindList.PickRandomId(1, 1), 0);
  // Each of the two failed calls logs the same line, the random pick included. The log was cleared
  // first, so the whole text can be compared.
  EXPECT_EQ(DebugLogText(), "TGoodsKindList::Load() Failed !\r\nTGoodsKindList::Load() Failed !\r\n");
  // Loaded definitions are still found without it.
  EXPECT_EQ(gc_GoodsKindList.Load(4), axe);
}

TEST_F(GoodsKindTest, AFullListGivesNoSlot) {
  for (int id = 1; id <= 100; ++id) {
    char file[16];
    std::snprintf(file, sizeof(file), "g%03d.ini", id);
    m_names.files.emplace_back(id, file);
    writers::GoodsDefinition d = Def("G", 9);
    d.image = "shared.rpc";
    d.ground = "shared.mpc";
    // Files are written directly instead of through AddGoods, so that all definitions share one
    // icon and ground sprite and Goods.ini is written once.
    Write(std::string("ini/Goods/") + file, writers::GoodsDefinitionIni(d));
  }
  Write("Gfx/Goods/shared.rpc", IconFile(10, 10));
  Write("Gfx/Goods/shared.mpc", GroundFile());
  WriteNameList();
  // Slots are given out from 1 upwards, so number and slot agree here. With slot 0 unused there is
  // room for 99, and the hundredth load fails.
  for (int id = 1; id <= 99; ++id) ASSERT_EQ(gc_GoodsKindList.Load(id), id);
  EXPECT_EQ(gc_GoodsKindList.Load(100), 0);
  gc_GoodsKindList.ReleaseAll();
  EXPECT_EQ(gc_GoodsKindList.GetFreeSlot(), 1);
}

TEST_F(GoodsKindTest, RandomIdsDrawFromTheLevelsRange) {
  m_names.levels = {4, 3, 5};  // level 1: 0..3, level 2: 4..6, level 3: 7..11
  WriteNameList();
  struct Case {
    int level, lo, hi;
  } cases[] = {{1, 0, 3}, {2, 4, 6}, {3, 7, 11}};
  for (const Case& c : cases) {
    std::srand(11);
    // One counter for each number of the three levels: 4 + 3 + 5 = 12.
    std::vector<int> seen(12);
    for (int i = 0; i < 400; ++i) {
      const int id = gc_GoodsKindList.PickRandomId(c.level, 1);
      ASSERT_GE(id, c.lo);
      ASSERT_LE(id, c.hi);
      ++seen[id];
    }
    for (int id = c.lo; id <= c.hi; ++id) EXPECT_GT(seen[id], 0) << c.level << " " << id;
  }
  // Unforced: the draws of rand() decide, 87 to 99 giving a number.
  std::srand(5);
  std::vector<int> got;
  for (int i = 0; i < 500; ++i) got.push_back(gc_GoodsKindList.PickRandomId(3, 0));
  std::srand(5);
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    const int r = std::rand() % 100;
    // The second draw is made only on a hit, so one rand() call more or fewer in PickRandomId
    // would shift the later results. Level 3 starts at 4 + 3 = 7, so a hit cannot be mistaken for
    // the 0 of a miss.
    const int want = r > 86 ? 7 + std::rand() % 5 : 0;
    ASSERT_EQ(got[i], want) << i;
    hits += want != 0;
  }
  // 13 of 100 values hit, so about 65 of the 500 draws are expected.
  EXPECT_GT(hits, 40);
  EXPECT_LT(hits, 100);
  // A level without count draws nothing.
  std::srand(5);
  EXPECT_EQ(gc_GoodsKindList.PickRandomId(0, 1), 0);
  EXPECT_EQ(gc_GoodsKindList.PickRandomId(4, 1), 0);
  // If the refused levels had called rand(), this would not be the first number after the seed.
  const int next = std::rand();
  std::srand(5);
  EXPECT_EQ(next, std::rand());
}

TEST_F(GoodsKindTest, GoldComesFromTheNameList) {
  AddGoods(13, Def("Gold", 13), 0);
  m_names.gold = 13;
  WriteNameList();
  const int slot = gc_GoodsKindList.LoadGold(1);
  ASSERT_NE(slot, 0);
  EXPECT_EQ(gc_GoodsKindList.Get(slot)->Id, 13);
  EXPECT_EQ(gc_GoodsKindList.LoadGold(2), 0);
  // The refused LoadGold(2) must not add a reference to the gold already loaded.
  EXPECT_EQ(gc_GoodsKindList.Get(slot)->RefCount, 1);
}

TEST_F(GoodsKindTest, PurgedIconsDecodeAgain) {
  AddGoods(1, Def("A", 1), 20, 20);
  const int slot = gc_GoodsKindList.Load(1);
  TRle16* icon = gc_Rle16Lib.Item(gc_GoodsKindList.GetIcon(slot));
  ASSERT_EQ(icon->LoadFrames(), 1);
  EXPECT_TRUE(icon->FramesPresent());
  gc_GoodsKindList.PurgeIcons();
  // Purging drops the decoded frames but not the library item, so the pointer taken before can
  // still be asked.
  EXPECT_FALSE(icon->FramesPresent());
}
