// The screens outside the play state, each the frame of one game state: the title screen
// (state 3) with its five buttons New Game, Load Game, Option, Quit and the work-group movie; the
// exit screen (state 2), one of two closing pictures and then the program's end; and the
// title-text screen (state 6), the state the program starts in, which hands over at once to the
// script "title.txt" in the script-only state 10. One global object each.
#pragma once

#include <cstdint>

#include "engine/display/bm16.h"
#include "engine/shell/timers.h"
#include "gui/controls/button.h"
#include "gui/controls/simple.h"
#include "gui/controls/window.h"
#include "platform/rect.h"

class TTitleScreen {
 public:
  enum : int { kNewGame = 0, kLoadGame = 1, kOption = 2, kQuit = 3, kWorkGroup = 4, kButtons = 5 };
  static constexpr int kRestFrame = 10;  // the frame every button image shows unless hovered

  // Once at start-up, from the HUD's: "Window.ini" of "<Set>\<Gui>\title" ([Init] Music and the
  // root window), the background control, the five buttons (front children of the root window),
  // the track, button and special images. Without Window.ini the screen stays without controls.
  void Init();
  // Entry of state 3, and again after the movie: the title picture at fade level 31, the fade
  // off, every sound stopped and the title music playing. A duel the game left running (its
  // hero fell in it) ends here.
  void Enter();
  // The music; the movie while it plays; else the controls placed, the input read, the hovered
  // button found, and the messages dispatched (a press, 201, starts the fade-out) or, while the
  // fade-out runs, one fade step.
  void Update();
  // The picture, the buttons, the images of the hovered button, the cursor and the fade.
  void Draw();
  // The title picture clipped to the rectangle into the back buffer as its caller locked it. 1.
  int DrawRegion(int x, int y, int width, int height);
  // The title's pictures given back before another state takes over.
  void Release();

  // The fade-out after a press: 2 levels a frame (the New Game music with it, stopped below
  // level 5); at level 0 the pressed button's action.
  void FadeStep();
  // The action of the pressed button.
  void RunAction();

  plat::Rect m_rcScreen{};
  TvBitmap m_Bitmap;
  TvWindow m_Root;
  TvTrackBtn m_Btn[kButtons];
  TvImage m_SpecialImg[2];
  TvImage m_TrackImg[kButtons];
  TvImage m_ButtonImg[kButtons];
  int32_t m_nSpecialLeft = 0;
  uint32_t m_bFading = 0;
  uint32_t m_dwPressed = 0;  // the pressed control's id, 0 none
  int32_t m_nLevel = 31;
  int16_t m_sHover = -1;
  char m_szMusic[32] = {};
  uint8_t m_bMovie = 0;
};

extern TTitleScreen gc_TitleScreen;

// The exit and title-text screens' fields and their message pump.
class TFadeScreen {
 public:
  enum : uint32_t { kShowing = 0, kFadingIn = 1, kFadingOut = 2 };

  // Only while showing: every waiting message popped, a key press (12) starts the fade-out.
  // While fading the messages stay queued.
  void PumpMessages();
  // The picture drawn at the screen's corner when the back buffer locks, then presented.
  void Present();

  plat::Rect m_rcScreen{};
  TsBmp16 m_Picture;
  TTickTimer m_Timer;
  int16_t m_sLevel = 0;
  uint32_t m_dwMode = kShowing;
};

class TExitScreen : public TFadeScreen {
 public:
  // "Image001.bmp" on an even tick, "Image002.bmp" on an odd one, from "\Gfx"; without it the
  // program ends at once. Fading in from level 0.
  void Enter();
  // A key, or 5000 ms after the fade-in, starts the fade-out.
  void Update();
  // 2 levels a frame in or out; at the end of the fade-out the music stops and the program ends.
  void Draw();
};

class TTitleTextScreen : public TFadeScreen {
 public:
  // State 10 entered and "title.txt" queued: the runner opens it without running a statement.
  void Enter();
  // The screen timer reports at its first check: the hand-over starts on the first frame.
  void Update();
  // Handing over: state 10 again and "title.txt" queued once more, which runs the opened copy.
  void Draw();
  // During the start, before state 6: whether "title.txt" of \script\common is there and reads
  // whole (ScriptFileReadable). Without it the start would leave a window in state 10 that never
  // draws and never ends: 0, with "title.txt Load fail !", ends the start.
  static int CheckScript();
};

extern TExitScreen gc_ExitScreen;
extern TTitleTextScreen gc_TitleTextScreen;

// The entries of states 0, 2, 3 and 6 and the title's background redraw; the title's Init
// after the HUD's start-up step.
struct TGameLayers;
void InstallTitleLayers(TGameLayers& layers);
