/*
 * Keeps a grid of cells in which an item fills a rectangle, draws it and posts what the mouse does
 * to it. Init builds m_pCells; when it fails, the pointer is null and m_sCellCount 0, which the
 * methods take as no cells. PlaceItem puts an item's slot and icon in every cell it fills, with
 * covered set in all but the top-left one, and drawing, removing and row closing rest on that.
 * Pick and Drop leave the cells alone; they change through PlaceItem, AddItem, RemoveItem, Clear
 * and the loads.
 */
#include "gui/controls/itembox.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/data/file.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"
#include "platform/bytes.h"

namespace {

constexpr int kCellBytes = 14;

// The order of the words is the saved format, and GetCellBytes reads the same one; changing either
// alone garbles stored cells.
void PutCell(uint8_t* p, const TItemCell& c) {
  const int16_t words[7] = {c.covered, c.x, c.y, c.width, c.height, c.icon, c.slot};
  for (int i = 0; i < 7; ++i) plat::PutLe16(p + 2 * i, static_cast<uint16_t>(words[i]));
}

// The braces fill TItemCell's members in the order they are declared, which has to match the words
// of PutCell.
TItemCell GetCellBytes(const uint8_t* p) {
  auto w = [p](int i) { return static_cast<int16_t>(plat::Le16(p + 2 * i)); };
  return TItemCell{w(0), w(1), w(2), w(3), w(4), w(5), w(6)};
}

}  // namespace

int TvItemBox::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvDragBox")) return 0;
  ReadRect(ini);
  ReadIniIntIn(ini, "Init", "ItemStyle", 0, m_sItemStyle);
  ReadIniIntIn(ini, "Init", "ItemStyleEx", 0, m_sItemStyleEx);
  ReadIniIntAs(ini, "Init", "ShowBack", 0, m_cShowBack);
  char text[80];
  ini.GetString("Init", "BackColor", "", text, sizeof(text));
  ParseColor(text, m_BackColor);
  ReadIniIntAs(ini, "Init", "ShowTip", 0, m_bShowTip);
  ReadIniIntIn(ini, "Init", "WidthNum", 0, m_sWidthNum);
  ReadIniIntIn(ini, "Init", "HeightNum", 0, m_sHeightNum);
  ReadIniPlace(ini, "Init", "BorderWidth", 0, m_sBorderWidth);
  ReadIniPlace(ini, "Init", "BoardLeft", 0, m_sBoardLeft);
  ReadIniPlace(ini, "Init", "BoardTop", 0, m_sBoardTop);
  ReadIniPlace(ini, "Init", "BoxWidth", 0, m_sBoxWidth);
  ReadIniPlace(ini, "Init", "BoxHeight", 0, m_sBoxHeight);
  ReadIniPlace(ini, "Init", "ItemLeft", 0, m_sItemLeft);
  ReadIniPlace(ini, "Init", "ItemTop", 0, m_sItemTop);
  // Open rows are HeightNum - 5 + the level: never more than the rows there are.
  m_sBoardLevel = static_cast<int16_t>(std::clamp(IniInt(ini, "Init", "BoardLevel", 0), 0, kLockRows));
  for (int i = 0; i < 5; ++i) {
    char key[16] = "BoardH0";
    key[6] = static_cast<char>('0' + i);
    ReadIniPlace(ini, "Init", key, 0, m_sBoardH[i]);
  }
  ini.GetString("Init", "Image", "", text, sizeof(text));
  m_nImage = GuiArt().RleLoad(text, 2);
  ini.GetString("Init", "Board", "", text, sizeof(text));
  m_sBoard = static_cast<int16_t>(GuiArt().RleLoad(text, 2));
  m_sBoardFrames = static_cast<int16_t>(GuiArt().RleFrames(m_sBoard));

  // The cell count is a 16-bit number, and the pitches divide a point into a cell.
  m_pCells.reset();
  m_sCellCount = 0;
  // 200 by 200 makes 40000 cells, more than the 32767 the count can hold, and is refused.
  const int64_t count = int64_t{m_sWidthNum} * m_sHeightNum;
  const bool fits = m_sWidthNum > 0 && m_sHeightNum > 0 && count <= INT16_MAX && m_sBoxWidth + m_sBorderWidth > 0 &&
                    m_sBoxHeight + m_sBorderWidth > 0;
  if (fits) m_pCells.reset(new (std::nothrow) TItemCell[static_cast<size_t>(count)]());
  if (!m_pCells) {
    DebugLog("Error Open the file %s", path);
    return 0;
  }
  m_sCellCount = static_cast<int16_t>(count);
  for (int i = 0; i < m_sCellCount; ++i) {
    TItemCell& c = m_pCells[static_cast<size_t>(i)];
    const int cx = i % m_sWidthNum, cy = i / m_sWidthNum;
    // A cell's place is a 16-bit word of its record: far cells of a wide pitch stop at its end.
    c.x = HeldSum(m_sItemLeft, int64_t{cx + 1} * m_sBorderWidth + int64_t{cx} * m_sBoxWidth);
    // A border comes before each cell: with ItemTop 10, borders of 2 and boxes 30 high, row 1
    // starts at 10 + 2 x 2 + 30 = 44.
    c.y = HeldSum(m_sItemTop, int64_t{cy + 1} * m_sBorderWidth + int64_t{cy} * m_sBoxHeight);
    c.width = m_sBoxWidth;
    c.height = m_sBoxHeight;
  }
  m_bHeld = m_bHover = 0;
  m_bVisible = 1;
  return 1;
}

