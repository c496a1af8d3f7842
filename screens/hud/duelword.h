// GuiDuelWord: the duel's question box with an OK and a CANCEL area. While it is shown it takes
// all input of the duel (and the world stands still); OK posts 800, CANCEL and Esc post 801.
#pragma once

#include <cstdint>

#include "engine/input/msgqueue.h"

class GuiDuelWord {
 public:
  // What the box's 800 and 801 carry in p1, so that the duel tells its own answers from another
  // box's (a script's selection answers with its request id, 0).
  static constexpr uint32_t kRequestId = 0x4455;

  struct Area {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // relative to the box's corner
    int32_t image = 0;                                  // run-length image slot
  };

  // \ini\ui\duel\DialogWord.ini: [Init] Left, Top, Right, Bottom and DlgBackImg; [OK] and
  // [CANCEL] the areas with their Image. An unreadable file logs "TvMeter::Init (DialogWord.ini)
  // Open Error" and sets nothing. Hidden.
  void Init();
  // The question (at most 255 characters), shown.
  void SetText(const char* text);
  // The box centred on (x, y) with its size from the file.
  void CenterAt(int x, int y);
  // One frame while shown: PollInput, PumpInput, the music stream's update.
  void Update();
  // Messages from the queue through HandleMessage until it is empty or the box hidden (what
  // follows the closing message stays queued).
  void PumpInput();
  // Esc: hidden, the carried item back, 801. A left release in the box: OK 800, CANCEL 801 (the
  // carried item back), elsewhere in the box only hidden; a release outside the box is ignored.
  void HandleMessage(const TMessage& msg);
  // While shown: the box dimmed, the question, the two areas' pictures.
  void Draw() { Paint(); }
  void Paint();

  char m_szText[256] = {};
  uint32_t m_bShown = 0;
  int32_t m_nBackImage = 0;
  int32_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
  int32_t m_nWidth = 0, m_nHeight = 0;
  Area m_Ok, m_Cancel;
};

extern GuiDuelWord gc_GuiDuelWord;
