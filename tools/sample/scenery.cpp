/*
 * Paints the ground picture of a tile map and makes what goes with it: depth records, a water
 * layer and a little map. Classify turns the map's flags and a MapLook into one Kind per tile; the
 * painter works from that grid, and DepthRecords builds the same grid again, so the shapes seen
 * and their depths agree. Painting leaves the map as it is: LinkDepthRecords must be run on the
 * map with the same record list, in the same order, before its tiles refer to the records. The
 * town's and the field's scenery are each painted once and then kept.
 */
#include "tools/sample/scenery.h"

#include <algorithm>
#include <cmath>

namespace sample {

namespace {

// Packs a colour into 16 bits, 5-6-5: Rgb(165, 132, 88) gives 0xA42B. The clamp matters because
// callers add grain and shade to their colours; a blue of 300, for one, would spill into the green
// bits.
uint16_t Rgb(int r, int g, int b) {
  r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
  return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// The little map finds water by comparing with this exact value, so no other paint may produce it.
constexpr uint16_t kBlue = 0x001F;  // the layer colour

// A small hash for the grain of grass, earth and stone.
int Noise(int x, int y, int amount) {
  // The result depends on the arguments alone, so each run paints the same grain. It lies in
  // -amount..amount: with amount 10 the remainder is 0..20, less 10. The products wrap in unsigned
  // arithmetic, which is well defined.
  uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int>(h % static_cast<uint32_t>(2 * amount + 1)) - amount;
}

// The grid: tile boxes of 64 x 32, rows shifted 32 left when even.
void TileBox(int tx, int ty, int* x, int* y) {
  *x = 64 * tx - ((ty % 2 == 0) ? 32 : 0);
  *y = (32 * ty - 32) / 2;
}
// The inverse of TileBox for the diamond inside each box: p and q count the steps along the two
// slanted axes, rounded to the nearest. The centre of tile (1, 2) is pixel (64, 32): a = 128 and b
// = 0 give p = 2 and q = 0, hence tx = 1 and ty = 2.
void PixelTile(int x, int y, int* tx, int* ty) {
  const int a = x + 2 * y, b = x - 2 * y;
  const int p = (a + (a > 0 ? 32 : -32)) / 64, q = (b + (b > 0 ? 32 : -32)) / 64;
  *tx = (p + q) / 2;
  *ty = p - q;
}

// Door is an unblocked tile within a house's rectangle, and Lone a single blocked tile that
// carries a tree or a rock.
enum class Kind : uint8_t { Grass, Road, Wall, Water, House, Door, Lone };

struct Grid {
  int width, height;
  std::vector<Kind> kinds;
  // Tiles off the map count as Wall, so pixels whose diamond lies past the border are painted like
  // one.
  Kind At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? kinds[size_t(y) * width + x] : Kind::Wall;
  }
};

bool InHouse(const House& h, int x, int y) { return x >= h.x0 && x <= h.x1 && y >= h.y0 && y <= h.y1; }

// Later rules override earlier ones: road, then water, then wall, and a house's rectangle over
// them all. Changing the order changes what a tile with several marks becomes.
Grid Classify(const writers::MapFile& map, const MapLook& look) {
  Grid g{map.width, map.height, std::vector<Kind>(size_t(map.width) * map.height, Kind::Grass)};
  // Off the map counts as not blocked here, unlike Grid::At, so a single blocked tile on the
  // border can still be Lone. The column neighbours are two rows away because the rows between are
  // shifted by half a tile.
  auto blocked = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < map.width && y < map.height &&
           (map.tiles[size_t(y) * map.width + x].flags & kWall);
  };
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      const uint8_t f = map.tiles[size_t(y) * map.width + x].flags;
      Kind& k = g.kinds[size_t(y) * map.width + x];
      for (const TileRect& r : look.roads)
        if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) k = Kind::Road;
      if (f & kWater) k = Kind::Water;
      if (f & kWall) {
        // A blocked tile with no blocked tile beside it in its row or column stands alone.
        const bool lone = !blocked(x - 1, y) && !blocked(x + 1, y) && !blocked(x, y - 2) && !blocked(x, y + 2);
        k = lone ? Kind::Lone : Kind::Wall;
      }
      for (const House& h : look.houses)
        if (InHouse(h, x, y)) k = (f & kWall) ? Kind::House : Kind::Door;
    }
  return g;
}

