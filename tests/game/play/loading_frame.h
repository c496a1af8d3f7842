// What the loading window shows, as the play tests read it from a presented frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tests/support/test_support.h"

namespace loading_frame {

// Which of the sample's six loading pictures ("Loading1.bm16" ... "Loading6.bm16": "BM16", width,
// height, mask, then 800 x 600 5-6-5 pixels) an 800 x 600 5-6-5 frame shows outside the bar's
// area (400 x 40 at (200, 530)), sampled every third pixel; 0 for none.
inline int PictureShown(const std::vector<uint16_t>& shown, const testing_support::TempDir& root) {
  if (shown.size() != 800u * 600u) return 0;
  for (int k = 1; k <= 6; ++k) {
    const std::string bytes = root.ReadFile("Gfx/ui/Progress/Loading" + std::to_string(k) + ".bm16");
    if (bytes.size() != 16u + 800 * 600 * 2) continue;
    const auto* px = reinterpret_cast<const uint8_t*>(bytes.data()) + 16;
    int wrong = 0;
    for (int y = 0; y < 600; y += 3)
      for (int x = 0; x < 800; x += 3)
        if (!(x >= 200 && x < 600 && y >= 530 && y < 570))
          wrong += shown[size_t(y) * 800 + x] != plat::Le16(px + 2 * (size_t(y) * 800 + x));
    if (wrong == 0) return k;
  }
  return 0;
}

}  // namespace loading_frame
