/*
 * Loads directory names from one ini file into fixed slots and hands them out by key. Until Load
 * has run each name is empty, though its key is already known. The Set directory is also offered
 * to the path code, through a function that looks the name up when called.
 */
#include "engine/data/gamepath.h"

#include <cstring>
#include <string>

#include "engine/shell/debuglog.h"
#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/paths.h"

TGamePath gc_GamePath;

namespace {

struct Entry {
  const char* key;
  const char* section;  // null: never loaded
};

// A row's index is also its slot in m_szName, which ties Load to Get. The row without a section
// keeps an empty name but is still found.
const Entry kEntries[TGamePath::kCount] = {
    {"Gfx", "Directory"},       {"Sound", "Directory"},  {"Music", "Directory"},  {"Map", "Directory"},
    {"Font", "Directory"},      {"Script", "Directory"}, {"Movies", "Directory"}, {"Save", "Directory"},
    {"Set", "Directory"},       {"Character", "Sort"},   {"Effect", "Sort"},      {"Npc", nullptr},
    {"Goods", "Sort"},          {"Magic", "Sort"},       {"Object", "Sort"},      {"Portrait", "Sort"},
    {"Gui", "Sort"},            {"PlayerItemRes", "Sort"},
};

// The map loader's DiskList.ini lies in the settings directory.
std::string SetDirectory() { return gc_GamePath.Get("Set"); }

// The constructor runs during static initialisation, so it hands over the function and not the
// name, which is not loaded yet.
struct InstallDiskListSource {
  InstallDiskListSource() { SetDiskListDirSource(SetDirectory); }
} g_installDiskListSource;

}  // namespace

void TGamePath::Load() {
  std::memset(m_szName, 0, sizeof(m_szName));
  SetDataDir("\\ini");
  TIniFile ini;
  if (!ini.Load("GamePath.ini")) {
    DebugLog("File::Load(GamePath.ini) Failed");
    return;
  }
  for (int i = 0; i < kCount; ++i) {
    if (!kEntries[i].section) continue;
    ini.GetString(kEntries[i].section, kEntries[i].key, "", m_szName[i], kNameSize);
  }
}

const char* TGamePath::Get(const char* key, char* out) const {
  if (!key) return nullptr;
  for (int i = 0; i < kCount; ++i) {
    if (std::strcmp(key, kEntries[i].key) != 0) continue;
    if (out) std::memcpy(out, m_szName[i], kNameSize);
    return m_szName[i];
  }
  return nullptr;
}
