// The map record: life, the map file and its companions, lying goods, traps, time and light,
// the view and drawing.
#include "world/map/map.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/datafile.h"
#include "engine/data/readfault.h"
#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/inirecord.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"
#include "engine/display/ddraw.h"
#include "engine/effects/effectimage.h"
#include "engine/input/mouse.h"
#include "engine/input/msgqueue.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/option.h"
#include "engine/sound/music.h"
#include "platform/bytes.h"
#include "platform/system.h"
#include "screens/progress/progress.h"
#include "world/goods/goodskind.h"
#include "world/littlemap/littlemap.h"
#include "world/mapres/mapres.h"
#include "world/objects/objpaths.h"
#include "world/objects/objset.h"
#include "world/packslot.h"
#include "world/zbuffer/zbuffer.h"

class Map Map;

namespace {

constexpr int kLightColours[6][3] = {
    {255, 255, 255}, {160, 230, 255}, {255, 119, 71}, {242, 115, 52}, {230, 255, 160}, {54, 60, 139},
};

// Copies at most n - 1 characters and terminates.
void CopyName(char* out, const char* in, size_t n) {
  size_t len = 0;
  if (in)
    while (len + 1 < n && in[len]) ++len;
  if (len) std::memcpy(out, in, len);
  out[len] = 0;
}

// The name less its last cut characters (empty when it is not longer), followed by tail.
std::string Cut(const char* name, size_t cut, const char* tail = "") {
  const size_t len = std::strlen(name);
  return std::string(name, len > cut ? len - cut : 0) + tail;
}

std::string GamePathDir(const char* key) {
  const char* dir = gc_GamePath.Get(key);
  return dir ? dir : "";
}

}  // namespace

Map::Map() = default;
// Only its own memory: the lying goods are given back by Map::Clear while the goods kinds and
// the image libraries are there; at the end of a program that never ran Map::Free those may be
// gone already (globals go in an order no file fixes), so the goods are only let go of.
Map::~Map() { m_Goods.ZeroAll(); }

// ---- Life of the object -------------------------------------------------------------------------

int Map::Init() {
  if (!m_Tiles.Alloc(mapfile::kTileBufferBytes) || !m_ObjCount.Alloc(mapfile::kMaxTiles) ||
      !m_NpcCount.Alloc(mapfile::kMaxTiles) || !m_FlyCount.Alloc(mapfile::kMaxTiles) ||
      !m_Goods.Alloc(kGoodsSlots))
    return 0;
  if (!CreateEmpty(100, 200)) return 0;
  m_dwTrapTimer = 0;
  return 1;
}

int Map::CreateEmpty(int width, int height) {
  if (width < 1 || height < 1 || static_cast<int64_t>(width) * height > mapfile::kMaxTiles) return 0;
  m_nWidth = width;
  m_nHeight = height;
  m_nPixelWidth = 64 * width;
  m_nPixelHeight = 32 * height;
  m_dwTileDataSize = static_cast<uint32_t>(width * height) * mapfile::kTileSize;
  m_szName[0] = 0;
  Clear();
  SetCamera(0, 0);
  return 1;
}

void Map::Free() {
  Clear();
  m_Tiles.Free();
  m_ObjCount.Free();
  m_NpcCount.Free();
  m_FlyCount.Free();
  m_Goods.FreeItems();
}

void Map::Clear() {
  gc_NpcSet.Clear();
  gc_ObjSet.Clear();
  gc_FlyDrsLib.FreeAll();
  ClearState();
}

void Map::ClearState() {
  m_Tiles.Zero();
  m_ObjCount.Zero();
  m_NpcCount.Zero();
  m_FlyCount.Zero();
  MapRes.Free();
  gc_ZBuffer.Free();
  m_BlockTable.Clear();
  // The goods give their definitions back: zeroing alone would keep every goods kind referenced.
  m_Goods.Clear();
}

// ---- Loading ------------------------------------------------------------------------------------

