#include "screens/hud/timer.h"

#include <cstdio>
#include <string>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/inirecord.h"
#include "engine/data/paths.h"
#include "engine/display/atrest.h"
#include "engine/display/dirtygrid.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screens/panels/screendir.h"

Timer gc_Timer;

int Timer::Init() {
  SetScreenDir("Timer");
  TIniFile ini;
  if (!ini.Load("Window.ini")) {
    DebugLog("Timer::Init  Error");
    return 0;
  }
  ReadIniPlace(ini, "Init", "Left", 0, m_nLeft);
  ReadIniPlace(ini, "Init", "Top", 0, m_nTop);
  char text[80];
  ini.GetString("Init", "Sound", "", text, sizeof(text));
  SetDataDir("\\sound");
  m_nSound = GuiArt().SoundLoad(text);
  ini.GetString("Init", "Color", "", text, sizeof(text));
  ParseByteTriple(text, m_Color);
  m_bShown = m_bPaused = m_bWarning = 0;
  m_dwPart = 0;
  return 1;
}

void Timer::SetText() { std::snprintf(m_szText, sizeof(m_szText), "%02d:%02d", m_nSeconds / 60, m_nSeconds % 60); }

void Timer::SetScript(const char* script) {
  std::snprintf(m_szTimerScript, sizeof(m_szTimerScript), "%s", script ? script : "");
}

void Timer::Start(int n, const char* script) {
  m_dwLastTick = plat::TickMs();
  m_nSeconds = n;
  m_bShown = 1;
  SetScript(script);
  m_bWarning = n <= 20;
  m_bPaused = 0;
  m_sBlink = 0;
  SetText();
}

void Timer::Stop() {
  m_bShown = 0;
  m_bWarning = 0;
  m_nSeconds = 0;
}

void Timer::Pause() {
  if (!m_bShown || m_bPaused) return;
  Tick();
  m_dwPart -= m_dwLastTick;
  m_bPaused = 1;
}

void Timer::Resume() {
  if (!m_bShown || !m_bPaused) return;
  const uint32_t now = plat::TickMs();
  m_dwLastTick = now - m_dwPart;
  m_dwPart = now;
  m_bPaused = 0;
}

void Timer::Tick() {
  if (!m_bShown || m_bPaused) return;
  const uint32_t now = plat::TickMs();
  m_dwPart = now;
  if (now - m_dwLastTick < 1000) return;
  if (--m_nSeconds < 1) {
    if (m_szTimerScript[0]) {
      gc_ScriptRunner.SetMapScriptDir();
      gc_ScriptRunner.Push(m_szTimerScript);
    }
    Stop();
    return;
  }
  m_dwLastTick = now;
  SetText();
  if (m_nSeconds == 20) {
    m_bWarning = 1;
    m_sBlink = 0;
  }
  if (m_bWarning) GuiArt().SoundPlay(m_nSound);
}

void Timer::Move(const plat::Rect& origin) {
  m_rcBox.left = m_nLeft + origin.left;
  m_rcBox.top = m_nTop + origin.top;
  m_rcBox.right = m_rcBox.left + 60;
  m_rcBox.bottom = m_rcBox.top + 20;
}

void Timer::Draw() {
  if (!m_bShown) return;
  plat::Rect box = m_rcBox;
  gc_DirtyGrid.Restore(box);
  DrawFilledRect(m_rcBox, MakeColor16(0, 128, 255));
  static constexpr uint8_t kRed[3] = {255, 12, 20};
  const uint8_t* colour = m_Color;
  if (m_bWarning) {
    // Drawn at rest under the panels, the blink shows where it stands without a step.
    if (!DrawingAtRest()) ++m_sBlink;
    if (m_sBlink > 10) colour = kRed;
    if (m_sBlink > 14) m_sBlink = 0;
  }
  GuiArt().TextLine(20, 110, 20);
  GuiArt().Text(20, colour, m_rcBox.left, m_rcBox.top, m_szText);
}

namespace {

// The timer's keys, in the order a save writes them: the seconds left, the script run at zero and
// whether it is shown.
// clang-format off
constexpr TIniKey<Timer> kKeys[] = {
    // A count below 0 ends at its first second, as 0 does; counting down from the lowest int would
    // overflow.
    {.key = "Timer", .field = [](Timer& t) { return TIniField(t.m_nSeconds); }, .lo = 0},
    // The name comes from a save: one that would leave the root is dropped, as a missing file is.
    {.key = "TimerScript", .field = [](Timer& t) { return TIniField(t.m_szTimerScript); },
     .then = [](Timer& t) { if (t.m_szTimerScript[0] && !plat::HostPath(ResolvePath(t.m_szTimerScript))) t.m_szTimerScript[0] = 0; }},
    {.key = "TimerEnable", .field = [](Timer& t) { return TIniField(t.m_bShown); }, .read = TIniRead::kFlag},
};
// clang-format on

}  // namespace

void Timer::Load(const TIniFile& ini, const char* section) {
  m_szTimerScript[0] = 0;
  ReadIniKeys<Timer>(ini, section, kKeys, *this);
  if (!m_bShown) m_nSeconds = 0;
  if (m_nSeconds == 0) {
    m_bShown = m_bPaused = m_bWarning = 0;
    m_sBlink = 0;
    return;
  }
  m_bShown = 1;
  m_bPaused = 1;
  m_dwPart = 0;  // what passed of the saved second is not kept: the resume starts a whole one
  m_bWarning = m_nSeconds <= 20;
  SetText();
  m_sBlink = 0;
}

void Timer::Save(TIniFile& ini, const char* section) const { WriteIniKeys<Timer>(ini, section, kKeys, *this); }
