// The item box: placing goods in its grid, the lockable rows, picks and drops, and its cells file.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/data/file.h"
#include "gui/controls/itembox.h"
#include "tests/gui/gui_root.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"
#include "screens/goods/goodsbox.h"

namespace {

// A probe after the box in its chain: it records the codes that reach it.
class Later : public TvWindow {
 public:
  Later() { m_bVisible = 1; }
  void HandleEvent(TMessage* msg) override { seen.push_back(msg->message); }
  std::vector<uint32_t> seen;
};

}  // namespace

class ItemBoxTest : public GuiRootTest {
 protected:
  void SetUp() override {
    GuiRootTest::SetUp();
    gc_GoodsKindList.ReleaseAll();
    // Goods definitions of slots 1 to 4: Kind, size in cells and icon.
    Define(1, 3, 1, 2, 501);
    Define(2, 5, 2, 3, 502);
    Define(3, 3, 1, 1, 503);
    Define(4, 7, 2, 2, 0);  // a kind without icon
    m_board = art.AddRle("board.rpc", 180, 150, 5);
  }
  void TearDown() override {
    for (int i = 1; i < TGoodsKindList::kSlots; ++i)
      if (TGoodsKind* k = gc_GoodsKindList.Edit(i)) k->Icon = 0;  // the icons are not the library's
    gc_GoodsKindList.ReleaseAll();
    GuiRootTest::TearDown();
  }
  static void Define(int slot, int kind, int w, int h, int icon) {
    TGoodsKind* k = gc_GoodsKindList.Edit(slot);
    std::snprintf(k->IniFile, sizeof(k->IniFile), "g%d.ini", slot);
    k->Kind = static_cast<uint16_t>(kind);
    k->Width = static_cast<int16_t>(w);
    k->Height = static_cast<int16_t>(h);
    k->Icon = static_cast<int16_t>(icon);
    k->RefCount = 1;
  }
  static TGoodsItem Item(int kindSlot, int slot) {
    TGoodsItem item;
    item.Zero();
    item.KindSlot = static_cast<uint16_t>(kindSlot);
    item.Slot = static_cast<uint16_t>(slot);
    return item;
  }
  // 6 x 8 cells of 28 pixels with a border of 2 (pitch 30), the first at (5, 6) in the box at
  // (100, 100); a board of 5 frames at level 2.
  writers::ItemBoxIni Layout68() {
    writers::ItemBoxIni ini{.rect = {100, 100, 185, 250},
                            .itemStyle = 0,
                            .widthNum = 6,
                            .heightNum = 8,
                            .borderWidth = 2,
                            .boardLeft = 3,
                            .boardTop = 160,
                            .boxWidth = 28,
                            .boxHeight = 28,
                            .itemLeft = 3,
                            .itemTop = 4,
                            .boardLevel = 2,
                            .board = "board.rpc"};
    for (int i = 0; i < 5; ++i) ini.boardH[i] = 10 * i;
    return ini;
  }
  void Make(TvItemBox& box, const writers::ItemBoxIni& ini) {
    ASSERT_EQ(box.Init(Layout("ui/box.ini", ini).c_str()), 1);
    box.Move(TPoint{});
  }
  static std::vector<int> Slots(TvItemBox& box) {
    std::vector<int> v;
    for (int i = 0; i < box.CellCount(); ++i) v.push_back(box.GetCell(i % box.m_sWidthNum, i / box.m_sWidthNum)->slot);
    return v;
  }
  // The screen point of cell (x, y) plus (dx, dy).
  static TPoint At(int x, int y, int dx = 10, int dy = 10) {
    return TPoint{100 + 5 + 30 * x + dx, 100 + 6 + 30 * y + dy};
  }
  int m_board = 0;
};