namespace {

// A group of loading messages under the loading window's lock.
void Progress(std::initializer_list<std::pair<uint32_t, uint32_t>> messages) {
  gc_GuiProgress.Lock();
  for (const auto& m : messages) gc_MsgQueue.Post(0, m.first, m.second);
  gc_GuiProgress.Unlock();
}

// The map and the switching flag, for the body on the loading window's worker.
struct LoadJob {
  class Map* map;
  int switching;
};

}  // namespace

int Map::FailLoad(int restoreSlot, TDataFile* file) {
  gc_GuiProgress.Stop();
  if (file) file->Close();
  if (restoreSlot >= 0) gc_PackSet.SetSlot(restoreSlot);
  // No goods list is left under the failed map's name: the next SaveGoods would empty its file.
  m_szName[0] = 0;
  return 0;
}

int Map::ReadHeader() {
  if (std::memcmp(m_Header, "MAP", 3) != 0) return 0;
  if (m_Header[mapfile::kBaseNameAt])
    CopyName(m_szBaseName, reinterpret_cast<const char*>(m_Header + mapfile::kBaseNameAt), kNameSize);
  else
    CopyName(m_szBaseName, Cut(m_szName, 4).c_str(), kNameSize);
  const uint32_t size = plat::Le32(m_Header + mapfile::kTileBytesAt);
  // Signed sizes, as the map stores them; the product in 64 bits.
  const int32_t width = static_cast<int32_t>(plat::Le32(m_Header + mapfile::kWidthAt));
  const int32_t height = static_cast<int32_t>(plat::Le32(m_Header + mapfile::kHeightAt));
  if (!mapfile::SizesFit(size, width, height)) return 0;
  m_dwTileDataSize = size;
  m_nWidth = width;
  m_nHeight = height;
  int pw = width, ph = height;
  TileToPixel(pw, ph);
  m_nPixelWidth = pw;
  m_nPixelHeight = ph;
  return 1;
}

int Map::Load(const char* name, int switching) {
  if (!name) name = "";
  gc_Mouse.SetDefaultShape();
  gc_Music.Stop();
  SelectDataDisk(name);

  gc_NpcSet.SetFreezeAll(0);
  gc_FlySet.Unfreeze();
  gc_Player.m_bCanInput = 1;

  DropLooseGoods();
  if (m_szName[0] && switching) SaveGoods();

  CopyName(m_szName, name, kNameSize);
  DebugLog("Map::Load(\"%s\",%d)...", m_szName, switching);

  // Without the loading window set up (a map loaded before the HUD's start-up), the body runs
  // on this thread and its loading messages are dropped when it stops the window.
  gc_GuiProgress.Start();
  LoadJob job{this, switching};
  // The loading window's worker runs the body; the music and the camera stay on this thread.
  if (!gc_GuiProgress.Run(&Map::LoadBodyOf, &job)) {
    // A map asked for by name and not loaded: what the game was to stand on is missing.
    if (name[0]) ++m_nShortLoads;
    return 0;
  }
  plat::SleepMs(50);

  SetCamera(static_cast<int32_t>(plat::Le32(m_Header + mapfile::kCameraXAt)),
            static_cast<int32_t>(plat::Le32(m_Header + mapfile::kCameraYAt)));
  if (TNpc* n = gc_Player.Npc()) n->SetFight(0);
  ++m_nLoadCount;
  gc_Music.Resume();
  return 1;
}

int Map::CheckFile(const char* name) {
  if (!name) name = "";
  TPackSlotScope pack(1);
  SetDataDir(GamePathDir("Map"));
  TDataFile file;
  if (!file.Open(name)) {
    DebugLog("Error Open Map file %s", name);
    return 0;
  }
  // The header's sizes as ReadHeader takes them, and the tile data they give.
  uint8_t header[mapfile::kHeaderSize];
  bool whole = file.Read(header, sizeof header) == sizeof header && std::memcmp(header, "MAP File Ver2.2", 15) == 0;
  const uint32_t tiles = whole ? plat::Le32(header + mapfile::kTileBytesAt) : 0;
  const int32_t width = static_cast<int32_t>(plat::Le32(header + mapfile::kWidthAt));
  const int32_t height = static_cast<int32_t>(plat::Le32(header + mapfile::kHeightAt));
  whole = whole && mapfile::SizesFit(tiles, width, height);
  // The tile data its header gives; a cut object list loads (the objects up to the cut).
  whole = whole && int64_t{file.GetSize()} >= int64_t{mapfile::kHeaderSize} + tiles;
  if (!whole) DebugLog("Error Load Map file %s", name);
  return whole ? 1 : 0;
}

