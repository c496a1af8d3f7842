/*
 * Keeps shadow images and draws them at an anchor point, with or without a depth test. The file is
 * read at Load or, with dynamic loading, at the first Draw; ReadFile tries it once, and Parse
 * checks the offset table before Frame hands out pointers into the file's memory. TShdLib offers
 * the shadows by slot number.
 */
#include "engine/resources/shd.h"

#include <cstring>

#include "engine/data/datafile.h"
#include "engine/display/depthview.h"
#include "engine/shell/option.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "platform/bytes.h"

TShdLib gc_ShdLib;

namespace {

using plat::Le32;

constexpr uint32_t kHeaderBytes = 128;
constexpr uint32_t kFrameHeaderBytes = 20;

// Bytes FF FF give -1.
int16_t Low16(const uint8_t* p) { return static_cast<int16_t>(plat::Le16(p)); }

}  // namespace

int TShd::Load(const char* name) {
  Free();
  if (!name) return 0;
  m_Name = DataRelativeName(name);
  if (TOption::DynamicLoad == 0) return ReadFile();
  TDataFile f;
  // m_bLoaded stays 0 here, which makes the first Draw read the file.
  return f.Open(m_Name.c_str());
}

int TShd::LoadFile() {
  // After a failed try this gives 0 without logging again.
  if (m_bLoaded) return IsRead();
  if (ReadFile()) return 1;
  // Only its opening was tried at load: the library's line never named this file.
  DebugLog("Error Load SHD file %s", m_Name.c_str());
  return 0;
}

int TShd::ReadFile() {
  if (m_bLoaded) return IsRead();
  const int ok = ReadWholeDataFile(m_Name.c_str(), m_File) && Parse();
  if (!ok) {
    // IsRead looks at this block, so a rejected file must not stay in it.
    m_File.Free();
    m_sFrames = 0;
  }
  m_bLoaded = 1;
  return ok;
}

int TShd::Parse() {
  const uint8_t* data = m_File.Data();
  const uint64_t size = m_File.Size();
  if (!data || size < kHeaderBytes || std::memcmp(data, "SHD", 3) != 0) return 0;
  const int16_t frames = Low16(data + 76);
  // Three frames put the first at 128 + 12 = 140. A negative count gives an empty table, and Frame
  // then refuses every index.
  const uint64_t framesAt = kHeaderBytes + 4 * uint64_t{frames > 0 ? static_cast<uint16_t>(frames) : 0u};
  if (framesAt > size) return 0;
  for (int i = 0; i < frames; ++i)
    if (framesAt + Le32(data + kHeaderBytes + 4 * i) + kFrameHeaderBytes > size) return 0;
  m_sWidth = Low16(data + 68);
  m_sHeight = Low16(data + 72);
  m_sFrames = frames;
  m_sAnchor = Low16(data + 92);
  for (int i = 0; i < 4; ++i) m_Box[i] = Le32(data + 96 + 4 * i);
  if (m_Box[2] == 0) m_Box[2] = static_cast<uint32_t>(m_sWidth);
  if (m_Box[3] == 0) m_Box[3] = static_cast<uint32_t>(m_sHeight);
  // Both point into m_File and are valid until it is freed.
  m_pOffsets = data + kHeaderBytes;
  m_pFrames = data + framesAt;
  return 1;
}

SpriteFrame TShd::Frame(int i) const {
  if (!m_File.Data() || i < 0 || i >= m_sFrames) return {};
  const uint8_t* p = m_pFrames + Le32(m_pOffsets + 4 * static_cast<size_t>(i));
  // No frame sizes are stored, so the limit is the end of the file.
  return {p, static_cast<uint32_t>(m_File.Data() + m_File.Size() - p)};
}

void TShd::Draw(int x, int y, int frame, int depth) {
  LoadFile();
  const SpriteFrame f = Frame(frame);
  if (!f.data) return;
  // Centres the shadow on x + 32: x = 200 with a width of 100 gives 182.
  const int left = x - (m_sWidth - 64) / 2;
  const int top = y + m_sAnchor - m_sHeight + 32;
  if (TOption::ShadowTrans) {
    const TDepthView& d = g_DepthView;
    BltShadowDepth(left, top, f, d.values, depth, d.columns, d.rows);
  } else {
    BltShadow(left, top, f);
  }
}

void TShd::Free() {
  m_File.Free();
  m_pOffsets = m_pFrames = nullptr;
  m_sFrames = 0;
  m_bLoaded = 0;
  m_Name.clear();
}

// ---- TShdLib ----

int TShdLib::Load(const char* name) {
  return LoadSlot(name, "TShdLib::Load(%s) fail", "TShdLib reach the max number !",
                  [&](TShd& s) { return s.Load(name); });
}

void TShdLib::Release(int slot) { ReleaseSlot(slot); }

void TShdLib::Draw(int slot, int x, int y, int frame, int depth) {
  if (TShd* s = Item(slot)) s->Draw(x, y, frame, depth);
}

void TShdLib::FreeAll() {
  for (int i = 1; i < kSlots; ++i) {
    // Free also clears the name and the loaded flag.
    if (m_Counts[i] > 0) m_Items[i].Free();
    m_Counts[i] = 0;
  }
}