TEST_F(ItemBoxTest, TheBoardLevelOpensRows) {
  TvGoodsBox box;
  Make(box, Layout68());
  EXPECT_EQ(box.CellCount(), 48);
  EXPECT_EQ(box.m_sBoardFrames, 5);
  // Rows 0 to 4 are open (8 - 5 + 2).
  EXPECT_EQ(box.TestArea(0, 4, 1, 2, 0), -1);
  EXPECT_EQ(box.TestArea(0, 3, 1, 2, 0), 0);
  EXPECT_EQ(box.TestArea(5, 0, 2, 1, 0), -1);
  EXPECT_EQ(box.TestArea(0, 0, 0, 1, 0), -1);
  EXPECT_EQ(box.TestArea(-1, 0, 1, 1, 0), -1);
  EXPECT_EQ(box.GetUsableCells(), 30);
  int w = 0, h = 0;
  box.GetCellPitch(&w, &h);
  EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({30, 30}));
  int x = 0, y = 0;
  box.IndexToCell(13, &x, &y);
  EXPECT_EQ(std::vector<int>({x, y}), std::vector<int>({1, 2}));
  EXPECT_EQ(box.GetCell(0, 8), nullptr);
  EXPECT_EQ(box.GetCell(5, 7)->x, 5 + 150);
  EXPECT_EQ(box.GetCell(5, 7)->y, 6 + 210);

  // The board covers the locked rows at its level's offset; with every row open it is gone.
  box.Draw();
  ASSERT_EQ(art.drawn.size(), 1u);
  EXPECT_EQ(std::vector<int>({art.drawn[0].slot, art.drawn[0].x, art.drawn[0].y, art.drawn[0].frame}),
            std::vector<int>({m_board, 103, 260 + 20, 2}));
  box.SetRows(5);
  EXPECT_EQ(box.m_sBoardLevel, 5);
  EXPECT_EQ(box.GetUsableCells(), 48);
  art.Clear();
  box.Draw();
  EXPECT_TRUE(art.drawn.empty());
  box.SetRows(6);  // past the board's frames
  EXPECT_EQ(box.m_sBoardLevel, 5);
}

TEST_F(ItemBoxTest, PlacingAndFindingRoom) {
  TvGoodsBox box;
  Make(box, Layout68());
  const TGoodsItem big = Item(2, 7);  // 2 x 3
  ASSERT_EQ(box.PlaceItem(1, 1, &big), 1);
  std::vector<int> covered;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      const TItemCell* c = box.GetCell(x, y);
      const bool in = x >= 1 && x <= 2 && y >= 1 && y <= 3;
      EXPECT_EQ(c->slot, in ? 7 : 0) << x << "," << y;
      EXPECT_EQ(c->icon, in ? 502 : 0) << x << "," << y;
      if (in) covered.push_back(c->covered);
    }
  EXPECT_EQ(covered, (std::vector<int>{0, 1, 1, 1, 1, 1}));
  box.Draw();
  std::vector<int> icons;
  for (const auto& d : art.drawn)
    if (d.slot == 502) icons.push_back(d.x), icons.push_back(d.y);
  EXPECT_EQ(icons, (std::vector<int>{100 + 5 + 30, 100 + 6 + 30}));  // once, at the origin cell

  // Two items in one area: the first met row by row, then, ignoring it, the second.
  const TGoodsItem small = Item(3, 9);
  ASSERT_EQ(box.PlaceItem(0, 2, &small), 1);
  EXPECT_EQ(box.TestArea(0, 1, 3, 2, 0), 7);
  EXPECT_EQ(box.TestArea(0, 1, 3, 2, 7), 9);
  EXPECT_EQ(box.TestArea(0, 1, 3, 2, 9), 7);

  // AddItem takes the first free place row by row; HasRoomFor finds it without placing.
  const TGoodsItem tall = Item(1, 11);  // 1 x 2
  EXPECT_EQ(box.HasRoomFor(&tall), 1);
  EXPECT_EQ(box.GetCell(0, 0)->slot, 0);
  ASSERT_EQ(box.AddItem(&tall), 1);
  EXPECT_EQ(box.GetCell(0, 0)->slot, 11);
  EXPECT_EQ(box.GetCell(0, 1)->slot, 11);
  // Refusals: no own slot, no definition, a Kind the box does not take, outside the open rows.
  const TGoodsItem noSlot = Item(3, 0), noDef = Item(50, 12);
  EXPECT_EQ(box.AddItem(&noSlot), 0);
  EXPECT_EQ(box.AddItem(&noDef), 0);
  EXPECT_EQ(box.HasRoomFor(&noDef), 0);
  EXPECT_EQ(box.PlaceItem(0, 4, &tall), 0);
  EXPECT_EQ(box.PlaceItem(-1, 0, &small), 0);
  box.m_sItemStyle = 5;
  EXPECT_EQ(box.PlaceItem(5, 0, &small), 0);
  EXPECT_EQ(box.PlaceItem(3, 0, &big), 1);
  // Full: nothing is left for a 2 x 3 item.
  while (box.AddItem(&big)) {
  }
  EXPECT_EQ(box.HasRoomFor(&big), 0);

  box.RemoveItem(7);
  EXPECT_EQ(box.TestArea(1, 1, 2, 3, 0), 0);
  box.Clear();
  EXPECT_EQ(Slots(box), std::vector<int>(48, 0));
}

