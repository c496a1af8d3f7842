// The one current map: a staggered grid of at most 40,000 tiles of 20 bytes read from a map file
// ("MAP File Ver2.2"), per-tile counts of the objects, characters and flying objects on it, the
// trap script names of Traps.ini, the goods lying on the map ("%d.Itm" in \Save\Game), camera and
// view, map time and light, and the camera shake. Map::Load reads a map and drives its companion
// loaders (objects, picture and layers, depth records, little map).
//
// The grid: tiles are diamonds 64 pixels wide and 32 high in staggered rows; row y is shifted 32
// pixels left when y is even. World pixels have their origin at the map picture's top-left
// corner; screen pixels are world pixels seen through the camera and placed in the view
// rectangle. Directions 0 to 7 are down, down-left, left, up-left, up, up-right, right and
// down-right on the screen.
//
// `Map` names both the class and its one instance: Map::PixelToTile(...) reaches the class,
// Map.Load(...) the instance.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "engine/data/file.h"
#include "platform/app.h"
#include "world/goods/goodslist.h"

class TDataFile;

static_assert(std::endian::native == std::endian::little, "tile records are used as the file stores them");

// Tile flags (byte 6).
enum : uint8_t {
  kTileObj = 0x01,         // an object stands here
  kTileNpc = 0x02,         // a character stands here
  kTileFly = 0x04,         // a flying object is here
  kTileHeightNeg = 0x10,   // the light offset is negative
  kTileBarrier3 = 0x20,    // the third barrier bit
  kTileNoWalk = 0x40,      // no walking
  kTileBlocked = 0x80,     // blocks walking and sight
  kTileBarriers = 0xE0,
};

// One tile as the map file stores it (20 bytes). Bytes that are not read are carried unchanged.
struct TMapTile {
  uint8_t reserved0[4];
  uint16_t wZRecord;     // 4: depth record number + 1, 0 none
  uint8_t byFlags;       // 6: kTile* bits
  uint8_t byZMark;       // 7: bit 0 a work mark of the depth buffer
  uint8_t byTrap;        // 8: trap number, 0 none
  uint8_t reserved9;
  uint8_t byHeight;      // 10: light offset (negated when kTileHeightNeg is set)
  uint8_t reserved11;
  uint16_t wGoods;       // 12: lying goods slot of the map's goods list, 0 none
  uint8_t byNpc;         // 14: character number (while kTileNpc is set)
  uint8_t byObj;         // 15: object slot (while kTileObj is set)
  uint8_t byTrapMark;    // 16: bit 0 the tile shows the trap marker
  uint8_t reserved17[3];
};
static_assert(sizeof(TMapTile) == 20);
static_assert(offsetof(TMapTile, wZRecord) == 4 && offsetof(TMapTile, byFlags) == 6 &&
              offsetof(TMapTile, byTrap) == 8 && offsetof(TMapTile, byHeight) == 10 &&
              offsetof(TMapTile, wGoods) == 12 && offsetof(TMapTile, byNpc) == 14 &&
              offsetof(TMapTile, byObj) == 15 && offsetof(TMapTile, byTrapMark) == 16);

// A range of tiles, all ends included.
struct TTileRange {
  int32_t firstX = 0, firstY = 0, lastX = 0, lastY = 0;
};

