/*
 * Shows the current horse and up to four partners as stacked rows of face, frame and life meter.
 * Init sets up the controls first; after that faces and life values are pushed in by the setters,
 * while Draw looks up the partner slots afresh through RowNpc to decide which rows appear.
 * Controls keep their own places and are shifted only while being drawn, which lets rows close up
 * without a new layout.
 */
#include "screens/hud/partnercolumn.h"

#include <cstdio>
#include <string>

#include "characters/npc/npc.h"
#include "characters/player/player.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/paths.h"
#include "engine/display/dirtygrid.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/art.h"
#include "screens/panels/screendir.h"

GuiPartnerColumn gc_GuiPartnerColumn;

namespace {

constexpr int kDying = 12;

// The fifth is a whole-number division and the comparison is strict: with a maximum of 99 the
// limit is 19, so 18 warns and 19 does not.
uint32_t Warning(int32_t life, int32_t lifeMax) { return life < lifeMax / 5 ? 1u : 0u; }

void Shift(plat::Rect& r, int dy) {
  r.top += dy;
  r.bottom += dy;
}

// A control drawn dy pixels lower than its place, over the background restored beneath it when
// asked; its place stays.
void DrawLower(TvWindow& w, int dy) {
  Shift(w.m_rcScreen, dy);
  w.Draw();
  Shift(w.m_rcScreen, -dy);
}

// A meter has a clip rectangle besides its screen rectangle; both must move together and back, or
// it would be clipped at its old place.
void DrawMeterLower(TvMeter& m, int dy) {
  Shift(m.m_rcClip, dy);
  DrawLower(m, dy);
  Shift(m.m_rcClip, -dy);
}

void RestoreLower(const TvWindow& w, int dy) {
  plat::Rect r = w.m_rcScreen;
  Shift(r, dy);
  gc_DirtyGrid.Restore(r);
}

// The image owns one picture reference: the old one is released before the new one is taken over,
// and picture 0 leaves it empty.
void SetImage(TvImage& image, int picture) {
  if (image.m_nImage) GuiArt().ImgRelease(image.m_nImage);
  image.m_nImage = picture;
}

}  // namespace

int ParterFace::Load(int face) {
  const char* set = gc_GamePath.Get("Set");
  SetDataDir(set ? set : "");
  TIniFile ini;
  if (!ini.Load("LittleFace.ini")) {
    DebugLog("ParterFace::Load() Failed !");
    return 0;
  }
  char key[8];
  // Only the low byte counts, so the key has four digits and fits: face 7 looks up "0007", face
  // 300 looks up "0044".
  std::snprintf(key, sizeof(key), "%04d", face & 0xFF);
  char name[33];  // 32 characters and the terminator
  ini.GetString("NameList", key, "", name, sizeof(name));
  if (!name[0] || !PlainDataName(name)) return 0;
  const char* gfx = gc_GamePath.Get("Gfx");
  const char* portrait = gc_GamePath.Get("Portrait");
  // A missing path entry becomes empty text, since a std::string must not be built from a null
  // pointer.
  SetDataDir(std::string(gfx ? gfx : "") + "\\" + (portrait ? portrait : ""));
  const int picture = GuiArt().ImgLoad(name);
  return picture > 0 ? picture : 0;
}

TNpc* GuiPartnerColumn::RowNpc(int slot) {
  if (slot < 0 || slot >= kPartners) return nullptr;
  const int32_t index = gc_Player.m_nPartner[slot];
  // An empty slot holds 0 or -1: never an index into the records.
  if (index <= 0 || index >= TNpc::kCount) return nullptr;
  TNpc& n = g_Npc[index];
  return n.IsLive() ? &n : nullptr;
}

void GuiPartnerColumn::Init() {
  SetDataDir("\\ini\\ui\\PartnerColumn");
  m_Window.Init("Window.ini");
  m_Window.InitFrontChild(m_PartnerBackImg, "PartnerBackImg.ini");
  m_Window.InitFrontChild(m_HorseBackImg, "HorseBackImg.ini");
  char name[32];
  for (int i = 0; i < kPartners; ++i) {
    std::snprintf(name, sizeof(name), "ColLife%02d.ini", i);
    m_Window.InitFrontChild(m_Life[i], name);
    std::snprintf(name, sizeof(name), "PartnerFace%02d.ini", i);
    m_Window.InitBackChild(m_Face[i], name);
    m_bWarning[i] = 0;
  }
  m_Window.InitBackChild(m_HorseFace, "HorseFace.ini");
  m_Window.InitFrontChild(m_HorseLife, "HorseColLife.ini");
  m_bHorseWarning = 0;
}

