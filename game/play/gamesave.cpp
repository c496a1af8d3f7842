// Saving and loading the game: TGame's save members, the slots and the working directory.
#include "game/play/gamesave.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "characters/fly/flyset.h"
#include "characters/magic/flydrs.h"
#include "characters/npc/npc.h"
#include "characters/npc/npcset.h"
#include "characters/player/player.h"
#include "engine/data/datafile.h"
#include "engine/data/iniint.h"
#include "engine/data/inifile.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "engine/data/readfault.h"
#include "engine/display/bm16.h"
#include "engine/effects/weather.h"
#include "engine/input/mouse.h"
#include "engine/resources/mpclib.h"
#include "engine/shell/debuglog.h"
#include "engine/shell/gamestate.h"
#include "engine/shell/option.h"
#include "engine/sound/music.h"
#include "game/duel/duel.h"
#include "game/play/game.h"
#include "game/play/saveslot.h"
#include "game/script/cmd_npc.h"
#include "game/script/scriptrunner.h"
#include "game/script/scriptvars.h"
#include "platform/ascii.h"
#include "platform/files.h"
#include "screens/hud/hud.h"
#include "screens/hud/timer.h"
#include "screens/messages/memo.h"
#include "screens/panels/panels.h"
#include "world/littlemap/littlemap.h"
#include "world/map/map.h"
#include "world/objects/objset.h"

