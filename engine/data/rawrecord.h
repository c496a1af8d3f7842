// Records stored raw in files, little-endian and without padding. A record names its fields once,
// in file order, with a static Fields(record, f) that calls f(member) for each; the offsets, the
// size and both directions of the bytes are walked from that one list, so they cannot part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/bytes.h"

namespace raw {

// Calls f(offset, member) for every field in file order and returns the record's file size.
template <class Rec, class F>
constexpr int ForEachField(Rec& r, F&& f) {
  int off = 0;
  std::remove_const_t<Rec>::Fields(r, [&](auto& m) {
    f(off, m);
    off += static_cast<int>(sizeof(m));
  });
  return off;
}

template <class Rec>
constexpr int Size() {
  Rec r{};
  return ForEachField(r, [](int, auto&) {});
}

// The file offset of a member, -1 when the list does not hold it.
template <class Rec, class M>
constexpr int Offset(M Rec::*member) {
  Rec r{};
  int found = -1;
  ForEachField(r, [&](int off, auto& m) {
    if (static_cast<const void*>(&m) == static_cast<const void*>(&(r.*member))) found = off;
  });
  return found;
}

template <class Rec>
void Write(const Rec& r, uint8_t* out) {
  ForEachField(r, [&](int off, const auto& m) {
    using M = std::remove_cvref_t<decltype(m)>;
    if constexpr (std::is_array_v<M>)
      std::memcpy(out + off, m, sizeof(m));
    else
      plat::PutLeInt(out + off, m);
  });
}

template <class Rec>
void Read(Rec& r, const uint8_t* in) {
  ForEachField(r, [&](int off, auto& m) {
    using M = std::remove_cvref_t<decltype(m)>;
    if constexpr (std::is_array_v<M>)
      std::memcpy(m, in + off, sizeof(m));
    else
      m = plat::LeInt<M>(in + off);
  });
}

}  // namespace raw
