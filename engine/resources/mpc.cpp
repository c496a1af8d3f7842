/*
 * Reads MPC sprite files and turns their colour tables into 16-bit palettes for drawing. Load
 * reads either the whole file or, with dynamic loading on, just its header; LoadFile then brings
 * in the rest when it is needed. ReadFile calls Parse, where TMpc builds 32 shade levels and TImg
 * a single palette, both after ParseImage's checks. The palette, offset and frame pointers point
 * into the file block and are dropped with it. The loaded flag says that a read was tried, not
 * that it succeeded.
 */
#include "engine/resources/mpc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/data/datafile.h"
#include "engine/shell/debuglog.h"
#include "engine/display/draw16.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "engine/resources/reslib.h"
#include "platform/bytes.h"

namespace {

using plat::Le32;

constexpr char kVer20[] = "MPC File Ver2.0";
constexpr char kVer21[] = "MPC File Ver2.1";
constexpr size_t kVersionChars = 15;

// Levels of the shade palettes, each padded to 256 entries so that any index byte stays inside
// its own level.
constexpr int kLevels = 32;
constexpr uint32_t kLevelEntries = 256;
constexpr uint32_t kShadeBytes = kLevels * kLevelEntries * 2;

struct VariantTint {
  int r, g, b;
  bool flicker;
};
constexpr VariantTint kVariants[4] = {{255, 1, 1, false}, {0, 255, 0, false}, {50, 50, 255, true}, {12, 0, 0, true}};

}  // namespace

// The buffer must hold at least 120 bytes, the end of the last box word. Sides and anchor are
// limited here; frame and colour counts come through as stored, and ParseImage checks them.
TMpcHeader ReadMpcHeader(const uint8_t* b) {
  TMpcHeader h;
  h.width = std::min(Le32(b + 68), kMpcSideMax);
  h.height = std::min(Le32(b + 72), kMpcSideMax);
  h.frames = Le32(b + 76);
  h.directions = Le32(b + 80);
  h.colours = Le32(b + 84);
  h.interval = Le32(b + 88);
  h.anchor = std::clamp(static_cast<int32_t>(Le32(b + 92)), INT16_MIN, INT16_MAX);
  h.flags = Le32(b + 96);
  h.base = std::min(Le32(b + 100), kMpcSideMax);
  for (int i = 0; i < 4; ++i) h.box[i] = Le32(b + 104 + 4 * i);
  return h;
}

// ---- TMpcFile ----

SpriteFrame TMpcFile::Frame(int i) const {
  if (!m_File.Data() || i < 0 || static_cast<uint32_t>(i) >= m_Head.frames) return {};
  const uint8_t* p = m_pFrames + Le32(m_pOffsets + 4 * static_cast<size_t>(i));
  // The length runs to the end of the file, not of the frame: it is a limit for whoever decodes
  // the runs, not the frame's size.
  return {p, static_cast<uint32_t>(m_File.Data() + m_File.Size() - p)};
}

bool TMpcFile::FrameSize(int i, int32_t* w, int32_t* h) const {
  const SpriteFrame f = Frame(i);
  if (!f.data) return false;
  *w = static_cast<int32_t>(Le32(f.data + 4));
  *h = static_cast<int32_t>(Le32(f.data + 8));
  return true;
}

int TMpcFile::ReadHeader(TMpcHeader* out) {
  uint8_t b[kMpcHeaderBytes];
  TDataFile f;
  if (!f.Open(m_Name.c_str()) || f.Read(b, sizeof(b)) != sizeof(b)) return 0;
  if (std::memcmp(b, "MPC", 3) != 0) {
    DebugLog("the file %s is not MPC file!", m_Name.c_str());
    return 0;
  }
  TMpcHeader h = ReadMpcHeader(b);
  const bool v21 = std::memcmp(b, kVer21, kVersionChars) == 0;
  // Files flagged for alpha runs pass with version 2.1, or with 2.0 when flag bit 4 is clear; the
  // others are refused as too old.
  const bool v20Plain = std::memcmp(b, kVer20, kVersionChars) == 0 && !(h.flags & 4);
  if ((h.flags & kMpcAlphaRuns) && !v21 && !v20Plain) {
    DebugLog("The version of the file %s is too old!", m_Name.c_str());
    return 0;
  }
  if (v20Plain) h.flags &= ~6u;
  *out = h;
  return 1;
}