namespace {

constexpr const char* kGameIni = "\\save\\game\\game.ini";
constexpr const char* kWorkDir = "\\Save\\Game";
constexpr const char* kInitDir = "\\Ini\\GameInit";
// Where a slot's package is unpacked and checked before it replaces the working directory.
constexpr const char* kUnpackDir = "\\Save\\Load";
constexpr const char* kNewGameScript = "\\script\\common\\NewGame.txt";
constexpr const char* kState = "State";

using save_slot::DescName;
using save_slot::PackFile;
using save_slot::PackName;
constexpr auto SlotDir = save_slot::Dir;

void NamedShort(const std::string& name, std::vector<std::string>* shortFiles) {
  DebugLog("The File \"%s\" read error!", name.c_str());
  if (shortFiles) shortFiles->push_back(name);
}

// The entries of a directory but its FileList.ini: its files, and anything else there (a link,
// a directory) when given every.
std::vector<plat::DirEntry> FilesOf(const std::string& dir, bool every = false) {
  std::vector<plat::DirEntry> entries, files;
  plat::ListDir(GetRootPath() + dir, &entries);
  for (plat::DirEntry& e : entries)
    if ((every || e.kind == plat::PathKind::File) && plat::LowerAscii(e.name) != "filelist.ini")
      files.push_back(std::move(e));
  return files;
}

// A name read from [State], at most 79 characters as the owners keep them.
std::string StateName(const TIniFile& ini, const char* key) {
  char name[80] = {};
  ini.GetString("State", key, "", name, sizeof name);
  return name;
}

// A view coordinate of [State]: -1 when the key is missing or negative (a camera stands at 0 or
// beyond); the map holds a larger one to its own edge when it is set.
int32_t CameraKey(const TIniFile& ini, const char* key) { return IniIntIn(ini, "State", key, -1, -1, INT32_MAX); }

// The saved view over the one the player's load centred on him. The map's camera setter keeps
// to the tile grid; the rest of the way is a scroll, as the view follows a walk, and the frame
// starts without a scroll of its own.
void RestoreCamera(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return;
  Map.SetCamera(x, y);
  Map.MoveCamera(x - Map.GetCameraX(), y - Map.GetCameraY());
  Map.ClearScroll();
}

// Every file of a root-relative directory whose name is neither of the two.
void RemoveFilesBut(const std::string& dir, const std::string& keep, const std::string& keepToo) {
  std::vector<plat::DirEntry> entries;
  const std::string full = GetRootPath() + dir;
  if (!plat::ListDir(full, &entries)) return;
  for (const plat::DirEntry& e : entries) {
    const std::string name = plat::LowerAscii(e.name);
    if (e.kind == plat::PathKind::File && name != plat::LowerAscii(keep) && name != plat::LowerAscii(keepToo))
      plat::RemoveFile(full + "\\" + e.name);
  }
}

// The files of a saved game's directory (the unpacked slot, or the working directory) read as
// their owners read them back, each owner its own in the order a load reads them, without
// loading anything: what is there and does not read whole is a read fault in the directory
// (engine/data/readfault.h), and is named and added to shortFiles when given. A game is not
// saved or loaded without game.ini and player.ini: each that is not there is named too. The
// map game.ini names goes to map. 1 when nothing was named.
int SavedFilesWhole(const std::string& dir, std::vector<std::string>* shortFiles = nullptr,
                    std::string* map = nullptr) {
  const size_t from = ReadFaultCount();
  TIniFile game;
  game.LoadPackedFilled((dir + "\\game.ini").c_str());
  const std::string stands = StateName(game, "Map");
  Map::CheckSaved(dir, stands.c_str());
  TNpcSet::CheckSaved(dir);
  TObjSet::CheckSaved(dir);
  TPlayer::CheckSaved(dir);
  TFlySet::CheckSaved(dir);
  GuiMemo::CheckSaved(dir);
  TsDuel::CheckSaved(dir);
  int ok = 1;
  for (const char* needed : {"game.ini", "player.ini"})
    if (!plat::Present(GetRootPath() + dir + "\\" + needed)) {
      NamedShort(needed, shortFiles);
      ok = 0;
    }
  for (const std::string& path : ReadFaultsIn(dir, from)) {
    NamedShort(path.substr(path.find_last_of("\\/") + 1), shortFiles);
    ok = 0;
  }
  if (map) *map = stands;
  return ok;
}

// Whether a file of \Ini\GameInit came over: its source opens (a package's entry or a plain
// file: no directory, no dangling link), and the working directory holds a plain file of its
// size.
bool CameOverWhole(const std::string& name) {
  SetDataDir(kInitDir);
  TDataFile source;
  if (!source.Open(name.c_str())) return false;
  const int64_t size = source.GetSize();
  source.Close();
  const std::string copy = GetRootPath() + kWorkDir + "\\" + name;
  plat::File file;
  return plat::IsPlainFile(copy) && file.OpenRead(copy) && file.Size() == size;
}

// After a new game's copies: each file it was to bring over that did not come over is named and
// added to shortFiles. Those are the files \Ini\GameInit's FileList.ini lists; when their copy
// failed and the whole directory was copied instead (listed), everything it holds too, a link or
// a directory as well; and game.ini in any case, which the game cannot be saved without. Then
// what came over is read as the owners read it back, and what does not read whole is named. A
// file GameInit neither lists nor holds is its owner's to do without (no partners, an empty bag,
// no magic).
void NameShortCopies(bool listed, std::vector<std::string>& shortFiles) {
  std::vector<std::string> names = ListedFiles(kInitDir);
  auto add = [&names](const std::string& name) {
    const std::string lower = plat::LowerAscii(name);
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return plat::LowerAscii(n) == lower; }))
      names.push_back(name);
  };
  if (!listed)
    for (const plat::DirEntry& e : FilesOf(kInitDir, true)) add(e.name);
  add("game.ini");
  for (const std::string& name : names)
    if (!CameOverWhole(name)) NamedShort(name, &shortFiles);
  SavedFilesWhole(kWorkDir, &shortFiles);
}

// Unpacks the slot's package into the unpacking directory: 1 when every listed file came out,
// every file there reads whole as its owner reads it back (game.ini and player.ini there) and
// so does the map game.ini names; else the directory is emptied again and 0. A file a new game
// has and the slot does not is named.
int UnpackSlot(int slot) {
  const std::string dir = GetRootPath() + kUnpackDir;
  DeleteDirFiles(kUnpackDir, "*", "*");
  plat::MakeDir(dir);
  int ok = ExtractPackFile(PackName(slot).c_str(), "\\", kUnpackDir);
  if (ok) {
    std::string map;
    ok = SavedFilesWhole(kUnpackDir, nullptr, &map);
    // The map its game.ini names reads whole too; a slot saved where no map load was asked for
    // names none.
    ok = ok && (map.empty() || Map::CheckFile(map.c_str()));
  }
  if (!ok) {
    DeleteDirFiles(kUnpackDir, "*", "*");
    plat::RemoveDir(dir);
    return 0;
  }
  const std::string unpacked = dir + "\\";
  for (const plat::DirEntry& e : FilesOf(kInitDir))
    if (plat::KindOf(unpacked + e.name) == plat::PathKind::Missing)
      DebugLog("TGame::Load(%d) lacks %s", slot, e.name.c_str());
  return 1;
}