TEST_F(ItemBoxTest, LoweringTheBoardEvictsWhatReachesTheClosingRows) {
  writers::ItemBoxIni ini = Layout68();
  ini.boardLevel = 3;  // rows 0 to 5
  TvGoodsBox box;
  Make(box, ini);
  const TGoodsItem top = Item(1, 1), middle = Item(3, 2), low = Item(2, 3), bottom = Item(3, 4);
  ASSERT_EQ(box.PlaceItem(0, 0, &top), 1);     // rows 0 and 1
  ASSERT_EQ(box.PlaceItem(1, 3, &middle), 1);  // row 3
  ASSERT_EQ(box.PlaceItem(2, 2, &low), 1);     // rows 2 to 4
  ASSERT_EQ(box.PlaceItem(5, 5, &bottom), 1);  // row 5
  box.SetRows(1);                              // rows 0 to 3 stay open
  EXPECT_EQ(box.m_sBoardLevel, 1);
  const std::vector<TMessage> m = Posted();
  std::vector<uint32_t> evicted;
  for (const TMessage& x : m) {
    EXPECT_EQ(x.message, 107u);
    EXPECT_EQ(x.target, box.m_dwId);
    evicted.push_back(x.p1);
  }
  EXPECT_EQ(evicted, (std::vector<uint32_t>{3, 4}));
  box.SetRows(2);  // raising posts nothing
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ItemBoxTest, PicksDropsRightPressesAndTips) {
  writers::ItemBoxIni ini = Layout68();
  ini.itemStyle = 3;
  TvGoodsBox box;
  Make(box, ini);
  Later later;
  box.AddNext(&later);
  const TGoodsItem item = Item(1, 6);
  ASSERT_EQ(box.PlaceItem(2, 1, &item), 1);

  // A press on an occupied cell with nothing carried: 100 and 104, and the press goes no further.
  TPoint p = At(2, 2);
  TMessage press = Send(box, 22, p.x, p.y);
  EXPECT_EQ(press.message, 0u);
  EXPECT_EQ(later.seen, std::vector<uint32_t>{0});
  std::vector<TMessage> m = Posted();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(std::vector<uint32_t>({m[0].message, m[0].p1, m[0].p2, m[1].message}),
            std::vector<uint32_t>({100, 6, 3, 104}));
  EXPECT_EQ(gc_Mouse.m_pDragHeld, &box.m_bHeld);
  EXPECT_EQ(gc_Mouse.m_nDragPic, 501);
  // The owner fills the carried words; while carried, no right press or second pick.
  gc_Mouse.m_wDragKind = 3;
  gc_Mouse.m_sHotX = gc_Mouse.m_sHotY = 14;
  Send(box, 25, p.x, p.y);
  EXPECT_TRUE(Posted().empty());
  // A drop lands at the picture's corner: 9 pixels up and left of the pointer.
  p = At(4, 0, 3, 3);
  press = Send(box, 22, p.x, p.y);
  m = Posted();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(std::vector<uint32_t>({m[0].message, m[0].p1, m[0].p2}), std::vector<uint32_t>({101, 3, 0}));
  EXPECT_EQ(press.message, 0u);
  // Just outside the box, the corner inside: a drop still.
  Send(box, 22, 100 + 185 + 2, 100 + 50);
  m = Posted();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].p1, 6u + 6u * 1u - 1u);  // the last column of row 1
  // A Kind the box does not take: nothing.
  gc_Mouse.m_wDragKind = 4;
  Send(box, 22, p.x, p.y);
  EXPECT_TRUE(Posted().empty());

  // Nothing carried again: a right press, tips for occupied cells only.
  ResetMouse();
  box.m_bHeld = 0;
  p = At(2, 1);
  Send(box, 25, p.x, p.y);
  p = At(0, 0);
  Send(box, 28, p.x, p.y);
  p = At(2, 2);
  Send(box, 28, p.x, p.y);
  Send(box, 28, p.x, p.y);
  Send(box, 27, p.x, p.y);
  m = Posted();
  std::vector<std::vector<uint32_t>> got;
  for (const TMessage& x : m) got.push_back({x.message, x.p1, x.p2});
  EXPECT_EQ(got, (std::vector<std::vector<uint32_t>>{{102, 8, 6}, {104, 0, 0}, {103, 6, 14}, {104, 0, 0}}));
  // With ShowTip an empty cell shows one too, and a pick from it with ItemStyleEx carries nothing.
  box.m_bShowTip = 1;
  box.m_sItemStyleEx = 8;
  p = At(0, 0);
  Send(box, 28, p.x, p.y);
  Send(box, 22, p.x, p.y);
  got.clear();
  for (const TMessage& x : Posted()) got.push_back({x.message, x.p1, x.p2});
  EXPECT_EQ(got, (std::vector<std::vector<uint32_t>>{{103, 0, 0}, {100, 0, 8}, {104, 0, 0}}));
  // Right of the last column (inside a wider box) is no cell.
  ResetMouse();
  box.m_bHeld = 0;
  box.m_nWidth = 300;
  box.Move(TPoint{});
  Send(box, 22, 100 + 5 + 30 * 6 + 10, 100 + 10);
  EXPECT_TRUE(Posted().empty());
}

