/*
 * Turns the game paths into data directories, lays out a screen from its Window.ini and checks
 * file names that come from data. The file is opened by bare name, so OpenScreenWindow sets the
 * directory first and leaves it set on failure too.
 */
#include "screens/panels/screendir.h"

#include <string>
#include <string_view>

#include "engine/data/gamepath.h"
#include "engine/data/inifile.h"
#include "engine/data/iniint.h"
#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "gui/controls/window.h"

namespace {

void SetDir(const char* root, const char* folder) {
  // A path entry that comes back null counts as empty text, since a std::string must not be built
  // from a null pointer.
  const char* a = gc_GamePath.Get(root);
  const char* b = gc_GamePath.Get("Gui");
  SetDataDir(std::string(a ? a : "") + "\\" + (b ? b : "") + "\\" + folder);
}

}  // namespace

void SetScreenDir(const char* folder) { SetDir("Set", folder); }
void SetScreenGfxDir(const char* folder) { SetDir("Gfx", folder); }

int OpenScreenWindow(const char* folder, const char* failLine, TvWindow& window, TScreenWindow& out) {
  SetScreenDir(folder);
  TIniFile ini;
  if (!ini.Load("Window.ini")) {
    DebugLog("%s", failLine);
    return 0;
  }
  ini.GetString("Init", "SelectBox", "", out.selectBox, sizeof(out.selectBox));
  // Placed as a window's own rectangle is (TvWindow::ReadRect).
  ReadIniPlace(ini, "Init", "Left1", 0, out.beside.x);
  ReadIniPlace(ini, "Init", "Top1", 0, out.beside.y);
  window.Init("Window.ini");
  return 1;
}

bool PlainDataName(const char* name) {
  if (!name || !name[0] || name[0] == '/') return false;
  const std::string_view s(name);
  if (s.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = s.size();
    // Whole components are compared, so "a\..\b" is refused while "a..b" passes.
    if (s.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}
