// Writers of the map objects' INI files:
// - object files: [Head] Map (the map's name) and Count, then one section "OBJ%03d" per object,
//   numbered from 0, with the keys ObjName, ObjFile, WavFile, ScriptFile, Kind, Dir, Lum, MapX,
//   MapY, Damage, Frame, OnBottom, Die, TranLevel, Count;
// - object templates (in \ini\obj): the same keys in section "INIT";
// - object-resource files (in \ini\objres): [Common] Image (an MPC sprite, or an RPC image when
//   its extension is "rpc") and Shade (an SHD shadow), both in the Gfx directory's Object folder.
// The texts are plain INI; writers::Lzpk packs them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/writers/ini_writer.h"

namespace writers {

// One object's keys. A key left unset is not written (the reader's default applies).
struct MapObjectKeys {
  std::string objName, objFile, wavFile, scriptFile;
  long kind = 0, dir = 0, lum = 0, mapX = 0, mapY = 0;
  std::optional<long> damage, frame, onBottom, die, tranLevel, count;
};

// The keys of one object into the current section of ini.
void AddObjectKeys(IniText& ini, const MapObjectKeys& o);

// An object file of the objects; count overrides [Head] Count.
std::string ObjectFileIni(const std::string& mapName, const std::vector<MapObjectKeys>& objects,
                          std::optional<long> count = std::nullopt);
// A template file: section "INIT".
std::string ObjectTemplateIni(const MapObjectKeys& o);
// An object-resource file; an empty shade writes no Shade key.
std::string ObjectResIni(const std::string& image, const std::string& shade = "");

}  // namespace writers