void TvItemBox::Draw() {
  if (!m_pCells) return;
  TGuiArt& art = GuiArt();
  const int left = m_rcScreen.left, top = m_rcScreen.top;
  art.RleDraw(m_nImage, left, top, 0);
  if (m_cShowBack && m_sBoxWidth > 1 && m_sBoxHeight > 1) {
    const auto colour = static_cast<uint16_t>(m_BackColor[0] | m_BackColor[1] << 8);
    for (int i = 0; i < m_sCellCount; ++i) {
      const TItemCell& c = m_pCells[static_cast<size_t>(i)];
      if (!c.icon) continue;
      DrawFilledRect(plat::Rect{left + c.x, top + c.y, left + c.x + m_sBoxWidth - 2, top + c.y + m_sBoxHeight - 2},
                     colour);
    }
  }
  for (int i = 0; i < m_sCellCount; ++i) {
    const TItemCell& c = m_pCells[static_cast<size_t>(i)];
    // Covered cells hold the icon too, which marks them for the fill above; the top-left one alone
    // draws it, so the picture appears once.
    if (c.icon && !c.covered) art.RleDraw(c.icon, left + c.x, top + c.y, 0);
  }
  // Each level below five has its offset; at the board's last level no frame is left to draw.
  if (m_sBoardLevel < m_sBoardFrames && m_sBoardLevel < kLockRows)
    art.RleDraw(m_sBoard, left + m_sBoardLeft, top + m_sBoardTop + m_sBoardH[m_sBoardLevel], m_sBoardLevel);
}

void TvItemBox::PurgeAll() {
  TvWindow::PurgeAll();
  GuiArt().RlePurge(m_sBoard);
}

int TvItemBox::CellAt(int x, int y) const {
  if (!m_pCells) return -1;
  // A drop tests the carried picture's corner, which can lie left of or above the box while the
  // pointer is inside; it then counts as column or row 0. With a pitch of 32, a point 70 from the
  // left is in column 2.
  const int64_t column = std::max<int64_t>(0, int64_t{x} - m_rcScreen.left) / (m_sBoxWidth + m_sBorderWidth);
  const int64_t row = std::max<int64_t>(0, int64_t{y} - m_rcScreen.top) / (m_sBoxHeight + m_sBorderWidth);
  // Right of the last column is no cell (it is not the next row's first).
  if (column >= m_sWidthNum) return -1;
  const int64_t index = row * m_sWidthNum + column;
  return index < m_sCellCount ? static_cast<int>(index) : -1;
}

