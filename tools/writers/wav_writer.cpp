/*
 * Builds a WAV file in memory from the inside out: the fmt fields first, then the body from "WAVE"
 * to the samples, then the RIFF header in front. Pcm16Bytes and Pcm8Bytes turn sample values into
 * the bytes BuildWav takes.
 */
#include "tools/writers/wav_writer.h"

#include <algorithm>

#include "tools/writers/le_bytes.h"

namespace writers {
namespace {

void PutId(std::string& out, std::string_view id) {
  // Longer ids are cut to four characters and shorter ones padded with spaces.
  std::string four(id.substr(0, 4));
  four.resize(4, ' ');
  out += four;
}

}  // namespace

std::string BuildWav(const WavSpec& spec, std::string_view samples) {
  const uint16_t align = spec.blockAlign.value_or(static_cast<uint16_t>(spec.channels * (spec.bits / 8)));
  std::string fmt;
  Put16(fmt, spec.formatTag);
  Put16(fmt, spec.channels);
  Put32(fmt, spec.rate);
  Put32(fmt, spec.bytesPerSecond.value_or(spec.rate * align));
  Put16(fmt, align);
  Put16(fmt, spec.bits);
  // Written whole only from a fmtSize of 18 up; the resize below cuts it off at 16.
  Put16(fmt, 0);  // extra size
  // A size past 64 KB is only claimed: the chunk then runs past the end of the file without
  // the fixture growing to gigabytes.
  fmt.resize(std::min<uint32_t>(spec.fmtSize, 65536), '\0');

  std::string body = "WAVE";
  PutId(body, "fmt ");
  Put32(body, spec.fmtSize);
  body += fmt;
  for (const auto& [id, chunk] : spec.chunksBeforeData) {
    PutId(body, id);
    Put32(body, static_cast<uint32_t>(chunk.size()));
    body += chunk;
  }
  PutId(body, "data");
  Put32(body, spec.dataSize.value_or(static_cast<uint32_t>(samples.size())));
  body += samples;

  std::string out = "RIFF";
  // The body is finished first because this size counts what was really written, whatever the
  // chunks claim.
  Put32(out, static_cast<uint32_t>(body.size()));
  return out + body;
}

std::string Pcm16Bytes(const std::vector<int16_t>& samples) {
  std::string out;
  out.reserve(2 * samples.size());
  for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

std::string Pcm8Bytes(const std::vector<int8_t>& samples) {
  std::string out;
  out.reserve(samples.size());
  // Shifts the signed range to unsigned: -128 becomes 0, 0 becomes 128, 127 becomes 255.
  for (int8_t s : samples) out.push_back(static_cast<char>(s + 128));
  return out;
}

}  // namespace writers