// The header of a map file (122 bytes), with the offsets of the fields that are read.
namespace mapfile {
constexpr uint32_t kHeaderSize = 122;
constexpr uint32_t kVersionAt = 0;     // 15 bytes, "MAP File Ver2.2"
constexpr uint32_t kBaseNameAt = 32;   // 32 bytes, zero-terminated
constexpr uint32_t kTileBytesAt = 64;  // u32
constexpr uint32_t kWidthAt = 68;      // u32
constexpr uint32_t kHeightAt = 72;     // u32
constexpr uint32_t kCameraXAt = 84;    // u32
constexpr uint32_t kCameraYAt = 88;    // u32
constexpr uint32_t kObjRecordSize = 48;
constexpr int kMaxTiles = 40000;
constexpr uint32_t kTileSize = 20;
constexpr uint32_t kMaxTileBytes = 760000;                // the most tile data a file may hold
// The tile buffer holds every tile a map may have (40,000 x 20 bytes), more than a file's tile
// data can fill: tiles the file leaves out stay zero.
constexpr uint32_t kTileBufferBytes = kMaxTiles * kTileSize;
// Whether a header's sizes (signed, as the file stores them) describe a map the tile buffer
// holds: at most kMaxTileBytes of tile data and kMaxTiles tiles, at least one tile a side. Tile
// data shorter than width x height records leaves the last tiles zero; longer, the rest lies
// beyond the map.
constexpr bool SizesFit(uint32_t tileBytes, int32_t width, int32_t height) {
  return tileBytes <= kMaxTileBytes && width >= 1 && height >= 1 && int64_t{width} * height <= kMaxTiles;
}
}  // namespace mapfile

class Map {
 public:
  static constexpr int kTrapSlots = 100;  // slot 0 stays empty; Traps.ini holds 1 to 20
  static constexpr int kTrapKeys = 20;
  static constexpr int kNameSize = 32;
  static constexpr int kGoodsSlots = 100;
  static constexpr int kTrapMarkerImage = 6;  // the special image of the trap marker

  Map();
  ~Map();
  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // ---- Life of the object --------------------------------------------------------------------
  // Allocates the tile buffer, the three counters and the 100-slot goods list, then an empty map
  // of 100 x 200 tiles; 0 when an allocation fails.
  int Init();
  // 0 when width or height is below 1 or width x height exceeds 40,000; else the sizes, an empty
  // name, Clear and SetCamera(0, 0).
  int CreateEmpty(int width, int height);
  // Clear, then frees the tile buffer, the counters and the goods list's items.
  void Free();
  // Clears the character set, the object set and the flying-object definitions, then ClearState.
  void Clear();
  // Zeroes tiles and counters, frees picture, layers and depth records, empties the block table
  // and releases every lying goods item.
  void ClearState();

  // ---- Loading and saving --------------------------------------------------------------------
  // Loads the map file name from the Map directory; switching 1 when a script changes the map
  // (the leaving map's goods and explored mask are saved, the arriving map's goods read), 0 when
  // a saved game is restored. 1 or 0; a failure leaves a cleared map. A file cut short (tiles,
  // object count or object records missing) fails with "Error Load Map file %s".
  int Load(const char* name, int switching);
  // Whether the map file name of the Map directory reads whole (its header, tiles and objects)
  // as Map::Load would read it, without loading anything: the saved-game loader asks before it
  // clears the world. 1, or 0 with the line Map::Load would log ("Error Open Map file %s",
  // "Error Load Map file %s").
  static int CheckFile(const char* name);
  // Checks the header in the record and takes the sizes from it. 1 or 0.
  int ReadHeader();
  // The lying goods to "%d.Itm" in \Save\Game, whole or not at all (nothing for an empty map
  // name). 1, or 0 when the file could not be written.
  int SaveGoods();
  // Empties the goods list and reads the current map's "%d.Itm"; goods go back on their tiles,
  // each on a tile of its own: goods off the map or on a tile already taken move to the nearest
  // tile whose goods slot is empty (FreeGoodsTileNear), and where none is, they are dropped with
  // a line in debug.txt. A file there but damaged leaves the list empty and logs
  // "Error Load Goods file %s".
  void LoadGoods();
  // Reads the files of a saved game's directory (a path below the root) that the map's loads read
  // back, as their readers read them, without loading anything: every lying goods file "%d.Itm",
  // Traps.ini and every explored mask (LittleMap::CheckSaved; name the map the game stands on).
  // What is there and does not read whole is a read fault (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir, const char* name);
  // The tile nearest (x, y) whose goods slot is empty: searched from the map's nearest tile ring
  // by ring outward inside the map (ring r: the tiles r steps away in x or in y, row by row).
  // true with it in (x, y).
  bool FreeGoodsTileNear(int& x, int& y) const;
  // Releases every lying goods item whose Kind is not 12 and clears its tile.
  void DropLooseGoods();
  // Trap names 1 to 20 from the current map's section of the Traps.ini at path (a full game
  // path). When the file cannot be read the names become empty.
  void LoadTraps(const char* path);
  // Writes names 1 to 20 into the current map's section of the Traps.ini at path (which must be
  // readable), LZPK-packed when packed is not 0.
  void SaveTraps(const char* path, int packed);

