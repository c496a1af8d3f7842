/*
 * Runs two list controls read from INI layouts. The first owns an item array and shows part of it
 * through a fixed set of picture and text children: Init sets those up, AllocItems sizes the array
 * and the scroll range, and ShowFrom hands the items from a given top row to the children once
 * they are filled in. Its scroll bar's 301 leads back to ShowFrom, and a press on a picture is
 * stored and posted. The second keeps its own text lines, draws them directly and turns the height
 * of a press into a line index.
 */
#include "gui/controls/listbox.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"

// TvListBox

int TvListBox::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvListBox")) return 0;
  ReadRect(ini);
  m_nStyle = IniInt(ini, "Init", "Style", 0);
  // Six rows exist; a row holds at least one picture (the rows are the line number divided by it).
  m_sLineNumber = static_cast<int16_t>(std::clamp(IniInt(ini, "Init", "LineNumber", 1), 0, kRows));
  // The lower bound of 1 keeps the division below from dividing by zero.
  m_sImagesPerRow = static_cast<int16_t>(std::clamp(IniInt(ini, "Init", "ImageNum", 1), 1, kRows));
  // LineNumber counts cells: 6 with ImageNum 2 gives 3 rows of 2. Rounding down keeps rows times
  // pictures within LineNumber, so ShowFrom's cell index stays inside the six-entry arrays.
  m_sRows = static_cast<int16_t>(m_sLineNumber / m_sImagesPerRow);
  char text[80];
  ini.GetString("Init", "Image", "", text, 32);
  m_nImage = GuiArt().RleLoad(text, 2);
  if (m_nImage > 0) {
    if (m_nWidth == 0) m_nWidth = GuiArt().RleWidth(m_nImage);
    if (m_nHeight == 0) m_nHeight = GuiArt().RleHeight(m_nImage);
  }
  char key[16];
  for (int i = 0; i < m_sLineNumber; ++i) {
    std::snprintf(key, sizeof(key), "ImageDlg%02d", i);
    ini.GetString("Init", key, "", text, sizeof(text));
    InitBackChild(m_Images[i], text);
  }
  for (int i = 0; i < m_sLineNumber; ++i) {
    std::snprintf(key, sizeof(key), "TextDlg%02d", i);
    ini.GetString("Init", key, "", text, sizeof(text));
    InitFrontChild(m_Texts[i], text);
  }
  ini.GetString("Init", "ScrollBarDlg", "", text, sizeof(text));
  InitFrontChild(m_ScrollBar, text);
  m_bVisible = 1;
  return 1;
}

// The count goes to 0 together with the array, since ShowFrom relies on it alone before it reads
// an item.
void TvListBox::ReleaseImage() {
  m_pItems.reset();
  m_sItemCount = 0;
}

// The old items go first, so a failure leaves an empty list. The upper limit exists because the
// count is kept in 16 bits.
int TvListBox::AllocItems(int n) {
  m_pItems.reset();
  m_sItemCount = 0;
  if (n < 0 || n > std::numeric_limits<int16_t>::max()) {
    DebugLog("Load Save image Error !");
    return 0;
  }
  // A count of 0 still allocates one item, so Items() is not null after success. The trailing ()
  // zeroes the items, which makes their texts empty strings, and nothrow turns a lack of memory
  // into the null tested below.
  m_pItems.reset(new (std::nothrow) TListItem[static_cast<size_t>(std::max(n, 1))]());
  if (!m_pItems) {
    DebugLog("Load Save image Error !");
    return 0;
  }
  m_sItemCount = static_cast<int16_t>(n);
  m_ScrollBar.SetRange(0, n);
  return 1;
}

void TvListBox::ShowFrom(int top) {
  m_sTop = static_cast<int16_t>(top);
  for (int r = 0; r < m_sRows; ++r)
    for (int c = 0; c < m_sImagesPerRow; ++c) {
      // The top counts rows, the index counts items: top 2 with 3 pictures a row puts item (2 + 1)
      // * 3 + 1 = 10 in row 1, column 1, which is cell 4. A negative top gives negative indices,
      // whose cells are shown empty.
      const int64_t index = (int64_t{m_sTop} + r) * m_sImagesPerRow + c;
      const int cell = r * m_sImagesPerRow + c;
      if (index >= 0 && index < m_sItemCount) {
        m_Images[cell].m_nImage = m_pItems[static_cast<size_t>(index)].image;
        if (m_nStyle != 0) m_Texts[cell].SetText(m_pItems[static_cast<size_t>(index)].text);
      } else {
        // Past the items a row shows neither a picture nor the text of an item shown before.
        m_Images[cell].m_nImage = 0;
        if (m_nStyle != 0) m_Texts[cell].SetText("");
      }
    }
  // The selection starts at 0, so the first item's text stands here before any press. A selection
  // outside the items leaves the text as it was.
  if (m_nStyle == 0 && m_sSelItem >= 0 && m_sSelItem < m_sItemCount)
    m_Texts[0].SetText(m_pItems[static_cast<size_t>(m_sSelItem)].text);
  Move(m_Place.Origin());
}

