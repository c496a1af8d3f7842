/*
 * Joins the families' entries into one table, sorts it on first use and looks names up in it.
 * Sorting and lookup share CompareCommandNames, because bisection finds a name only in the order
 * the table was sorted by.
 */
#include "game/script/commandtable.h"

#include <cstring>
#include <utility>
#include <vector>

#include "game/script/scriptrunner.h"

void ScriptCommand_Default() {
  if (gc_ScriptRunner.GetState() == 2) gc_ScriptRunner.SetState(1);
}

int CompareCommandNames(const char* a, const char* b) { return std::strcmp(a, b); }

void SortCommandTable(TScriptCommand* table, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    for (size_t j = i + 1; j < count; ++j) {
      // After the inner loop, entry i holds the smallest name from i on and is final.
      if (CompareCommandNames(table[i].name, table[j].name) > 0) std::swap(table[i], table[j]);
    }
  }
}

std::span<const TScriptCommand> ScriptCommandTable() {
  static const std::vector<TScriptCommand> table = [] {
    std::vector<TScriptCommand> t;
    for (auto family :
         {FlowCommands(), MapCommands(), NpcCommands(), PlayerCommands(), NumberCommands(), MediaCommands()}) {
      t.insert(t.end(), family.begin(), family.end());
    }
    SortCommandTable(t.data(), t.size());
    return t;
  }();
  return table;
}

const TScriptCommand& FindScriptEntry(const char* name) {
  // Static, since the caller gets a reference that must outlive the call.
  static const TScriptCommand kUnknown{"", ScriptCommand_Default};
  const std::span<const TScriptCommand> table = ScriptCommandTable();
  size_t lo = 0, hi = table.size();
  while (lo < hi) {
    // With 5 entries mid is 2: a smaller name leaves [0, 2), a greater one [3, 5).
    const size_t mid = lo + (hi - lo) / 2;
    const int c = CompareCommandNames(name, table[mid].name);
    if (c == 0) return table[mid];
    if (c < 0)
      hi = mid;
    else
      lo = mid + 1;
  }
  return kUnknown;
}