// The checked files take the working directory's place; each that could not is named and added
// to shortFiles.
void MoveUnpacked(std::vector<std::string>& shortFiles) {
  const std::string from = GetRootPath() + kUnpackDir, to = GetRootPath() + kWorkDir;
  plat::MakeDir(to);
  std::vector<plat::DirEntry> entries;
  if (plat::ListDir(from, &entries))
    for (const plat::DirEntry& e : entries)
      if (e.kind == plat::PathKind::File && !plat::RenameFile(from + "\\" + e.name, to + "\\" + e.name))
        NamedShort(e.name, &shortFiles);
  DeleteDirFiles(kUnpackDir, "*", "*");
  plat::RemoveDir(from);
}

// The file a character or object set is saved under: the one it was loaded from or last saved
// to; a set that has none (cleared, or a map loaded without its file) takes a name of its own,
// the map's file name with the set's extension after it, so that what stands on the map is kept.
// Without a map there is nothing to keep.
std::string SetFileName(const std::string& held, const char* extension) {
  if (!held.empty()) return held;
  std::string map = Map.GetName();
  const size_t cut = map.find_last_of("\\/");
  if (cut != std::string::npos) map.erase(0, cut + 1);
  return map.empty() ? std::string() : map + extension;
}

// game.ini's [State], described once: loading and saving walk these rows in this order. A row
// names the key and what its owner does with it: a load reads the name it holds (at most 79
// characters) and loads its owner from it, a save writes the owner's name (and the owner's file:
// 0 when that could not be written whole). The timer's row reads and writes its own keys Timer,
// TimerScript and TimerEnable. The view's rows hold where the camera stood, -1 for none: a load
// puts them in `camera` (x, y), put back once the player has loaded.
struct StateLoad {
  const TIniFile& ini;
  const char* key;
  int savedGame;
  int32_t (&camera)[2];
};

struct StateRow {
  const char* key;
  void (*load)(const StateLoad& in);
  int (*save)(TIniFile& ini, const char* key);
};

// A slot's object file holds every object that was live and takes the place of what the map
// put down; a new game's is read as LoadObj reads one, keeping the map's loops.
constexpr StateRow kStateRows[] = {
    {"Map",
     [](const StateLoad& in) {
       Map.ResetLoadCount();
       Map.Load(StateName(in.ini, in.key).c_str(), 0);
     },
     [](TIniFile& ini, const char* key) {
       ini.SetString(kState, key, Map.GetName());
       return 1;
     }},
    {"Npc",
     [](const StateLoad& in) {
       SetDataDir("\\save\\game");
       gc_NpcSet.Load(StateName(in.ini, in.key).c_str());
     },
     [](TIniFile& ini, const char* key) {
       const std::string npc = SetFileName(gc_NpcSet.GetFileName(), ".npc");
       ini.SetString(kState, key, npc.c_str());
       SetDataDir("\\save\\game");
       return gc_NpcSet.Save(npc.c_str(), 1);
     }},
    {"Obj",
     [](const StateLoad& in) {
       const std::string obj = StateName(in.ini, in.key);
       SetDataDir("\\save\\game");
       if (in.savedGame)
         gc_ObjSet.Restore(obj.c_str());
       else
         gc_ObjSet.Load(obj.c_str(), 1);
     },
     [](TIniFile& ini, const char* key) {
       const std::string obj = SetFileName(gc_ObjSet.GetFileName(), ".obj");
       ini.SetString(kState, key, obj.c_str());
       SetDataDir("\\save\\game");
       return gc_ObjSet.Save(obj.c_str(), 1);
     }},
    {"Bgm", [](const StateLoad& in) { gc_Music.Play(StateName(in.ini, in.key).c_str()); },
     [](TIniFile& ini, const char* key) {
       ini.SetString(kState, key, gc_Music.GetName().c_str());
       return 1;
     }},
    {"Timer", [](const StateLoad& in) { gc_Timer.Load(in.ini, kState); },
     [](TIniFile& ini, const char*) {
       gc_Timer.Save(ini, kState);
       return 1;
     }},
    {"CameraX", [](const StateLoad& in) { in.camera[0] = CameraKey(in.ini, in.key); },
     [](TIniFile& ini, const char* key) {
       ini.SetInt(kState, key, Map.GetCameraX());
       return 1;
     }},
    {"CameraY", [](const StateLoad& in) { in.camera[1] = CameraKey(in.ini, in.key); },
     [](TIniFile& ini, const char* key) {
       ini.SetInt(kState, key, Map.GetCameraY());
       return 1;
     }},
};

