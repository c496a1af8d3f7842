// GuiMemo: the player's notebook, a window the player can drag about, with the list of notes
// (newest on top) and a scroll bar; the scripts add and clear notes and the game saves them.
#pragma once

#include <cstdint>

#include <string>

#include "gui/controls/memo.h"
#include "gui/controls/scrollbar.h"
#include "screens/panels/panel.h"

class GuiMemo : public GuiPanel {
 public:
  // \ini\ui\memo: Window.ini, then Memo.ini and ScrollBar.ini as front children. Not dragging.
  void Init() override;
  // The note on top, cut into lines; the scroll bar's range the number of lines.
  void AddMemo(const char* text);
  // No notes; the scroll bar's range 0 to 0.
  void ClearMemo();
  // The notes into a memo-list file (the game keeps them in \save\game\Memo.txt). 1 or 0.
  int Save(const char* path) const;
  // The notes from a memo-list file; the scroll bar's range their number of lines. 1 or 0.
  int Load(const char* path);
  // Reads Memo.txt of a saved game's directory (a path below the root) as Load reads it, without
  // loading anything. What is there and does not read whole is a read fault
  // (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir);
  // While open, after the controls: a left press on the window starts dragging it, the release
  // ends it, a move while dragging (not over the scroll bar) moves it, kept on the screen with
  // its right and bottom edges one pixel inside; the scroll bar's 301 shows the notes from
  // that line.
  void OnCommand(TMessage* msg) override;

  TvMemo m_Memo;
  TvScrollBar m_ScrollBar;
  uint32_t m_bDragging = 0;
  int16_t m_sGrabX = 0, m_sGrabY = 0;
};

extern GuiMemo gc_GuiMemo;