void GuiPartnerColumn::Draw() {
  if (!m_bOpen) return;
  int top = 0;
  if (gc_Player.GetCurrentHorse() >= 0 && gc_Player.m_sPlayerState == 1) {
    RestoreLower(m_HorseBackImg, 0);
    m_HorseBackImg.Draw();
    m_HorseFace.Draw();
    m_HorseLife.Draw();
    // The partner rows start below the horse's row; without it they start at 0.
    top = m_HorseBackImg.m_nHeight;
  }
  int row = 0;
  for (int i = 0; i < kPartners; ++i) {
    const TNpc* n = RowNpc(i);
    // RowNpc lets a dying character through, so its row is left out here, while UpdatePartnerLife
    // still updates its meter.
    if (!n || n->m_byActState == kDying) continue;
    // Every row is drawn at the first row's place, k rows lower (counting only drawn rows); the
    // first row's place is slot 0's.
    const int dy = top + row * m_PartnerBackImg.m_nHeight;
    RestoreLower(m_PartnerBackImg, dy);
    // The slot's own offset is taken out again. With face tops of 50 for slot 0 and 130 for slot
    // 2, a shift dy of 40 gives 40 + 50 - 130 = -40, so slot 2's face lands at 90, one 40 pixel
    // row below the first.
    const int faceDy = dy + m_Face[0].m_rcScreen.top - m_Face[i].m_rcScreen.top;
    const int lifeDy = dy + m_Life[0].m_rcScreen.top - m_Life[i].m_rcScreen.top;
    // The face is drawn before the frame so that the frame lies over it, and the meter comes on
    // top of both.
    DrawLower(m_Face[i], faceDy);
    DrawLower(m_PartnerBackImg, dy);
    DrawMeterLower(m_Life[i], lifeDy);
    ++row;
  }
}

void GuiPartnerColumn::UpdatePartnerLife(int slot) {
  const TNpc* n = RowNpc(slot);
  if (!n) return;
  m_Life[slot].SetValue(n->m_nLife, n->m_nLifeMax, 0);
  m_bWarning[slot] = Warning(n->m_nLife, n->m_nLifeMax);
}

void RefreshPartnerLife(int index) {
  // Empty slots hold 0 or -1, so an index of 0 or less is not looked up: it could match an empty
  // slot.
  const int slot = index > 0 ? gc_Player.FindPartnerSlot(index) : -1;
  if (slot >= 0) gc_GuiPartnerColumn.UpdatePartnerLife(slot);
}

void GuiPartnerColumn::UpdateHorseLife() {
  THorse* h = gc_Player.CurrentHorse();
  if (!h) return;
  m_HorseLife.SetValue(h->nLife, h->nLifeMax, 0);
  m_bHorseWarning = Warning(h->nLife, h->nLifeMax);
}

void GuiPartnerColumn::SetFace(int slot, int face) {
  if (slot < 0 || slot >= kPartners) return;
  // Face 0 is a face of its own (key "0000"); FreeFace leaves a row without one.
  SetImage(m_Face[slot], 0);
  // The old picture is already given back, so this call only stores the new one; a failed load
  // gives 0 and the row has no face.
  SetImage(m_Face[slot], ParterFace::Load(face));
}

void GuiPartnerColumn::SetHorseFace(int face) {
  SetImage(m_HorseFace, 0);
  SetImage(m_HorseFace, ParterFace::Load(face));
}

void GuiPartnerColumn::FreeFace(int slot) {
  if (slot >= 0 && slot < kPartners) SetImage(m_Face[slot], 0);
}

void GuiPartnerColumn::TintLifeBar(int slot, uint8_t r, uint8_t g, uint8_t b) {
  if (slot >= 0 && slot < kPartners) m_Life[slot].Tint(r, g, b);
}

void GuiPartnerColumn::ColorizeLifeBar(int slot, uint8_t r, uint8_t g, uint8_t b) {
  if (slot >= 0 && slot < kPartners) m_Life[slot].Colorize(r, g, b);
}
