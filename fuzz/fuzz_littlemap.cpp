// Little-map pictures (LM) and explored masks (.Sen): the input is an LM file followed by the
// mask file (what lies past the picture's pixels); then the little map is drawn shown and hidden,
// marked, dragged and saved.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/data/inifile.h"
#include "engine/input/msgqueue.h"
#include "engine/shell/option.h"
#include "fuzz/fuzz_root.h"
#include "fuzz/fuzz_screen.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    std::filesystem::create_directories(FuzzRoot() + "/Map");
    std::filesystem::create_directories(FuzzRoot() + "/save/game");
    return Map.Init() == 1 && Map.CreateEmpty(30, 90);
  }();
  if (!ready) return 0;
  FuzzScreen(size % 2 == 0);
  char sen[64];
  std::snprintf(sen, sizeof(sen), "save/game/%x.Sen", IniNameHash("in.LMap"));
  size_t split = size;
  if (size >= 6) {
    const int w = static_cast<int16_t>(data[2] | data[3] << 8), h = static_cast<int16_t>(data[4] | data[5] << 8);
    if (w > 0 && h > 0) split = std::min(size, size_t(26) + size_t(w) * size_t(h) * 2);
  }
  FuzzFile("Map/in.LM", data, size);
  FuzzFile(sen, data + split, size - split);
  SetDataDir("\\Map");
  LittleMap.ForgetPosition();
  if (LittleMap.LoadPicture("in.LM")) {
    LittleMap.LoadSeen("in.LMap");
    for (int i = 0; i < 40; ++i) LittleMap.MarkSeen(i - 5, 3 * i - 10, i % 4);
    Map.SetCamera(0, 0);
    for (int shown = 0; shown < 2; ++shown) {
      TOption::ShowLittleMap = shown;
      Map.MoveCamera(700, 900);
      LittleMap.Draw();
      Map.ClearScroll();
      LittleMap.Draw();
    }
    TOption::ShowLittleMap = 0;
    const uint32_t steps[][3] = {{22, 10, 10}, {27, 790, 590}, {27, 0, 0}, {21, 0, 0}};
    for (const auto& s : steps) {
      TMessage m;
      m.message = s[0], m.p1 = s[1], m.p2 = s[2];
      LittleMap.OnMouse(m);
    }
    LittleMap.SaveSeen();
  }
  LittleMap.Reset();
  return 0;
}