// The description written whole and flushed beside its place, handed to the slot's batch. 1, or
// 0 when it could not be written.
int WriteGameSaveIni(int slot, plat::FileBatch& batch) {
  TIniFile ini;
  int ok = 0;
  if (ini.SetPath(DescName(slot).c_str())) {
    const TNpc* n = gc_Player.Npc();
    const std::string stamp = SaveWriteTime(plat::LocalNow(), n ? n->m_sLevel : 0);
    ini.SetString(save_slot::kDescSection, save_slot::kWriteTimeKey, stamp.c_str());
    ok = ini.Save(&batch);
    ini.Close();
  }
  ini.Clear();
  return ok;
}

// The slot's mark, put in and flushed: from here on a kill leaves a slot that the next look at
// it finishes. It keeps the stamp the slot shows now, which its row shows while the new shot
// waits beside its place (game/play/saveslot.h). A mark that went in but whose flush failed goes
// again before the files beside it do: a kill must never find it with only some of them.
int WriteMark(int slot) {
  const std::string name = GetRootPath() + save_slot::MarkName(slot);
  const std::string text = save_slot::MarkText(slot);
  plat::File mark;
  if (mark.CreateBeside(name) && mark.Write(text.data(), text.size()) == text.size() && mark.CommitFlushed()) return 1;
  mark.Close();
  plat::RemoveFile(name);
  DebugLog("Error Save file %s", save_slot::MarkName(slot).c_str());
  return 0;
}

// A directory the slot needs, made now and flushed in its parent when it is not there yet; 0,
// with the directory named, when it cannot be made or its parent's flush failed.
int SlotDirMade(const std::string& dir) {
  if (plat::MakeDirFlushed(GetRootPath() + dir)) return 1;
  DebugLog("Error Save file %s", dir.c_str());
  return 0;
}

// The slot as one unit: its package, its description and its shot (when given) are written whole
// and flushed beside their places before any of them goes in, so that a failure at any of them
// leaves all three as they were; then the slot's mark goes in, they are put in place one after
// another, each directory flushed after its file, the shot last, since it marks the slot as used,
// and the slot's recovery removes the mark (game/play/saveslot.h). A placement the disk refuses
// leaves it and the rest beside with the mark: the recovery tries them once more at once, and a
// slot it finishes holds this save whole. A directory flush that fails fails the save: before the
// mark is in and flushed, every old file stays as it was; after a placement, the mark and the
// rest beside stay for the next look at the slot, which finishes it (the new save is already
// partly in place, and a flush that failed once proves nothing when it is tried again at once).
// A directory made for the slot is flushed in its parent. 1 when all three are in place, each
// directory flushed.
int WriteSlot(int slot, TsBmp16* shot) {
  if (!SlotDirMade("\\Save") || !SlotDirMade(SlotDir(slot)) || (shot && !SlotDirMade(save_slot::kShotDir))) return 0;
  plat::FileBatch batch;
  if (!BuildPackFile("\\save\\Game", PackName(slot).c_str(), &batch) || !WriteGameSaveIni(slot, batch)) return 0;
  if (shot && !shot->Save(save_slot::ShotName(slot).c_str(), &batch)) return 0;
  if (!WriteMark(slot)) return 0;
  const plat::FileBatch::Put put = batch.PutInPlace();
  if (put.placed == plat::Placed::Unflushed) {
    const std::string root = GetRootPath();
    const bool below = put.file.compare(0, root.size(), root) == 0;
    DebugLog("Error Save file %s", put.file.c_str() + (below ? root.size() : 0));
    return 0;
  }
  // Done: the recovery only removes the mark; refused: it tries the rest once more.
  if (!save_slot::RecoverSlot(slot)) return 0;
  RemoveFilesBut(SlotDir(slot), PackFile(slot), save_slot::kDescFile);
  return 1;
}

