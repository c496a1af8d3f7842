// Control layout files (and an item box's cells file) from outside bytes: the input is read as
// the layout of each control that checks its divisors and bounds at load, the controls are
// placed, fed presses, drags and rests at points the input gives, and drawn; the item box then
// reads the same bytes as its cells and draws again.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/data/file.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "gui/controls/dragbox.h"
#include "gui/controls/itembox.h"
#include "gui/controls/listbox.h"
#include "gui/controls/memo.h"
#include "gui/controls/scrollbar.h"
#include "world/goods/goodskind.h"
#include "world/goods/goodslist.h"
#include "screens/goods/goodsbox.h"
#include "screens/panels/panellistbox.h"

namespace {

// Goods of kinds 1 to 3 sized 1 x 1, 2 x 3 and 1 x 2, without pictures of their own.
void MakeGoods(TGoodsList& goods) {
  const int sizes[3][2] = {{1, 1}, {2, 3}, {1, 2}};
  for (int i = 0; i < 3; ++i) {
    TGoodsKind* k = gc_GoodsKindList.Edit(i + 1);
    std::snprintf(k->IniFile, sizeof(k->IniFile), "g%d.ini", i + 1);
    k->Kind = static_cast<uint16_t>(i + 1);
    k->Width = static_cast<int16_t>(sizes[i][0]);
    k->Height = static_cast<int16_t>(sizes[i][1]);
    k->RefCount = 1;
  }
  goods.Alloc(12);
  for (int s = 1; s < 12; ++s) {
    goods.Item(s)->KindSlot = static_cast<uint16_t>(1 + s % 3);
    goods.Item(s)->Slot = static_cast<uint16_t>(s);
  }
}

struct Points {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  int Next() {
    if (!size) return 0;
    const int v = data[at % size] | data[(at + 1) % size] << 8;
    at += 2;
    return v % 900 - 50;
  }
};

void Feed(TvWindow& w, Points& p, uint32_t slideId) {
  for (uint32_t code : {28u, 22u, 23u, 27u, 21u, 25u, 22u}) {
    TMessage m{0, code, static_cast<uint32_t>(p.Next()), static_cast<uint32_t>(p.Next()), 0};
    w.Dispatch(&m);
  }
  TMessage held{slideId, 202, static_cast<uint32_t>(p.Next()), static_cast<uint32_t>(p.Next()), 0};
  w.Dispatch(&held);
  w.Paint();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TGoodsList goods;
  static const bool ready = (FuzzRoot(), MakeGoods(goods), true);
  (void)ready;
  FuzzScreen(true);
  FuzzFile("ctl.ini", data, size);
  Points p{data, size};
  const TPoint origin{p.Next(), p.Next()};

  TvGoodsBox box;
  box.Init("\\ctl.ini");
  box.Move(origin);
  for (int s = 1; s < 12; ++s) box.AddItem(goods.Item(s));
  box.TestArea(p.Next() % 8, p.Next() % 8, p.Next() % 4, p.Next() % 4, p.Next());
  box.SetRows(p.Next() % 7);
  box.GetUsableCells();
  uint32_t carried = 1;
  gc_Mouse.m_pDragHeld = &carried;
  gc_Mouse.m_wDragKind = static_cast<uint16_t>(p.Next() & 3);
  gc_Mouse.m_sHotX = static_cast<int16_t>(p.Next());
  Feed(box, p, 0);
  gc_Mouse.m_pDragHeld = nullptr;
  Feed(box, p, 0);
  TFile in;
  if (in.Open("\\ctl.ini")) box.LoadCells(in, goods);
  box.LoadCellBytes(data, static_cast<uint32_t>(size), goods);
  box.Paint();
  box.PurgeAll();

  TvPanelListBox list;
  list.Init("\\ctl.ini");
  list.AllocItems(p.Next() & 15);
  for (int i = 0; i < list.m_sItemCount; ++i) list.Items()[i].image = static_cast<int16_t>(i);
  list.ShowFrom(p.Next() % 20);
  Feed(list, p, list.m_ScrollBar.m_SlideBtn.m_dwId);

  TvScrollBar bar;
  bar.Init("\\ctl.ini");
  bar.Move(origin);
  Feed(bar, p, bar.m_SlideBtn.m_dwId);
  bar.SetRange(p.Next(), p.Next());
  bar.SetPosition(p.Next());

  TvTextList text;
  text.Init("\\ctl.ini");
  text.Move(origin);
  Feed(text, p, 0);

  TvMemo memo;
  memo.Init("\\ctl.ini");
  memo.Move(origin);
  std::string line(reinterpret_cast<const char*>(data), size);
  memo.AddText(line.c_str());
  memo.Paint();

  TvDragBox drag;
  drag.Init("\\ctl.ini");
  drag.Move(origin);
  drag.m_sItem = 1;
  Feed(drag, p, 0);

  // Nothing may keep pointing at the controls of this run.
  gc_Mouse.m_pDragHeld = nullptr;
  gc_MsgQueue.Flush();
  return 0;
}
