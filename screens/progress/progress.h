// GuiProgress: the loading window. While a map loads it keeps the screen alive: a full-screen
// picture chosen at random from six with the loading bar over it, or, in caption mode, a scrolling
// caption with a thin red line at the bottom of the screen.
//
// Video and input belong to the thread that opened them, so the load itself runs on a worker
// thread (Run) while the calling thread loops: it polls the input, pops the loading messages the
// loader posts (1101 to 1109, under the "Read" mutex), draws and presents. In caption mode it
// shows the caption (GuiCaption) instead of the picture, and waits for it to end. The loop uses only what
// Start prepared before the worker began (the picture, the bar's two images); the loader alone
// touches the resource libraries, the data files, the package set and the data directory meanwhile.
#pragma once

#include <cstdint>

#include "engine/display/bm16.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "gui/controls/progress.h"
#include "platform/event.h"
#include "platform/rect.h"
#include "platform/thread.h"

// What the window creates for a load. Each creator reports a failure with null; null for the
// table puts the platform's own back.
struct TProgressSystem {
  plat::EventHandle (*createEvent)();  // auto-reset, not signalled
  plat::MutexHandle (*createMutex)();  // the "Read" mutex, not owned
  plat::ThreadHandle (*startThread)(void (*entry)(void* arg), void* arg);
};
void SetProgressSystem(const TProgressSystem* system);

class GuiProgress {
 public:
  static constexpr int kImages = 6;

  // "\ini\ui\Progress": "Window.ini" section "Init" (Left, Top, Width, Height and Image0001 to
  // Image0006), then the bar from "Progress.ini"; open. An unreadable "Window.ini" logs
  // "TvWindow::Init Error" and stops there. Either way the window is set up (m_bSetUp).
  void Init();
  // The screen rectangle at origin + (left, top); the bar and the caption follow the origin (the
  // caption over the whole screen from there).
  void Move(const TPoint& origin);
  // One of the six pictures (by the tick count) and the bar's images loaded from the Progress
  // folder of the main data, the caption started in caption mode, then the stop event and the
  // "Read" mutex made. A failure ("Progress:Create Event error!") stops the window again: 0.
  // Before the window is set up: nothing, 0.
  int Start();
  // The "Read" mutex taken (without limit) and given back; nothing when it does not exist.
  void Lock();
  void Unlock();
  // On the worker: asks the loop to end, which fills the bar (or lets the caption run to its
  // end) once the worker has ended. Elsewhere: the bar stepped up to full with a frame shown at
  // each step (normal mode), then the event and the mutex closed, the picture and the bar's
  // images given back, closed and caption mode off. Before the window is set up: the queued
  // messages dropped, nothing else.
  void Stop();
  // A loading message, acted on while open (other codes change nothing); in caption mode every
  // message then goes on to the caption.
  void HandleMessage(const TMessage* msg);

  // Runs load(arg) on the worker while this thread loops, until the worker has stopped the
  // window or ended; then Stop as above and load's result. Without a started window, or when
  // the worker cannot be started ("Progress:Create Thread error!", the window stopped), load
  // runs on this thread.
  int Run(int (*load)(void* arg), void* arg);
  // One pass of the loop: input polled and the messages popped under the mutex, the caption
  // advanced, the frame drawn and presented, the bar advanced by itself when asked.
  //
  // With GAME_SNAP set, every loading message (1101 to 1109) the window acts on is drawn and
  // presented at once, and that frame written as loading-LL-NNN.bmp: LL counts the run's loads
  // (Start) from 1, NNN the load's loading messages from 1. The files are named by the loader's
  // messages, not by time, so a fixed run writes the same files however fast its loader is.
  void Frame();

  // Caption mode for the next load (the script command ShowCaption); Stop clears it.
  void SetCaptionMode(int on) { m_bCaptionMode = on ? 1 : 0; }

  TvProgressBar m_Bar;
  TsBmp16 m_Picture;
  uint32_t m_bAutoAdvance = 0;
  int32_t m_nAutoCap = 0;
  int32_t m_nLeft = 0, m_nTop = 0, m_nWidth = 0, m_nHeight = 0;
  plat::Rect m_rcScreen;
  uint32_t m_bOpen = 0;
  uint32_t m_bCaptionMode = 0;
  // Set by Init (the HUD screens' start-up). A map loaded before it (a test, a benchmark) loads
  // on the calling thread with no window: Start makes nothing, Run calls the load at once, Lock
  // and Unlock find no mutex, and Stop drops the loading messages.
  uint32_t m_bSetUp = 0;
  char m_szImages[kImages][80] = {};

 private:
  struct Job;
  static void WorkerEntry(void* job);
  void PrepareImages();
  void DrawFrame();
  // Every queued message handed to HandleMessage (snapshots as above); how many there were.
  int TakeMessages();
  int CaptionRunning() const;
  // The loop on this thread until the worker has asked it to end (and the caption has ended).
  void Loop();

  plat::ThreadHandle m_Thread;
  // GAME_SNAP's loading frames: asked for (read by Start), the run's loads, this load's messages.
  bool m_bSnap = false;
  uint32_t m_nLoads = 0;
  uint32_t m_nLoadMessages = 0;
};

extern GuiProgress gc_GuiProgress;
// The stop event and the "Read" mutex; empty when not made.
extern plat::EventHandle g_hProgressStop;
extern plat::MutexHandle g_hProgressMutex;
