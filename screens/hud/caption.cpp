/*
 * Scrolls the lines of one Talk.txt section over the screen in a ring of text columns. After Init
 * and SetSection, Start opens the file and fills the ring; from then on Advance moves the columns
 * and Draw paints them. A column that leaves at the right is refilled by LoadColumn, and the
 * caption ends when m_sCurrent comes round to m_sEndColumn.
 */
#include "screens/hud/caption.h"

#include <cstdio>
#include <cstring>

#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/shell/debuglog.h"
#include "game/script/scriptrunner.h"
#include "gui/controls/art.h"
#include "platform/system.h"

GuiCaption gc_GuiCaption;

void GuiCaption::Init() {
  SetDataDir("\\ini\\ui\\Caption");
  TIniFile ini;
  m_sTop = 0;
  if (ini.Load("window.ini")) ReadIniIntIn(ini, "Init", "Top", 0, m_sTop);
  m_sChunks = 0;
}

void GuiCaption::SetSection(const char* name) {
  std::snprintf(m_szSection, sizeof(m_szSection), "%s", name ? name : "");
}

int GuiCaption::Start() {
  gc_ScriptRunner.SetMapScriptDir();
  if (!m_Talk.Load("Talk.txt")) {
    DebugLog("Don't open file Talk.txt");
    return 0;
  }
  m_dwLastTick = plat::TickMs();
  m_bReadDone = m_bFinished = 0;
  m_sCurrent = m_sLine = 0;
  m_sNextChunk = m_sChunks = 0;
  m_sEndColumn = -1;
  for (int k = 0; k < kColumns; ++k) {
    m_Columns[k] = Column{};
    LoadColumn(k);
  }
  // LoadColumn puts a filled column at -64, so the spacing waits until the loading is over: column
  // 0 leads at -64 and column 2 follows at -192.
  for (int k = 0; k < kColumns; ++k) {
    m_Columns[k].x = static_cast<int16_t>(-64 * (k + 1));
    m_Columns[k].y = 0;
  }
  return 1;
}

void GuiCaption::EndReading() {
  m_bReadDone = 1;
  m_Talk.Close();
  m_sLine = 0;
}

int GuiCaption::LoadColumn(int k) {
  if (m_bReadDone || k < 0 || k >= kColumns) return 0;
  Column& c = m_Columns[k];
  c = Column{};  // its text ends within the buffer whatever a chunk copies
  if (m_sNextChunk < m_sChunks) {
    const char* chunk = m_szLine + m_sNextChunk * kColumnBytes;
    std::memcpy(c.text, chunk, strnlen(chunk, kColumnBytes));
    ++m_sNextChunk;
  } else {
    char key[16];
    std::snprintf(key, sizeof(key), "%d", m_sLine + 1);
    m_Talk.GetString(m_szSection, key, "", m_szLine, sizeof(m_szLine));
    const int length = static_cast<int>(std::strlen(m_szLine));
    if (length == 0) {
      // This column stays blank, and the text still in the ring scrolls out before Advance stops.
      m_sEndColumn = static_cast<int16_t>(k);
      EndReading();
      return -1;
    }
    // Rounded up: 70 bytes make (70 + 29) / 30 = 3 pieces of 30, 30 and 10.
    m_sChunks = static_cast<int16_t>((length + kColumnBytes - 1) / kColumnBytes);
    std::memcpy(c.text, m_szLine, strnlen(m_szLine, kColumnBytes));
    ++m_sLine;
    m_sNextChunk = 1;
  }
  c.x = -64;
  return 1;
}

void GuiCaption::Move(const plat::Rect& rect) {
  m_rcRect = rect;
  m_rcRect.left += 16;
  m_rcRect.right -= 16;
}

void GuiCaption::Advance() {
  if (m_bFinished) return;
  const uint32_t now = plat::TickMs();
  // The unsigned difference stays right when the tick counter wraps. A call moves one pixel at
  // most, so a long pause is not caught up.
  if (now - m_dwLastTick <= 10) return;
  m_dwLastTick = now;
  for (Column& c : m_Columns) ++c.x;
  if (m_Columns[m_sCurrent].x > DirectDraw::GetScreenWidth()) {
    LoadColumn(m_sCurrent);
    m_sCurrent = static_cast<int16_t>((m_sCurrent + 1) % kColumns);
    if (m_sCurrent == m_sEndColumn) m_bFinished = 1;
  }
}

void GuiCaption::Draw() {
  if (m_bFinished) return;
  plat::Rect saved;
  DirectDraw::GetClipRect(&saved);
  DirectDraw::SetClipRect(m_rcRect);
  static constexpr uint8_t kColour[3] = {250, 250, 255};
  GuiArt().TextLine(32, 32, 480);
  for (const Column& c : m_Columns)
    GuiArt().TextErect(32, kColour, m_rcRect.left + c.x, m_rcRect.top + m_sTop + c.y, c.text);
  DirectDraw::SetClipRect(saved);
}

void GuiCaption::HandleMessage(const TMessage* msg) {
  if (m_bFinished) return;
  if ((msg->message == 12 && msg->p1 == 1) || msg->message == 22) Abort();
}

void GuiCaption::Abort() {
  if (m_bFinished) return;
  EndReading();
  m_bFinished = 1;
}
