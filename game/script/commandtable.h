// The commands of the script language: every name with its handler, in one table sorted once
// and searched by bisection.
//
// Each family of commands lists its entries in its own file (cmd_*.cpp) and hands them over
// through one of the functions below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A handler reads its arguments from the runner's current statement (gc_ScriptRunner) and acts;
// one that takes time sets the runner's state to 2 and is called again every frame until it
// sets 1.
using TScriptHandler = void (*)();

struct TScriptCommand {
  const char* name;  // at most 31 characters
  TScriptHandler handler;
  // What the command weighs when a script repeats it without a wait, against the runner's bound
  // (TScriptRunner::kFrameWeight): about the microseconds one call costs on a Release build over
  // the sample town, as bench/bench_commands.cpp measures it, and at least 1. A command that can
  // wait weighs what its call costs when it finishes at once or starts its wait.
  uint32_t weight = 1;
};

// The families, each in the file of its name.
std::span<const TScriptCommand> FlowCommands();    // flow, variables, fades and the interface
std::span<const TScriptCommand> MapCommands();     // map, camera, weather and objects
std::span<const TScriptCommand> NpcCommands();     // characters
std::span<const TScriptCommand> PlayerCommands();  // the player's body, movement, switches, horses
std::span<const TScriptCommand> NumberCommands();  // the player's numbers, skills, goods, money, magic
std::span<const TScriptCommand> MediaCommands();   // dialogs, messages, shops, sound, movies, duels

// Does nothing but end a wait (state 2 becomes 1): the handler of a name that is not a command.
void ScriptCommand_Default();

// Every family's entries, sorted by name on first use (SortCommandTable).
std::span<const TScriptCommand> ScriptCommandTable();
// The exchange sort of the table: every entry compared with every later one and swapped when
// greater, by CompareCommandNames.
void SortCommandTable(TScriptCommand* table, size_t count);
// The one comparison of command names: bytes as unsigned, like strcmp.
int CompareCommandNames(const char* a, const char* b);
// The entry of a command name; for a name not in the table, one of ScriptCommand_Default that
// weighs 1.
const TScriptCommand& FindScriptEntry(const char* name);
// The handler of a command name, ScriptCommand_Default when it is not in the table.
inline TScriptHandler FindScriptCommand(const char* name) { return FindScriptEntry(name).handler; }
