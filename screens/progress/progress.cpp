#include "screens/progress/progress.h"

#include <cstdio>
#include <string>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/gamestate.h"
#include "gui/controls/window.h"
#include "platform/system.h"
#include "platform/video.h"
#include "screens/hud/caption.h"

GuiProgress gc_GuiProgress;
plat::EventHandle g_hProgressStop;
plat::MutexHandle g_hProgressMutex;

namespace {

plat::EventHandle MakeEvent() { return plat::CreateEvent(false, false); }

const TProgressSystem kPlatform = {MakeEvent, plat::CreateMutex, plat::StartThread};
const TProgressSystem* g_system = &kPlatform;

// Set on the worker for the time it runs the load: its Stop only asks the loop to end.
thread_local bool t_onWorker = false;

// How long the loop gives the worker between two frames, and the caption's scroll time.
constexpr uint32_t kFrameWaitMs = 10;

}  // namespace

void SetProgressSystem(const TProgressSystem* system) { g_system = system ? system : &kPlatform; }

struct GuiProgress::Job {
  int (*load)(void*);
  void* arg;
  int result;
};

void GuiProgress::Init() {
  m_bSetUp = 1;
  SetDataDir("\\ini\\ui\\Progress");
  TIniFile ini;
  if (!ini.Load("Window.ini")) {
    DebugLog("TvWindow::Init Error");
    return;
  }
  ReadIniPlace(ini, "Init", "Left", 0, m_nLeft);
  ReadIniPlace(ini, "Init", "Top", 0, m_nTop);
  ReadIniPlace(ini, "Init", "Width", 0, m_nWidth);
  ReadIniPlace(ini, "Init", "Height", 0, m_nHeight);
  for (int i = 0; i < kImages; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "Image%04d", i + 1);
    ini.GetString("Init", key, "", m_szImages[i], sizeof(m_szImages[i]));
  }
  m_Bar.Init("\\ini\\ui\\Progress\\Progress.ini");
  m_bOpen = 1;
  m_bCaptionMode = m_bAutoAdvance = 0;
  m_nAutoCap = 0;
}

void GuiProgress::Move(const TPoint& origin) {
  m_rcScreen = PlacedRect(origin, m_nLeft, m_nTop, m_nWidth, m_nHeight);
  m_Bar.Move(origin);
  gc_GuiCaption.Move(plat::Rect{origin.x, origin.y, origin.x + DirectDraw::GetScreenWidth(),
                                origin.y + DirectDraw::GetScreenHeight()});
}

void GuiProgress::PrepareImages() {
  const int slot = gc_PackSet.GetSlot();
  gc_PackSet.SetSlot(0);
  const std::string dir = GetDataDir();
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* gui = gc_GamePath.Get("Gui");
  char folder[200];
  std::snprintf(folder, sizeof(folder), "%s\\%s\\Progress", gfx ? gfx : "", gui ? gui : "");
  SetDataDir(folder);
  const char* name = m_szImages[plat::TickMs() % kImages];
  if (name[0]) {
    m_Picture.Free();
    m_Picture.Open(name, 0);
  }
  m_Bar.LoadImages();
  SetDataDir(dir);
  gc_PackSet.SetSlot(slot);
}

int GuiProgress::Start() {
  if (!m_bSetUp) return 0;
  m_bSnap = !plat::SnapDirectory().empty();
  ++m_nLoads;
  m_nLoadMessages = 0;
  PrepareImages();
  // The caption reads its text before the worker starts using the data files.
  if (m_bCaptionMode) gc_GuiCaption.Start();
  g_hProgressStop = g_system->createEvent();
  if (g_hProgressStop) g_hProgressMutex = g_system->createMutex();
  if (!g_hProgressStop || !g_hProgressMutex) {
    DebugLog("Progress:Create Event error!");
    Stop();
    return 0;
  }
  m_bOpen = 1;
  return 1;
}

void GuiProgress::Lock() { plat::LockMutex(g_hProgressMutex.get()); }

void GuiProgress::Unlock() { plat::UnlockMutex(g_hProgressMutex.get()); }

void GuiProgress::HandleMessage(const TMessage* msg) {
  if (!msg || !m_bOpen) return;
  const int p1 = static_cast<int32_t>(msg->p1);
  switch (msg->message) {
    case 1101: m_Bar.Step(); break;
    // 1102 (stop) is the worker's own to end, which the loop decides; the loader never posts it.
    case 1103: m_Bar.AddPercent(p1); break;
    case 1104: m_Bar.SetStepSize(p1); break;
    case 1105: m_Bar.Finish(); break;
    case 1106: m_bAutoAdvance = 1; break;
    case 1107: m_bAutoAdvance = 0; break;
    case 1108: m_Bar.SetPercent(p1); break;
    case 1109: m_nAutoCap = p1; break;
    default: break;
  }
  if (m_bCaptionMode) gc_GuiCaption.HandleMessage(msg);
}

