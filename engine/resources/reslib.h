// The slot frame shared by the sprite, image, run-length image and shadow libraries: a fixed
// array of elements addressed by slot number (slot 0 is never given out), one reference count
// per slot, loads by name that share a slot, releases that free it with its last reference.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/shell/debuglog.h"
#include "engine/data/file.h"
#include "engine/data/paths.h"

// Reads the whole data file (package entry or plain file) into out. 1, or 0 when it does not
// open, is empty, cannot be allocated or reads short.
int ReadWholeDataFile(const char* name, TMemBlock& out);

// Elem: Name() (the stored key), Free(). Count: the reference count type.
template <class Elem, int N, class Count>
class TResLib {
 public:
  static constexpr int kSlots = N;

  // The reference count of a slot (0 out of range).
  int GetRefCount(int slot) const { return Valid(slot) ? static_cast<int>(m_Counts[slot]) : 0; }
  static bool Valid(int slot) { return slot >= 1 && slot < N; }
  // The element of a slot, for what the library's own calls do not read or do (null out of
  // range).
  Elem* Item(int slot) { return Valid(slot) ? &m_Items[slot] : nullptr; }
  const Elem* Item(int slot) const { return Valid(slot) ? &m_Items[slot] : nullptr; }

  // The picture of a slot, 0 out of range, for libraries whose Elem has FrameCount(),
  // DirCount(), DirFrames(), Interval(), Width() and Height().
  int GetFrameCount(int slot) const { return Number(slot, &Elem::FrameCount); }
  int GetDirCount(int slot) const { return Number(slot, &Elem::DirCount); }
  int GetDirFrames(int slot) const { return Number(slot, &Elem::DirFrames); }
  int GetInterval(int slot) const { return Number(slot, &Elem::Interval); }
  int GetWidth(int slot) const { return Number(slot, &Elem::Width); }
  int GetHeight(int slot) const { return Number(slot, &Elem::Height); }

 protected:
  // The slot that holds name (compared as DataRelativeName, byte for byte) with a count above 0,
  // one more reference counted; else the lowest free slot, loaded by load(element) (1 or 0). A
  // failing load logs failFormat with the name as given; no free slot logs full; either may be
  // null. A slot whose count is at its maximum takes no further reference: that load fails.
  template <class LoadFn>
  int LoadSlot(const char* name, const char* failFormat, const char* full, LoadFn&& load) {
    if (!name || !*name) return 0;
    const std::string key = DataRelativeName(name);
    for (int i = 1; i < N; ++i) {
      if (m_Counts[i] > 0 && m_Items[i].Name() == key) {
        if (m_Counts[i] == std::numeric_limits<Count>::max()) {
          if (failFormat) DebugLog(failFormat, name);
          return 0;
        }
        ++m_Counts[i];
        return i;
      }
    }
    for (int i = 1; i < N; ++i) {
      if (m_Counts[i] > 0) continue;
      if (!load(m_Items[i])) {
        m_Items[i].Free();
        if (failFormat) DebugLog(failFormat, name);
        return 0;
      }
      m_Counts[i] = 1;
      return i;
    }
    if (full) DebugLog("%s", full);
    return 0;
  }

  // One reference less; the last one frees the element. A free slot stays free.
  void ReleaseSlot(int slot) {
    if (!Valid(slot) || m_Counts[slot] <= 0) return;
    if (--m_Counts[slot] < 1) {
      m_Items[slot].Free();
      m_Counts[slot] = 0;
    }
  }

  // f(element) for a slot in range, else outside.
  template <class F>
  int Query(int slot, int outside, F&& f) const {
    return Valid(slot) ? f(m_Items[slot]) : outside;
  }

  template <class Get>
  int Number(int slot, Get get) const {
    return Query(slot, 0, [get](const Elem& e) { return static_cast<int>((e.*get)()); });
  }

  Elem m_Items[N];
  Count m_Counts[N] = {};
};
