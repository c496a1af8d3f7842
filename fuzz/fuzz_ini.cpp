// INI text and LZPK files as TIniFile loads them from disk.

#include <cstdint>
#include <string>

#include "engine/data/inifile.h"
#include "fuzz/fuzz_root.h"

// Loads the same bytes first as plain text, where the parity of the size sets the second argument,
// then as packed. A load that succeeds is queried in three ways, and its Text() is parsed again by
// a fresh object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("in.ini", data, size);
  for (int packed = 0; packed < 2; ++packed) {
    TIniFile ini;
    int ok = packed ? ini.LoadPacked("in.ini") : ini.Load("in.ini", size & 1);
    if (!ok) continue;
    char out[64];
    ini.GetString("Init", "Language", "", out, sizeof(out));
    int32_t v;
    ini.GetInt("Default", "A", 0, &v);
    uint8_t hex[4];
    ini.GetHexBytes("Init", "Hex", hex, 4);
    std::string text = ini.Text();
    TIniFile again;
    again.Parse(text.data(), static_cast<uint32_t>(text.size()));
  }
  return 0;
}
