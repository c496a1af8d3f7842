/*
 * Keeps the small overview picture of the current map together with a mask of one byte per picture
 * pixel, which tells what is explored and where people are marked. LoadPicture comes first, as it
 * creates the pixels and a blank mask; LoadSeen then fills the mask from the save folder and does
 * nothing without a picture. MarkSeen writes people into the mask, and Draw shows the cells that
 * are not 0, then turns those under the screen's footprint into explored ones. SaveSeen writes the
 * mask back as runs, with the window position in front. Pixels and mask share one index, row *
 * m_sWidth + column.
 */
#include "world/littlemap/littlemap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/data/datafile.h"
#include "engine/data/file.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/data/readfault.h"
#include "engine/display/atrest.h"
#include "engine/display/ddraw.h"
#include "engine/display/draw16.h"
#include "engine/display/pixelformat.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "world/map/map.h"
#include "world/mapres/mapres.h"
#include "world/packslot.h"

// The object bears its class's name and hides it from here on. LittleMap:: still finds the class,
// but declaring another object needs the word class in front.
class LittleMap LittleMap;

namespace {

int16_t I16(const uint8_t* p) { return static_cast<int16_t>(plat::Le16(p)); }
void PutI16(uint8_t* p, int v) { plat::PutLe16(p, static_cast<uint16_t>(v)); }

std::string SenPath(const char* file) { return std::string("\\save\\game\\") + file; }

}  // namespace

uint16_t LittleMap::MarkerColour(int value) const {
  switch (value) {
    case kMarkYellow:
      return m_wYellow;
    case kMarkRed:
      return m_wRed;
    case kMarkCyan:
      return m_wCyan;
    default:
      return 0;
  }
}

// Keeps the window, two borders and the 200-pixel area, on the screen with one pixel to spare: at
// 640 wide with a border of 10, the left edge is at most 419. The outer max lets 0 win when the
// screen is too small.
void LittleMap::ClampWindow() {
  const int maxX = DirectDraw::GetScreenWidth() - 2 * m_sBorderWidth - 201;
  const int maxY = DirectDraw::GetScreenHeight() - 2 * m_sBorderWidth - 201;
  m_sLeft = static_cast<int16_t>(std::max(0, std::min<int>(m_sLeft, maxX)));
  m_sTop = static_cast<int16_t>(std::max(0, std::min<int>(m_sTop, maxY)));
}

void LittleMap::Init() {
  m_wYellow = MakeColor16(220, 220, 55);
  m_wRed = MakeColor16(255, 8, 10);
  m_wCyan = MakeColor16(82, 255, 255);
  char set[TGamePath::kNameSize] = {}, gui[TGamePath::kNameSize] = {};
  gc_GamePath.Get("Set", set);
  gc_GamePath.Get("Gui", gui);
  char dir[80];
  std::snprintf(dir, sizeof(dir), "%s\\%s\\LittleMap", set, gui);
  SetDataDir(dir);
  TIniFile ini;
  ini.Load("Window.ini");
  ReadIniIntIn(ini, "Init", "Left", 0, m_sLeft);
  ReadIniIntIn(ini, "Init", "Top", 0, m_sTop);
  ReadIniIntIn(ini, "Init", "BorderWidth", 0, m_sBorderWidth);
  ReadIniIntIn(ini, "Init", "DropHeight", 200, m_sDropHeight);
  ini.GetString("Init", "Image", "", m_szImage, sizeof(m_szImage));
  // A second Init gives back the image of the first before loading its own.
  if (m_nImage > 0) gc_ImgLib.Release(m_nImage);
  m_nImage = m_szImage[0] ? gc_ImgLib.Load(m_szImage) : 0;
  if (m_nImage < 0) m_nImage = 0;
  if (m_nImage > 0) ClampWindow();
}

void LittleMap::FreePicture() {
  m_pPixels.reset();
  m_pMask.reset();
  // The waiting marks hold indexes into the mask just freed; applied to a smaller one, they could
  // write past its end.
  m_RestMarks.clear();
  m_sWidth = m_sHeight = 0;
  m_sFootWidth = m_sFootHeight = 0;
}

