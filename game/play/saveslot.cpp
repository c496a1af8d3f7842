// A save slot's files and the recovery of a slot a kill interrupted.
#include "game/play/saveslot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/inifile.h"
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

namespace {

// The write time a description file (GameSave.ini, or a mark that keeps one) holds. False when
// the file does not read, or, for a mark, keeps none.
bool WriteTimeOf(const std::string& name, bool mark, std::string* writeTime) {
  TIniFile ini;
  if (!ini.LoadPacked(name.c_str())) return false;
  if (!mark) {
    *writeTime = ini.GetString(kDescSection, kWriteTimeKey, "");
    return true;
  }
  char text[256] = {};
  if (!ini.Lookup(kDescSection, kWriteTimeKey, text, sizeof text)) return false;
  *writeTime = text;
  return true;
}

std::string DirOf(const std::string& file) { return file.substr(0, file.find_last_of('\\')); }

}  // namespace

bool RecoverSlot(int slot) {
  if (!Valid(slot)) return true;
  const std::string root = GetRootPath();
  const std::string mark = root + MarkName(slot);
  const bool finish = plat::IsPlainFile(mark);
  plat::RemoveFile(mark + ".tmp");
  bool whole = true;
  // The files already in place, whose directories an earlier look may have failed to flush.
  std::vector<std::string> placed;
  for (const std::string& file : {PackName(slot), DescName(slot), ShotName(slot)}) {
    const std::string target = root + file, beside = target + ".tmp";
    if (!finish || !plat::IsPlainFile(beside)) {
      // Only a file is put in place (a link there is never followed); anything else goes.
      plat::RemoveFile(beside);
      if (finish && plat::IsPlainFile(target)) placed.push_back(file);
      continue;
    }
    // Put in place in the save's order, each directory flushed after its file; after a placement
    // the disk refused, or one whose flush failed, it and the rest stay beside with the mark, for
    // the next look at the slot.
    if (!whole) continue;
    whole = plat::RenameFile(beside, target) && plat::FlushDir(root + DirOf(file));
    if (!whole) DebugLog("Error Save file %s", file.c_str());
  }
  if (!finish) return true;
  if (!whole) return false;
  // A placement whose directory flush failed left no file beside: that directory is flushed now,
  // before the mark goes, once a directory.
  std::vector<std::string> flushed;
  for (const std::string& file : placed) {
    const std::string dir = DirOf(file);
    if (std::find(flushed.begin(), flushed.end(), dir) != flushed.end()) continue;
    flushed.push_back(dir);
    if (!plat::FlushDir(root + dir)) {
      DebugLog("Error Save file %s", file.c_str());
      return false;
    }
  }
  // What went in is on the disk before the mark goes; a mark that stays would have a later
  // save's files put in before they are all written.
  if (!plat::RemoveFile(mark) || !plat::FlushDir(root + Dir(slot))) {
    DebugLog("Error Save file %s", MarkName(slot).c_str());
    return false;
  }
  return true;
}

std::string MarkText(int slot) {
  std::string writeTime;
  if (!Valid(slot) || !WriteTimeOf(DescName(slot), false, &writeTime)) return {};
  TIniFile ini;
  ini.SetString(kDescSection, kWriteTimeKey, writeTime.c_str());
  return ini.Text();
}

bool ShownWriteTime(int slot, std::string* writeTime) {
  if (!Valid(slot) || !writeTime) return false;
  const std::string root = GetRootPath();
  const bool shotWaits = plat::IsPlainFile(root + MarkName(slot)) && plat::IsPlainFile(root + ShotName(slot) + ".tmp");
  return shotWaits ? WriteTimeOf(MarkName(slot), true, writeTime) : WriteTimeOf(DescName(slot), false, writeTime);
}

}  // namespace save_slot