void GuiProgress::DrawFrame() {
  DirectDraw::Clear(0);
  if (DirectDraw::Lock(nullptr)) {
    if (m_bCaptionMode) {
      gc_GuiCaption.Draw();
      m_Bar.DrawLine();
    } else {
      m_Picture.Draw(m_rcScreen.left, m_rcScreen.top);
      m_Bar.Draw();
    }
    DirectDraw::Unlock();
  }
  UpdateClipperWindow();
  DirectDraw::Present();
}

int GuiProgress::TakeMessages() {
  int taken = 0;
  TMessage m;
  while (gc_MsgQueue.Pop(&m)) {
    ++taken;
    const bool loading = m_bOpen && m.message >= 1101 && m.message <= 1109;
    HandleMessage(&m);
    if (m_bSnap && loading) {
      // The frame that shows this message and none after it.
      DrawFrame();
      char name[40];
      std::snprintf(name, sizeof(name), "loading-%02u-%03u.bmp", m_nLoads, ++m_nLoadMessages);
      plat::SnapNamedIfAsked(name);
    }
  }
  return taken;
}

void GuiProgress::Frame() {
  Lock();
  // The window's events are this thread's to pump; input messages act on nothing here.
  PollInput();
  TakeMessages();
  Unlock();
  if (m_bCaptionMode) gc_GuiCaption.Advance();
  DrawFrame();
  if (m_bAutoAdvance) m_Bar.AutoStep(m_nAutoCap);
}

int GuiProgress::CaptionRunning() const { return m_bCaptionMode && !gc_GuiCaption.IsFinished(); }

void GuiProgress::Loop() {
  bool stopped = false;
  while (!stopped || CaptionRunning()) {
    Frame();
    if (stopped) {
      // The caption's clock moves with the wait (a fixed test clock included).
      plat::SleepMs(kFrameWaitMs);
    } else if (m_bCaptionMode) {
      plat::SleepMs(kFrameWaitMs);
      stopped = plat::WaitForAnyEvent(&g_hProgressStop, 1, 0) == 0;
    } else {
      // The wait yields to the loader and ends as soon as it stops the window.
      stopped = plat::WaitForAnyEvent(&g_hProgressStop, 1, kFrameWaitMs) == 0;
    }
  }
}

void GuiProgress::WorkerEntry(void* p) {
  Job* job = static_cast<Job*>(p);
  t_onWorker = true;
  job->result = job->load(job->arg);
  t_onWorker = false;
  // A load that ended without stopping the window still ends the loop.
  plat::SetEvent(g_hProgressStop);
}

int GuiProgress::Run(int (*load)(void*), void* arg) {
  if (!load) return 0;
  if (!g_hProgressStop || !g_hProgressMutex) return load(arg);
  Job job{load, arg, 0};
  m_Thread = g_system->startThread(&GuiProgress::WorkerEntry, &job);
  if (!m_Thread) {
    DebugLog("Progress:Create Thread error!");
    Stop();
    return load(arg);
  }
  Loop();
  plat::JoinThread(m_Thread);
  Stop();
  return job.result;
}

void GuiProgress::Stop() {
  if (t_onWorker) {
    plat::SetEvent(g_hProgressStop);
    return;
  }
  if (!m_bSetUp) {
    // Nobody acts on the loading messages: they are dropped, as the window would have taken them.
    gc_MsgQueue.Flush();
    return;
  }
  g_hProgressStop.reset();
  // What the load posted after the loop's last frame acts first, so that the fill below starts
  // from the loader's own last word (and a snapshot of it shows that word alone). Once closed,
  // the messages are only dropped.
  bool unseen = TakeMessages() > 0;
  if (!m_bCaptionMode) {
    while (m_Bar.m_nPosition < m_Bar.m_nTotal) {
      const int32_t before = m_Bar.m_nPosition;
      m_Bar.Step();
      // A step size of 0 or less would never get there.
      if (m_Bar.m_nPosition <= before) m_Bar.Finish();
      TakeMessages();
      DrawFrame();
      unseen = false;
    }
    // The last frame shown holds every message the load posted.
    if (unseen && m_bOpen) DrawFrame();
  }
  g_hProgressMutex.reset();
  m_bOpen = 0;
  m_Picture.Free();
  m_Bar.Unload();
  m_bCaptionMode = 0;
}