void TvItemBox::HandleEvent(TMessage* msg) {
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  switch (msg->message) {
    case 22: {
      if (!m_pCells) return;
      // The carried picture's corner, where a drop lands.
      const int cx = x + 5 - gc_Mouse.m_sHotX, cy = y + 5 - gc_Mouse.m_sHotY;
      bool acted = true;
      if (HitTest(x, y)) {
        // A link whose flag is 0 is left from a finished drag, so the press picks up; a flag still
        // set means something is carried, and the press drops it.
        if (gc_Mouse.m_pDragHeld && !*gc_Mouse.m_pDragHeld)
          Pick(x, y);
        else if (gc_Mouse.m_pDragHeld)
          Drop(std::max(cx, 0), std::max(cy, 0));
        else if (!m_bHeld)
          Pick(x, y);
        else
          acted = false;
      } else if (HitTest(cx, cy) && ItemCarried()) {
        Drop(std::max(cx, 0), std::max(cy, 0));
      } else {
        acted = false;
      }
      // The press is used up by clearing its code, even when Pick found an empty cell or Drop
      // refused the kind.
      if (acted) msg->message = 0;
      break;
    }
    case 25: {
      if (ItemCarried() || m_bHeld || !HitTest(x, y)) return;
      const int cell = CellAt(x, y);
      if (cell < 0 || !m_pCells[static_cast<size_t>(cell)].slot) return;
      // p1 is the cell and p2 the slot here; message 103 has them the other way round.
      Post(102, static_cast<uint32_t>(cell), static_cast<uint16_t>(m_pCells[static_cast<size_t>(cell)].slot));
      Post(104);
      break;
    }
    case 27: HideTip(m_bHover); break;
    case 28: {
      if (m_bHover || !HitTest(x, y)) return;
      const int cell = CellAt(x, y);
      if (cell < 0) return;
      const int16_t slot = m_pCells[static_cast<size_t>(cell)].slot;
      // With ShowTip set, an empty cell gets a tip message too, with slot 0.
      if (!m_bShowTip && !slot) return;
      m_bHover = 1;
      Post(103, static_cast<uint16_t>(slot), static_cast<uint32_t>(cell));
      break;
    }
    default: break;
  }
}

void TvItemBox::Pick(int x, int y) {
  const int cell = CellAt(x, y);
  if (cell < 0) return;
  const TItemCell& c = m_pCells[static_cast<size_t>(cell)];
  // An empty cell can be picked only when ItemStyleEx is set; it goes out as slot 0 and leaves the
  // cursor's picture unchanged.
  if (!c.slot && !m_sItemStyleEx) return;
  m_bHeld = 1;
  gc_Mouse.m_pDragHeld = &m_bHeld;
  if (c.slot) {
    gc_Mouse.m_nDragPic = c.icon;
    Post(100, static_cast<uint16_t>(c.slot), static_cast<uint16_t>(m_sItemStyle));
  } else {
    Post(100, 0, static_cast<uint16_t>(m_sItemStyleEx));
  }
  Post(104);
}

void TvItemBox::Drop(int x, int y) {
  const int kind = gc_Mouse.m_wDragKind;
  // With ItemStyle 2 and ItemStyleEx 7, kinds 2 and 7 may be dropped and 3 not; ItemStyle 0 takes
  // any.
  if (kind != m_sItemStyle && m_sItemStyle != 0 && kind != m_sItemStyleEx) return;
  const int cell = CellAt(x, y);
  if (cell < 0) return;
  Post(101, static_cast<uint32_t>(cell), static_cast<uint16_t>(m_pCells[static_cast<size_t>(cell)].slot));
}

// Gives -1 for an area outside the grid or the open rows, 0 for a free one, else the first other
// slot in row order, though more may lie there. With 10 rows at level 2, 7 are open, so y 5 with h
// 3 gives -1. ignoredSlot lets an item be tested against its own old place.
int TvItemBox::TestArea(int x, int y, int w, int h, int ignoredSlot) {
  if (!m_pCells || w <= 0 || h <= 0 || x < 0 || y < 0 || int64_t{x} + w > m_sWidthNum || int64_t{y} + h > OpenRows())
    return -1;
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) {
      const int slot = m_pCells[static_cast<size_t>(row * m_sWidthNum + column)].slot;
      if (slot != 0 && slot != ignoredSlot) return slot;
    }
  return 0;
}

