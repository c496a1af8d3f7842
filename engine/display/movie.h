// Movies: story movies in game state 4 (gc_CGPlayer) and the title screen's movie (gc_MovieWnd).
//
// Both take the file by the game's path rules (ResolvePath, then the same name on drive "C:")
// and decode it through the platform's movie layer. What the game shows of a movie is its
// "video window": a rectangle of the screen into which the movie's current picture is drawn
// (over the render target, so the game's own frame stays around it) and presented; its sound
// plays through a streaming buffer of the sound layer. A movie's clock is the system tick
// (plat::TickMs) from the moment it started.
#pragma once

#include <cstdint>

#include "platform/app.h"

// Where a picture of videoWidth x videoHeight goes in the game window: the full width with its
// aspect kept, centred vertically. Full screen measures the screen (screenWidth x screenHeight),
// a window its client rectangle (client: left, right, and height from top to bottom). The result
// is the video window's left, top, width and height; a video width of 0 or less gives no picture
// (width and height 0).
struct TVideoPlacement {
  int32_t left = 0, top = 0, width = 0, height = 0;
};
TVideoPlacement PlaceVideoWindow(int fullScreen, int screenWidth, int screenHeight, const plat::Rect& client,
                                 int videoWidth, int videoHeight);

class TCGPlayer {
 public:
  // No-video flag 1, not playing; 1.
  int Init();
  // Opens the movie, places its video window, starts it and switches to game state 4 (the
  // state before it recorded as the previous one). 0 when the file is missing or cannot be
  // played, and while a movie is already playing (nothing changes then).
  int Play(const char* name);
  // Stops and frees the current movie (no-video flag 1, video window hidden), then erases the
  // game window and asks for its repaint.
  void Stop();
  // Only while playing: Stop, back to the previous game state (its entry runs again), not playing.
  void End();
  // The frame of game state 4: input, then the keys; the movie's picture is drawn and shown, and
  // a movie that has reached its end ends as Esc would end it.
  void Frame();
  // Pops every queued message; a key-down of Esc ends the movie, everything else is dropped.
  void HandleKeys();

  int IsPlaying() const { return m_bPlaying; }
  int HasNoVideo() const { return m_bNoVideo; }
  // The video window of the last movie played (all 0 for one without a picture).
  TVideoPlacement GetVideoWindow() const { return m_Window; }

 private:
  int32_t m_bNoVideo = 1;
  int32_t m_bPlaying = 0;
  TVideoPlacement m_Window;
};

extern TCGPlayer gc_CGPlayer;

class TMovieWnd {
 public:
  // The movie window over the game window; 0 when there is no game window to hold it.
  int Create();
  // Closes the window and its movie: no window, not playing.
  void Close();
  // Plays the file in the window at (0, 0), 800 x 600. 0 without a window, while a movie plays,
  // or when the file is missing or cannot be played.
  int Play(const char* name);
  // Only while playing: stops and closes the movie, not playing.
  void Stop();
  // 1 when nothing plays; while playing 0 until the movie's position reaches its end, which
  // stops it and gives 1.
  int IsFinished();
  // PollInput, then HandleKeys; the movie's picture is drawn and shown.
  void PollInput();
  // Pops every queued message; a key-down of Esc stops the movie.
  void HandleKeys();

  int IsPlaying() const { return m_bPlaying; }
  int HasWindow() const { return m_bWindow; }

 private:
  int32_t m_bWindow = 0;
  int32_t m_bPlaying = 0;
};

extern TMovieWnd gc_MovieWnd;
