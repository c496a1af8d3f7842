/*
 * Builds the INI text of map objects, their templates and their resources. The object file and the
 * template share AddObjectKeys, so both carry the same keys in the same order; it writes into the
 * current section, so the caller must open one first.
 */
#include "tools/writers/object_writer.h"

#include <cstdio>

namespace writers {

void AddObjectKeys(IniText& ini, const MapObjectKeys& o) {
  ini.Key("ObjName", o.objName).Key("ObjFile", o.objFile).Key("WavFile", o.wavFile).Key("ScriptFile", o.scriptFile);
  ini.Key("Kind", o.kind).Key("Dir", o.dir).Key("Lum", o.lum).Key("MapX", o.mapX).Key("MapY", o.mapY);
  // Pointers to the optionals avoid copying them and let one loop handle all six. In the loop
  // *value is the optional and **value its number, so a set 0 is still written.
  const std::pair<const char*, const std::optional<long>*> optional[] = {
      {"Damage", &o.damage}, {"Frame", &o.frame},         {"OnBottom", &o.onBottom},
      {"Die", &o.die},       {"TranLevel", &o.tranLevel}, {"Count", &o.count},
  };
  for (const auto& [key, value] : optional)
    if (*value) ini.Key(key, **value);
}

std::string ObjectFileIni(const std::string& mapName, const std::vector<MapObjectKeys>& objects,
                          std::optional<long> count) {
  IniText ini;
  ini.Section("Head").Key("Map", mapName).Key("Count", count ? *count : static_cast<long>(objects.size()));
  for (size_t i = 0; i < objects.size(); ++i) {
    char section[32];
    // The padding is a minimum width: index 7 gives OBJ007, index 1000 gives OBJ1000.
    std::snprintf(section, sizeof(section), "OBJ%03zu", i);
    ini.Section(section);
    AddObjectKeys(ini, objects[i]);
  }
  return ini.Text();
}

std::string ObjectTemplateIni(const MapObjectKeys& o) {
  IniText ini;
  ini.Section("INIT");
  AddObjectKeys(ini, o);
  return ini.Text();
}

std::string ObjectResIni(const std::string& image, const std::string& shade) {
  IniText ini;
  ini.Section("Common").Key("Image", image);
  if (!shade.empty()) ini.Key("Shade", shade);
  return ini.Text();
}

}  // namespace writers
