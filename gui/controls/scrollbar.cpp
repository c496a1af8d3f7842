/*
 * Keeps two linked values in step, the logical position and the slide button's pixel edge, and
 * converts each into the other. Input arrives in HandleEvent: a drag or an arrow press moves the
 * slide first and derives the position from it, while a press beside the slide sets the position
 * first and places the slide after. These user paths post 301; SetPosition and SetRange move the
 * slide without posting.
 */
#include "gui/controls/scrollbar.h"

#include <algorithm>

#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "gui/controls/art.h"

int TvScrollBar::Init(const char* path) {
  TIniFile ini;
  if (!OpenLayout(ini, path, "TvScrollBar")) return 0;
  ReadRect(ini);
  m_nStyle = IniInt(ini, "Init", "Style", 0);
  m_nMin = IniInt(ini, "Init", "Min", 0);
  m_nMax = IniInt(ini, "Init", "Max", 0);
  const int32_t position = IniInt(ini, "Init", "Position", 0);
  // The position is rounded to a multiple of the line size: it must be at least 1.
  m_nLineSize = std::max<int32_t>(1, IniInt(ini, "Init", "LineSize", 1));
  m_nPageSize = IniInt(ini, "Init", "PageSize", 1);
  // The slide's ends become its button's left (or top), placed as a rectangle is.
  ReadIniPlace(ini, "Init", "SlideBegin", 0, m_nSlideBegin);
  ReadIniPlace(ini, "Init", "SlideEnd", 0, m_nSlideEnd);
  char text[80];
  ini.GetString("Init", "SlideBtn", "", text, sizeof(text));
  if (m_SlideBtn.Init(text)) AddFrontChild(&m_SlideBtn);
  ini.GetString("Init", "Image", "", text, sizeof(text));
  m_nImage = GuiArt().RleLoad(text, 2);
  m_UpBtn.InitSection(ini, "UpBtn");
  AddFrontChild(&m_UpBtn);
  m_DownBtn.InitSection(ini, "DownBtn");
  AddFrontChild(&m_DownBtn);
  m_bVisible = 1;
  // Applied last, since it clamps against Min and Max and places the slide between ends that must
  // already be read.
  SetPosition(position);
  return 1;
}

// At least 1, as Range and Span each serve as a divisor in the conversions below; an empty range
// or track would divide by zero.
int64_t TvScrollBar::Range() const { return std::max<int64_t>(1, int64_t{m_nMax} - m_nMin); }
int64_t TvScrollBar::Span() const { return std::max<int64_t>(1, int64_t{m_nSlideEnd} - m_nSlideBegin); }

int32_t& TvScrollBar::SlideEdge() { return m_nStyle == 0 ? m_SlideBtn.m_nLeft : m_SlideBtn.m_nTop; }

void TvScrollBar::MoveSlide(int64_t edge) {
  const int64_t lo = m_nSlideBegin, hi = std::max<int64_t>(m_nSlideBegin, m_nSlideEnd);
  SlideEdge() = static_cast<int32_t>(std::clamp(edge, lo, hi));
}

// Minimum 0, maximum 50, slide ends 20 and 120: position 25 gives 25 x 100 / 50 + 20 = edge 70.
void TvScrollBar::SlideFromPosition() { MoveSlide((int64_t{m_nPosition} - m_nMin) * Span() / Range() + m_nSlideBegin); }

void TvScrollBar::PositionFromSlide() {
  // With those numbers and a line size of 10, edge 70 gives 25, rounded down to 20. The slide is
  // not snapped to the rounded position, so its edge stays 70.
  int64_t p = ((int64_t{SlideEdge()} - m_nSlideBegin) * Range() / Span() + m_nMin) / m_nLineSize * m_nLineSize;
  // A page as long as the range would put the position below the minimum: it stays there.
  p = std::max<int64_t>(std::min(p, int64_t{m_nMax} - m_nPageSize), m_nMin);
  m_nPosition = static_cast<int32_t>(std::clamp<int64_t>(p, INT32_MIN, INT32_MAX));
}

void TvScrollBar::SetPosition(int p) {
  m_nPosition = std::clamp(p, m_nMin, std::max(m_nMin, m_nMax));
  SlideFromPosition();
}

void TvScrollBar::SetRange(int min, int max) {
  if (min > max) return;
  m_nMin = min;
  m_nMax = max;
  SlideFromPosition();
}

void TvScrollBar::HandleEvent(TMessage* msg) {
  if (msg->message == 22) {
    PressStep(static_cast<int32_t>(msg->p1), static_cast<int32_t>(msg->p2));
  } else if (msg->message == 202 && msg->target == m_SlideBtn.m_dwId) {
    const int32_t d = static_cast<int32_t>(m_nStyle == 0 ? msg->p1 : msg->p2);
    MoveSlide(int64_t{SlideEdge()} + d);
    PositionFromSlide();
    Post(301, static_cast<uint32_t>(m_nPosition));
  }
}

void TvScrollBar::PressStep(int x, int y) {
  const int64_t pixels = m_nMin == m_nMax ? Span() : Span() / Range();
  if (m_UpBtn.HitTest(x, y) || m_DownBtn.HitTest(x, y)) {
    MoveSlide(SlideEdge() + (m_UpBtn.HitTest(x, y) ? -pixels : pixels));
    PositionFromSlide();
    Post(301, static_cast<uint32_t>(m_nPosition));
    return;
  }
  // A press on the slide itself ends here; dragging comes in through message 202.
  if (!HitTest(x, y) || m_SlideBtn.HitTest(x, y)) return;
  const int at = m_nStyle == 0 ? x : y;
  const plat::Rect& slide = m_SlideBtn.m_rcScreen;
  int64_t p;
  if (at < (m_nStyle == 0 ? slide.left : slide.top)) {
    p = std::max<int64_t>(int64_t{m_nPosition} - m_nPageSize, m_nMin);
  } else if (at >= (m_nStyle == 0 ? slide.right : slide.bottom)) {
    p = std::min<int64_t>(int64_t{m_nPosition} + m_nPageSize, int64_t{m_nMax} - m_nPageSize);
    // Position 0 in a range of 0 to 5 with a page of 10 gives -5 above, raised to 0 here.
    p = std::max<int64_t>(p, m_nMin);
  } else {
    return;
  }
  m_nPosition = static_cast<int32_t>(p);
  SlideFromPosition();
  Post(301, static_cast<uint32_t>(m_nPosition));
}
