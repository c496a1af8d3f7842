// A save slot's files and the recovery of a slot a kill interrupted.
#include "game/play/saveslot.h"

#include "engine/data/paths.h"
#include "platform/files.h"

namespace save_slot {

std::string Dir(int slot) { return "\\Save\\s" + std::to_string(slot); }
std::string PackFile(int slot) { return "Save" + std::to_string(slot) + ".dat"; }
std::string PackName(int slot) { return Dir(slot) + "\\" + PackFile(slot); }
std::string DescName(int slot) { return Dir(slot) + "\\" + kDescFile; }
std::string ShotName(int slot) { return "\\save\\shot\\S" + std::to_string(slot - 1) + ".bmp"; }
std::string MarkName(int slot) { return Dir(slot) + "\\" + kMarkFile; }

void RecoverSlot(int slot) {
  if (!Valid(slot)) return;
  const std::string root = GetRootPath();
  const std::string mark = root + MarkName(slot);
  const bool finish = plat::IsPlainFile(mark);
  bool slotChanged = plat::RemoveFile(mark + ".tmp"), shotChanged = false;
  for (const std::string& file : {PackName(slot), DescName(slot), ShotName(slot)}) {
    const std::string target = root + file, beside = target + ".tmp";
    // Only a file is put in place (a link there is never followed); anything else goes.
    const bool changed =
        (finish && plat::IsPlainFile(beside) && plat::RenameFile(beside, target)) || plat::RemoveFile(beside);
    if (changed) (file == ShotName(slot) ? shotChanged : slotChanged) = true;
  }
  if (shotChanged) plat::FlushDir(root + kShotDir);
  if (plat::KindOf(mark) != plat::PathKind::Missing || finish) slotChanged = plat::RemoveFile(mark) || slotChanged;
  if (slotChanged) plat::FlushDir(root + Dir(slot));
}

}  // namespace save_slot