// The pixel box of a house's tiles, and the world y its front stands on.
struct HouseBox {
  int left, top, right, bottom, base;
};
constexpr int kRoofHeight = 48, kFrontHeight = 40;
// The sides allow for the shift of the rows: left is the edge of an even row and right that of an
// odd one, whichever rows the house has. For rows 10 to 13 the tile tops are 144 and 192, so the
// box runs from y = 96 to 224 and its base is 192.
HouseBox BoxOf(const House& h) {
  int l0, t0, l1, t1;
  TileBox(h.x0, h.y0, &l0, &t0);
  TileBox(h.x1, h.y1, &l1, &t1);
  HouseBox b;
  b.left = 64 * h.x0 - 32;
  b.right = 64 * h.x1 + 64;
  b.top = t0 - kRoofHeight;
  b.bottom = t1 + 32;
  b.base = t1;
  return b;
}

// Trees and rocks on their tile: the covered pixels relative to the tile's top-left corner.
struct Lone {
  int left, top, right, bottom;  // the box, relative to the tile's top-left
};
// Painting and depth records visit only the pixels inside these boxes, right and bottom excluded.
// A shape made larger in its Covers function needs a larger box too, or it is cut off.
constexpr Lone kTree{6, -70, 58, 20}, kRock{8, -12, 56, 20};
bool TreeCanopy(int dx, int dy) {
  const int ux = dx - 32, uy = dy + 28;
  return ux * ux + uy * uy <= 26 * 26;
}
bool TreeTrunk(int dx, int dy) { return dx >= 28 && dx < 36 && dy >= -14 && dy < 20; }
bool TreeCovers(int dx, int dy) { return TreeCanopy(dx, dy) || TreeTrunk(dx, dy); }
bool RockCovers(int dx, int dy) {
  const double u = (dx - 32) / 24.0, v = (dy - 6) / 14.0;
  return u * u + v * v <= 1.0;
}

}  // namespace

MapLook TownLook() {
  MapLook l;
  l.houses.assign(std::begin(kTownHouses), std::end(kTownHouses));
  // Both corners of a road belong to it, so the first one is two rows deep, 24 and 25. Water,
  // walls and houses on the way still win over the road.
  l.roads = {{3, 24, 36, 25}, {3, 62, 36, 63}, {19, 47, 20, kTownHeight - 1}, {29, 26, 30, 61}};
  return l;
}

MapLook FieldLook() {
  MapLook l;
  l.roads = {{11, 0, 12, 199}};
  // This one switch makes lone tiles rocks instead of trees and walls hedges instead of masonry.
  l.rocks = true;
  return l;
}

// Houses come first, then lone tiles row by row; this order decides which record a tile gets where
// boxes overlap.
std::vector<DepthRecord> DepthRecords(const writers::MapFile& map, const MapLook& look) {
  std::vector<DepthRecord> out;
  for (const House& h : look.houses) {
    const HouseBox b = BoxOf(h);
    DepthRecord r;
    r.x = b.left, r.y = b.top, r.w = b.right - b.left, r.h = b.bottom - b.top;
    // Every pixel of the house's box has the same depth, the top of its last tile row, with no
    // shape cut out.
    r.depths.assign(size_t(r.w) * r.h, static_cast<uint16_t>(b.base));
    out.push_back(std::move(r));
  }
  const Grid g = Classify(map, look);
  const Lone box = look.rocks ? kRock : kTree;
  for (int y = 0; y < map.height; ++y)
    for (int x = 0; x < map.width; ++x) {
      if (g.At(x, y) != Kind::Lone) continue;
      int px, py;
      TileBox(x, y, &px, &py);
      DepthRecord r;
      r.x = px + box.left, r.y = py + box.top, r.w = box.right - box.left, r.h = box.bottom - box.top;
      for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.w; ++i) {
          const int dx = box.left + i, dy = box.top + j;
          const bool covered = look.rocks ? RockCovers(dx, dy) : TreeCovers(dx, dy);
          // A covered pixel takes the top of the tile the tree or rock stands on, however high the
          // pixel is, so the whole object has one depth.
          r.depths.push_back(covered ? static_cast<uint16_t>(py) : 0);
        }
      out.push_back(std::move(r));
    }
  return out;
}

