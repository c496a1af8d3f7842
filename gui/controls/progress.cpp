/*
 * Draws a progress bar as a back picture with a fill picture clipped to the current position,
 * which is counted in pixels. Init loads both pictures just to measure them and frees them again,
 * so LoadImages has to run before Draw can show them, and Unload ends that use. Move sets the
 * screen rectangle both drawing methods start from. Steps and percentages go through SetPosition,
 * which holds the upper limit.
 */
#include "gui/controls/progress.h"

#include <algorithm>
#include <cstdio>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "gui/controls/art.h"
#include "gui/controls/window.h"

int TvProgressBar::Init(const char* path) {
  TIniFile ini;
  if (!path || !ini.Load(path)) {
    DebugLog("TvProgressBar::Init(%s) Open Error", path ? path : "");
    return 0;
  }
  ReadIniPlace(ini, "Init", "Left", 0, m_nLeft);
  ReadIniPlace(ini, "Init", "Top", 0, m_nTop);
  ReadIniPlace(ini, "Init", "InLeft", 0, m_nInLeft);
  ReadIniPlace(ini, "Init", "InTop", 0, m_nInTop);
  ReadIniPlace(ini, "Init", "InHeight", 0, m_nInHeight);
  ReadIniPlace(ini, "Init", "Width", 0, m_nWidth);
  ReadIniPlace(ini, "Init", "Height", 0, m_nHeight);
  ini.GetString("Init", "Image", "", m_szBackImage, sizeof(m_szBackImage));
  ini.GetString("Init", "StepImage", "", m_szStepImage, sizeof(m_szStepImage));
  ini.GetInt("Init", "Style", 0, &m_nStyle);
  SetFolder();
  // The sizes and the total taken from the pictures outlast the Unload below.
  LoadWith(1);
  m_nStepSize = 10;
  Unload();
  m_nPosition = 0;
  return 1;
}

// Has to run before LoadWith, whose picture names are looked up in this folder. A missing path
// entry becomes an empty string, as a null must not reach %s.
void TvProgressBar::SetFolder() const {
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* gui = gc_GamePath.Get("Gui");
  char dir[96];
  std::snprintf(dir, sizeof(dir), "%s\\%s\\Progress", gfx ? gfx : "", gui ? gui : "");
  SetDataDir(dir);
}

void TvProgressBar::LoadWith(int dynamic) {
  TGuiArt& art = GuiArt();
  // The option is shared with other loads, so it is put back right after these two.
  const int saved = TOption::DynamicLoad;
  TOption::DynamicLoad = dynamic;
  m_nBackImage = art.ImgLoad(m_szBackImage);
  m_nStepImage = art.ImgLoad(m_szStepImage);
  TOption::DynamicLoad = saved;
  if (m_nWidth == 0) m_nWidth = art.ImgWidth(m_nBackImage);
  if (m_nHeight == 0) m_nHeight = art.ImgHeight(m_nBackImage);
  // The inset is taken off both sides: a fill 204 wide with InLeft 2 gives 200. Without a fill
  // picture the total is 0 and the bar can't advance.
  m_nTotal = m_nStepImage ? art.ImgWidth(m_nStepImage) - 2 * m_nInLeft : 0;
}

void TvProgressBar::LoadImages() {
  // The bar restarts at 0 even when the pictures are already loaded.
  m_nPosition = 0;
  if (m_bLoaded) return;
  SetFolder();
  LoadWith(0);
  m_bLoaded = 1;
}

void TvProgressBar::Unload() {
  GuiArt().ImgRelease(m_nBackImage);
  GuiArt().ImgRelease(m_nStepImage);
  // With the slots at 0, Draw skips the fill.
  m_nBackImage = m_nStepImage = 0;
  m_bLoaded = 0;
}

void TvProgressBar::Move(const TPoint& origin) {
  m_rcScreen = PlacedRect(origin, m_nLeft, m_nTop, m_nWidth, m_nHeight);
}

void TvProgressBar::Draw() {
  GuiArt().ImgDraw(m_nBackImage, m_rcScreen.left, m_rcScreen.top, 0);
  if (!m_nStepImage) return;
  plat::Rect saved;
  DirectDraw::GetClipRect(&saved);
  const int x = m_rcScreen.left + m_nInLeft, y = m_rcScreen.top + m_nInTop;
  // The fill is drawn whole and the clip's right edge reveals m_nPosition pixels of it. The old
  // clip is restored afterwards, or later drawing would be cut to the bar.
  DirectDraw::SetClipRect(plat::Rect{x, y, x + m_nPosition, m_rcScreen.bottom + m_nInTop});
  GuiArt().ImgDraw(m_nStepImage, x, y, 0);
  DirectDraw::SetClipRect(saved);
}

void TvProgressBar::DrawLine() {
  // An empty bar draws nothing (the line's two ends would otherwise be drawn reversed).
  if (m_nPosition <= 0) return;
  const int x = m_rcScreen.left + m_nInLeft;
  // Both ends belong to the line, hence the -1: x 10 and position 5 give 10 to 14. Only the
  // horizontal place follows the bar.
  DrawHLine(x, x + m_nPosition - 1, 599, MakeColor16(255, 0, 0));
}

void TvProgressBar::SetPosition(int64_t p) {
  // Taking 64 bits lets callers add and multiply without wrapping. Negative positions are kept,
  // not raised to 0.
  m_nPosition = static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, m_nTotal));
}

void TvProgressBar::Step() { SetPosition(int64_t{m_nPosition} + m_nStepSize); }
// The percentage is of the total, not of what remains: 25 with a total of 200 adds 50. Multiplying
// before dividing keeps small percentages from becoming 0.
void TvProgressBar::AddPercent(int p) { SetPosition(m_nPosition + int64_t{m_nTotal} * p / 100); }
void TvProgressBar::SetPercent(int p) { SetPosition(int64_t{m_nTotal} * p / 100); }
void TvProgressBar::Finish() { SetPosition(m_nTotal); }

void TvProgressBar::AutoStep(int cap) {
  // The cap is tested before the step, so one step may pass it: total 200 and cap 90 give 180, and
  // 175 still moves to 185.
  if (m_nPosition < int64_t{m_nTotal} * cap / 100) Step();
}