  // ---- Time and light ------------------------------------------------------------------------
  void SetMapTime(int t);
  void SetTimeColor(int r, int g, int b);
  void SetSaturation(int level);
  void SetBrightness(int value);  // the main light level 0 to 31, kept by the map picture
  int GetBrightness() const;
  void SetMainLum(int level) { m_wLight = static_cast<uint16_t>(level); }
  void ApplyFadeLum(int) {}             // no per-tile light is kept at run time
  void SpreadLight(int, int, int) {}
  int GetMapTime() const { return m_wMapTime; }
  void SetPrevMapTime(int t) { m_wPrevMapTime = static_cast<uint16_t>(t); }

  // ---- View and names ------------------------------------------------------------------------
  void SetViewRect(const plat::Rect& rect);
  const plat::Rect& GetViewRect() const { return m_ViewRect; }
  // Whether a screen point lies inside the view rectangle (right and bottom excluded).
  int PtInView(int x, int y) const;
  void GetVisibleTiles(TTileRange* range) const;
  // Copies the map name (at least 32 bytes).
  void GetName(char* out) const;
  const char* GetName() const { return m_szName; }
  const char* GetBaseName() const { return m_szBaseName; }
  TMapTile* GetTiles() const { return reinterpret_cast<TMapTile*>(m_Tiles.Data()); }
  // Trap script name n (0 to 99) out (at least 32 bytes) or in (cut to 31 characters); other n
  // give an empty name and change nothing.
  void GetTrapScript(int n, char* out) const;
  void SetTrapScript(int n, const char* name);
  const char* TrapScript(int n) const { return n >= 0 && n < kTrapSlots ? m_szTrapScript[n] : ""; }

  void ToggleDisplayFlag() { m_nDisplayFlag = !m_nDisplayFlag; }
  void SuspendDisplayFlag() { m_nSavedDisplayFlag = m_nDisplayFlag; m_nDisplayFlag = 0; }
  void RestoreDisplayFlag() { m_nDisplayFlag = m_nSavedDisplayFlag; }
  int GetDisplayFlag() const { return m_nDisplayFlag; }

  // ---- Drawing -------------------------------------------------------------------------------
  // The world part of a drawn frame: picture and layers (memory mode 1), the tiles, the player's
  // hover label. The back buffer is locked and the depth buffer built before.
  void Draw();
  // The tiles of the visible range in two passes: ground, then standing (goods, objects,
  // characters, flying objects, trap markers).
  void DrawTiles();

  // ---- Conversions ---------------------------------------------------------------------------
  // World pixel to tile, in place.
  static void PixelToTile(int& x, int& y);
  // Tile to the top-left corner of its 64 x 32 box, in place (the centre is 32 right, 16 down).
  static void TileToPixel(int& x, int& y);
  void WorldToScreen(int& x, int& y) const;
  void ScreenToWorld(int& x, int& y) const;
  void ScreenToTile(int& x, int& y) const;
  void TileToScreen(int& x, int& y) const;
  // World pixel to its offset from the view's centre on the screen, in place.
  void ToViewCenterOffset(int& x, int& y) const;
  int InMap(int x, int y) const { return x >= 0 && x < m_nWidth && y >= 0 && y < m_nHeight; }
  // Null outside the map or without a tile buffer.
  TMapTile* GetTile(int x, int y) const;
  // The light offset, negative with flag 0x10; 32 outside the map.
  int GetTileHeight(int x, int y) const;

