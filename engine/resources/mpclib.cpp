/*
 * Passes calls made by slot number on to the sprites and pictures stored in two global libraries.
 * Loads go through LoadSlot, which shares slots by name and counts references, while most other
 * calls fetch the element with Item and do nothing when it is null. Item checks only the slot's
 * range, not its reference count, so a free slot in range still reaches its empty element. The
 * sprite library also keeps one tint, which new sprites take and which a change applies to all
 * slots.
 */
#include "engine/resources/mpclib.h"

#include "engine/shell/option.h"

TMpcLib gc_MpcLib;
TImgLib gc_ImgLib;

// ---- TMpcLib ----

int TMpcLib::Load(const char* name) {
  // The lambda runs only when a free slot is filled. A name that is already loaded just gains a
  // reference and keeps its current palettes.
  return LoadSlot(name, "TMpcLib::Load(%s) fail", "TMpcLib reach the max number !", [&](TMpc& m) {
    if (!m.Load(name)) return 0;
    // A sprite read whole here already has palettes: rebuild them under the map's light.
    m.SetSaturation(TOption::MapSutar);
    // The saturation has to be stored first, because the palettes built here take it in. For a
    // sprite known only by its header the tint is kept until its file is read.
    m.BuildShadePalettes(m_Tint[0], m_Tint[1], m_Tint[2]);
    return 1;
  });
}

void TMpcLib::Release(int slot) { ReleaseSlot(slot); }

void TMpcLib::DrawDepth(int slot, int x, int y, int frame, int level, int depth, uint16_t extra) {
  if (TMpc* m = Item(slot)) m->DrawDepth(x, y, frame, level, depth, extra);
}

void TMpcLib::DrawSilhouette(int slot, int x, int y, int frame, int depth, uint16_t colour, uint16_t extra) {
  if (TMpc* m = Item(slot)) m->DrawSilhouette(x, y, frame, depth, colour, extra);
}

void TMpcLib::DrawDepthTinted(int slot, int x, int y, int frame, int level, int depth, int variant, uint16_t extra) {
  if (TMpc* m = Item(slot)) m->DrawDepthTinted(x, y, frame, level, depth, variant, extra);
}

void TMpcLib::DrawAlpha(int slot, int x, int y, int frame, int level, int depth, uint16_t extra) {
  if (TMpc* m = Item(slot)) m->DrawAlpha(x, y, frame, level, depth, extra);
}

void TMpcLib::DrawAlphaTinted(int slot, int x, int y, int frame, int level, int variant, int depth, uint16_t extra) {
  if (TMpc* m = Item(slot)) m->DrawAlphaTinted(x, y, frame, level, variant, depth, extra);
}

void TMpcLib::DrawOutlined(int slot, int x, int y, int frame, int level, int depth) {
  if (TMpc* m = Item(slot)) m->DrawOutlined(x, y, frame, level, depth);
}

void TMpcLib::DrawOutlinedTinted(int slot, int x, int y, int frame, int level, int depth, int variant) {
  if (TMpc* m = Item(slot)) m->DrawOutlinedTinted(x, y, frame, level, depth, variant);
}

// The tint is stored as well as applied, so sprites loaded later get it too.
void TMpcLib::SetTintAll(uint8_t r, uint8_t g, uint8_t b) {
  m_Tint[0] = r;
  m_Tint[1] = g;
  m_Tint[2] = b;
  for (int i = 1; i < kSlots; ++i) m_Items[i].BuildShadePalettes(r, g, b);
}

// The library keeps no copy of s: a sprite loaded afterwards takes TOption::MapSutar instead.
void TMpcLib::SetSaturationAll(int16_t s) {
  for (int i = 1; i < kSlots; ++i) m_Items[i].SetSaturationAndRebuild(s);
}

// Not const, because asking for a frame's height may read the sprite's file.
int TMpcLib::GetFrameRise(int slot, int frame) {
  TMpc* m = Item(slot);
  return m ? m->GetFrameRise(frame) : 0;
}

