// Talk files and talk texts from outside bytes: the input is read as Talk.txt (the talk of its
// section "T", lines and portraits) and as one text of Say; each is typed out frame by frame,
// shown whole and paged on, in the plain and the wide-screen rows.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/input/msgqueue.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "game/play/game.h"
#include "gui/controls/art.h"
#include "screens/hud/dialog.h"

namespace {

// Draws nothing and loads nothing; the fonts' cell is 20 pixels.
class NullArt : public TGuiArt {
 public:
  int RleLoad(const char*, int) override { return 0; }
  void RleDraw(int, int, int, int) override {}
  int ImgLoad(const char*) override { return 0; }
  void ImgDraw(int, int, int, int) override {}
  void Word(int, const uint8_t*, int x, int y, uint8_t, uint8_t) override { sum += x + y; }
  void GdiWord(int, const uint8_t*, int x, int y, uint8_t, uint8_t) override { sum += x - y; }
  int CellWidth(int) override { return 20; }
  long sum = 0;
};

void Run(GuiDialog& d) {
  TMessage key{0, 12, 30, 0, 0};
  for (int frame = 0; frame < 48 && !d.IsFinished(); ++frame) {
    d.Draw();
    if (frame % 4 == 3) d.Dispatch(&key);
  }
  d.Abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static NullArt art;
  SetGuiArt(&art);
  FuzzScreen(true);
  // No map is loaded: the map's script directory is \script\map\ itself.
  static const bool dirs = [] {
    std::error_code ec;
    return std::filesystem::create_directories(FuzzRoot() + "/script/map", ec);
  }();
  (void)dirs;
  FuzzFile("script/map/Talk.txt", data, size);
  GuiDialog& d = gc_GuiDialog;
  d.m_sTextLeft = 30, d.m_sTextTop = 400, d.m_sTextWidth = 200, d.m_sTextHeight = 100;
  const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 1100));
  for (int wide : {0, 1}) {
    gc_Game.m_bWideScreen = static_cast<uint32_t>(wide);
    d.m_dwTyped = 0;
    d.Talk("T");
    Run(d);
    d.m_dwTyped = 0;
    d.Say(text.c_str());
    Run(d);
  }
  gc_MsgQueue.Flush();
  return 0;
}