int Map::LoadBodyOf(void* job) {
  const LoadJob* j = static_cast<const LoadJob*>(job);
  return j->map->LoadBody(j->switching);
}

int Map::LoadBody(int switching) {
  Progress({{1104, 5}, {1101, 0}});

  Clear();
  if (switching) LittleMap.SaveSeen();

  const int slot = gc_PackSet.GetSlot();
  gc_PackSet.SetSlot(1);
  SetDataDir(GamePathDir("Map"));
  TDataFile file;
  if (!file.Open(m_szName)) {
    DebugLog("Error Open Map file %s", m_szName);
    return FailLoad(slot, nullptr);
  }

  const uint32_t got = file.Read(m_Header, mapfile::kHeaderSize);
  Progress({{1101, 0}});
  if (got != mapfile::kHeaderSize || !ReadHeader()) {
    DebugLog("Error Load Map file %s", m_szName);
    return FailLoad(slot, &file);
  }

  Progress({{1101, 0}});
  if (std::memcmp(m_Header, "MAP File Ver2.2", 15) != 0) {
    if (std::memcmp(m_Header, "MAP File Ver2.1", 15) == 0)
      DebugLog("The version of the Map is too old!");
    else
      DebugLog("The version of the Map is incorrect!");
    return FailLoad(slot, &file);
  }

  // A file shorter than its header says is refused as a cut header is.
  if (file.Read(m_Tiles.Data(), m_dwTileDataSize) != m_dwTileDataSize) {
    DebugLog("Error Load Map file %s", m_szName);
    Clear();
    return FailLoad(slot, &file);
  }
  const int64_t mapBytes = int64_t{m_nWidth} * m_nHeight * mapfile::kTileSize;
  if (m_dwTileDataSize < mapBytes)
    DebugLog("Map file %s holds %u of its %lld tiles: the rest are empty", m_szName,
             m_dwTileDataSize / mapfile::kTileSize, static_cast<long long>(mapBytes / mapfile::kTileSize));
  DropOccupantMarks();
  // A cut object list is not fatal: the objects read up to the cut stand.
  uint8_t count[2] = {};
  const bool counted = file.Read(count, 2) == 2;
  if (!counted || !gc_ObjSet.LoadFromMap(&file, plat::Le16(count))) {
    if (!counted) DebugLog("Erro Load Obj!");
    DebugLog("Map file %s: its objects are not all read", m_szName);
    // The map plays without them, but a saved game would keep the objects without them.
    ++m_nShortLoads;
  }
  Progress({{1101, 0}});
  file.Close();
  gc_PackSet.SetSlot(slot);

  if (switching) LoadGoods();
  LoadTraps((GamePathDir("Save") + "\\game\\Traps.ini").c_str());

  Progress({{1104, 3}, {1106, 0}, {1109, 90}});

  const int cameraX = static_cast<int32_t>(plat::Le32(m_Header + mapfile::kCameraXAt));
  const int cameraY = static_cast<int32_t>(plat::Le32(m_Header + mapfile::kCameraYAt));
  MapRes.LoadPicture(m_szBaseName);
  if (!MapRes.LoadLayer(Cut(m_szName, 3, "LAY").c_str())) DebugLog("The layer file of map readed Error!");
  MapRes.ScrollLayerObjects(cameraX, cameraY);

  Progress({{1107, 0}, {1104, 5}});
  const std::string zbg = Cut(m_szName, 3, "ZBG");
  Progress({{1108, 93}});
  if (!gc_ZBuffer.Load(zbg.c_str())) DebugLog("Error load Zbuffer file!");
  gc_ZBuffer.Reset();
  Progress({{1108, 96}});

  if (LittleMap.LoadPicture(Cut(m_szName, 3, "LM").c_str()))
    LittleMap.LoadSeen(Cut(m_szName, 3, "LMap").c_str());

  LoadSparkle();

  Progress({{1105, 0}});
  gc_GuiProgress.Stop();
  return 1;
}

