/*
 * Turns map descriptions into the bytes of a map file and into the texts and names of the files
 * beside it. MapFileBytes joins the tile records first, since the header states their size, then
 * lays the fields over a filled header and appends tiles, object count and objects. The two name
 * functions share one rule for cutting the map name, so the trap section and the goods file belong
 * to the same map.
 */
#include "tools/writers/map_writer.h"

#include <cstdio>

#include "engine/data/paths.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/le_bytes.h"

namespace writers {

namespace {

// Longer text is cut, shorter text filled with zeros. Text of exactly size bytes gets no closing
// zero.
void PutText(std::string& out, std::string_view text, size_t size) {
  std::string field(text.substr(0, size));
  field.resize(size, '\0');
  out += field;
}

}  // namespace

// The unread bytes go back into their gaps between the named fields, so the order of these calls
// is the record layout.
std::string MapTileBytes(const MapTile& t) {
  std::string b;
  b.append(reinterpret_cast<const char*>(t.unread), 4);
  Put16(b, t.zRecord);
  b.push_back(static_cast<char>(t.flags));
  b.push_back(static_cast<char>(t.zMark));
  b.push_back(static_cast<char>(t.trap));
  b.push_back(static_cast<char>(t.unread[4]));
  b.push_back(static_cast<char>(t.height));
  b.push_back(static_cast<char>(t.unread[5]));
  Put16(b, t.goods);
  b.push_back(static_cast<char>(t.npc));
  b.push_back(static_cast<char>(t.obj));
  b.push_back(static_cast<char>(t.trapMark));
  b.append(reinterpret_cast<const char*>(t.unread + 6), 3);
  return b;
}

std::string MapObjectBytes(const MapObject& o) {
  std::string b;
  PutText(b, o.objFile, 32);
  b.push_back(static_cast<char>(o.lum));
  b.push_back(static_cast<char>(o.dir));
  b.push_back(static_cast<char>(o.kind));
  b.push_back(static_cast<char>(o.unread));
  Put16(b, static_cast<uint16_t>(o.offsetX));
  Put16(b, static_cast<uint16_t>(o.offsetY));
  Put32(b, o.mapX);
  Put32(b, o.mapY);
  return b;
}

MapFile MapFile::Grid(int32_t width, int32_t height) {
  MapFile m;
  m.width = width;
  m.height = height;
  m.tiles.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  return m;
}

std::string MapFileBytes(const MapFile& map) {
  std::string tiles;
  for (const MapTile& t : map.tiles) tiles += MapTileBytes(t);
  // Starting from filler leaves it in the gaps between fields, bytes 15-31, 76-83 and 92-121.
  std::string h(122, static_cast<char>(map.filler));
  // Replaces as many bytes as it puts in, so the header keeps its 122 bytes and later positions
  // stay valid.
  auto field = [&h](size_t at, const std::string& bytes) { h.replace(at, bytes.size(), bytes); };
  auto u32 = [&field](size_t at, uint32_t v) {
    std::string b;
    Put32(b, v);
    field(at, b);
  };
  std::string version;
  PutText(version, map.version, 15);
  field(0, version);
  std::string base;
  PutText(base, map.baseName, 32);
  field(32, base);
  // A 3 x 2 grid gives 6 x 20 = 120 here, unless tileBytes overrides it.
  u32(64, map.tileBytes.value_or(static_cast<uint32_t>(tiles.size())));
  u32(68, static_cast<uint32_t>(map.width));
  u32(72, static_cast<uint32_t>(map.height));
  u32(84, static_cast<uint32_t>(map.cameraX));
  u32(88, static_cast<uint32_t>(map.cameraY));
  std::string out = h + tiles;
  Put16(out, map.objectCount.value_or(static_cast<uint16_t>(map.objects.size())));
  for (const MapObject& o : map.objects) out += MapObjectBytes(o);
  return out;
}

std::string TrapsIni(const std::vector<TrapSection>& sections) {
  IniText ini;
  for (const auto& [name, traps] : sections) {
    ini.Section(name);
    for (const auto& [n, script] : traps) ini.Key(std::to_string(n), script);
  }
  return ini.Text();
}

// No dot is looked for: "abc.map" gives "abc", and a name of four characters or fewer gives "".
std::string MapSectionName(std::string_view mapName) {
  return std::string(mapName.substr(0, mapName.size() > 4 ? mapName.size() - 4 : 0));
}

std::string MapGoodsFileName(std::string_view mapName) {
  char name[32];
  // The hash is printed as a signed number, so one with the top bit set gives a name that begins
  // with a minus sign.
  std::snprintf(name, sizeof(name), "%d.Itm", static_cast<int32_t>(NameHash2(MapSectionName(mapName))));
  return name;
}

}  // namespace writers
