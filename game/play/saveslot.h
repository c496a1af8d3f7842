// A save slot's files, where they live and what GameSave.ini holds, for the play object that
// writes and reads slots and the save screen that shows them. Slot n (1 to 8) is the directory
// "\Save\s<n>" with the package "Save<n>.dat" and the description "GameSave.ini" ([State]
// WriteTime); its shot is "\save\shot\S<n - 1>.bmp", in the one shot directory "\Save\Shot" (game
// paths match their directories in any letter case, so every spelling finds it).
//
// A slot's three files go in as one unit: each is written whole and flushed beside its place
// ("<name>.tmp"), then the slot's mark "\Save\s<n>\Placing.mark" is put in and flushed, then the
// three are put in place one after another, and the mark goes last. A kill at any point leaves
// either no mark (the save never reached its first placement: what lies beside is dropped) or
// the mark with every file that is still beside whole (the placements are finished); so does a
// placement the disk refuses, which fails the save and keeps the rest beside. RecoverSlot
// does the one or the other; the play object's load and save and the save screen's reading of a
// row call it first, so that no one sees a slot half old and half new, and the save once more
// at once after a placement the disk refused it.
#pragma once

#include <string>

namespace save_slot {

constexpr int kFirst = 1, kLast = 8;
constexpr const char* kShotDir = "\\Save\\Shot";
constexpr const char* kDescFile = "GameSave.ini";
// GameSave.ini's one key.
constexpr const char* kDescSection = "State";
constexpr const char* kWriteTimeKey = "WriteTime";
constexpr const char* kMarkFile = "Placing.mark";

inline bool Valid(int slot) { return slot >= kFirst && slot <= kLast; }
// "\Save\s<n>".
std::string Dir(int slot);
// "Save<n>.dat", and its full game path "\Save\s<n>\Save<n>.dat".
std::string PackFile(int slot);
std::string PackName(int slot);
// "\Save\s<n>\GameSave.ini".
std::string DescName(int slot);
// "\save\shot\S<n - 1>.bmp".
std::string ShotName(int slot);
// "\Save\s<n>\Placing.mark".
std::string MarkName(int slot);

// A slot a kill (or a placement the disk refused) left between its writes made whole: its
// placements finished when its mark is there, else what lies beside its three files removed;
// then the mark removed. Each directory is flushed after what changed in it, before the mark
// goes. Nothing for a slot outside 1 .. 8 or a slot left whole. False when a placement was
// refused again: it, the rest beside and the mark stay for the next try (logged, "Error Save
// file \Save\s<n>\Placing.mark"), and the slot is neither loaded, read nor saved over until
// then (a save's new files beside the old mark would be put in before they were all there);
// false too when the mark could not be removed.
bool RecoverSlot(int slot);

}  // namespace save_slot
