// The game's own mouse cursor: its place on the 800 x 600 game screen, the mouse messages 21 to
// 28 of gc_MsgQueue, four animated cursor shapes, and the picture of an item carried from one
// slot to another.
#pragma once

#include <cstdint>
#include <string>

#include "engine/shell/timers.h"

struct TPoint {
  int32_t x = 0, y = 0;
};

class TMouse {
 public:
  // Clears the position, buttons, frame, shapes and carried item, shows the cursor and loads the
  // shapes "<Gfx>\<Gui>\common\mouse0.mpc" to "...mouse3.mpc" (the game paths' Gfx and Gui). A
  // shape that does not load stays 0 and draws nothing. Returns 1.
  int Init();
  // Releases the image of shape i (0 to 3) and loads the named one in its place.
  void SetShape(int i, const std::string& name);
  // Current shape 0, the default one.
  void SetDefaultShape();

  void GetPos(int32_t* x, int32_t* y) const;
  void GetPoint(TPoint* point) const;

  void Show();
  void Hide();

  // Reads the mouse, moves the cursor and posts the mouse messages; once per frame. In a window
  // the cursor is where the system pointer is; in full screen it moves by twice the motion and
  // stays on the screen (0 to width - 1, 0 to height - 1, so it can index a screen-sized table).
  void Poll();
  // Posts the messages of one reading (each {0, code, x, y, the keyboard's modifier bits}):
  // motion 27, or 28 once the mouse has rested 500 ms (about every 500 ms while it rests); left
  // button 22 on a press, 23 while held, 21 on release; right button 25, 26 and 24 likewise.
  void PostEvents(int32_t dx, int32_t dy, int8_t button0, int8_t button1);

  // While shown: the carried picture at (x - hot x, y - hot y - 2), the current shape's frame at
  // (x, y), then Animate.
  void Draw();
  // Advances the current shape's frame at its own interval, wrapping at its frame count.
  void Animate();

  // Puts the carried picture and the carried-item link aside (a modal box opens), and back. A
  // resume without a suspend pending changes nothing.
  void SuspendDrag();
  void ResumeDrag();
  // Drops the carried item: the word that the link (and a link put aside) points at becomes 0,
  // then every carried field and the saved copies are cleared.
  void CancelDrag();

  // The carried item, filled and read by the screen that starts the drag.
  int32_t m_nDragPic = 0;       // TRle16Lib image number, 0 = nothing carried
  int32_t m_nDragSource = 0;    // the source index (the control it came from)
  uint32_t m_dwDragData = 0;    // a word of the screen's own
  uint16_t m_wDragItem = 0;     // the first word (the item, as a rule its goods slot)
  uint16_t m_wDragKind = 0;     // the second word (its tag or goods Kind)
  uint32_t* m_pDragHeld = nullptr;  // the carried-item link: the held flag of the slot it came from
  int16_t m_sHotX = 0, m_sHotY = 0; // the picture is drawn this far left of and above the cursor
  // The shape drawn, 0 to 3 (0 the default); the player's input and the screens set it.
  uint16_t m_wShape = 0;

  // Milliseconds between the last two left-button presses, and the tick of the last one.
  uint32_t m_dwClickGap = 0;
  uint32_t m_dwLastPress = 0;

 private:
  int32_t m_nX = 0, m_nY = 0;
  int8_t m_cButton0 = 0, m_cButton1 = 0;  // negative while down
  uint16_t m_wFrame = 0;
  int32_t m_nShapes[4] = {};  // TImgLib image numbers, 0 when not loaded
  TTickTimer m_AnimTimer, m_RestTimer;
  int32_t m_bVisible = 0;
  int32_t m_bResting = 0;
  int32_t m_nSavedPic = 0;
  uint32_t* m_pSavedHeld = nullptr;
  bool m_bSuspended = false;
};

extern TMouse gc_Mouse;

// The cursor's pictures, a seam of the cursor: the image and run-length libraries' calls that
// TMouse makes, in one place. Another table put in with SetMouseArt draws instead (a recorder);
// null restores the libraries'.
struct TMouseArt {
  int32_t (*load)(const std::string& name);                     // TImgLib::Load
  void (*release)(int32_t image);                              // TImgLib::Release
  void (*draw)(int32_t image, int32_t x, int32_t y, int frame); // TImgLib::Draw
  uint32_t (*interval)(int32_t image);                         // TImgLib::GetInterval
  int (*frames)(int32_t image);                                // TImgLib::GetFrameCount
  void (*drawCarried)(int32_t image, int32_t x, int32_t y);    // TRle16Lib::Draw, frame 0
  const char* (*gamePath)(const char* key);                    // TGamePath::Get, null: none
};
void SetMouseArt(const TMouseArt* art);
