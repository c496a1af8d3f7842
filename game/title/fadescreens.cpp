// The exit screen of state 2 and the title-text screen of state 6.
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/gamemain.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/sound/music.h"
#include "game/script/scriptrunner.h"
#include "game/title/title.h"
#include "platform/app.h"
#include "platform/system.h"

TExitScreen gc_ExitScreen;
TTitleTextScreen gc_TitleTextScreen;

void TFadeScreen::PumpMessages() {
  if (m_dwMode != kShowing) return;
  TMessage m;
  while (gc_MsgQueue.Pop(&m))
    if (m.message == 12) m_dwMode = kFadingOut;
}

void TFadeScreen::Present() {
  DirectDraw::SetClipRect(m_rcScreen);
  if (DirectDraw::Lock(nullptr)) {
    m_Picture.Draw(m_rcScreen.left, m_rcScreen.top);
    DirectDraw::Unlock();
  }
  // Reached whether or not the lock succeeded, so a frame without drawing is still presented.
  UpdateClipperWindow();
  DirectDraw::Present();
}

void TExitScreen::Enter() {
  SetDataDir("\\Gfx");
  if (!m_Picture.LoadBmp(plat::TickMs() % 2 == 0 ? "Image001.bmp" : "Image002.bmp")) plat::PostQuit(0);
  // A check with a zero interval restarts the count, here from the entry of the screen.
  m_Timer.Check(0);
  m_sLevel = 0;
  m_dwMode = kFadingIn;
}

void TExitScreen::Update() {
  gc_Music.Update();
  GetScreenRect(&m_rcScreen);
  PollInput();
  PumpMessages();
  if (m_Timer.Check(5000)) m_dwMode = kFadingOut;
}

void TExitScreen::Draw() {
  if (m_dwMode == kFadingIn) {
    m_sLevel = static_cast<int16_t>(m_sLevel + 2);
    // From 0 in steps of 2, the sixteenth frame reaches 32, which is held at 31 and ends the
    // fade-in.
    if (m_sLevel >= 31) {
      m_sLevel = 31;
      m_dwMode = kShowing;
      m_Timer.Check(0);  // the 5 s count from the end of the fade-in
    } else {
      m_Picture.SetAlpha(m_sLevel);
    }
  } else if (m_dwMode == kFadingOut) {
    m_sLevel = static_cast<int16_t>(m_sLevel - 2);
    // From 31 the levels run 29, 27 and so on to 1; the sixteenth frame gives -1, which ends the
    // fade and returns without presenting.
    if (m_sLevel < 1) {
      m_sLevel = 0;
      gc_Music.Stop();
      // Leaving the fade-out mode keeps the next Draw from running this ending again by itself.
      m_dwMode = kShowing;
      plat::PostQuit(0);
      return;
    }
    m_Picture.SetAlpha(m_sLevel);
  }
  Present();
}

void TTitleTextScreen::Enter() {
  m_sLevel = 0;
  m_dwMode = kShowing;
  SetGameState(GS_SCRIPT);
  gc_ScriptRunner.Push("title.txt");
}

void TTitleTextScreen::Update() {
  GetScreenRect(&m_rcScreen);
  PollInput();
  PumpMessages();
  if (m_Timer.Check(5000)) m_dwMode = kFadingOut;
}

void TTitleTextScreen::Draw() {
  // Fading out is only a signal on this screen: no level is stepped, and the first Draw that finds
  // it hands over and returns without presenting.
  if (m_dwMode == kFadingOut) {
    m_sLevel = 0;
    m_dwMode = kShowing;
    SetGameState(GS_SCRIPT);
    gc_ScriptRunner.Push("title.txt");
    m_Picture.Free();
    return;
  }
  Present();
}

int TTitleTextScreen::CheckScript() {
  // Set before the check because the script is named without a directory.
  SetDataDir("\\script\\common");
  if (ScriptFileReadable("title.txt")) return 1;
  DebugLog("title.txt Load fail !");
  return 0;
}
