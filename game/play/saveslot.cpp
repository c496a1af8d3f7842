// A save slot's files and the recovery of a slot a kill interrupted.
#include "game/play/saveslot.h"

#include "engine/data/paths.h"
#include "engine/shell/debuglog.h"
#include "platform/files.h"

namespace save_slot {

std::string Dir(int slot) { return "\\Save\\s" + std::to_string(slot); }
std::string PackFile(int slot) { return "Save" + std::to_string(slot) + ".dat"; }
std::string PackName(int slot) { return Dir(slot) + "\\" + PackFile(slot); }
std::string DescName(int slot) { return Dir(slot) + "\\" + kDescFile; }
std::string ShotName(int slot) { return "\\save\\shot\\S" + std::to_string(slot - 1) + ".bmp"; }
std::string MarkName(int slot) { return Dir(slot) + "\\" + kMarkFile; }

bool RecoverSlot(int slot) {
  if (!Valid(slot)) return true;
  const std::string root = GetRootPath();
  const std::string mark = root + MarkName(slot);
  const bool finish = plat::IsPlainFile(mark);
  bool slotChanged = plat::RemoveFile(mark + ".tmp"), shotChanged = false, whole = true;
  for (const std::string& file : {PackName(slot), DescName(slot), ShotName(slot)}) {
    const std::string target = root + file, beside = target + ".tmp";
    bool changed;
    if (finish && plat::IsPlainFile(beside)) {
      // Put in place in the save's order; after a placement the disk refused, it and the rest
      // stay beside with the mark, for the next look at the slot.
      changed = whole && plat::RenameFile(beside, target);
      whole = changed;
    } else {
      // Only a file is put in place (a link there is never followed); anything else goes.
      changed = plat::RemoveFile(beside);
    }
    if (changed) (file == ShotName(slot) ? shotChanged : slotChanged) = true;
  }
  // What went in is on the disk before the mark goes.
  if (shotChanged) plat::FlushDir(root + kShotDir);
  if (slotChanged) plat::FlushDir(root + Dir(slot));
  if (!whole) {
    DebugLog("Error Save file %s", MarkName(slot).c_str());
    return false;
  }
  if (plat::RemoveFile(mark)) plat::FlushDir(root + Dir(slot));
  // A mark that stays would have a later save's files put in before they are all written.
  return !plat::IsPlainFile(mark);
}

}  // namespace save_slot