  // ---- Steps, directions, distances ----------------------------------------------------------
  static void Step(int& x, int& y, int dir);
  // Undoes n steps in dir (one exactly undoes Step).
  static void StepBack(int& x, int& y, int dir, int n);
  static void StepN(int& x, int& y, int dir, int n);
  // Up to n steps; stops on the last clear tile and gives 0 at the first tile that blocks
  // (any bit); 1 after n clear steps or for n below 1.
  int StepUntilBlocked(int& x, int& y, int dir, int n) const;
  static int GetDirection(int x1, int y1, int x2, int y2);
  // Steps along the two diagonal axes of the grid, truncated.
  static int GetDistance(int x1, int y1, int x2, int y2);

  // ---- Barriers and passability --------------------------------------------------------------
  // flags & 0xE0; 0x80 outside.
  int GetBarrier(int x, int y) const;
  // What blocks the tile: 0x80 outside; a character's barrier; an object's; else flags & 0xE0.
  int GetBlock(int x, int y) const;
  // kind 0 sets 0x40, kind 1 sets 0x80.
  void SetBarrier(int x, int y, int kind);
  void ClearBarrier(int x, int y);
  void SetTileFlags(int x, int y, int flags);
  // 1 when one step from (x, y) in dir is allowed.
  int TestPass(int x, int y, int dir) const;
  // 1 when the line between the two tiles is blocked (0x80), 0 when clear.
  int LineOfSight(int x1, int y1, int x2, int y2) const;
  // The barrier bits of the first tile on that line; 0 for the same tile.
  int GetFirstStepBarrier(int x1, int y1, int x2, int y2) const;

  // ---- Per-tile marks (nothing outside the map; counts stay within 0 to 255) ------------------
  void AddObj(int x, int y, int slot);
  void RemoveObj(int x, int y);
  int GetObjectAt(int x, int y) const;
  int GetObjCount(int x, int y) const;
  void AddNpc(int x, int y, int index);
  void RemoveNpc(int x, int y);
  int GetNpcAt(int x, int y, int excluded) const;
  int GetNpcCount(int x, int y) const;
  void AddFlyObj(int x, int y);
  void RemoveFlyObj(int x, int y);
  int GetFlyObjAt(int x, int y) const;
  int GetFlyCount(int x, int y) const;
  int GetGoodsAt(int x, int y) const;
  // Zeroes the slot's item without releasing its definition (the caller took the item over) and
  // clears the tile's goods slot.
  void RemoveGoodsAt(int x, int y, int slot);
  void ClearGoodsAt(int x, int y);
  void ClearGoods();
  int GetTrap(int x, int y) const;
  // 1 with the name (at least 32 bytes) when the tile's trap has a non-empty script name.
  int GetTrapScriptAt(int x, int y, char* out) const;

  int FindObjAlong(int x, int y, int dir, int n) const;

  // Puts the 176-byte item on a free tile near (x, y), searching rings that start one step away
  // in dir (-1: towards the mouse). 1 (the caller's item zeroed, message 1000 posted) or 0.
  int DropGoodsNear(int x, int y, TGoodsItem* item, int dir);

  // ---- Sound position ------------------------------------------------------------------------
  int GetSoundVolume(int x, int y) const;  // hundredths of a decibel, 0 at the view centre
  int GetSoundPan(int x, int y) const;

  // ---- Camera --------------------------------------------------------------------------------
  // Clamped to the map, rounded down to multiples of 32 and 16; clears the scroll accumulators
  // and resets the depth buffer.
  void SetCamera(int x, int y);
  // The tile nearest to (x, y) on the map, in place (0, 0 without a map).
  void ClampToMap(int& x, int& y) const;
  // The camera centred on the tile (one off the map: on the map's nearest tile).
  void CenterOn(int x, int y);
  void MoveCamera(int dx, int dy);
  void FollowScroll(int dx, int dy, int dir);
  void ScrollByDir(int dir, int speed);
  // The direction the camera should follow a character at world pixel (px, py) moving in dir,
  // or -1.
  int GetFollowDir(int px, int py, int dir) const;
  void Shake(int amplitude, uint32_t durationMs);
  void UpdateShake();
  int IsShaking() const { return m_bShaking; }

