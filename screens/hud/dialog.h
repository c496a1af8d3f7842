// GuiDialog: the talk box of the play screen. A text is typed out one character a frame in a
// framed, dimmed box with two portraits that alternate from line to line: one text (the Say
// command) or a conversation of Talk.txt (the Talk command, which waits for the end). Any key or
// a left press shows the rest of the line, then the next line. Mark-up: <Color=Name> changes the
// colour from there on (Black, White, Red, Green, Blue, Yellow, Pink, Cyan; names are
// case-sensitive, an unknown one changes nothing), <Enter> starts a new row; every line begins
// in white.
//
// Talk.txt (the current map's script directory): one section per conversation, keys "1", "2",
// ... the lines (at most 1023 characters) and "head1", "head2", ... the portrait of a line (at most
// 31 characters, a run-length image of <Gfx>\<Portrait>). Odd lines show Head1, even lines Head2;
// a line without a portrait keeps what its side showed last. The talk ends at the first missing
// or empty line.
#pragma once

#include <cstdint>

#include "engine/input/msgqueue.h"
#include "gui/controls/simple.h"
#include "gui/controls/window.h"

class GuiDialog {
 public:
  // <Set>\<Gui>\Dialog: Window.ini, Head1.ini, Head2.ini (portraits as run-length images); nothing
  // shown. Boder.ini: the corner offsets and the corner image; without it 0 before the box and the
  // text area are set. The box is the window's layout rectangle; the text area 30 pixels in from
  // its sides and 15 from its top and bottom, or Text.ini's Left, Top, Width, Height. The
  // portraits' wide-screen offset from Head1.ini's TopOffset (without the file 480 - text top).
  // 1.
  int Init();
  // One text (at most 1023 characters) typed from its start.
  void Say(const char* text);
  // The conversation of a section of Talk.txt (at most 31 characters), from line 1.
  void Talk(const char* section);
  // Finish, unless nothing is shown.
  void Abort();
  // The portraits and the window moved; the box becomes the window's screen rectangle.
  void Move(const TPoint& origin);
  // While a talk is shown: a key press or a left press shows the rest of a line still typing
  // (up to 101 characters), else goes on to the next line; Esc held runs through the lines.
  void Dispatch(TMessage* msg);
  // The box (not in wide-screen mode), the text so far and the line's portrait, clipped to the
  // play screen's full rectangle; the clip goes back to the view.
  void Draw();

  void DrawBox();
  void DrawText();
  void DrawPortrait();

  int IsFinished() const { return m_bFinished != 0; }

  uint32_t m_bFinished = 1;
  char m_szText[1024] = {};
  char m_szSection[32] = {};
  int16_t m_sColumn = 0, m_sRow = 0;
  uint32_t m_dwTextLength = 0;
  uint32_t m_dwStart = 0;
  uint32_t m_dwReadPos = 0;
  int16_t m_sAdvance = 0;
  int16_t m_sTextWidth = 0, m_sTextHeight = 0, m_sTextLeft = 0, m_sTextTop = 0;
  int16_t m_sLine = 1;
  uint32_t m_bTypedOut = 0;
  plat::Rect m_rcBox;
  TvImage m_Window;
  int16_t m_sBorderImage = 0;
  int16_t m_sBorderLeft = 0, m_sBorderTop = 0, m_sBorderRight = 0, m_sBorderBottom = 0;
  TvImage m_Head1, m_Head2;
  int16_t m_sTopOffset = 0;
  uint32_t m_dwTyped = 0;
  uint32_t m_bPageDone = 0;
  uint8_t m_Colour[3] = {255, 255, 255};

 private:
  void LoadLine();
  void StartLine();
  void Finish();
  void NextLine();
  // A tag at the read position ('<'): its effect, then the read position past its '>'.
  void ReadTag();
  // A word of letters from the read position (see the .cpp); empty when none.
  void ReadWord(char out[32]);
};

extern GuiDialog gc_GuiDialog;