int TMpcFile::Load(const char* name) {
  Free();
  if (!name) return 0;
  m_Name = DataRelativeName(name);
  return TOption::DynamicLoad == 0 ? ReadFile() : LoadHeader();
}

int TMpcFile::LoadHeader() {
  if (m_bLoaded) return 1;
  TMpcHeader h;
  if (!ReadHeader(&h)) return 0;
  m_bAlpha = (h.flags & kMpcAlphaRuns) ? 1 : 0;
  TakeHeader(h);
  return 1;
}

int TMpcFile::LoadFile() {
  if (m_bLoaded) return IsRead();
  if (ReadFile()) return 1;
  // Only the header was read at load: the library's line never named this file.
  DebugLog("Error Load MPC file %s", m_Name.c_str());
  return 0;
}

int TMpcFile::ReadFile() {
  if (m_bLoaded) return IsRead();
  // Set before the read, so a missing or bad file is tried once and later calls just report
  // IsRead. Unload, Purge and Free clear it, which allows another try.
  m_bLoaded = 1;
  if (!ReadWholeDataFile(m_Name.c_str(), m_File)) return 0;
  if (!Parse()) {
    // Parse can fail after ParseImage has filled the header and pointers, as when a palette cannot
    // be allocated, so file and palettes are dropped and the frame count becomes 0.
    DropFile();
    DropPalettes();
    m_Head.frames = 0;
    return 0;
  }
  return 1;
}

int TMpcFile::ParseImage() {
  const uint8_t* data = m_File.Data();
  const uint64_t size = m_File.Size();
  if (!data || size < kMpcHeaderBytes || std::memcmp(data, "MPC", 3) != 0) return 0;
  const TMpcHeader h = ReadMpcHeader(data);
  // Palette levels have 256 entries, so more colours would write past a level.
  if (h.colours > 256) return 0;
  // Summed in 64 bits: 0x40000000 frames x 4 would wrap to 0 in 32 bits and pass the size test
  // below.
  const uint64_t framesAt = uint64_t{kMpcHeaderBytes} + uint64_t{h.colours} * 4 + uint64_t{h.frames} * 4;
  if (framesAt > size) return 0;
  const uint8_t* offsets = data + kMpcHeaderBytes + h.colours * 4;
  // Every frame's header lies inside the file; its runs are bounded by the file's end.
  for (uint32_t i = 0; i < h.frames; ++i)
    if (framesAt + Le32(offsets + 4 * uint64_t{i}) + 20 > size) return 0;
  m_Head = h;
  m_pPalette = data + kMpcHeaderBytes;
  m_pOffsets = offsets;
  m_pFrames = data + framesAt;
  m_bAlpha = (h.flags & kMpcAlphaRuns) ? 1 : 0;
  return 1;
}

void TMpcFile::DropFile() {
  m_File.Free();
  m_pPalette = m_pOffsets = m_pFrames = nullptr;
}

void TMpcFile::FileColour(uint32_t i, int* r, int* g, int* b) const {
  // Each colour takes 4 bytes: blue, green, red and one that is not read. The file must be in
  // memory and i below the colour count.
  const uint8_t* c = m_pPalette + 4 * size_t{i};
  *b = c[0];
  *g = c[1];
  *r = c[2];
}

// ---- TMpc ----

TMpc::TMpc() = default;