TEST_F(ItemBoxTest, OccupiedCellsAreFilledWithTheBackColour) {
  writers::ItemBoxIni ini = Layout68();
  ini.showBack = 1;
  ini.backColor = "52,18,99";
  TvGoodsBox box;
  Make(box, ini);
  const TGoodsItem item = Item(3, 2);
  ASSERT_EQ(box.PlaceItem(1, 0, &item), 1);
  box.Draw();
  const int x0 = 100 + 5 + 30, y0 = 100 + 6;
  EXPECT_EQ(Px(x0, y0), 0x1234);
  EXPECT_EQ(Px(x0 + 26, y0 + 26), 0x1234);
  EXPECT_EQ(Px(x0 + 27, y0), 0);  // 27 x 27 pixels
  EXPECT_EQ(Px(x0, y0 + 27), 0);
  EXPECT_EQ(Px(x0 - 30, y0), 0);
}

TEST_F(ItemBoxTest, CellsRoundTripWithTheSameGoods) {
  TGoodsList goods;
  ASSERT_EQ(goods.Alloc(20), 1);
  *goods.Item(5) = Item(2, 5);
  *goods.Item(6) = Item(3, 6);
  TvGoodsBox box;
  Make(box, Layout68());
  ASSERT_EQ(box.PlaceItem(0, 0, goods.Item(5)), 1);
  ASSERT_EQ(box.PlaceItem(4, 2, goods.Item(6)), 1);
  TFile out;
  ASSERT_TRUE(out.Create("\\cells.dat"));
  ASSERT_EQ(box.SaveCells(out), 1);
  out.Close();
  const std::string saved = ReadBack("cells.dat");
  ASSERT_EQ(saved.size(), 2u + 48 * 14);

  // The icons are the slots of this run: a load takes them from the goods' kinds again.
  Define(2, 5, 2, 3, 602);
  TvGoodsBox back;
  Make(back, Layout68());
  TFile in;
  ASSERT_TRUE(in.Open("\\cells.dat"));
  ASSERT_EQ(back.LoadCells(in, goods), 1);
  EXPECT_EQ(Slots(back), Slots(box));
  EXPECT_EQ(back.GetCell(1, 2)->icon, 602);
  Define(2, 5, 2, 3, 502);
  in.Close();
  ASSERT_TRUE(in.Open("\\cells.dat"));
  ASSERT_EQ(back.LoadCells(in, goods), 1);
  TFile again;
  ASSERT_TRUE(again.Create("\\again.dat"));
  ASSERT_EQ(back.SaveCells(again), 1);
  again.Close();
  EXPECT_EQ(ReadBack("again.dat"), saved);
}