void LittleMap::Reset() {
  FreePicture();
  m_sOffsetX = m_sOffsetY = 0;
  // With no mask name SaveSeen writes nothing, so the previous map's file isn't overwritten.
  m_szMaskFile[0] = 0;
}

void LittleMap::ComputeFootprint() {
  // Without a map size the footprint covers the whole picture.
  const int mw = Map.GetPixelWidth(), mh = Map.GetPixelHeight();
  // The screen's share of the map, scaled to the picture: 160 picture pixels for a map 3200 wide
  // on a 640 screen give 32. A map smaller than the screen would give more than the picture, hence
  // the clamp below.
  const int fw = mw > 0 ? static_cast<int>(int64_t{m_sWidth} * DirectDraw::GetScreenWidth() / mw) : m_sWidth;
  const int fh = mh > 0 ? static_cast<int>(int64_t{m_sHeight} * DirectDraw::GetScreenHeight() / mh) : m_sHeight;
  m_sFootWidth = static_cast<int16_t>(std::clamp<int>(fw, 0, m_sWidth));
  m_sFootHeight = static_cast<int16_t>(std::clamp<int>(fh, 0, m_sHeight));
}

// Reads a 26-byte header (the letters LM, then 16-bit width, height and offsets at bytes 2, 4, 6
// and 8) and the 16-bit pixels after it. The old picture goes as soon as the new file is open, and
// the new sizes are set only after the pixels came whole, so a bad file leaves no picture.
int LittleMap::LoadPicture(const char* name) {
  TPackSlotScope slot(1);
  TDataFile file;
  if (!name || !file.Open(name)) {
    DebugLog("Open the file %s error!", name ? name : "");
    Reset();
    return 0;
  }
  FreePicture();
  uint8_t h[26];
  if (file.Read(h, 26) != 26) return 0;
  const int w = I16(h + 2), ht = I16(h + 4);
  // A picture of 1 to 200 pixels each way, inside the 200 x 200 area.
  if (h[0] != 'L' || h[1] != 'M' || w < 1 || w > kArea || ht < 1 || ht > kArea) {
    DebugLog("The file %s 's tyle is incorrect!", name);
    return 0;
  }
  const int count = w * ht;
  auto pixels = std::make_unique<uint16_t[]>(count);
  if (file.Read(pixels.get(), uint32_t(count) * 2) != uint32_t(count) * 2) {
    DebugLog("The file %s read error!", name);
    return 0;
  }
  m_sWidth = static_cast<int16_t>(w);
  m_sHeight = static_cast<int16_t>(ht);
  // Keeps the whole picture inside the area: one 150 wide may be shifted by 0 to 50.
  m_sOffsetX = static_cast<int16_t>(std::clamp<int>(I16(h + 6), 0, kArea - w));
  m_sOffsetY = static_cast<int16_t>(std::clamp<int>(I16(h + 8), 0, kArea - ht));
  m_pPixels = std::move(pixels);
  // make_unique fills the mask with zeros, and DrawMap shows no cell that is 0.
  m_pMask = std::make_unique<uint8_t[]>(count);
  // Conversion and tint are worked into the stored pixels once, so DrawMap can copy them straight
  // to the screen.
  if (ScreenPixelLayout().greenBits == 5) Convert565To555(w, ht, m_pPixels.get());
  if (MapRes.IsTinted())
    TintPixels16(m_pPixels.get(), count, static_cast<uint8_t>(MapRes.GetLight()), MapRes.GetSaturation(),
                 MapRes.GetTint(), w);
  ComputeFootprint();
  return 1;
}