void LinkDepthRecords(writers::MapFile& map, const std::vector<DepthRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i) {
    const DepthRecord& r = records[i];
    for (int y = 0; y < map.height; ++y)
      for (int x = 0; x < map.width; ++x) {
        int px, py;
        TileBox(x, y, &px, &py);
        writers::MapTile& t = map.At(x, y);
        // The first record that overlaps the tile's 64 x 32 box wins, and a number already set
        // stays. Numbers are the index plus one, as 0 means none, and must fit in 16 bits. A tree
        // on tile (5, 10) has the box x 294..346, y 74..164 and so reaches rows 4 to 11.
        if (!t.zRecord && px < r.x + r.w && px + 64 > r.x && py < r.y + r.h && py + 32 > r.y)
          t.zRecord = static_cast<uint16_t>(i + 1);
      }
  }
}

Scenery PaintScenery(const writers::MapFile& map, const MapLook& look) {
  Scenery s;
  s.width = 64 * map.width - (map.height % 2 == 0 ? 32 : 0);
  // The picture runs from the middle of the first tile row to the middle of the last, so no
  // half-empty diamonds show at the top or bottom.
  s.height = 16 * map.height - 16;
  s.picture.resize(size_t(s.width) * s.height);
  const Grid g = Classify(map, look);
  auto at = [&](int x, int y) -> uint16_t& { return s.picture[size_t(y) * s.width + x]; };

  // The ground by the tile under each pixel.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      int tx, ty;
      PixelTile(x, y, &tx, &ty);
      // The shift by two gives each block of 4 x 4 pixels the same grain.
      const int n = Noise(x >> 2, y >> 2, 10);
      uint16_t c;
      switch (g.At(tx, ty)) {
        case Kind::Road:
        case Kind::Door:
          c = Rgb(165 + n, 132 + n, 88 + n / 2);
          break;
        case Kind::Water:
          c = kBlue;
          break;
        case Kind::Wall:
          if (look.rocks) {
            c = Rgb(34 + n, 96 + 2 * n, 40 + n);  // hedges
          } else {
            // Bricks are 32 x 16, and every other course is moved by half a brick.
            const bool mortar = y % 16 == 0 || (x + (y / 16) % 2 * 16) % 32 == 0;
            c = mortar ? Rgb(82, 80, 88) : Rgb(128 + n, 126 + n, 134 + n);
          }
          break;
        // House and lone tiles get grass too, since a tree or rock leaves part of its tile
        // uncovered.
        default:
          c = Rgb(72 + n, 140 + 2 * n, 58 + n);
      }
      at(x, y) = c;
    }

  // Houses: a tiled roof above a plastered front with windows, and the inn's door.
  for (const House& h : look.houses) {
    const HouseBox b = BoxOf(h);
    const int front = b.bottom - kFrontHeight;
    for (int y = std::max(0, b.top); y < std::min(s.height, b.bottom); ++y)
      for (int x = std::max(0, b.left); x < std::min(s.width, b.right); ++x) {
        const bool edge = x < b.left + 2 || x >= b.right - 2 || y < b.top + 2;
        uint16_t c;
        if (y < front) {
          const bool ridge = y < b.top + 8, course = (y - b.top) % 8 == 0;
          c = ridge ? Rgb(110, 34, 28) : course ? Rgb(120, 40, 32) : Rgb(160 + Noise(x, y, 8), 58, 44);
        } else {
          const int wx = (x - b.left) % 48, wy = y - front;
          const bool window = wx >= 16 && wx < 32 && wy >= 10 && wy < 26;
          c = window ? Rgb(48, 64, 96) : Rgb(214, 192, 150 + Noise(x, y, 6));
        }
        at(x, y) = edge ? Rgb(60, 40, 30) : c;
      }
    for (int ty = h.y0; ty <= h.y1; ++ty)
      for (int tx = h.x0; tx <= h.x1; ++tx) {
        if (g.At(tx, ty) != Kind::Door) continue;
        int px, py;
        TileBox(tx, ty, &px, &py);
        // Only the column of the door tile counts: the door is drawn in the front wall whichever
        // row of the house that tile is in.
        for (int y = front + 6; y < b.bottom; ++y)
          for (int x = px + 20; x < px + 44; ++x) at(x, y) = Rgb(96, 56, 24);
      }
  }

  // Trees or rocks on their lone tiles, shaded from the top left.
  for (int ty = 0; ty < map.height; ++ty)
    for (int tx = 0; tx < map.width; ++tx) {
      // Going down row by row lets a nearer tree overlap the one behind it.
      if (g.At(tx, ty) != Kind::Lone) continue;
      int px, py;
      TileBox(tx, ty, &px, &py);
      const Lone box = look.rocks ? kRock : kTree;
      for (int dy = box.top; dy < box.bottom; ++dy)
        for (int dx = box.left; dx < box.right; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
          if (look.rocks) {
            if (RockCovers(dx, dy)) at(x, y) = Rgb(150 - dy * 3 - dx / 2, 146 - dy * 3 - dx / 2, 140 - dy * 3);
          } else if (TreeCanopy(dx, dy)) {
            // Negative towards the top left, which brightens: 18 pixels left of and above the
            // centre the shade is -36 and the green 156 instead of 120.
            const int shade = (dx - 32) + (dy + 28);
            at(x, y) = Rgb(40 - shade / 3, 120 - shade, 44 - shade / 3);
          } else if (TreeTrunk(dx, dy)) {
            at(x, y) = Rgb(110, 70, 36);
          }
        }
    }

  s.records = DepthRecords(map, look);

  // The water layer: an image a little larger than the water, so that it can slide.
  int wl = s.width, wt = s.height, wr = 0, wb = 0;
  for (int ty = 0; ty < map.height; ++ty)
    for (int tx = 0; tx < map.width; ++tx) {
      if (g.At(tx, ty) != Kind::Water) continue;
      int px, py;
      TileBox(tx, ty, &px, &py);
      wl = std::min(wl, std::max(px, 0)), wt = std::min(wt, std::max(py, 0));
      wr = std::max(wr, std::min(px + 64, s.width)), wb = std::max(wb, std::min(py + 32, s.height));
    }
  // One window spans all the water tiles, clipped to the picture. Without water the starting
  // values leave left beyond right, and no layer is made.
  if (wl < wr && wt < wb) {
    constexpr int kMarginX = 48, kMarginY = 16;
    writers::LayerRecord l;
    l.windowX = wl, l.windowY = wt, l.windowWidth = wr - wl, l.windowHeight = wb - wt;
    l.imageX = wl - kMarginX / 2, l.imageY = wt - kMarginY / 2;
    l.imageWidth = l.windowWidth + kMarginX, l.imageHeight = l.windowHeight + kMarginY;
    l.speed = 1;
    for (uint32_t iy = 0; iy < l.imageHeight; ++iy)
      for (uint32_t ix = 0; ix < l.imageWidth; ++ix) {
        const double a = std::sin(ix / 9.0 + iy / 3.5), b = std::sin(iy / 5.0 - ix / 17.0);
        // The product is high where both waves are near their peaks or both near their troughs, so
        // crests appear at either.
        const bool crest = a * b > 0.85;
        l.pixels.push_back(crest ? Rgb(190, 226, 255)
                                 : Rgb(24, static_cast<int>(84 + 26 * a), static_cast<int>(168 + 36 * b)));
      }
    s.layers.push_back(std::move(l));
  }

  // The little map: the picture scaled into 200 x 200, its water in a plain blue.
  const double k = 200.0 / std::max(s.width, s.height);
  s.lmWidth = std::max(1, static_cast<int>(s.width * k)), s.lmHeight = std::max(1, static_cast<int>(s.height * k));
  for (int y = 0; y < s.lmHeight; ++y)
    for (int x = 0; x < s.lmWidth; ++x) {
      const uint16_t c = at(std::min(s.width - 1, static_cast<int>((x + 0.5) / k)),
                            std::min(s.height - 1, static_cast<int>((y + 0.5) / k)));
      s.littleMap.push_back(c == kBlue ? Rgb(40, 96, 200) : c);
    }
  return s;
}

// Painted on the first call; later calls return the same object, which lives until the program
// ends.
const Scenery& TownScenery() {
  static const Scenery s = PaintScenery(TownMap(), TownLook());
  return s;
}

const Scenery& FieldScenery() {
  static const Scenery s = PaintScenery(FieldMap(), FieldLook());
  return s;
}

}  // namespace sample
