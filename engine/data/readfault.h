// What the readers of game data found not whole. A reader that finds a file there and cannot
// read it whole (a dangling link or a directory where the file should be, a file it may not
// read, one cut short, empty where it must hold something, or refused by the reader's own
// checks) says so in one place, ReadFault: the line "Error Load <kind> file <name>" goes to
// debug.txt and the file is held among the faults. A file that is not there is no fault: its
// reader decides what it does without it. The play object reads the faults to know whether the
// game it set up is whole (game/play/gamesave.h): a reader that logs its failure this way cannot
// fail without the game hearing it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The fault of a file that is there: name as DataRelativeName gives it (or a path below the
// root, "\Save\Game\x.Itm"), logged as it is and held as ResolvePath gives it.
void ReadFault(const char* kind, std::string_view name);
// For a file a reader could not open: a fault (as ReadFault) when anything is at its path, a
// link (a dangling one too), a directory or a file it may not read; none when nothing is
// there. 1 when it was a fault.
int OpenFault(const char* kind, std::string_view name);
// How many faults are held; the files of those from the index on that lie in the directory
// (a path below the root, any letter case, either slash), each once, in the order they came.
size_t ReadFaultCount();
std::vector<std::string> ReadFaultsIn(std::string_view dir, size_t from = 0);
// The names of the entries of a directory (a path below the root) whose name ends so (any
// letter case), whatever they are: what a check of saved files reads, a file there as one
// that is not.
std::vector<std::string> EntriesEnding(std::string_view dir, std::string_view ending);
// Forgets every fault held (the play object, as it sets a game up anew).
void ClearReadFaults();