void TvListBox::HandleEvent(TMessage* msg) {
  if (msg->message == 22) {
    const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
    // The search goes on after a hit: where pictures overlap, each one hit posts and the last
    // stays selected.
    for (int row = 0; row < m_sLineNumber; ++row) {
      if (!m_Images[row].HitTest(x, y)) continue;
      // The selection is stored before the post, so a receiver of 401 that calls Refresh shows the
      // new choice.
      m_sSelRow = static_cast<int16_t>(row);
      m_sSelItem = static_cast<int16_t>(m_sTop + row);
      Post(401, static_cast<uint32_t>(row), static_cast<uint32_t>(m_sTop + row));
    }
  } else if (msg->message == 301 && msg->target == m_ScrollBar.m_dwId) {
    ShowFrom(static_cast<int32_t>(msg->p1));
  }
}

void TvListBox::SetRowAnimated(int row, int on) {
  // The limit is the array size, not LineNumber, so rows the layout does not use are accepted too.
  if (row < 0 || row >= kRows) return;
  m_Images[row].m_bPlayLoop = on ? 1 : 0;
  if (!on) m_Images[row].m_sFrame = 0;
}

// Unlike SetRowAnimated, switching off here leaves each picture at its current frame.
void TvListBox::SetAllRowsAnimated(int on) {
  for (TvImage& image : m_Images) image.m_bPlayLoop = on ? 1 : 0;
}

void TvListBox::SetRowsStyle(int style) {
  for (TvImage& image : m_Images) image.m_sStyle = static_cast<int16_t>(style);
}

// TvTextList

int TvTextList::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvListBox")) return 0;
  ReadRect(ini);
  ReadColor(ini);
  char text[80];
  ini.GetString("Init", "SelColor", "", text, sizeof(text));
  ParseColor(text, m_SelColor);
  ini.GetString("Init", "Sound", "", text, sizeof(text));
  m_nSound = GuiArt().SoundLoad(text);
  // The item height divides the press's offset into an index.
  m_nItemHeight = IniPlace(ini, "Init", "ItemHeight", 20);
  // Draw and HandleEvent divide by this height, so 0 or less falls back to 20.
  if (m_nItemHeight < 1) m_nItemHeight = 20;
  m_nItemCount = IniInt(ini, "Init", "ItemCount", 0);
  m_Lines.Clear();
  for (int i = 1; i <= std::min(m_nItemCount, TMemoList::kMaxLines); ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "%d", i);
    ini.GetString("Items", key, "", text, sizeof(text));
    m_Lines.Add(text);
  }
  m_nFirst = m_nSelected = 0;
  m_bVisible = 1;
  return 1;
}

void TvTextList::Draw() {
  TGuiArt& art = GuiArt();
  art.TextLine(20, m_nWidth, m_nItemHeight);
  // Only whole lines count: a height of 50 with items of 20 shows 2.
  const int shown = m_nHeight / m_nItemHeight;
  for (int i = 0; i < shown; ++i) {
    const char* line = m_Lines.Get(m_nFirst + i);
    if (!line) break;
    art.Text(20, m_Color, m_rcScreen.left, m_rcScreen.top + m_nItemHeight * i, line);
  }
  // Drawn after the plain lines, so the selection colour covers the same text.
  const char* chosen = m_Lines.Get(m_nSelected);
  if (m_nSelected >= 0 && m_nSelected < m_nItemCount && chosen)
    art.Text(20, m_SelColor, m_rcScreen.left, m_rcScreen.top + m_nItemHeight * m_nSelected, chosen);
}

void TvTextList::HandleEvent(TMessage* msg) {
  if (msg->message != 22) return;
  const int x = static_cast<int32_t>(msg->p1), y = static_cast<int32_t>(msg->p2);
  if (!HitTest(x, y)) return;
  // A press 45 pixels below the top with items of 20 gives index 2. Past the last line, Draw finds
  // no text and highlights nothing.
  m_nSelected = (y - m_rcScreen.top) / m_nItemHeight;
  Post(401, static_cast<uint32_t>(m_nSelected));
  GuiArt().SoundPlay(m_nSound);
}
