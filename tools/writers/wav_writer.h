// Writer of PCM WAV files: "RIFF", its size, "WAVE", a "fmt " chunk of 16 or 18 bytes (or longer,
// zero-filled behind the 18), any chunks asked for, then "data" with the samples. Every field
// can be overridden so that tests can make the damaged headers a reader must refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace writers {

struct WavSpec {
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;  // 8: unsigned samples, 16: signed little-endian
  uint32_t fmtSize = 16;  // claimed as given; at most 65,536 bytes of it are written
  uint16_t formatTag = 1;
  std::optional<uint16_t> blockAlign;      // else channels x bits / 8
  std::optional<uint32_t> bytesPerSecond;  // else rate x block alignment
  std::optional<uint32_t> dataSize;        // else the samples' length
  std::vector<std::pair<std::string, std::string>> chunksBeforeData;  // {4-character id, body}
};

std::string BuildWav(const WavSpec& spec, std::string_view samples);

// Samples as little-endian 16-bit bytes, and as 8-bit bytes (value + 128).
std::string Pcm16Bytes(const std::vector<int16_t>& samples);
std::string Pcm8Bytes(const std::vector<int8_t>& samples);

}  // namespace writers