// Who stands on a tile is known only while the game runs (the objects below, the characters
// and flying objects when they are placed): marks of an object or a character that a file
// carries would stand for nobody, hide the tile's walls from GetBlock and draw a character twice.
void Map::DropOccupantMarks() {
  TMapTile* tiles = GetTiles();
  if (!tiles) return;
  for (uint32_t i = 0; i < m_dwTileDataSize / mapfile::kTileSize; ++i)
    tiles[i].byFlags &= static_cast<uint8_t>(~(kTileObj | kTileNpc));
}

void Map::LoadSparkle() {
  if (m_Goods.GetStarSprite() != 0) return;
  SetDataDir(GamePathDir("Gfx") + "\\" + GamePathDir("Goods"));
  const int star = gc_MpcLib.Load("Star.mpc");
  if (star > 0)
    m_Goods.SetStar(star, gc_MpcLib.GetDirFrames(star), static_cast<uint32_t>(gc_MpcLib.GetInterval(star)));
}

// ---- Lying goods --------------------------------------------------------------------------------

namespace {

// "\Save\Game\%d.Itm" of the map name.
std::string GoodsFileName(const char* mapName) {
  char name[64];
  std::snprintf(name, sizeof(name), "\\Save\\Game\\%d.Itm", static_cast<int32_t>(NameHash2(Cut(mapName, 4))));
  return name;
}

}  // namespace

int Map::SaveGoods() {
  if (!m_szName[0]) return 1;
  TFile f;
  f.CreateWhole(GoodsFileName(m_szName).c_str());
  // A write that falls short keeps the old file (Commit).
  m_Goods.SaveToStream(f);
  return f.Commit();
}

void Map::LoadGoods() {
  TMapTile* tiles = GetTiles();
  if (!tiles || !m_szName[0]) return;
  m_Goods.Clear();
  TFile f;
  const std::string name = GoodsFileName(m_szName);
  if (!f.Open(name.c_str())) {
    OpenFault("Goods", name);
    return;
  }
  if (!m_Goods.LoadFromStream(f)) {
    // A damaged file leaves the map without lying goods.
    ReadFault("Goods", name);
    return;
  }
  const uint32_t now = plat::TickMs();
  for (int slot = 1; slot < m_Goods.Count(); ++slot) {
    TGoodsItem* item = m_Goods.Item(slot);
    if (item->IsEmpty()) continue;
    // Goods outside the map could never be seen or picked up, nor goods under others: each lies
    // on the nearest tile of the map that holds none.
    int x = item->MapX, y = item->MapY;
    TMapTile* t = FreeGoodsTileNear(x, y) ? GetTile(x, y) : nullptr;
    if (!t) {
      DebugLog("Goods file %s: no free tile for the goods of slot %d, dropped", name.c_str(), slot);
      m_Goods.Remove(slot);
      continue;
    }
    item->MapX = x;
    item->MapY = y;
    t->wGoods = static_cast<uint16_t>(slot);
    item->StarWaitTick = static_cast<uint32_t>(Random(8000)) + now;
  }
}

void Map::CheckSaved(const std::string& dir, const char* name) {
  for (const std::string& file : EntriesEnding(dir, ".itm")) {
    const std::string name = dir + "\\" + file;
    TFile f;
    if (!f.Open(name.c_str())) {
      OpenFault("Goods", name);
      continue;
    }
    if (!TGoodsList::StreamWhole(f, kGoodsSlots)) ReadFault("Goods", name);
  }
  TIniFile traps;
  traps.LoadPacked((dir + "\\Traps.ini").c_str());
  const std::string map = name ? name : "";
  TDataDirScope scope(GamePathDir("Map"));
  LittleMap::CheckSaved(dir, map.empty() ? "" : Cut(map.c_str(), 3, "LM").c_str(),
                        map.empty() ? "" : Cut(map.c_str(), 3, "LMap").c_str());
}

