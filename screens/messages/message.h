// The windows that report to the player: GuiMessage, a one-line box that closes after 8 seconds
// (tested as messages arrive) or when clicked, and GuiMessageEx, one text as a vertical column
// that slides down from above the screen and back up when it closes.
#pragma once

#include <cstdint>

#include "engine/shell/timers.h"
#include "gui/controls/simple.h"
#include "screens/panels/panel.h"

class GuiMessage : public GuiPanel {
 public:
  static constexpr uint32_t kShowMs = 8000;

  // <Set>\<Gui>\Message: Window.ini, Label.ini as a front child; the dimmed box is the root's
  // layout rectangle.
  void Init() override;
  // The text shown, the display timer restarted, open.
  void ShowLine(const char* text);
  // For a section name: key "1" of the section of Talk.txt in the current map's script directory
  // (at most 79 characters, empty when missing) shown as ShowLine does; nothing without the file.
  void ShowTalk(const char* section);
  // The root moved; the box becomes its screen rectangle.
  void Move(const TPoint& origin) override;
  // While open: a left press on the window closes it; any message once 8000 ms have passed since
  // the timer last restarted closes it too.
  void OnCommand(TMessage* msg) override;
  // While open: the box dimmed, then the root with the label. The box and label are shifted to end
  // at the play view's bottom in wide-screen mode, or on row 599 in game state 5.
  void Draw() override;

  TvLabel m_Label;
  TTickTimer m_DisplayTimer;
  plat::Rect m_rcBox;
  int16_t m_sShift = 0;
};

class GuiMessageEx : public GuiMessage {
 public:
  enum : uint8_t { kSlidingIn, kShown, kSlidingOut, kClosed };

  // <Set>\<Gui>\MessageEx: Window.ini; the box its layout rectangle; closed.
  void Init() override;
  // The text shown as ShowLine does, the box placed above the screen to slide in, the label a
  // column 20 pixels wide in the window's middle, 20 pixels high per byte, centred vertically.
  void Show(const char* text);
  // The box slides out, and is closed when the slide ends. 1.
  int Close() override;
  // While open, one frame of the slide: in, faster by 8 pixels a frame from 6, until the box
  // reaches its layout top; out, slower by 8 a frame, until its bottom reaches 0.
  void Tick() override;
  // While open: the box dimmed, the text down its column in the window's colour, clipped to the
  // play view.
  void Draw() override;

  uint8_t m_byPhase = kClosed;
  int32_t m_nSpeed = 2;
};

extern GuiMessage gc_GuiMessage;
extern GuiMessageEx gc_GuiMessageEx;
