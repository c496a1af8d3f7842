// TvListBox, a list of pictures and texts with a scroll bar (at most six rows shown, a row of
// one or more pictures), and TvTextList, a plain list of text lines from which one is chosen.
// Both post 401 for a choice.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controls/memo.h"
#include "gui/controls/scrollbar.h"
#include "gui/controls/simple.h"
#include "gui/controls/window.h"

// One item of a list box: a picture's slot and a text.
struct TListItem {
  int16_t image;
  char text[256];
};

// Where a list box stands: the point it is placed at again each time it shows its rows. The
// screens that own the list fill it (screens/panels/panellistbox.h).
class TListPlace {
 public:
  virtual ~TListPlace() = default;
  virtual TPoint Origin() const = 0;
};

class TvListBox : public TvWindow {
 public:
  static constexpr int kRows = 6;

  // place must outlive the box.
  explicit TvListBox(const TListPlace& place) : m_Place(place) {}

  // Section "Init": Left, Top, Width, Height, Style, LineNumber (1; at most 6), ImageNum (the
  // pictures of a row, at least 1), Image (the background; the size from it when 0), for each
  // row the files "ImageDlg%02d" (back children) and "TextDlg%02d" (front children), then
  // "ScrollBarDlg" (a front child). "TvListBox::Init(%s) Open Error" when the file can't be read.
  int Init(const char* path) override;
  // No input guard: a left press on a picture row chooses it (401, the row and top + row); 301
  // of its own scroll bar shows the list from that row.
  void HandleEvent(TMessage* msg) override;
  // Frees the items.
  void ReleaseImage() override;

  // n zeroed items (the old ones freed) and the scroll range 0 to n. "Load Save image Error !"
  // and 0 when they cannot be had; there are no items then.
  int AllocItems(int n);
  // The rows from item row top: each cell shows its item's picture, and with a style other than
  // 0 its text; cells past the items show nothing. With style 0 the chosen item's text stands in
  // text row 0. The list box is then placed again from its place's origin.
  void ShowFrom(int top);
  void Refresh() { ShowFrom(m_sTop); }
  // A row's (all rows') animation; switching a row off rewinds it.
  void SetRowAnimated(int row, int on);
  void SetAllRowsAnimated(int on);
  // The image library of every picture row: 0 gc_ImgLib, 1 gc_Rle16Lib.
  void SetRowsStyle(int style);

  TListItem* Items() const { return m_pItems.get(); }

  TvScrollBar m_ScrollBar;
  TvImage m_Images[kRows];
  TvIntro m_Texts[kRows];
  int16_t m_sItemCount = 0;
  int32_t m_nStyle = 0;
  int16_t m_sLineNumber = 1;
  int16_t m_sRows = 1;
  int16_t m_sImagesPerRow = 1;
  int16_t m_sTop = 0;
  int16_t m_sSelItem = 0;
  int16_t m_sSelRow = 0;

 private:
  const TListPlace& m_Place;
  std::unique_ptr<TListItem[]> m_pItems;
};

class TvTextList : public TvWindow {
 public:
  // Section "Init": Left, Top, Width, Height, Color, SelColor, Sound, ItemHeight (20; at least
  // 1), ItemCount; the lines from section "Items", keys "1" to ItemCount. Its unreadable file
  // logs "TvListBox::Init(%s) Open Error".
  int Init(const char* path) override;
  // The lines in gc_BmpFont20, one per item height as far as the height goes, the chosen one
  // again in the selection colour.
  void Draw() override;
  // A left press inside chooses the line under it (401 with its index, which may lie past the
  // lines) and plays the sound.
  void HandleEvent(TMessage* msg) override;

  int32_t m_nFirst = 0;
  int32_t m_nSelected = 0;
  int32_t m_nItemHeight = 20;
  int32_t m_nItemCount = 0;
  uint8_t m_SelColor[3] = {0, 0, 0};
  TMemoList m_Lines;
};