// Every owner brings the working directory up to date, each file written whole or not at all.
// All of them write even when one fails; 1 when every one was written.
int SaveOwners(TGame& game) {
  int ok = Map.SaveGoods();
  ok = LittleMap.SaveSeen() && ok;
  ok = game.SaveState(kGameIni) && ok;
  ok = TOption::Save(kGameIni) && ok;
  ok = gc_Player.Save("\\save\\game\\player.ini") && ok;
  ok = gc_FlySet.Save("\\save\\game\\proj.ini") && ok;
  ok = gc_GuiMemo.Save("\\save\\game\\Memo.txt") && ok;
  ok = gc_Duel.SaveData() && ok;
  return ok;
}

}  // namespace

std::string SaveWriteTime(const plat::LocalTime& t, int level) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d %02d/%02d/%02d \xB5\xA5\xAF\xC5:%d",  // 等級:
                t.hour, t.minute, t.second, t.month, t.day, ((t.year % 100) + 100) % 100, level);
  return text;
}

int TGame::NewGame() {
  GuiPanels::CloseAll();
  TOption::ShowLittleMap = 0;
  EndWideScreen();
  GuiHud::ShowBars();
  TOption::SetFadeLum(0);
  Clear();
  gc_Duel.Clear();
  gc_Duel.Reset();
  gc_ScriptRunner.ClearQueue();
  gc_ScriptRunner.Push(kNewGameScript);
  SetGameState(GS_PLAY);
  return 1;
}

int TGame::CheckNewGameScript() {
  if (ScriptFileReadable(kNewGameScript)) return 1;
  DebugLog("NewGame.txt Load fail !");
  return 0;
}

int TGame::Load(int slot) {
  if (slot < 0 || slot > 8) return 0;
  // A script's changes belong to the game being left, as if written at once.
  FlushScriptVars();
  if (slot > 0) {
    // A slot the disk will not finish is in doubt: its package may be newer than what the
    // screen shows of it.
    if (!save_slot::RecoverSlot(slot)) {
      DebugLog("TGame::Load(%d) Failed", slot);
      return 0;
    }
    SetDataDir(SlotDir(slot));
    if (!FileExists(ResolvePath("Save" + std::to_string(slot) + ".Dat"))) return 0;
    if (!UnpackSlot(slot)) {
      DebugLog("TGame::Load(%d) Failed", slot);
      return 0;
    }
    Clear();
  }
  // The letterbox of a cut scene, a duel and the snow belong to the game they were in: no game
  // keeps its snow, and a map's script starts it again as the player comes in.
  EndWideScreen();
  gc_Duel.Clear();
  gc_Weather.SetState(2);
  gc_Mouse.CancelDrag();
  DeleteDirFiles(kWorkDir, "*", "*");
  gc_Player.ClearPartners();
  // The game is set up anew: what the last one lacked no longer counts, what this one lacks does,
  // and so does every file a reader finds there and not whole from here on.
  m_SetUpShort.clear();
  ClearReadFaults();
  m_nSetUpMapFails = Map.GetShortLoads();
  if (slot > 0) {
    MoveUnpacked(m_SetUpShort);
  } else {
    const bool listed = CopyListedFiles(kInitDir, kWorkDir);
    if (!listed) {
      TSaveDirs(0);
      plat::RemoveFile(GetRootPath() + "\\Save\\Game\\Filelist.ini");
    }
    // A file the copies could not bring whole (named as it failed), or that does not read
    // whole, is named (again).
    NameShortCopies(listed, m_SetUpShort);
  }
  LittleMap.ForgetPosition();
  TOption::Load(kGameIni);
  if (!LoadState(kGameIni, slot > 0)) return 0;
  SetNpcAISwitch(1);
  gc_Player.Load("\\save\\game\\player.ini");
  RestoreCamera(m_nLoadCameraX, m_nLoadCameraY);
  Map.LoadGoods();
  gc_FlySet.Load("\\save\\game\\proj.ini");
  gc_GuiMemo.Load("\\save\\game\\Memo.txt");
  gc_Duel.LoadData();
  GuiPanels::RefreshState();
  m_sEnemy = 0;
  gc_Timer.Resume();
  return 1;
}