// Writes over whatever lies in the area; the caller makes sure that it is free, as AddItem does
// with FindRoom.
int TvItemBox::PlaceItem(int x, int y, const TGoodsItem* item) {
  TItemGoods::Shape k;
  if (!m_pCells || !m_Goods.ShapeOf(item, k)) return 0;
  if (m_sItemStyle != 0 && m_sItemStyle != k.kind) return 0;
  // An area of no size, or one that starts outside the grid, holds nothing to place.
  if (x < 0 || y < 0 || k.width < 1 || k.height < 1) return 0;
  if (int64_t{y} + k.height > OpenRows() || int64_t{x} + k.width > m_sWidthNum) return 0;
  for (int row = y; row < y + k.height; ++row)
    for (int column = x; column < x + k.width; ++column) {
      TItemCell& c = m_pCells[static_cast<size_t>(row * m_sWidthNum + column)];
      c.slot = static_cast<int16_t>(k.slot);
      c.icon = static_cast<int16_t>(k.icon);
      // A 2 x 2 item at (3, 1) leaves (3, 1) uncovered and covers (4, 1), (3, 2) and (4, 2).
      c.covered = row != y || column != x;
    }
  return 1;
}

// Needs m_pCells, which the callers test. Locked rows drop out by themselves, as TestArea gives -1
// for an area that reaches them.
int TvItemBox::FindRoom(int w, int h) {
  for (int y = 0; y < m_sHeightNum; ++y)
    for (int x = 0; x < m_sWidthNum; ++x)
      if (!m_pCells[static_cast<size_t>(y * m_sWidthNum + x)].slot && TestArea(x, y, w, h, 0) == 0)
        return y * m_sWidthNum + x;
  return -1;
}

int TvItemBox::AddItem(const TGoodsItem* item) {
  TItemGoods::Shape k;
  // Slot 0 marks an empty cell, so an item with it would be placed and still count as empty.
  if (!m_pCells || !m_Goods.ShapeOf(item, k) || k.slot < 1) return 0;
  const int at = FindRoom(k.width, k.height);
  return at >= 0 && PlaceItem(at % m_sWidthNum, at / m_sWidthNum, item);
}

int TvItemBox::HasRoomFor(const TGoodsItem* item) {
  TItemGoods::Shape k;
  return m_pCells && m_Goods.ShapeOf(item, k) && FindRoom(k.width, k.height) >= 0;
}

void TvItemBox::RemoveItem(int slot) {
  for (int i = 0; i < m_sCellCount; ++i) {
    TItemCell& c = m_pCells[static_cast<size_t>(i)];
    if (c.slot == slot) c.covered = c.icon = c.slot = 0;
  }
}

void TvItemBox::Clear() {
  for (int i = 0; i < m_sCellCount; ++i) {
    TItemCell& c = m_pCells[static_cast<size_t>(i)];
    c.covered = c.icon = c.slot = 0;
  }
}

void TvItemBox::SetRows(int level) {
  if (level == m_sBoardLevel || level > m_sBoardFrames || level < 0 || level > kLockRows) return;
  if (level < m_sBoardLevel) {
    // Closing from level 5 to 3 with 10 rows leaves 8 open; the cells from 8 x the width onwards
    // are searched for each item.
    const int open = m_sHeightNum - kLockRows + level;
    for (int i = 0; i < m_sCellCount; ++i) {
      const TItemCell& origin = m_pCells[static_cast<size_t>(i)];
      // Only the top-left cell speaks for an item, so 107 goes out once for it. The item stays in
      // its cells.
      if (origin.covered || !origin.slot) continue;
      bool reaches = false;
      for (int j = std::max(0, open) * m_sWidthNum; j < m_sCellCount && !reaches; ++j)
        reaches = m_pCells[static_cast<size_t>(j)].slot == origin.slot;
      if (reaches) Post(107, static_cast<uint16_t>(origin.slot));
    }
  }
  m_sBoardLevel = static_cast<int16_t>(level);
}

