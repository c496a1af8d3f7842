#include "screens/panels/screendir.h"

#include <string>
#include <string_view>

#include "engine/data/gamepath.h"
#include "engine/data/paths.h"

namespace {

void SetDir(const char* root, const char* folder) {
  const char* a = gc_GamePath.Get(root);
  const char* b = gc_GamePath.Get("Gui");
  SetDataDir(std::string(a ? a : "") + "\\" + (b ? b : "") + "\\" + folder);
}

}  // namespace

void SetScreenDir(const char* folder) { SetDir("Set", folder); }
void SetScreenGfxDir(const char* folder) { SetDir("Gfx", folder); }

bool PlainDataName(const char* name) {
  if (!name || !name[0] || name[0] == '/') return false;
  const std::string_view s(name);
  if (s.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = s.size();
    if (s.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