bool Map::FreeGoodsTileNear(int& x, int& y) const {
  const TMapTile* tiles = GetTiles();
  if (!tiles) return false;
  // From the map's nearest tile, ring by ring: ring r holds the tiles r steps away in x or y
  // (the larger of the two), its top and bottom rows whole and between them its two ends.
  int cx = x, cy = y;
  ClampToMap(cx, cy);
  for (int r = 0; r < std::max(m_nWidth, m_nHeight); ++r) {
    for (int ty = std::max(cy - r, 0); ty <= std::min(cy + r, m_nHeight - 1); ++ty) {
      const bool edgeRow = ty == cy - r || ty == cy + r;
      const int step = edgeRow ? 1 : 2 * r;
      for (int tx = edgeRow ? std::max(cx - r, 0) : cx - r; tx <= std::min(cx + r, m_nWidth - 1); tx += step) {
        if (tx < 0 || tiles[ty * m_nWidth + tx].wGoods) continue;
        x = tx;
        y = ty;
        return true;
      }
    }
  }
  return false;
}

void Map::DropLooseGoods() {
  TMapTile* tiles = GetTiles();
  if (!tiles) return;
  const int n = m_nWidth * m_nHeight;
  for (int i = 0; i < n; ++i) {
    const int slot = tiles[i].wGoods;
    if (!slot || m_Goods.GetKind(slot) == kGoodsKindStays) continue;
    m_Goods.Remove(slot);
    tiles[i].wGoods = 0;
  }
}

void Map::RemoveGoodsAt(int x, int y, int slot) {
  if (TGoodsItem* item = slot > 0 ? m_Goods.Item(slot) : nullptr) item->Zero();
  ClearGoodsAt(x, y);
}

void Map::ClearGoods() {
  m_Goods.Clear();
  if (TMapTile* tiles = GetTiles())
    for (int i = 0; i < m_nWidth * m_nHeight; ++i) tiles[i].wGoods = 0;
}

int Map::DropGoodsNear(int x, int y, TGoodsItem* item, int dir) {
  if (!item) return 0;
  if (dir == -1) {
    // Towards the mouse from the player's character: 7 right and below, 5 right and above, 2 left.
    int px = x, py = y;
    TileToPixel(px, py);
    if (const TNpc* n = gc_Player.Npc()) {
      px += n->m_sOffX;
      py += n->m_sOffY;
    }
    WorldToScreen(px, py);
    int32_t mx = 0, my = 0;
    gc_Mouse.GetPos(&mx, &my);
    dir = GetDirection(1, 1, mx > px ? 2 : 0, my > py ? 2 : 0);
  }
  if (dir < 0 || dir > 7) return 0;

  // Rings of tiles around (x, y), walked side by side from the tile one step away in dir.
  static constexpr int kStartSide[8] = {1, 1, 2, 2, 3, 3, 0, 0};
  static constexpr int kSideDir[4] = {1, 3, 5, 7};
  static constexpr int kOutDir[4] = {7, 1, 3, 5};
  int cx = x, cy = y;
  Step(cx, cy, dir);
  int startX = cx, startY = cy;
  int length = 3;
  int side = kStartSide[dir];
  int counter = dir & 1;
  for (;;) {
    const TMapTile* t = GetTile(cx, cy);
    if (!t) return 0;
    if (!(t->byFlags & (kTileNoWalk | kTileBlocked)) && !t->wGoods && LineOfSight(x, y, cx, cy) == 0) break;
    Step(cx, cy, kSideDir[side]);
    if (cx == startX && cy == startY) {
      length += 2;
      Step(cx, cy, kOutDir[side]);
      startX = cx;
      startY = cy;
      counter += 2;
    } else if (++counter == length - 1) {
      side = (side + 1) % 4;
      counter = 0;
    }
  }

  const int slot = m_Goods.GetFreeSlot();
  if (!slot) return 0;
  TGoodsItem* placed = m_Goods.Item(slot);
  *placed = *item;
  placed->Slot = static_cast<uint16_t>(slot);
  placed->MapX = cx;
  placed->MapY = cy;
  item->Zero();
  GetTile(cx, cy)->wGoods = static_cast<uint16_t>(slot);
  gc_MsgQueue.Post(0, 1000);
  return 1;
}