int TvItemBox::GetUsableCells() const {
  if (m_sBoardFrames < m_sBoardLevel) return m_sCellCount;
  // Each level not reached locks one row: 100 cells in rows of 10, 5 frames and level 2 give 100 -
  // 3 x 10 = 70.
  return std::max(0, m_sCellCount - (m_sBoardFrames - m_sBoardLevel) * m_sWidthNum);
}

void TvItemBox::GetCellPitch(int* w, int* h) const {
  if (w) *w = m_sBoxWidth + m_sBorderWidth;
  if (h) *h = m_sBoxHeight + m_sBorderWidth;
}

TItemCell* TvItemBox::GetCell(int x, int y) {
  const int64_t index = int64_t{y} * m_sWidthNum + x;
  return m_pCells && index >= 0 && index < m_sCellCount ? &m_pCells[static_cast<size_t>(index)] : nullptr;
}

void TvItemBox::IndexToCell(int index, int* x, int* y) const {
  const int w = std::max<int>(1, m_sWidthNum);
  if (x) *x = index % w;
  if (y) *y = index / w;
}

void TvItemBox::SaveCellBytes(std::vector<uint8_t>& out) const {
  // Appends, so several blocks can share a buffer; 100 cells take 2 + 100 x 14 = 1402 bytes.
  const size_t at = out.size();
  out.resize(at + 2 + size_t(m_sCellCount) * kCellBytes);
  plat::PutLe16(&out[at], static_cast<uint16_t>(m_sCellCount));
  for (int i = 0; i < m_sCellCount; ++i)
    PutCell(&out[at + 2 + size_t(i) * kCellBytes], m_pCells[static_cast<size_t>(i)]);
}

int TvItemBox::SaveCells(TFile& file) const {
  std::vector<uint8_t> bytes;
  SaveCellBytes(bytes);
  return file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

void TvItemBox::TakeCells(const std::vector<TItemCell>& read, const TGoodsList& goods) {
  for (size_t i = 0; i < read.size() && i < size_t(m_sCellCount); ++i) {
    TItemCell c = read[i];
    // Only a slot of the list that holds goods keeps its place, with its kind's icon.
    c.icon = static_cast<int16_t>(m_Goods.IconIn(goods, c.slot));
    if (!c.icon) c.slot = c.covered = 0;
    // The saved place and size replace those of Init; cells past the last one read keep what they
    // held.
    m_pCells[i] = c;
  }
}

bool TvItemBox::ReadCellBlock(TFile& file, std::vector<uint8_t>& out) {
  const auto take = [&](uint32_t n) {
    const size_t at = out.size();
    // Checked before the buffer grows: a count of 65535 asks for 917490 bytes, refused when the
    // file has fewer left.
    if (int64_t{file.GetSize()} - file.Tell() < int64_t{n}) return false;
    out.resize(at + n);
    return file.Read(out.data() + at, n) == n;
  };
  if (!take(2)) return false;
  return take(plat::Le16(out.data() + out.size() - 2) * uint32_t{kCellBytes});
}

int TvItemBox::LoadCells(TFile& file, const TGoodsList& goods) {
  // Read whole before anything changes: a short file leaves the cells as they were.
  std::vector<uint8_t> block;
  if (!ReadCellBlock(file, block)) return 0;
  return LoadCellBytes(block.data(), static_cast<uint32_t>(block.size()), goods) != 0;
}

// Gives the bytes used, or 0 with nothing changed, so a caller can go on behind the block. A box
// of 50 cells given 100 takes the first 50 and still gives 1402.
uint32_t TvItemBox::LoadCellBytes(const uint8_t* bytes, uint32_t size, const TGoodsList& goods) {
  if (!bytes || size < 2) return 0;
  const uint32_t count = plat::Le16(bytes);
  const uint32_t used = 2 + count * kCellBytes;
  if (used > size) return 0;
  std::vector<TItemCell> read;
  for (uint32_t i = 0; i < count && i < uint32_t(m_sCellCount); ++i)
    read.push_back(GetCellBytes(bytes + 2 + i * kCellBytes));
  TakeCells(read, goods);
  return used;
}
