#include "gui/controls/memo.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "gui/controls/art.h"

// TMemoList

int TMemoList::Add(const char* text) { return Insert(text, Count()); }

int TMemoList::Insert(const char* text, int index) {
  if (Count() >= kMaxLines || index < 0 || index > Count()) return 0;
  m_Lines.insert(m_Lines.begin() + index, text ? text : "");
  return 1;
}

void TMemoList::Clear() { m_Lines.clear(); }

const char* TMemoList::Get(int index) const {
  return index >= 0 && index < Count() ? m_Lines[static_cast<size_t>(index)].c_str() : nullptr;
}

int TMemoList::Save(const char* path) const {
  TIniFile ini;
  if (!path || !ini.SetPath(path)) return 0;
  ini.SetInt("Memo", "Count", Count());
  for (int i = 0; i < Count(); ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "%d", i);
    ini.SetString("Memo", key, Get(i));
  }
  return ini.SavePacked();
}

int TMemoList::Load(const char* path) {
  Clear();
  TIniFile ini;
  // Save always writes the section and its count: an empty file was cut.
  if (!path || !ini.LoadPackedFilled(path)) return 0;
  int32_t count = 0;
  ini.GetInt("Memo", "Count", 0, &count);
  count = std::min<int32_t>(count, kMaxLines);
  for (int i = 0; i < count; ++i) {
    char key[16], line[256];
    std::snprintf(key, sizeof(key), "%d", i);
    ini.GetString("Memo", key, "", line, sizeof(line));
    Add(line);
  }
  return 1;
}

// TvMemo

int TvMemo::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvMemo")) return 0;
  ReadRect(ini);
  m_nLineStep = IniPlace(ini, "Init", "m_Font", 16);
  ReadColor(ini);
  m_nFirstLine = 0;
  m_bVisible = 1;
  return 1;
}

void TvMemo::Draw() {
  // A line step of -2 gives lines 0 pixels apart: there is no count of lines to show.
  const int64_t pitch = int64_t{m_nLineStep} + 2;
  if (pitch == 0) return;
  GuiArt().TextLine(16, m_nWidth, m_nLineStep);
  const int64_t shown = m_nHeight / pitch;
  int64_t y = m_rcScreen.top;
  for (int64_t i = 0; i < shown; ++i, y += pitch) {
    const char* line = m_Lines.Get(static_cast<int>(std::min<int64_t>(m_nFirstLine + i, INT32_MAX)));
    if (!line) break;
    GuiArt().Text(16, m_Color, m_rcScreen.left, static_cast<int>(y), line);
  }
}

void TvMemo::AddText(const char* text) {
  // A line step of 0 gives no line length.
  if (!text || m_nLineStep == 0) return;
  const int64_t length = int64_t{m_nWidth} * 2 / m_nLineStep;
  if (length >= 32) return;
  // A line ends with the pair that takes it past length bytes: at most 33 bytes, and the zero.
  char line[34];
  int n = 0, index = 0;
  for (const char* p = text; *p;) {
    line[n++] = p[0];
    if (!p[1]) {
      ++p;
    } else {
      line[n++] = p[1];
      p += 2;
    }
    if (n > length) {
      line[n] = 0;
      m_Lines.Insert(line, index++);
      n = 0;
    }
  }
  if (n > 0) {
    line[n] = 0;
    m_Lines.Insert(line, index);
  }
}

void TvMemo::Clear() {
  m_Lines.Clear();
  m_nFirstLine = 0;
}

void TvMemo::SetTopLine(int n) {
  if (n >= 0 && n < m_Lines.Count()) m_nFirstLine = n;
}
