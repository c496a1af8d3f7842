// A save slot's files, where they live and what GameSave.ini holds, for the play object that
// writes and reads slots and the save screen that shows them. Slot n (1 to 8) is the directory
// "\Save\s<n>" with the package "Save<n>.dat" and the description "GameSave.ini" ([State]
// WriteTime); its shot is "\save\shot\S<n - 1>.bmp", in the one shot directory "\Save\Shot" (game
// paths match their directories in any letter case, so every spelling finds it).
//
// A slot's three files go in as one unit: each is written whole and flushed beside its place
// ("<name>.tmp"), then the slot's mark "\Save\s<n>\Placing.mark" is put in and flushed, then the
// three are put in place one after another, the shot last, each directory flushed after its
// file, and the mark goes last. A kill at any point leaves either no mark (the save never reached
// its first placement: what lies beside is dropped) or the mark with every file that is still
// beside whole (the placements are finished); so does a placement the disk refuses, or one whose
// directory's flush fails, which fails the save and keeps the mark and the rest beside.
// RecoverSlot does the one or the other; the play object's load and save and the save screen's
// reading of a row call it first, so that no one sees a slot half old and half new, and the save
// calls it to finish its own slot (once more at once after a placement the disk refused).
//
// The mark keeps the stamp the slot showed before the save ("[State] WriteTime", as
// GameSave.ini has it; empty when the slot showed none): while the new shot waits beside its
// place, the slot's row shows that stamp with the old shot, not the new description over the
// old picture (ShownWriteTime).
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

// A slot a kill (or a placement the disk refused) left between its writes made whole: with its
// mark there, its placements finished, each directory flushed after its file, then the mark
// removed and the slot's directory flushed; without one, what lies beside its three files
// removed (nothing to flush: a file beside that a power cut brings back is dropped again).
// Nothing for a slot outside 1 .. 8 or a slot left whole. False when a placement was refused
// again or a directory's flush failed: the mark and the rest beside stay for the next try
// (logged, "Error Save file %s" naming the file placed or refused), and the slot is neither
// loaded nor saved over until then (a save's new files beside the old mark would be put in
// before they were all there); false too, logged with the mark's name, when the mark could not
// be removed or the flush after its removal failed.
[[nodiscard]] bool RecoverSlot(int slot);
// The slot's mark as a save puts it in: the stamp its row shows now ([State] WriteTime of its
// GameSave.ini as the row reads it), or nothing when that does not read.
std::string MarkText(int slot);
// The write time the slot's row shows: its GameSave.ini's, or, with its mark there and its new
// shot still beside its place, the one the mark keeps (the old save's, shown with its old
// shot). False when there is none: the file does not read, or the mark keeps none.
bool ShownWriteTime(int slot, std::string* writeTime);

}  // namespace save_slot