// ---- Traps --------------------------------------------------------------------------------------

namespace {

// Traps.ini: a map's section (its name without the extension) holds trap n's script under the key
// n, 1 to 20; a save writes the traps that have one, in that order.
using TrapNames = char[Map::kTrapSlots][Map::kNameSize];
constexpr const char* kTrapKey[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
static_assert(std::size(kTrapKey) == Map::kTrapKeys);

template <size_t n>
TIniField TrapName(TrapNames& t) {
  return TIniField(t[n]);
}
template <size_t n>
bool TrapSet(const TrapNames& t) {
  return t[n][0] != 0;
}
template <size_t... i>
constexpr std::array<TIniKey<TrapNames>, sizeof...(i)> TrapRows(std::index_sequence<i...>) {
  return {TIniKey<TrapNames>{.key = kTrapKey[i], .field = &TrapName<i + 1>, .writes = &TrapSet<i + 1>}...};
}
constexpr auto kTrapRows = TrapRows(std::make_index_sequence<Map::kTrapKeys>());

}  // namespace

void Map::LoadTraps(const char* path) {
  TIniFile ini;
  const int read = path && ini.LoadPacked(path);
  // Without the file the names are emptied all the same: the last map's traps must not fire here.
  for (int n = 1; n <= kTrapKeys; ++n) m_szTrapScript[n][0] = 0;
  if (read) ReadIniKeys<TrapNames>(ini, Cut(m_szName, 4).c_str(), kTrapRows, m_szTrapScript);
}

void Map::SaveTraps(const char* path, int packed) {
  TIniFile ini;
  if (!path || !ini.LoadPacked(path)) {
    DebugLog("SaveTraps:Open %s Failed!", path ? path : "");
    return;
  }
  const std::string section = Cut(m_szName, 4);
  ini.ClearSection(section.c_str());
  WriteIniKeys<TrapNames>(ini, section.c_str(), kTrapRows, m_szTrapScript);
  if (packed)
    ini.SavePacked();
  else
    ini.Save();
}

void Map::GetTrapScript(int n, char* out) const {
  if (!out) return;
  CopyName(out, n >= 0 && n < kTrapSlots ? m_szTrapScript[n] : "", kNameSize);
}

void Map::SetTrapScript(int n, const char* name) {
  if (n >= 0 && n < kTrapSlots) CopyName(m_szTrapScript[n], name, kNameSize);
}

// ---- Time and light -----------------------------------------------------------------------------

void Map::SetMapTime(int t) {
  if (t < 0 || t >= 6 || t == m_wMapTime) return;
  m_wPrevMapTime = m_wMapTime;
  m_wMapTime = static_cast<uint16_t>(t);
  const int* c = kLightColours[t];
  MapRes.SetTint(c[0] * 31 / 255, c[1] * 31 / 255, c[2] * 31 / 255);
  gc_MpcLib.SetTintAll(static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
  TOption::MapTimeColorR = TOption::MapTimeColorG = TOption::MapTimeColorB = 0;
}

void Map::SetTimeColor(int r, int g, int b) {
  m_wMapTime = 65535;
  MapRes.SetTint(r * 31 / 255, g * 31 / 255, b * 31 / 255);
  gc_MpcLib.SetTintAll(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
  TOption::MapTimeColorR = static_cast<int16_t>(r);
  TOption::MapTimeColorG = static_cast<int16_t>(g);
  TOption::MapTimeColorB = static_cast<int16_t>(b);
}

void Map::SetSaturation(int level) {
  MapRes.SetSaturation(level);
  gc_MpcLib.SetSaturationAll(static_cast<int16_t>(level));
}

void Map::SetBrightness(int value) { MapRes.SetLight(value); }
int Map::GetBrightness() const { return MapRes.GetLight(); }

// ---- View and names -----------------------------------------------------------------------------

void Map::SetViewRect(const plat::Rect& rect) {
  m_ViewRect = rect;
  m_sViewWidth = static_cast<int16_t>(rect.right - rect.left);
  m_sViewHeight = static_cast<int16_t>(rect.bottom - rect.top);
}

int Map::PtInView(int x, int y) const {
  return x >= m_ViewRect.left && x < m_ViewRect.right && y >= m_ViewRect.top && y < m_ViewRect.bottom;
}

void Map::GetVisibleTiles(TTileRange* range) const {
  if (!range) return;
  int tx = m_nCameraX - 32, ty = m_nCameraY - 16;
  PixelToTile(tx, ty);
  range->firstX = tx - 1;
  range->lastX = tx + m_sViewWidth / 64 + 2;
  range->firstY = ty;
  range->lastY = ty + (2 * m_sViewHeight) / 32 + 12;
}

void Map::GetName(char* out) const {
  if (out) CopyName(out, m_szName, kNameSize);
}

// ---- Drawing ------------------------------------------------------------------------------------

void Map::Draw() {
  if (GetMemoryMode() == 1) {
    MapRes.DrawPicture(m_nCameraX, m_nCameraY);
    MapRes.DrawLayerObjects();
  }
  DrawTiles();
  gc_Player.DrawHoverLabel();
}

void Map::DrawTiles() {
  const TMapTile* tiles = GetTiles();
  if (!tiles || !m_ObjCount.Data() || !m_NpcCount.Data()) return;
  TTileRange r;
  GetVisibleTiles(&r);
  // Only the tiles inside the map are visited.
  const int x0 = std::max(r.firstX, 0), x1 = std::min(r.lastX, m_nWidth - 1);
  const int y0 = std::max(r.firstY, 0), y1 = std::min(r.lastY, m_nHeight - 1);

  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const TMapTile& t = tiles[Index(x, y)];
      if (t.byFlags & kTileObj) {
        if (m_ObjCount.Data()[Index(x, y)] > 1)
          gc_ObjSet.DrawBottomAt(x, y);
        else
          gc_ObjSet.DrawBottom(t.byObj);
      }
      if (t.byFlags & kTileFly) gc_FlySet.DrawAtBefore(x, y);
    }
  }

  const int light = GetBrightness();
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const TMapTile& t = tiles[Index(x, y)];
      const uint8_t flags = t.byFlags;
      if (!(flags & (kTileObj | kTileNpc | kTileFly)) && !t.wGoods && !(t.byTrapMark & 1)) continue;
      int sx = x, sy = y;
      TileToScreen(sx, sy);
      if (t.wGoods) m_Goods.DrawItem(t.wGoods, sx, sy, t.byHeight + light, sy + m_nCameraY);
      if (flags & kTileObj) {
        if (m_ObjCount.Data()[Index(x, y)] > 1)
          gc_ObjSet.DrawTopAt(x, y);
        else
          gc_ObjSet.DrawTop(t.byObj);
      }
      if (flags & kTileNpc) {
        if (m_NpcCount.Data()[Index(x, y)] > 1)
          gc_NpcSet.DrawAt(x, y);
        else
          gc_NpcSet.DrawOne(t.byNpc);
      }
      if (flags & kTileFly) gc_FlySet.DrawAtAfter(x, y);
      if ((t.byTrapMark & 1) && t.byTrap >= 1 && t.byTrap <= 10 && m_szTrapScript[t.byTrap][0])
        gc_SpecialImage.Draw(kTrapMarkerImage, sx, sy, 0, m_sTrapFrame, 65535);
    }
  }

  const int next = gc_SpecialImage.NextFrame(kTrapMarkerImage, m_sTrapFrame, &m_dwTrapTimer);
  m_sTrapFrame = static_cast<int16_t>(next == -2 ? 0 : next);
}