namespace {

// An explored mask's runs from the file's position on, pairs of a count (1 to 255) and a kind,
// read into mask (cells of them) when it is given. Whether they came whole: they end with the
// file on a pair and cover cells exactly (with cells below 0, any number of cells).
bool ReadRuns(TFile& file, uint8_t* mask, int cells) {
  int at = 0;
  uint8_t buf[512];
  bool whole = true;
  for (;;) {
    // The buffer length is even, so a full read never splits a pair. An odd remainder means that
    // the file ends inside one.
    const uint32_t got = file.Read(buf, sizeof(buf));
    if (got % 2) whole = false;
    for (uint32_t i = 0; i + 1 < got; i += 2) {
      if (buf[i] == 0) whole = false;
      // Data beyond the last cell is reported but not stored.
      if (cells >= 0 && at >= cells) {
        whole = false;
        continue;
      }
      // The run is cut to the cells left, so memset stays inside the mask: at cell 39990 of 40000,
      // a run of 20 fills 10.
      const int n = cells >= 0 ? std::min<int>(buf[i], cells - at) : buf[i];
      // Values past the four kinds read as unexplored.
      if (mask)
        std::memset(mask + at, buf[i + 1] <= LittleMap::kMarkCyan ? buf[i + 1] : uint8_t{LittleMap::kUnexplored},
                    size_t(n));
      at += n;
    }
    if (got < sizeof(buf)) break;
  }
  return whole && (cells < 0 || at == cells);
}

// The cells of a little-map picture, as LoadPicture reads them; -1 when it does not read.
int PictureCells(const std::string& name) {
  // Repeats LoadPicture's header checks without reading the pixels, so a file cut short after its
  // header still gives a size.
  TPackSlotScope slot(1);
  TDataFile file;
  uint8_t h[26];
  if (name.empty() || !file.Open(name.c_str()) || file.Read(h, 26) != 26 || h[0] != 'L' || h[1] != 'M') return -1;
  const int w = I16(h + 2), ht = I16(h + 4);
  return w < 1 || w > LittleMap::kArea || ht < 1 || ht > LittleMap::kArea ? -1 : w * ht;
}

// The file name is the hash of the given name in hexadecimal, so LoadSeen and CheckSaved arrive at
// the same file for the same name.
std::string MaskFile(const char* name) {
  char file[32];
  std::snprintf(file, sizeof(file), "%x.Sen", IniNameHash(name));
  return file;
}

}  // namespace

void LittleMap::LoadSeen(const char* name) {
  if (!name || !HasPicture()) return;
  // Set before the file is opened, so a map without a saved mask still has a name for SaveSeen to
  // write to.
  std::snprintf(m_szMaskFile, sizeof(m_szMaskFile), "%s", MaskFile(name).c_str());
  TFile file;
  const std::string path = SenPath(m_szMaskFile);
  if (!file.Open(path.c_str())) {
    OpenFault("Seen", path);
    return;
  }
  uint8_t pos[4];
  const bool placed = file.Read(pos, 4) == 4;
  // Every mask file carries a window position, but it is taken only while m_bPositionLoaded is
  // unset, so going to another map doesn't move the window.
  if (placed && !m_bPositionLoaded) {
    m_sLeft = I16(pos);
    m_sTop = I16(pos + 2);
    m_bPositionLoaded = 1;
  }
  // What a mask cut short leaves unread stays unexplored.
  if (!ReadRuns(file, m_pMask.get(), m_sWidth * m_sHeight) || !placed) ReadFault("Seen", path);
  // The stored position may come from a larger screen.
  ClampWindow();
}

// Goes through the saved masks and reports those that can't be opened or don't read whole. Nothing
// is loaded: ReadRuns gets no mask and just checks the runs.
void LittleMap::CheckSaved(const std::string& dir, const char* picture, const char* mask) {
  // Lower case on both sides, so the comparison with the directory's entries ignores case.
  const std::string own = mask && *mask ? plat::LowerAscii(MaskFile(mask)) : std::string();
  for (const std::string& file : EntriesEnding(dir, ".sen")) {
    const std::string path = dir + "\\" + file;
    TFile f;
    if (!f.Open(path.c_str())) {
      OpenFault("Seen", path);
      continue;
    }
    // The mask of the map the game stands on covers its picture; another's as far as can be told
    // without its map.
    const int cells = plat::LowerAscii(file) == own ? PictureCells(picture ? picture : "") : -1;
    uint8_t pos[4];
    if (f.Read(pos, 4) != 4 || !ReadRuns(f, nullptr, cells)) ReadFault("Seen", path);
  }
}

