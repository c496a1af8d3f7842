// Saving the sample game through its menu from an input file, and reading the saved slot back
// (Save/sN/SaveN.dat unpacked below the run's root by the game's own package reader): the
// player's keys (player.ini [Init]: Money, Life, Level ...), the game state's keys (game.ini
// [State]: Map, Bgm ...), the goods of Goods.dat and the map objects of the object file [State]
// names, for the program tests that check what a run did by the game it saved.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/pack.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace sample_save {

// Input lines from play: Esc opens the panels, the System tab the game menu, Save the save
// screen, S saves row 0 (slot 1). frame is the first input's frame; the save is written some 60
// frames later.
inline std::string SaveFrom(int frame) {
  const int f = frame;
  return std::to_string(f) + " key down Escape\n" + std::to_string(f + 1) + " key up Escape\n" +
         std::to_string(f + 20) + " move 396 16\n" + std::to_string(f + 22) + " button down left\n" +
         std::to_string(f + 23) + " button up left\n" + std::to_string(f + 40) + " move 400 270\n" +
         std::to_string(f + 42) + " button down left\n" + std::to_string(f + 43) + " button up left\n" +
         std::to_string(f + 60) + " key down S\n" + std::to_string(f + 61) + " key up S\n";
}

class SavedSlot {
 public:
  // root: the host directory the program ran on. ok() tells whether the slot unpacked whole.
  SavedSlot(const std::string& root, int slot) {
    SetRootPath(root + "\\game");
    SetDataDir("\\");
    gc_PackSet.Reset();
    const std::string n = std::to_string(slot);
    const std::string pack = "\\Save\\s" + n + "\\Save" + n + ".dat";
    m_ok = ExtractPackFile(pack.c_str(), "\\", "\\Save\\Check") == 1 &&
           m_player.LoadPacked("\\Save\\Check\\player.ini") == 1 && m_game.LoadPacked("\\Save\\Check\\game.ini") == 1;
    m_goods = testing_support::ReadHostFile(root + "/Save/Check/Goods.dat");
    TIniFile objects;
    if (m_ok && objects.LoadPacked(("\\Save\\Check\\" + State("Obj")).c_str())) {
      int32_t count = 0;
      objects.GetInt("Head", "Count", 0, &count);
      for (int32_t i = 0; i < count && i < 1000; ++i) {
        char section[16];
        std::snprintf(section, sizeof section, "OBJ%03d", static_cast<int>(i));
        int32_t kind = 0, x = 0, y = 0;
        objects.GetInt(section, "Kind", 0, &kind);
        objects.GetInt(section, "MapX", 0, &x);
        objects.GetInt(section, "MapY", 0, &y);
        m_objects.push_back(objects.GetString(section, "ObjName") + "|" + objects.GetString(section, "ObjFile") + "|" +
                            objects.GetString(section, "WavFile") + " kind " + std::to_string(kind) + " at " +
                            std::to_string(x) + "," + std::to_string(y));
      }
    }
    gc_PackSet.Reset();
    SetDataDir("\\");
    plat::SetRootDir("");
  }
  bool ok() const { return m_ok; }

  // A number of player.ini's [Init], -1 when missing.
  int32_t Player(const char* key) const {
    int32_t v = -1;
    m_player.GetInt("Init", key, -1, &v);
    return v;
  }
  // A text of game.ini's [State].
  std::string State(const char* key) const { return m_game.GetString("State", key); }
  // The map objects in the order of their file: "name|picture|sound kind K at X,Y".
  const std::vector<std::string>& Objects() const { return m_objects; }

  // Slot 1 .. 99 of Goods.dat (the bag, the quick slots, the equipment): its goods number (0 for
  // none) and the item's wear.
  struct Goods {
    uint16_t number = 0;
    int32_t solidityMax = 0, solidity = 0;
  };
  Goods Slot(int slot) const {
    const size_t at = 1 + static_cast<size_t>(slot - 1) * kSlotBytes;
    if (slot < 1 || slot > 99 || at + kSlotBytes > m_goods.size()) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(m_goods.data()) + at;
    return {plat::Le16(p), static_cast<int32_t>(plat::Le32(p + 2 + 128)), static_cast<int32_t>(plat::Le32(p + 2 + 132))};
  }
  // How many slots hold the goods number.
  int Count(uint16_t number) const {
    int n = 0;
    for (int s = 1; s <= 99; ++s) n += Slot(s).number == number;
    return n;
  }

 private:
  static constexpr size_t kSlotBytes = 2 + 176;  // the goods number, then its item
  TIniFile m_player, m_game;
  std::string m_goods;
  std::vector<std::string> m_objects;
  bool m_ok = false;
};

}  // namespace sample_save
