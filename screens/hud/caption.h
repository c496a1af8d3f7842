// GuiCaption: the lines of a talk section scrolled across the screen as columns of large vertical
// text, each line cut into columns of 30 bytes, drifting one pixel to the right every 10 ms. The
// loading window shows it while a map loads when a script has asked for a caption.
#pragma once

#include <cstdint>

#include "engine/data/inifile.h"
#include "engine/input/msgqueue.h"
#include "platform/rect.h"

class GuiCaption {
 public:
  static constexpr int kColumns = 12;
  static constexpr int kColumnBytes = 30;

  struct Column {
    char text[kColumnBytes + 1] = {};
    int16_t x = 0, y = 0;
  };

  // \ini\ui\Caption\window.ini section "Init": "Top" (0), the text's vertical offset.
  void Init();
  // The talk section to show (at most 31 characters); the script command ShowCaption.
  void SetSection(const char* name);
  // Talk.txt of the current map's script directory opened (and kept open while the caption reads;
  // failure: "Don't open file Talk.txt" and 0); every column cleared and filled, column k placed at
  // x = -64 x (k + 1). 1.
  int Start();
  // The rectangle = rect less 16 pixels left and right.
  void Move(const plat::Rect& rect);
  // Once more than 10 ms have passed since the last step: every column one pixel right; when the
  // current column has passed the display's right edge it takes the next text and the next column
  // becomes current; the caption ends when that is the column where the lines ran out.
  void Advance();
  // While running: the columns in the 32-pixel font, clipped to the rectangle.
  void Draw();
  // While running, Esc (a key press) or a left button press ends it.
  void HandleMessage(const TMessage* msg);
  // While running: the talk file closed, finished.
  void Abort();
  // Column k cleared and given the next 30 bytes of the line, or of the next line, at x = -64: 1.
  // The first empty or missing line ends the reading there (the end column is k): -1. Once the
  // reading is done: 0, and the column stays as it is.
  int LoadColumn(int k);

  int IsFinished() const { return m_bFinished != 0; }

  uint32_t m_bFinished = 1;
  char m_szSection[32] = {};
  char m_szLine[256] = {};
  Column m_Columns[kColumns];
  int16_t m_sCurrent = 0;
  int16_t m_sLine = 0;
  plat::Rect m_rcRect;
  int16_t m_sLeft = 0, m_sTop = 0;
  int16_t m_sEndColumn = -1;
  uint32_t m_dwLastTick = 0;
  uint32_t m_bReadDone = 0;
  int16_t m_sChunks = 0, m_sNextChunk = 0;
  TIniFile m_Talk;

 private:
  void EndReading();
};

extern GuiCaption gc_GuiCaption;