// Writes the window's left and top as two 16-bit values, then the runs as LoadSeen reads them.
// Having nothing to save counts as success.
int LittleMap::SaveSeen() {
  if (!m_szMaskFile[0] || !HasPicture()) return 1;
  TFile file;
  file.CreateWhole(SenPath(m_szMaskFile).c_str());
  std::string out(4, '\0');
  PutI16(reinterpret_cast<uint8_t*>(out.data()), m_sLeft);
  PutI16(reinterpret_cast<uint8_t*>(out.data()) + 2, m_sTop);
  const int cells = m_sWidth * m_sHeight;
  const uint8_t* m = m_pMask.get();
  // The mask is taken as one flat sequence, so runs go on across row ends. A count must fit one
  // byte: 600 equal cells become 255, 255 and 90.
  for (int i = 0; i < cells;) {
    int j = i;
    while (j < cells && m[j] == m[i] && j - i < 255) ++j;
    out.push_back(static_cast<char>(j - i));
    out.push_back(static_cast<char>(m[i]));
    i = j;
  }
  file.Write(out.data(), static_cast<uint32_t>(out.size()));
  return file.Commit();
}

void LittleMap::MarkSeen(int x, int y, int kind) {
  const int mw = Map.GetWidth(), mh = Map.GetHeight();
  if (!HasPicture() || mw <= 0 || mh <= 0) return;
  // Scales a map position to a picture cell: x 51 on a map 200 wide with a picture 100 wide gives
  // column 25.
  const int64_t cx = int64_t{m_sWidth} * x / mw, cy = int64_t{m_sHeight} * y / mh;
  // x and y are tested themselves because division rounds towards zero: x -1 would otherwise land
  // in column 0.
  if (x < 0 || y < 0 || cx >= m_sWidth || cy >= m_sHeight) return;
  const uint8_t value = kind == 0 ? kMarkYellow : kind == 1 ? kMarkRed : kind == 2 ? kMarkCyan : kUnexplored;
  const size_t cell = size_t(cy) * m_sWidth + size_t(cx);
  // The people drawn at rest under the panels show on the map drawn after them, but leave the
  // mask as it was.
  if (DrawingAtRest()) {
    m_RestMarks.emplace_back(cell, value);
    return;
  }
  // A normal mark drops marks from a drawing at rest that no Draw has used yet.
  m_RestMarks.clear();
  m_pMask[cell] = value;
}

// Message 22 starts a drag inside the window, 27 moves the window while one is on, and 21 ends it.
// The result is 1 when a drag starts or moves, else 0.
int LittleMap::OnMouse(const TMessage& msg) {
  const plat::Rect& view = Map.GetViewRect();
  const int x = static_cast<int>(msg.p1) - view.left, y = static_cast<int>(msg.p2) - view.top;
  switch (msg.message) {
    case 21:
      m_bDragging = 0;
      return 0;
    case 22:
      if (x >= m_sLeft && x <= m_sLeft + 2 * m_sBorderWidth + kArea && y >= m_sTop &&
          y <= m_sTop + m_sDropHeight + 2 * m_sBorderWidth) {
        m_bDragging = 1;
        // Remembers where the window was gripped, so that point stays under the pointer: left 100
        // pressed at 130 gives 30, and moving to 150 puts left at 120.
        m_sGrabX = static_cast<int16_t>(x - m_sLeft);
        m_sGrabY = static_cast<int16_t>(y - m_sTop);
        return 1;
      }
      return 0;
    case 27:
      if (!m_bDragging) return 0;
      // Limited to 16 bits before the cast, which would otherwise wrap a far position to the other
      // side; ClampWindow then brings it onto the screen.
      m_sLeft = static_cast<int16_t>(std::clamp(x - m_sGrabX, -32768, 32767));
      m_sTop = static_cast<int16_t>(std::clamp(y - m_sGrabY, -32768, 32767));
      ClampWindow();
      return 1;
    default:
      return 0;
  }
}

// Scales the camera position to the picture and holds the whole footprint inside it. DrawMap
// relies on this, as it indexes the mask with the result unchecked.
void LittleMap::FootprintPosition(int* fx, int* fy) const {
  const int mw = Map.GetPixelWidth(), mh = Map.GetPixelHeight();
  int x = mw > 0 ? static_cast<int>(int64_t{m_sWidth} * Map.GetCameraX() / mw) : 0;
  int y = mh > 0 ? static_cast<int>(int64_t{m_sHeight} * Map.GetCameraY() / mh) : 0;
  *fx = std::max(0, std::min(x, m_sWidth - m_sFootWidth));
  *fy = std::max(0, std::min(y, m_sHeight - m_sFootHeight));
}

