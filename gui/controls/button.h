// The push buttons: TvButton (plain), TvTrackBtn (lights up under the pointer), TvToggleBtn (a
// two-state track button) and TvCheckBtn (a check or tab button). They turn the mouse messages
// into GUI messages: 201 pressed, 202 held (p1, p2 the pointer's move since the last one), 203
// clicked, 102 right-pressed, 103 tip show, 104 tip hide, 701 toggled or checked.
#pragma once

#include <cstdint>

#include "gui/controls/window.h"

class TvButton : public TvWindow {
 public:
  // Section "Init": Caption, Left, Top, Width, Height, ColorStyle (1), Color, Image (gc_ImgLib
  // for ColorStyle 0, else gc_Rle16Lib), Sound (played on a press), Up (0), Down (1). A width or
  // height of 0 stays 0. "TvButton::Init(%s) Open Error" for an unreadable file. 1 or 0.
  int Init(const char* path) override;
  // The down frame while down, else the up frame; then the caption.
  void Draw() override;
  // Nothing under the input guard; else 21 up, 22 down, 23 held, 25 right down, 27 moved and
  // 28 resting go to their steps with p1, p2 as x, y. The enabled flag is not looked at.
  void HandleEvent(TMessage* msg) override;

  // gc_BmpFont16 in the control's colour on a line of its own (8 x its length wide, 16 a step),
  // centred for 8 x 16 characters, one pixel right and down while down.
  virtual void DrawCaption();
  // While pressed and inside: 203 and 104. Pressed and down are cleared in any case.
  virtual void OnLButtonUp(int x, int y);
  // Inside: the point kept, pressed and down set, 201 and 104, the sound played.
  virtual void OnLButtonDown(int x, int y);
  // While pressed: down = inside; 202 with the move since the kept point, which becomes (x, y).
  virtual void OnLButtonHeld(int x, int y);
  // Inside: 102 and 104.
  virtual void OnRButtonDown(int x, int y);
  // A tip shown (hover): hover cleared and 104, wherever the pointer is.
  virtual void OnMouseMove(int x, int y);
  // Inside and no tip shown: hover set and 103.
  virtual void OnMouseHover(int x, int y);
  uint8_t ImageLibrary() const override { return m_cImageLib == 0 ? kImgImage : kRleImage; }

  uint32_t m_bPressed = 0;
  uint32_t m_bDown = 0;
  int32_t m_nPressX = 0, m_nPressY = 0;
  int32_t m_nUpFrame = 0;
  int32_t m_nDownFrame = 0;
  uint32_t m_bHover = 0;
  uint8_t m_cImageLib = 1;  // 0 gc_ImgLib, else gc_Rle16Lib

 protected:
  // The mouse codes to the steps, without the guard.
  void RouteMouse(TMessage* msg);
};

class TvTrackBtn : public TvButton {
 public:
  // As TvButton from section "Init", with Up 0, Track 1, Down 2; "Sound" is the hover sound (a
  // press is silent). "TvTrackBtn::Init(%s) Open Error".
  int Init(const char* path) override;
  // The down frame while down, else the track frame while tracking, else the up frame.
  void Draw() override;
  // Nothing under the input guard or while disabled; else 21, 22, 27 and 28 (held and right
  // button messages are ignored).
  void HandleEvent(TMessage* msg) override;
  // The held step (so a move while pressed posts 202), tracking on (hover sound) entering and
  // off leaving, then the tip hidden.
  void OnMouseMove(int x, int y) override;
  // The keys of Init from any section of an open INI file (one file may describe several
  // buttons). 1.
  virtual int InitSection(const TIniFile& ini, const char* section);

  uint32_t m_bTracking = 0;
  int32_t m_nHoverSound = 0;
  int32_t m_nTrackFrame = 1;

 protected:
  // Added to the chosen frame (the toggle's state x 3).
  virtual int FrameBase() const { return 0; }
};

class TvToggleBtn : public TvTrackBtn {
 public:
  // Nothing under the input guard; else a left release inside flips the state and posts 701 and
  // 104 (pressed before or not, enabled or not), then the track button's handling.
  void HandleEvent(TMessage* msg) override;
  // The state starts at 0.
  int InitSection(const TIniFile& ini, const char* section) override;

  uint32_t m_dwState = 0;

 protected:
  int FrameBase() const override { return 3 * static_cast<int>(m_dwState); }
};

class TvCheckBtn : public TvButton {
 public:
  // Section "Init": Left, Top, Width, Height, Image (gc_Rle16Lib), Sound (press and hover),
  // Checked (0), CkUp (2), CkTrack (1), CtrlStyle (0: toggles, 1: a tab that stays checked),
  // CkDown (3); no caption. A tab starts pressed. "TvCheckBtn::Init(%s) Open Error".
  int Init(const char* path) override;
  // The frame of the checked, style, down and tracking table; no caption.
  void Draw() override;
  // Nothing while disabled. A release runs the check step and a move the check-button move
  // whatever the input guard says; the other codes go as for TvButton, under the guard.
  void HandleEvent(TMessage* msg) override;
  // The check step: a checked tab does nothing; pressed and inside: a tab is checked, a toggle
  // flips, 701. Down is cleared; pressed stays set.
  void OnLButtonUp(int x, int y) override;
  // The tip hidden; a tab tracks while the pointer is over it unchecked (the sound on entering).
  void OnMouseMove(int x, int y) override;

  uint32_t m_bChecked = 0;
  uint32_t m_bTracking = 0;
  int32_t m_nCkUpFrame = 2;
  int32_t m_nCkDownFrame = 3;
  int32_t m_nCkTrackFrame = 1;
  uint8_t m_cStyle = 0;
};