TEST_F(ItemBoxTest, LoadedCellsAreCheckedAgainstTheGoods) {
  TGoodsList goods;
  ASSERT_EQ(goods.Alloc(10), 1);
  *goods.Item(1) = Item(3, 1);
  *goods.Item(2) = Item(4, 2);  // a kind without icon
  std::vector<writers::ItemCell> cells(50);
  cells[0] = {0, 5, 6, 28, 28, 77, 1};    // kept, its icon from the kind
  cells[1] = {0, 35, 6, 28, 28, 77, 2};   // no icon: emptied
  cells[2] = {1, 65, 6, 28, 28, 77, 9};   // slot 9 holds no goods
  cells[3] = {0, 95, 6, 28, 28, 77, 10};  // past the list
  cells[4] = {0, 125, 6, 28, 28, 77, -3};
  cells[49] = {0, 0, 0, 1, 1, 77, 1};  // past the box's 48 cells: skipped
  Write("c.dat", writers::ItemCellsFile(cells));
  TvGoodsBox box;
  Make(box, Layout68());
  TFile in;
  ASSERT_TRUE(in.Open("\\c.dat"));
  ASSERT_EQ(box.LoadCells(in, goods), 1);
  std::vector<std::vector<int>> got;
  for (int i = 0; i < 5; ++i) {
    const TItemCell* c = box.GetCell(i, 0);
    got.push_back({c->covered, c->x, c->icon, c->slot});
  }
  EXPECT_EQ(got, (std::vector<std::vector<int>>{
                     {0, 5, 503, 1}, {0, 35, 0, 0}, {0, 65, 0, 0}, {0, 95, 0, 0}, {0, 125, 0, 0}}));
  EXPECT_EQ(box.GetCell(5, 7)->slot, 0);

  // A file shorter than its count changes nothing.
  const TGoodsItem item = Item(3, 1);
  box.PlaceItem(3, 3, &item);
  const std::vector<int> before = Slots(box);
  Write("short.dat", writers::ItemCellsFile(std::vector<writers::ItemCell>(3, {0, 0, 0, 0, 0, 0, 1}), 48));
  ASSERT_TRUE(in.Open("\\short.dat"));
  EXPECT_EQ(box.LoadCells(in, goods), 0);
  EXPECT_EQ(Slots(box), before);
}

TEST_F(ItemBoxTest, CraftedLayoutsLoadSafely) {
  struct Case {
    const char* what;
    writers::ItemBoxIni ini;
    int loads;
  };
  auto with = [this](auto change) {
    writers::ItemBoxIni ini = Layout68();
    change(ini);
    return ini;
  };
  const Case cases[] = {
      {"pitch 0", with([](auto& i) { i.boxWidth = i.borderWidth = 0; }), 0},
      {"height pitch 0", with([](auto& i) { i.boxHeight = 0, i.borderWidth = 0; }), 0},
      {"negative pitch", with([](auto& i) { i.boxWidth = -5; }), 0},
      {"cells past 16 bits", with([](auto& i) { i.widthNum = 200, i.heightNum = 200; }), 0},
      {"no columns", with([](auto& i) { i.widthNum = 0; }), 0},
      {"negative rows", with([](auto& i) { i.heightNum = -8; }), 0},
      {"board level 9", with([](auto& i) { i.boardLevel = 9; }), 1},
      {"board level -3", with([](auto& i) { i.boardLevel = -3; }), 1},
      {"fewer rows than the lockable ones", with([](auto& i) { i.heightNum = 2; }), 1},
  };
  const TGoodsItem item = Item(3, 1);
  for (const Case& c : cases) {
    ClearDebugLog();
    TvGoodsBox box;
    EXPECT_EQ(box.Init(Layout("ui/bad.ini", c.ini).c_str()), c.loads) << c.what;
    box.Move(TPoint{});
    EXPECT_GE(box.m_sBoardLevel, 0) << c.what;
    EXPECT_LE(box.m_sBoardLevel, 5) << c.what;
    if (!c.loads) {
      EXPECT_EQ(box.CellCount(), 0) << c.what;
      EXPECT_NE(DebugLogText().find("Error Open the file \\ui\\bad.ini"), std::string::npos) << c.what;
    }
    box.AddItem(&item);
    box.TestArea(0, 0, 1, 1, 0);
    box.SetRows(0);
    box.GetUsableCells();
    for (uint32_t code : {22u, 25u, 28u, 27u}) Send(box, code, 150, 150);
    box.Draw();
    box.PurgeAll();
    Posted();
    ResetMouse();
  }
  TvGoodsBox missing;
  EXPECT_EQ(missing.Init("\\ui\\none.ini"), 0);
  EXPECT_NE(DebugLogText().find("TvDragBox::Init(\\ui\\none.ini) Open Error"), std::string::npos);
}