void LittleMap::Draw() {
  if (!DirectDraw::g_pPixels || !HasPicture()) {
    // Marks for a draw that doesn't happen are dropped, so they don't pile up or show in a later
    // one.
    m_RestMarks.clear();
    return;
  }
  // Drawn at rest under the panels, the map is shown as it stands: the marks of the people drawn
  // at rest are put in for the draw and taken out after it, no marker is used up, nothing is
  // explored and the blink does not step.
  const bool steps = !DrawingAtRest();
  std::vector<std::pair<size_t, uint8_t>> kept;
  for (const auto& [cell, value] : m_RestMarks) {
    kept.emplace_back(cell, m_pMask[cell]);
    m_pMask[cell] = value;
  }
  m_RestMarks.clear();
  DrawMap(steps);
  // Restored backwards because two marks may share a cell: one holding 1, marked 2 and then 3,
  // keeps 1 and 2, and must get 1 back last.
  for (auto k = kept.rbegin(); k != kept.rend(); ++k) m_pMask[k->first] = k->second;
}

void LittleMap::DrawMap(bool steps) {
  const bool shown = TOption::ShowLittleMap != 0;
  const int bx = m_sLeft + m_sBorderWidth + m_sOffsetX, by = m_sTop + m_sBorderWidth + m_sOffsetY;
  const int w = m_sWidth;
  uint8_t* mask = m_pMask.get();
  if (shown) {
    if (m_nImage > 0) gc_ImgLib.Draw(m_nImage, m_sLeft, m_sTop, 0);
    const plat::Rect& c = DirectDraw::g_rcClip;
    // The columns are cut to both the picture and the clip rectangle, so the copy below needs no
    // test per pixel for the bounds.
    const int i0 = std::max(0, c.left - bx), i1 = std::min(w, c.right - bx);
    for (int j = std::max(0, c.top - by); j < m_sHeight && by + j < c.bottom; ++j) {
      // g_lPitch counts bytes, so the row is found through a byte pointer before bx is added in
      // pixels.
      uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(DirectDraw::g_pPixels) +
                                                  ptrdiff_t{by + j} * DirectDraw::g_lPitch) + bx;
      const uint8_t* m = mask + size_t(j) * w;
      const uint16_t* p = m_pPixels.get() + size_t(j) * w;
      for (int i = i0; i < i1; ++i)
        if (m[i]) row[i] = p[i];
    }
  }
  int fx, fy;
  FootprintPosition(&fx, &fy);
  const int fw = m_sFootWidth, fh = m_sFootHeight;
  if (!shown) {
    // With the map hidden, the footprint is still explored, but only while the view scrolls.
    // Markers under it are overwritten too.
    if (steps && (Map.GetScrollX() || Map.GetScrollY()))
      for (int j = fy; j < fy + fh; ++j) std::memset(mask + size_t(j) * w + fx, kExplored, size_t(fw));
    return;
  }
  if (fw > 0 && fh > 0) DrawRectFrame(plat::Rect{bx + fx, by + fy, bx + fx + fw - 1, by + fy + fh - 1}, m_wYellow);
  // m_sBlink runs from 1 to 30, so in five draws of thirty each marker grows by one pixel on every
  // side.
  const int blink = m_sBlink > 25 ? 1 : 0;
  for (int j = fy; j < fy + fh; ++j)
    for (int i = fx; i < fx + fw; ++i) {
      uint8_t& v = mask[size_t(j) * w + i];
      if (v > kExplored) {
        const int x = bx + i, y = by + j;
        DrawFilledRect(plat::Rect{x - blink, y - blink, x + blink, y + blink}, MarkerColour(v));
      }
      // Uses the marker up: a person must be marked again before the next draw to stay visible.
      // Markers outside the footprint remain in the mask and show as ordinary picture pixels.
      if (steps) v = kExplored;
    }
  if (steps) m_sBlink = static_cast<int16_t>(m_sBlink % 30 + 1);
}
