/*
 * Loads a named data file whole into the caller's memory block, emptied first so that a failure
 * leaves no old bytes.
 */
#include "engine/resources/reslib.h"

#include "engine/data/datafile.h"

int ReadWholeDataFile(const char* name, TMemBlock& out) {
  out.Free();
  TDataFile f;
  if (!name || !f.Open(name)) return 0;
  const int32_t size = f.GetSize();
  if (size <= 0 || !out.Alloc(static_cast<uint32_t>(size))) return 0;
  if (f.Read(out.Data(), static_cast<uint32_t>(size)) != static_cast<uint32_t>(size)) {
    out.Free();
    return 0;
  }
  return 1;
}