int TGame::Save(int slot, TsBmp16* shot) {
  if (!save_slot::Valid(slot)) return 0;
  // The slot is replaced only by a whole new one: a game that was not set up whole, a working
  // directory that an owner could not bring up to date, or whose files would not load, keeps the
  // last save, and so does a failure at any of the slot's files. What an earlier save left
  // between its placements is finished first; a slot the disk will not finish is not saved over
  // (its mark would have this save's files put in before they were all written).
  if (!save_slot::RecoverSlot(slot) || !FlushScriptVars() || !SaveOwners(*this) || !WorkFilesWhole() ||
      !WriteSlot(slot, shot)) {
    DebugLog("TGame::Save(%d) Failed", slot);
    return 0;
  }
  return 1;
}

int TGame::WorkFilesWhole() {
  // What the game's setting up left short, and what a reader found short in the working
  // directory since: the game plays on without it, and a save would write that game over a good
  // one. The owners may have written such a file anew since, from the nothing they read: it is
  // still short.
  int ok = m_SetUpShort.empty();
  for (const std::string& name : m_SetUpShort) DebugLog("The File \"%s\" read error!", name.c_str());
  for (const std::string& path : ReadFaultsIn(kWorkDir)) {
    DebugLog("The File \"%s\" read error!", path.substr(path.find_last_of("\\/") + 1).c_str());
    ok = 0;
  }
  // A map that did not load leaves the game without its ground and the slot without its name;
  // one whose objects were not all read, the slot without them.
  if (Map.GetShortLoads() != m_nSetUpMapFails) {
    DebugLog("TGame::Save: a map asked for did not load whole");
    ok = 0;
  }
  return SavedFilesWhole(kWorkDir) && ok;
}

int TGame::LoadState(const char* file, int savedGame) {
  TIniFile ini;
  if (!file || !ini.LoadPackedFilled(file)) {
    DebugLog("TGame::LoadState(%s) Failed", file ? file : "");
    return 0;
  }
  int32_t camera[2] = {-1, -1};
  for (const StateRow& row : kStateRows) row.load({ini, row.key, savedGame, camera});
  m_nLoadCameraX = camera[0];
  m_nLoadCameraY = camera[1];
  return 1;
}

int TGame::SaveState(const char* file) {
  TIniFile ini;
  if (!file || !ini.LoadPacked(file)) {
    DebugLog("TGame::SaveState(%s) Failed", file ? file : "");
    return 0;
  }
  int ok = 1;
  for (const StateRow& row : kStateRows) ok = row.save(ini, row.key) && ok;
  return ini.SavePacked() && ok;
}

void TGame::Clear() {
  // The world goes with what its maps did not load.
  m_nSetUpMapFails = Map.GetShortLoads();
  gc_NpcSet.Clear();
  gc_Player.Clear();
  gc_ObjSet.Clear();
  gc_FlySet.Clear();
  gc_FlyDrsLib.FreeAll();
  gc_MpcLib.UnloadAll();
  gc_ImgLib.PurgeAll();
  Map.Clear();
}

void TSaveDirs(int slot) {
  const std::string source = ResolvePath(slot > 0 ? SlotDir(slot) + "\\" : std::string("\\ini\\GameInit\\"));
  const std::string target = ResolvePath("\\save\\game\\");
  plat::MakeDir(target);
  plat::MakeDir(source);
  CopyChangedFiles(source.c_str(), target.c_str());
}

void CopyChangedFiles(const char* source, const char* target) {
  if (!source || !target) return;
  std::vector<plat::DirEntry> entries;
  // The listing holds neither "." nor ".."; every regular file is a candidate.
  if (!plat::ListDir(source, &entries)) return;
  for (const plat::DirEntry& e : entries) {
    if (e.kind != plat::PathKind::File) continue;
    const std::string from = std::string(source) + e.name, to = std::string(target) + e.name;
    int64_t fromTime = 0, toTime = 0;
    if (!plat::FileTime(from, &fromTime)) continue;
    if (plat::FileTime(to, &toTime) && toTime == fromTime) continue;
    if (plat::CopyFile(from, to)) plat::SetFileTime(to, fromTime);
  }
}