// Hides the TResLib version, which gives 0 out of range. TMpc::Interval turns 0 into 1 as well, so
// the result is never 0.
int TMpcLib::GetInterval(int slot) const { return Valid(slot) ? Number(slot, &TMpc::Interval) : 1; }

// Uses header values only: height 120 with base 20 gives 100, even before the file is read.
int TMpcLib::GetBodyHeight(int slot) const {
  return Query(slot, 0, [](const TMpc& m) { return m.GetBodyHeight(); });
}

// The reference count is not looked at, so a shared sprite is unloaded for all its holders; their
// next draw reads it again.
void TMpcLib::Unload(int slot) {
  if (TMpc* m = Item(slot)) m->Unload();
}

void TMpcLib::UnloadAll() {
  for (int i = 1; i < kSlots; ++i) m_Items[i].Unload();
}

// ---- TImgLib ----

int TImgLib::Load(const char* name) {
  return LoadSlot(name, "TImgLib::Load(%s) fail", "TImgLib reach the max number !",
                  [&](TImg& m) { return m.Load(name); });
}

void TImgLib::Release(int slot) { ReleaseSlot(slot); }

void TImgLib::Draw(int slot, int x, int y, int frame) {
  if (TImg* m = Item(slot)) m->Draw(x, y, frame);
}

void TImgLib::DrawPal(int slot, int x, int y, int frame, const uint16_t* palette) {
  if (TImg* m = Item(slot)) m->DrawPal(x, y, frame, palette);
}

void TImgLib::DrawDepth(int slot, int x, int y, int frame, int depth) {
  if (TImg* m = Item(slot)) m->DrawDepth(x, y, frame, depth);
}

void TImgLib::DrawAlpha(int slot, int x, int y, int frame, int depth) {
  if (TImg* m = Item(slot)) m->DrawAlpha(x, y, frame, depth);
}

void TImgLib::DrawAlphaPal(int slot, int x, int y, int frame, const uint16_t* palette) {
  if (TImg* m = Item(slot)) m->DrawAlphaPal(x, y, frame, palette);
}

// For a slot out of range x and y keep the values they came with.
void TImgLib::GetDrawPos(int slot, int* x, int* y) const {
  if (const TImg* m = Item(slot)) m->GetDrawPos(x, y);
}

void TImgLib::SetTint(int slot, uint8_t r, uint8_t g, uint8_t b, int level) {
  if (TImg* m = Item(slot)) m->SetTint(r, g, b, level);
}

// The palette must have room for GetColorCount(slot) entries.
void TImgLib::MakeTintPalette(int slot, uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette) {
  if (TImg* m = Item(slot)) m->MakeTintPalette(r, g, b, level, palette);
}

void TImgLib::MakeMonoPalette(int slot, uint8_t r, uint8_t g, uint8_t b, int level, uint16_t* palette) {
  if (TImg* m = Item(slot)) m->MakeMonoPalette(r, g, b, level, palette);
}

// A picture with two or more references keeps its file image, and a free slot is skipped.
void TImgLib::Purge(int slot) {
  if (Valid(slot) && m_Counts[slot] == 1) m_Items[slot].Purge();
}

// Goes through Purge, so the test for a single reference holds for each slot.
void TImgLib::PurgeAll() {
  for (int i = 1; i < kSlots; ++i) Purge(i);
}

int TImgLib::GetColorCount(int slot) const {
  return Query(slot, 0, [](const TImg& m) { return static_cast<int>(m.Header().colours); });
}

int TImgLib::GetBaseOffset(int slot) const {
  return Query(slot, 0, [](const TImg& m) { return static_cast<int>(m.Header().base); });
}

void TImgLib::GetBox(int slot, uint32_t* box) const {
  if (!box) return;
  // Zeroed before the lookup, so a slot out of range yields an empty box, not the caller's old
  // values.
  box[0] = box[1] = box[2] = box[3] = 0;
  if (const TImg* m = Item(slot))
    for (int i = 0; i < 4; ++i) box[i] = m->Header().box[i];
}
