// Saving and loading the game. Everything of a running game that must survive a save lives as
// files in the working directory "\Save\Game"; each owner writes and reads its own files there,
// and these operations decide when, in which order, and move the directory into and out of the
// eight save slots. Slot n (1 to 8) is "\Save\s<n>" with the package "Save<n>.dat" (the whole
// working directory) and the description "GameSave.ini" ([State] WriteTime); slot 0 is a new
// game's initial state, "\Ini\GameInit" with its FileList.ini, copied file by file.
//
// The members of TGame (game/play/game.h):
//   NewGame()   the frame of game state 0: panels closed, the little map off, a cut scene's
//               letterbox ended, the HUD's bars shown, fade level 0; the world cleared and the
//               duel reset; the script queue holding only "\script\common\NewGame.txt"; state 1.
//               Nothing fills the working directory: the script's LoadGame(0) does. 1.
//   Load(slot)  0 for a slot outside 0 .. 8. A slot's package is unpacked into a directory of its
//               own and checked (whole, with a readable game.ini) before anything of the running
//               game changes: a missing or damaged package gives 0 and leaves the game as it was.
//               Then the world is cleared, a cut scene's letterbox ended, the working directory
//               replaced, and every owner reads its part back: options, [State] (map, characters,
//               objects, music, timer), the player, the map's goods, the flying objects, the memo,
//               the duel; the enemy bar none, the timer resumed. A slot's object file holds every
//               object that was live, the map's own among them, and takes the place of what the
//               map put down. Slot 0 (after a new game) copies "\Ini\GameInit" instead, whose
//               object file is read as LoadObj reads one, keeping the map's loops.
//               A slot's files are checked by their owners' own readers as the load reads them
//               back (game.ini and player.ini there); one there and not whole refuses the slot.
//               Every file the setting up could not bring whole (the copy of "\Ini\GameInit"
//               and its fallback, or moving a slot's checked files in), every file of the
//               working directory a reader finds there and not whole from the set-up on
//               (engine/data/readfault.h), and a map asked for that did not load whole make the
//               game short: it cannot be saved until a load sets one up whole. A file of
//               "\Ini\GameInit" that a slot does not hold is named ("TGame::Load(%d) lacks %s"). A slot a kill or a
//               refused placement left between its writes is first made whole
//               (game/play/saveslot.h); one the disk still will not finish is not loaded (0,
//               "TGame::Load(%d) Failed").
//               0 when game.ini's [State] cannot be read (what was read so far stays). The caller
//               sets the game state.
//   Save(slot, shot)  only 1 .. 8. Every owner brings the working directory up to date (each
//               file written whole or not at all, none flushed), and the files a load of the slot
//               reads must read whole, by the load's own check, and the game must not be short
//               (each file that made it so is named again). Then the slot is
//               written as one unit: the package, GameSave.ini and the shot (when given,
//               "\save\shot\S<n-1>.bmp") each written whole and flushed beside its place, and
//               only when all three are there, the slot's mark put in (keeping the slot's old
//               stamp), the three put in place one after another, the shot last, each directory
//               flushed after, and the mark removed; the slot's other files go. A directory the
//               slot needs and lacks is made and flushed in its parent. A failure anywhere before
//               the mark is in and flushed (a directory flush among them) leaves the slot's three
//               files as they were, is logged ("TGame::Save(%d) Failed", after the line naming
//               the file or directory) and gives 0; so does a slot outside 1 .. 8. A placement
//               the disk refuses, or a directory flush that fails after one, gives 0 too, with
//               the mark and the files not yet in place kept beside: the next recovery of the
//               slot finishes it (a refused placement is tried once more at once; a save it
//               finishes gives 1). A slot whose recovery the disk still refuses is not saved
//               over (0, before any owner writes).
//   LoadState(file), SaveState(file)  game.ini [State], one table of keys walked by both (Map,
//               Npc, Obj, Bgm and the timer's keys, in that order); "TGame::LoadState(%s) Failed" and
//               "TGame::SaveState(%s) Failed" when the file cannot be read (SaveState then writes
//               nothing: game.ini comes from slot 0 or a loaded slot). 1 or 0 (SaveState also 0
//               when game.ini, the character file or the object file could not be written). A
//               character or object set that no file holds (cleared, or a map loaded without its
//               file) is saved under the map's file name with ".npc" or ".obj" after it.
//   Clear()     empties the world: characters, player, objects, flying objects and their
//               definitions, sprites and images, the map; a map that did not load before no
//               longer counts.
//
// The names that [State] and FileList.ini give are file names below the working directory; a
// name that would leave the game's root is refused by the file layer and loads as a missing file.
#pragma once

#include <string>

#include "platform/system.h"

// GameSave.ini's WriteTime: "HH:MM:SS MM/DD/YY " and the Big5 label "等級:" with the level. A save
// is stamped with the clock's local time, plat::LocalNow.
std::string SaveWriteTime(const plat::LocalTime& t, int level);

// Copies slot n's directory ("\save\S<n>\", or "\ini\GameInit\" for 0 and below) into
// "\save\game\" with CopyChangedFiles, both directories made first.
void TSaveDirs(int slot);
// Every file of the source directory (a full game path ending in a backslash) that the target
// directory lacks or holds with another change time is copied over, stamped with the source's
// time. Subdirectories are passed over.
void CopyChangedFiles(const char* source, const char* target);
