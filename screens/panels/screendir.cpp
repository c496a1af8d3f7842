#include "screens/panels/screendir.h"

#include <string>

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
