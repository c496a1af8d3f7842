/*
 * Screens file names for the commands; ScriptNameInDir adds one test to those of ScriptNameInRoot.
 * A null name gives 0 without a log line.
 */
#include "game/script/scriptnames.h"

#include <string_view>

#include "engine/shell/debuglog.h"
#include "game/script/scriptrunner.h"

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool Refuse(const char* name) {
  DebugLog("%s: file name refused: %s", gc_ScriptRunner.CommandName(), name);
  return false;
}

// Compares whole components, so "a\..\b" climbs and "a..b" does not.
bool Climbs(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSep(s[i])) ++i;
    size_t j = i;
    while (j < s.size() && !IsSep(s[j])) ++j;
    if (s.substr(i, j - i) == "..") return true;
    i = j;
  }
  return false;
}

}  // namespace

int ScriptNameInRoot(const char* name) {
  if (!name) return 0;
  const std::string_view s(name);
  if (Climbs(s) || s.find(':') != std::string_view::npos || (!s.empty() && s[0] == '/')) return Refuse(name);
  return 1;
}

int ScriptNameInDir(const char* name) {
  // Comes first because it also turns away null, before name[0] is read.
  if (!ScriptNameInRoot(name)) return 0;
  if (name[0] == '\\') return Refuse(name);
  return 1;
}