  // ---- Fields that other parts of the world read ---------------------------------------------
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetPixelWidth() const { return m_nPixelWidth; }
  int GetPixelHeight() const { return m_nPixelHeight; }
  // The picture's size becomes the map's pixel size when it loads.
  void SetPixelSize(int width, int height) { m_nPixelWidth = width; m_nPixelHeight = height; }
  int GetCameraX() const { return m_nCameraX; }
  int GetCameraY() const { return m_nCameraY; }
  // The camera as it is, without limits (the map picture sets 0 for a source below 0).
  void SetCameraX(int x) { m_nCameraX = x; }
  void SetCameraY(int y) { m_nCameraY = y; }
  int GetViewWidth() const { return m_sViewWidth; }
  int GetViewHeight() const { return m_sViewHeight; }
  int GetScrollX() const { return m_sScrollX; }
  int GetScrollY() const { return m_sScrollY; }
  // The play state clears them after each drawn frame.
  void ClearScroll() { m_sScrollX = m_sScrollY = 0; }
  int GetLoadCount() const { return m_nLoadCount; }
  // How many loads of a map asked for by name failed, or left objects of the file unread, since
  // the program started (the play object knows from it whether the maps of the game it set up
  // loaded whole).
  int GetShortLoads() const { return m_nShortLoads; }
  // A restored game counts its loads from 0 again.
  void ResetLoadCount() { m_nLoadCount = 0; }
  uint32_t GetTileDataSize() const { return m_dwTileDataSize; }
  const uint8_t* GetHeader() const { return m_Header; }
  int GetLight() const { return m_wLight; }
  TGoodsList& GetGoods() { return m_Goods; }
  const TGoodsList& GetGoods() const { return m_Goods; }

 private:
  int Index(int x, int y) const { return m_nWidth * y + x; }
  int MaxCameraY() const;
  void ClampCamera(int& x, int& y) const;
  void AddScroll(int dx, int dy);
  void PlaceLayers();
  void LoadSparkle();
  // Clears the object and character marks of the tiles just read.
  void DropOccupantMarks();
  int FailLoad(int restoreSlot, TDataFile* file);
  // What runs behind the loading window: from the first loading message to the window's stop.
  int LoadBody(int switching);
  static int LoadBodyOf(void* job);

  uint8_t m_Header[mapfile::kHeaderSize] = {};
  char m_szTrapScript[kTrapSlots][kNameSize] = {};
  TMemBlock m_Tiles;
  TMemBlock m_ObjCount;
  TMemBlock m_NpcCount;
  TMemBlock m_FlyCount;
  MapBlockTable m_BlockTable;  // nothing fills it
  int32_t m_nDisplayFlag = 0;
  int32_t m_nSavedDisplayFlag = 0;
  int16_t m_sTrapFrame = 0;
  uint32_t m_dwTrapTimer = 0;
  int16_t m_sShakeAmp = 20;
  int32_t m_nSavedCameraX = 0;
  int32_t m_nSavedCameraY = 0;
  uint32_t m_dwShakeEnd = 0;
  char m_szName[kNameSize] = {};
  char m_szBaseName[kNameSize] = {};
  uint32_t m_dwTileDataSize = 0;
  TGoodsList m_Goods;  // the lying goods, 100 slots
  int32_t m_nWidth = 0;
  int32_t m_nHeight = 0;
  int32_t m_nPixelWidth = 0;
  int32_t m_nPixelHeight = 0;
  int32_t m_nCameraX = 0;
  int32_t m_nCameraY = 0;
  uint16_t m_wLight = 31;
  uint16_t m_wMapTime = 65535;
  uint16_t m_wPrevMapTime = 65535;
  int16_t m_sViewWidth = 800;
  int16_t m_sViewHeight = 600;
  int32_t m_nLoadCount = 0;
  int32_t m_nShortLoads = 0;
  plat::Rect m_ViewRect{0, 0, 800, 600};
  int16_t m_sScrollX = 0;
  int16_t m_sScrollY = 0;
  int32_t m_bShaking = 0;
};

extern class Map Map;