void TMpc::TakeHeader(const TMpcHeader& h) {
  m_Head = h;
  m_Head.box[0] = m_Head.box[1] = m_Head.box[2] = m_Head.box[3] = 0;
  m_Tint[0] = m_Tint[1] = m_Tint[2] = 255;
}

void TMpc::DropPalettes() { m_Shade.Free(); }

int TMpc::Parse() {
  if (!ParseImage()) return 0;
  m_Head.box[0] = m_Head.box[1] = m_Head.box[2] = m_Head.box[3] = 0;
  if (!m_Shade.Alloc(kShadeBytes)) return 0;
  // Uses the stored tint and saturation, so values set after a header-only load take effect when
  // the file is finally read.
  BuildShadePalettes(m_Tint[0], m_Tint[1], m_Tint[2]);
  return 1;
}

void TMpc::SetTint(uint8_t r, uint8_t g, uint8_t b) {
  m_Tint[0] = r;
  m_Tint[1] = g;
  m_Tint[2] = b;
}

void TMpc::SetSaturation(int16_t s) { m_nSaturation = s; }

void TMpc::SetSaturationAndRebuild(int16_t s) {
  m_nSaturation = s;
  BuildShadePalettes(m_Tint[0], m_Tint[1], m_Tint[2]);
}

// entry[L][i] = MakeColor16((C + s) * L * t / 255 / 31) per channel, truncating divisions (only
// the low 8 bits of each value count); with flicker, an entry whose Random(2) is not 0 adds
// Random(255) to all three tint parts.
void TMpc::FillLevels(uint16_t* out, int r, int g, int b, bool flicker) const {
  const int s = m_nSaturation;
  for (int L = 0; L < kLevels; ++L) {
    for (uint32_t i = 0; i < m_Head.colours; ++i) {
      const int k = (flicker && Random(2) != 0) ? Random(255) : 0;
      int R, G, B;
      FileColour(i, &R, &G, &B);
      // Without flicker or saturation, level 31 at tint 255 gives the file's colour back and level
      // 0 gives black; a 200 at level 16 becomes 200 x 16 x 255 / 255 / 31 = 103.
      out[L * kLevelEntries + i] = MakeColor16((R + s) * L * (r + k) / 255 / 31, (G + s) * L * (g + k) / 255 / 31,
                                               (B + s) * L * (b + k) / 255 / 31);
    }
  }
}

void TMpc::BuildShadePalettes(uint8_t r, uint8_t g, uint8_t b) {
  SetTint(r, g, b);
  if (!IsRead() || !m_Shade.Data()) return;
  FillLevels(reinterpret_cast<uint16_t*>(m_Shade.Data()), r, g, b, false);
}

int TMpc::BuildVariant(int v) {
  if (v < 0 || v >= 4) return 0;
  // A variant is built once and kept until Free, so a later change of saturation does not reach
  // it.
  if (m_Variant[v].Data()) return 1;
  if (!IsRead() || !m_Variant[v].Alloc(kShadeBytes)) return 0;
  const VariantTint& t = kVariants[v];
  FillLevels(reinterpret_cast<uint16_t*>(m_Variant[v].Data()), t.r, t.g, t.b, t.flicker);
  return 1;
}

const uint16_t* TMpc::ShadeLevel(int level) const {
  if (!m_Shade.Data() || level < 0 || level >= kLevels) return nullptr;
  return reinterpret_cast<const uint16_t*>(m_Shade.Data()) + level * kLevelEntries;
}

const uint16_t* TMpc::VariantLevel(int v, int level) const {
  if (v < 0 || v >= 4 || !m_Variant[v].Data() || level < 0 || level >= kLevels) return nullptr;
  return reinterpret_cast<const uint16_t*>(m_Variant[v].Data()) + level * kLevelEntries;
}

int TMpc::GetFrameRise(int frame) {
  LoadFile();
  int32_t w, h;
  if (!FrameSize(frame, &w, &h)) return 0;
  h = std::clamp(h, 0, static_cast<int32_t>(kMpcSideMax));
  return static_cast<int>(int64_t{h} - m_Head.anchor - 32);
}

