// TMemoList, a list of at most 256 text lines that can be saved as a packed INI file, and TvMemo,
// the control that shows such a list from a first shown line, newest text at the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controls/window.h"

class TMemoList {
 public:
  static constexpr int kMaxLines = 256;

  // Appends a copy; 0 when 256 lines are held.
  int Add(const char* text);
  // Puts a copy at index (0 to the count), the lines from there on moving down one place; 0
  // when 256 lines are held or the index lies outside.
  int Insert(const char* text, int index);
  void Clear();
  // Section "Memo": Count and the lines as keys "0", "1", ..., written LZPK-packed. 0 when the
  // path cannot be set or the file not written.
  int Save(const char* path) const;
  // Clears, then reads a packed or plain file: Count (0) and the keys "0" to Count - 1 (255
  // characters each), at most 256 of them. 0 when the file cannot be read or is empty (Save
  // never writes one so).
  int Load(const char* path);

  int Count() const { return static_cast<int>(m_Lines.size()); }
  // Null outside 0 to the count - 1.
  const char* Get(int index) const;

 private:
  std::vector<std::string> m_Lines;
};

class TvMemo : public TvWindow {
 public:
  // Section "Init": Left, Top, Width, Height; m_Font (16), the line step; Color.
  int Init(const char* path) override;
  // gc_BmpFont16 in the control's colour: as many lines as height / (step + 2) fit, from the
  // first shown line, each step + 2 pixels below the one before.
  void Draw() override;

  // The text cut into lines of width x 2 / step bytes, taken two bytes at a time so that no
  // double-byte character is split (a line ends once it holds more bytes than that), inserted
  // at the top in reading order. Nothing when a line would hold 32 bytes or more.
  void AddText(const char* text);
  // No lines; first line 0.
  void Clear();
  // The first shown line when 0 <= n < the number of lines.
  void SetTopLine(int n);

  int32_t m_nFirstLine = 0;
  int32_t m_nLineStep = 16;
  TMemoList m_Lines;
};