// The header, name, tint, saturation and variants stay, so LoadFile can read the file again and
// rebuild the shades.
void TMpc::Unload() {
  DropFile();
  m_Shade.Free();
  m_bLoaded = 0;
}

// Load begins with this, so a tint or saturation has to be set after Load to count.
void TMpc::Free() {
  DropFile();
  m_Shade.Free();
  for (TMemBlock& v : m_Variant) v.Free();
  m_Head = TMpcHeader{};
  m_bLoaded = 0;
  m_bAlpha = 0;
  m_nSaturation = 0;
  m_Name.clear();
  m_Tint[0] = m_Tint[1] = m_Tint[2] = 255;
}

// ---- TImg ----

void TImg::TakeHeader(const TMpcHeader& h) {
  m_Head = h;
  if (m_Head.box[2] == 0) m_Head.box[2] = h.width;
  if (m_Head.box[3] == 0) m_Head.box[3] = h.height;
}

void TImg::DropPalettes() { m_Palette.Free(); }

int TImg::Parse() {
  // The box comes only from a header read on its own.
  uint32_t box[4];
  std::memcpy(box, m_Head.box, sizeof(box));
  if (!ParseImage()) return 0;
  std::memcpy(m_Head.box, box, sizeof(box));
  if (m_Head.interval == 0) m_Head.interval = 1;
  if (!m_Palette.Alloc(kLevelEntries * 2)) return 0;
  FillTint(reinterpret_cast<uint16_t*>(m_Palette.Data()), 255, 255, 255, false);
  return 1;
}

void TImg::FillTint(uint16_t* palette, int r, int g, int b, bool mono) const {
  for (uint32_t i = 0; i < m_Head.colours; ++i) {
    int R, G, B;
    FileColour(i, &R, &G, &B);
    // The plain average: 90, 120, 30 becomes 80, and a tint of 255, 128, 0 then gives 80, 40, 0.
    if (mono) R = G = B = (R + G + B) / 3;
    palette[i] = MakeColor16(R * r / 255, G * g / 255, B * b / 255);
  }
}

// The file's colours are needed: a deferred image is read first.
void TImg::SetTint(uint8_t r, uint8_t g, uint8_t b, int) {
  if (LoadFile() && m_Palette.Data()) FillTint(reinterpret_cast<uint16_t*>(m_Palette.Data()), r, g, b, false);
}

void TImg::MakeTintPalette(uint8_t r, uint8_t g, uint8_t b, int, uint16_t* palette) {
  if (palette && LoadFile()) FillTint(palette, r, g, b, false);
}

void TImg::MakeMonoPalette(uint8_t r, uint8_t g, uint8_t b, int, uint16_t* palette) {
  if (palette && LoadFile()) FillTint(palette, r, g, b, true);
}

void TImg::GetDrawPos(int* x, int* y) const {
  // Positions wrap as 32-bit numbers whatever the header holds.
  const int64_t w = static_cast<int32_t>(m_Head.width), h = static_cast<int32_t>(m_Head.height);
  // Centres the image on a 64-wide cell starting at x and puts its bottom 32 below y plus the
  // anchor: a 100 x 80 image with anchor 0 at 200, 300 goes to 182, 252.
  if (x) *x = static_cast<int>(static_cast<uint32_t>(*x - (w - 64) / 2));
  if (y) *y = static_cast<int>(static_cast<uint32_t>(*y + m_Head.anchor - h + 32));
}

// The header and palette stay and only the file's bytes are released; the next LoadFile reads them
// again, and Parse then refills the palette untinted.
void TImg::Purge() {
  DropFile();
  m_bLoaded = 0;
}

void TImg::Free() {
  DropFile();
  m_Palette.Free();
  m_Head = TMpcHeader{};
  m_bLoaded = 0;
  m_bAlpha = 0;
  m_Name.clear();
}
