// The real program over damaged copies of the sample tree, one row per kind of file: the file is
// cut short, a byte of it flipped, emptied, or it is missing. Whatever the damage, the program ends as it
// should (exit code 0 after its frames, 1 when the start cannot go on), never by a signal, a
// sanitizer's report or a timeout; debug.txt names the file that failed (but for the kinds whose
// readers stay silent); and a saved slot whose files are refused is left as it was, byte for
// byte, with the load screen still open. The rows run side by side, each program on its own copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/inifile.h"
#include "engine/data/lzo.h"
#include "engine/data/pack.h"
#include "engine/data/packbuild.h"
#include "engine/data/paths.h"
#include "platform/files.h"
#include "tests/game/sample_save.h"
#include "tests/support/test_support.h"
#include "tools/writers/ini_writer.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/pack_writer.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// What the program is given to do.
enum class Play {
  kStart,         // starts and shows the title
  kNewGame,       // New Game on the title, then a while in the town (a dart thrown)
  kLoadSlot,      // Load on the title, then L: slot 1, a game saved as it begins
  kTalk,          // New Game, then a run to the doctor and his talk
  kLevelUp,       // New Game, then the ice ring cast at the bandits until the hero gains a level
  kMovie,         // the title's team button, which plays the team's movie
  kSave,          // slot 1 as kLoadSlot finds it, then New Game and a save into it through the menu
  kNewGameSave,   // New Game, a while in the town, then saved into slot 1
  kLoadSlotSave,  // slot 1 loaded as kLoadSlot does, then saved into it again
};

// kEmpty: the file left there with nothing in it. kSet: INI keys of the file given new values;
// kPoke: 32-bit little-endian numbers written over the file's bytes. kDiskFull: the disk fills
// while the file is written (GAME_DISK_FULL), after at bytes. kPacked: the file moves into a
// package of its own, \Data\Extra.dat, that Game.ini lists after the main one, and the data of
// its blocks is damaged: it is there but does not unpack.
enum class Harm { kNone, kCut, kFlip, kRemove, kEmpty, kSet, kPoke, kDiskFull, kPacked };

struct Row {
  const char* name;
  // Below the tree's root; "slot:NAME" is the file NAME inside slot 1's package.
  const char* file;
  Harm harm;
  // kCut: bytes kept (0: half the file, below 0: that many bytes off its end); kFlip: the byte
  // whose bits are all flipped. kEmpty leaves the file there with nothing in it.
  long at;
  Play play;
  int exitCode;
  // Texts debug.txt holds ("|" between two of them); null for a kind whose reader stays silent.
  const char* logged;
  // kSet: the keys, "Section/Key=value"; kPoke: the numbers, "offset=value"; "|" between two.
  const char* values = nullptr;
  // After a play that saves: numbers of the files saved in slot 1 and the ranges they must lie
  // in, "file:Section/Key=lo..hi" with "|" between two.
  const char* saved = nullptr;
};

// clang-format off
const Row kRows[] = {
    // The undamaged tree: a new game logs no failure (its knight records are there, a thrown dart
    // flies), and slot 1 loads.
    {"Sound",               nullptr,                        Harm::kNone,   0, Play::kNewGame,  0, nullptr},
    {"SoundSlot",           nullptr,                        Harm::kNone,   0, Play::kLoadSlot, 0, "Map::Load(\"town.map\",0)"},
    // The start's script: without it whole the start ends, as without a font.
    {"StartScriptMissing",  "script/common/title.txt",      Harm::kRemove, 0, Play::kStart,    1, "title.txt Load fail !|Game engine init failed"},
    {"StartScriptUnread",   "script/common/title.txt",      Harm::kPacked, 0, Play::kStart,    1, "title.txt Load fail !|Game engine init failed"},
    // Its last statement without its ';' is a statement all the same: the title shows, and its
    // New Game button starts a game.
    {"StartScriptNoLastSemicolon", "script/common/title.txt", Harm::kCut, -3, Play::kNewGame,  0, "Map::Load(\"town.map\",0)"},
    // A new game's files.
    {"NewPlayerMissing",    "ini/GameInit/player.ini",      Harm::kRemove, 0, Play::kNewGame,  0, "Cant't open player.ini"},
    {"NewGameIniMissing",   "ini/GameInit/game.ini",        Harm::kRemove, 0, Play::kNewGame,  0, "TGame::LoadState(\\save\\game\\game.ini) Failed"},
    {"NewGoodsCut",         "ini/GameInit/Goods.dat",       Harm::kCut,    0, Play::kNewGame,  0, "The File \"Goods.dat\" read error!"},
    // The town's map file: its tiles cut (refused), its last object record cut (the map plays
    // without it), its mark flipped.
    {"MapTilesCut",         "Map/town.map",                 Harm::kCut, 2000, Play::kNewGame,  0, "Error Load Map file town.map"},
    {"MapObjectsCut",       "Map/town.map",                 Harm::kCut,  -10, Play::kNewGame,  0, "Erro Load Obj!|Map file town.map: its objects are not all read"},
    {"MapFlipped",          "Map/town.map",                 Harm::kFlip,   0, Play::kNewGame,  0, "Error Load Map file town.map"},
    // A saved slot whose player files or map do not read whole is refused as it is.
    {"SlotPlayerCut",       "slot:player.ini",              Harm::kCut,    0, Play::kLoadSlot, 0, "The File \"player.ini\" read error!|TGame::Load(1) Failed"},
    {"SlotGoodsCut",        "slot:Goods.dat",               Harm::kCut,  -40, Play::kLoadSlot, 0, "The File \"Goods.dat\" read error!|TGame::Load(1) Failed"},
    {"SlotGoodsFlipped",    "slot:Goods.dat",               Harm::kFlip,   0, Play::kLoadSlot, 0, "The File \"Goods.dat\" read error!|TGame::Load(1) Failed"},
    {"SlotMapCut",          "Map/town.map",                 Harm::kCut, 2000, Play::kLoadSlot, 0, "Error Load Map file town.map|TGame::Load(1) Failed"},
    {"SlotMapObjectsCut",   "Map/town.map",                 Harm::kCut,  -10, Play::kLoadSlot, 0, "Map::Load(\"town.map\",0)|Erro Load Obj!"},
    // The lying goods of a saved slot's map: refused as the rest, a save of the slot would lose them.
    {"SlotMapGoodsCut",     "slot:132132111.Itm",           Harm::kCut,  -40, Play::kLoadSlot, 0, "Error Load Goods file \\Save\\Load\\132132111.Itm|TGame::Load(1) Failed"},
    {"SlotMapGoodsFlipped", "slot:132132111.Itm",           Harm::kFlip,   0, Play::kLoadSlot, 0, "Error Load Goods file \\Save\\Load\\132132111.Itm|TGame::Load(1) Failed"},
    // INI text cut short: what the file holds up to the cut is read, and the file is named.
    {"FileListCut",         "ini/GameInit/FileList.ini",    Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\Ini\\GameInit\\FileList.ini"},
    {"TrapsCut",            "ini/GameInit/Traps.ini",       Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\Save\\game\\Traps.ini"},
    // The talk file cut inside the doctor's first line (half of it ends at a line's end).
    {"TalkCut",             "script/map/town/Talk.txt",     Harm::kCut,  298, Play::kTalk,     0, "Error Load INI file \\script\\map\\town\\Talk.txt"},
    {"LayoutCut",           "ini/ui/title/NewGameBtn.ini",  Harm::kCut,    0, Play::kStart,    0, "Error Load INI file \\ini\\ui\\title\\NewGameBtn.ini"},
    {"MagicCut",            "ini/magic/icering.ini",        Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\ini\\magic\\icering.ini"},
    {"LevelCut",            "ini/level/level-hard.ini",     Harm::kCut,    0, Play::kLevelUp,  0, "Error Load INI file \\ini\\level\\level-hard.ini"},
    {"GoodsIniCut",         "ini/Goods/Dart.ini",           Harm::kCut,    0, Play::kNewGame,  0, "Error Load INI file \\ini\\Goods\\Dart.ini"},
    // Sprites and shadows are read whole when first drawn: a cut one fails there.
    {"SpriteCut",           "Gfx/Character/hero_stand.mpc", Harm::kCut,    0, Play::kNewGame,  0, "Error Load MPC file \\Gfx\\Character\\hero_stand.mpc"},
    {"SpriteFlipped",       "Gfx/Character/hero_stand.mpc", Harm::kFlip,   0, Play::kNewGame,  0, "the file \\Gfx\\Character\\hero_stand.mpc is not MPC file!"},
    {"ShadowCut",           "Gfx/Character/hero_stand.shd", Harm::kCut,    0, Play::kNewGame,  0, "Error Load SHD file \\Gfx\\Character\\hero_stand.shd"},
    {"SoundCut",            "sound/whoosh.wav",             Harm::kCut,    0, Play::kNewGame,  0, "Error Load WAV file \\sound\\whoosh.wav"},
    {"FontCut",             "font/HZK16.FNT",               Harm::kCut,    0, Play::kStart,    1, "HZK16.FNT Load fail !|Game engine init failed"},
    // Positions far off the map are held to it as they are read, without a word: the hero stands
    // on its edge, the frames run, and the saved slot keeps the positions held.
    {"NewHeroFarOff",       "ini/GameInit/player.ini",      Harm::kSet,    0, Play::kNewGameSave,  0, nullptr,
     "Init/MapX=2147483647|Init/MapY=2147483647", "player.ini:Init/MapX=39..39|player.ini:Init/MapY=87..87"},
    {"SlotHeroFarOff",      "slot:player.ini",              Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "Init/MapX=2147483647|Init/MapY=-2147483648", "player.ini:Init/MapX=39..39|player.ini:Init/MapY=0..0"},
    {"SlotNpcFarOff",       "slot:town.npc",                Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "NPC000/MapX=-2147483648|NPC000/MapY=2147483647", "town.npc:NPC000/MapX=0..0|town.npc:NPC000/MapY=87..87"},
    {"SlotObjFarOff",       "slot:town.obj",                Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "OBJ000/MapX=2147483647|OBJ000/MapY=2147483647", "town.obj:OBJ000/MapX=39..39|town.obj:OBJ000/MapY=87..87"},
    // Numbers at the ends of 32 bits are held to what their fields and sums take, without a word:
    // no sum overflows, and the saved slot keeps the numbers held.
    {"SlotHeroNumbersAtEnds", "slot:player.ini",            Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "Init/Life=2147483647|Init/LifeMax=2147483647|Init/Thew=2147483647|Init/ThewMax=2147483647|"
     "Init/Mana=-2147483648|Init/Attack=2147483647|Init/Defend=-2147483648|Init/Evade=2147483647|"
     "Init/Level=2147483647|Init/Exp=2147483647|Init/LevelUpExp=2147483647|Init/Money=2147483647|"
     "Init/MaxArrowNum=2147483647|Init/ExpPrevUp=-2147483648|Init/ArrowNum=2147483647|Init/AddBlood=2147483647",
     "player.ini:Init/Life=0..999999999|player.ini:Init/LifeMax=0..999999999|player.ini:Init/Mana=-999999999..0|"
     "player.ini:Init/Attack=0..999999999|player.ini:Init/Defend=-999999999..0|player.ini:Init/Evade=0..32767|"
     "player.ini:Init/Level=1..32767|player.ini:Init/Exp=0..999999999|player.ini:Init/MaxArrowNum=0..32767|"
     "player.ini:Init/ExpPrevUp=-999999999..0|player.ini:Init/ArrowNum=0..32767|player.ini:Init/AddBlood=0..999999999"},
    // The same in a new game, the bottom bar's experience less the last level's among them.
    {"NewHeroNumbersAtEnds", "ini/GameInit/player.ini",     Harm::kSet,    0, Play::kNewGameSave,  0, nullptr,
     "Init/Exp=2147483647|Init/ExpPrevUp=-2147483648|Init/LevelUpExp=-2147483648|Init/AddBlood=-2147483648",
     "player.ini:Init/ExpPrevUp=-999999999..0|player.ini:Init/Exp=0..999999999|"
     "player.ini:Init/LevelUpExp=-999999999..999999999|player.ini:Init/AddBlood=-999999999..0"},
    {"LevelFileAtEnds",     "ini/level/level-hard.ini",     Harm::kSet,    0, Play::kLevelUp,      0, nullptr,
     "Level2/LevelUpExp=2147483647|Level2/LifeMax=2147483647|Level2/ThewMax=-2147483648|Level2/Attack=2147483647|"
     "Level2/Defend=2147483647|Level2/Evade=2147483647|Level3/LevelUpExp=-2147483648"},
    {"LayoutAtEnds",        "ini/ui/title/NewGameBtn.ini",  Harm::kSet,    0, Play::kStart,        0, nullptr,
     "Init/Left=2147483647|Init/Top=-2147483648|Init/Width=7440000307|Init/Height=2147483647"},
    {"TimerAtEnd",          "ini/GameInit/game.ini",        Harm::kSet,    0, Play::kNewGameSave,  0, nullptr,
     "State/Timer=-2147483648|State/TimerEnable=1", "game.ini:State/Timer=0..0"},
    {"SlotSoundOptionsAtEnds", "slot:game.ini",             Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "Option/SoundVolume=-2147483648|Option/MuiscVolume=2147483647",
     "game.ini:Option/SoundVolume=-10000..0|game.ini:Option/MuiscVolume=-10000..0"},
    // A boosted bandit's numbers scaled by the boost.
    {"SlotNpcNumbersAtEnds", "slot:town.npc",               Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "NPC006/SpecialKind=4|NPC006/Attack=2147483647|NPC006/Life=2147483647|NPC006/AttackLevel=32767",
     "town.npc:NPC006/Attack=0..999999999|town.npc:NPC006/Life=0..999999999|town.npc:NPC006/SpecialKind=4..4"},
    // However many characters a file claims, the hero keeps his record.
    {"SlotNpcCountAtEnd",   "slot:town.npc",                Harm::kSet,    0, Play::kLoadSlotSave, 0, nullptr,
     "Head/Count=2147483647", "player.ini:Init/Kind=3..3|town.npc:Head/Count=0..198"},
    // The hero's sprite: its width and height (bytes 68 and 72), its anchor (92) and base (100).
    {"SpriteHeaderAtEnds",  "Gfx/Character/hero_stand.mpc", Harm::kPoke,   0, Play::kNewGame,      0, nullptr,
     "68=2147483647|72=2147483647|92=2147483648|100=0"},
    // Pictures, run-length images, music and movies fail without a word.
    {"PictureCut",          "Gfx/ui/title/title.bmp",       Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"Bm16Cut",             "Gfx/ui/Progress/Loading1.bm16", Harm::kCut,   0, Play::kNewGame,  0, nullptr},
    {"RpcCut",              "Gfx/ui/title/Button.rpc",      Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"MusicCut",            "music/title.mp3",              Harm::kCut,    0, Play::kStart,    0, nullptr},
    {"MovieCut",            "Movies/WorkTeam.avi",          Harm::kCut,    0, Play::kMovie,    0, nullptr},
    // A write that stops half way keeps the old file; any of the slot's files, or an owner's file,
    // that cannot be written fails the save, and the slot keeps its last one, all three files.
    {"ShotDiskFull",        "Save/Shot/S0.bmp",             Harm::kDiskFull, 5000, Play::kSave, 0, "Error Save file \\save\\shot\\S0.bmp|TGame::Save(1) Failed"},
    {"PackageDiskFull",     "Save/s1/Save1.dat",            Harm::kDiskFull, 3000, Play::kSave, 0, "Error Save file \\Save\\s1\\Save1.dat|TGame::Save(1) Failed"},
    {"AboutDiskFull",       "Save/s1/GameSave.ini",         Harm::kDiskFull, 10, Play::kSave,   0, "Error Save file \\Save\\s1\\GameSave.ini|TGame::Save(1) Failed"},
    {"SaveOwnerDiskFull",   "Save/Game/player.ini",         Harm::kDiskFull, 20, Play::kSave,   0, "Error Save file \\save\\game\\player.ini|TPlayer::Save() Failed|TGame::Save(1) Failed"},
    // A new game whose copy of a file stops part way, or copies one that does not read whole,
    // names it; the save after it keeps the old slot.
    {"NewFieldNpcDiskFull", "ini/GameInit/field.npc",       Harm::kDiskFull, 100, Play::kSave,  0, "Error Save file \\Save\\Game\\field.npc|The File \"field.npc\" read error!|TGame::Save(1) Failed"},
    {"NewArenaNpcEmpty",    "ini/GameInit/arena.npc",       Harm::kEmpty,  0, Play::kSave,      0, "The File \"arena.npc\" read error!|TGame::Save(1) Failed"},
    {"NewFieldNpcCut",      "ini/GameInit/field.npc",       Harm::kCut,   -1, Play::kSave,      0, "The File \"field.npc\" read error!|TGame::Save(1) Failed"},
    // Each reader of what a save writes back, through the title, New Game and the menu's save:
    // a file it finds there and not whole makes the game short, and the save keeps the old slot.
    {"NewGameIniCut",       "ini/GameInit/game.ini",        Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\game.ini|TGame::Save(1) Failed"},
    {"NewPlayerCut",        "ini/GameInit/player.ini",      Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\player.ini|TGame::Save(1) Failed"},
    {"NewMagicCut",         "ini/GameInit/magic.ini",       Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\magic.ini|TGame::Save(1) Failed"},
    {"NewPartnerCut",       "ini/GameInit/partner.ini",     Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\partner.ini|TGame::Save(1) Failed"},
    {"NewBagCut",           "ini/GameInit/Goods.dat",       Harm::kCut,   -1, Play::kSave,      0, "Error Load Goods file \\Save\\Game\\Goods.dat|TGame::Save(1) Failed"},
    {"NewTownGoodsHalf",    "ini/GameInit/132132111.Itm",   Harm::kCut,    0, Play::kSave,      0, "Error Load Goods file \\Save\\Game\\132132111.Itm|TGame::Save(1) Failed"},
    {"NewTownObjCut",       "ini/GameInit/town.obj",        Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\town.obj|TGame::Save(1) Failed"},
    {"NewTrapsCut",         "ini/GameInit/Traps.ini",       Harm::kCut,   -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\Traps.ini|TGame::Save(1) Failed"},
    {"NewKnightRecordCut",  "ini/GameInit/KinghtRecord.ini", Harm::kCut,  -1, Play::kSave,      0, "Error Load INI file \\Save\\Game\\KinghtRecord.ini|TGame::Save(1) Failed"},
    {"NewMapMissing",       "Map/town.map",                 Harm::kRemove, 0, Play::kSave,      0, "Error Open Map file town.map|did not load whole|TGame::Save(1) Failed"},
    {"NewMapObjectsCut",    "Map/town.map",                 Harm::kCut,  -10, Play::kSave,      0, "its objects are not all read|did not load whole|TGame::Save(1) Failed"},
    // The same readers refuse a slot at its load, before the running game is touched.
    {"SlotKnightRecordCut", "slot:KinghtRecord.ini",        Harm::kCut,   -1, Play::kLoadSlot,  0, "Error Load INI file \\Save\\Load\\KinghtRecord.ini|TGame::Load(1) Failed"},
    {"SlotPartnerCut",      "slot:partner.ini",             Harm::kCut,   -1, Play::kLoadSlot,  0, "Error Load INI file \\Save\\Load\\partner.ini|TGame::Load(1) Failed"},
    {"SlotMemoCut",         "slot:Memo.txt",                Harm::kCut,   -1, Play::kLoadSlot,  0, "Error Load INI file \\Save\\Load\\Memo.txt|TGame::Load(1) Failed"},
    {"SlotProjEmpty",       "slot:proj.ini",                Harm::kEmpty,  0, Play::kLoadSlot,  0, "Error Load INI file \\Save\\Load\\proj.ini|TGame::Load(1) Failed"},
    {"SlotArenaNpcHalf",    "slot:arena.npc",               Harm::kCut,    0, Play::kLoadSlot,  0, "The File \"arena.npc\" read error!|TGame::Load(1) Failed"},
    // A file the new game's list names and its directory lacks: the save keeps the old slot.
    {"NewTownNpcMissing",   "ini/GameInit/town.npc",        Harm::kRemove, 0, Play::kSave,      0, "The File \"town.npc\" read error!|TGame::Save(1) Failed"},
    {"NewTrapsMissing",     "ini/GameInit/Traps.ini",       Harm::kRemove, 0, Play::kSave,      0, "The File \"Traps.ini\" read error!|TGame::Save(1) Failed"},
    // Files the game always writes with something in them: an empty one is named, and refuses a
    // slot as a cut one does.
    {"NewPlayerEmpty",      "ini/GameInit/player.ini",      Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\save\\game\\player.ini|Cant't open player.ini"},
    {"NewMagicEmpty",       "ini/GameInit/magic.ini",       Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\save\\game\\magic.ini"},
    {"NewGameIniEmpty",     "ini/GameInit/game.ini",        Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\save\\game\\game.ini|TGame::LoadState(\\save\\game\\game.ini) Failed"},
    {"NewGoodsEmpty",       "ini/GameInit/Goods.dat",       Harm::kEmpty,  0, Play::kNewGame,  0, "The File \"Goods.dat\" read error!"},
    {"NewFileListEmpty",    "ini/GameInit/FileList.ini",    Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\Ini\\GameInit\\FileList.ini|The File \"FileList.ini\" read error!"},
    {"NewNpcEmpty",         "ini/GameInit/town.npc",        Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\save\\game\\town.npc|TNpcSet::Load(town.npc) Failed"},
    {"NewObjEmpty",         "ini/GameInit/town.obj",        Harm::kEmpty,  0, Play::kNewGame,  0, "Error Load INI file \\save\\game\\town.obj|TObjSet::Load(town.obj) Failed"},
    {"NewGoodsMissing",     "ini/GameInit/Goods.dat",       Harm::kRemove, 0, Play::kNewGame,  0, "Cant't open Goods.dat"},
    {"SlotPlayerEmpty",     "slot:player.ini",              Harm::kEmpty,  0, Play::kLoadSlot, 0, "Error Load INI file \\Save\\Load\\player.ini|TGame::Load(1) Failed"},
    {"SlotMagicEmpty",      "slot:magic.ini",               Harm::kEmpty,  0, Play::kLoadSlot, 0, "Error Load INI file \\Save\\Load\\magic.ini|TGame::Load(1) Failed"},
    {"SlotGameIniEmpty",    "slot:game.ini",                Harm::kEmpty,  0, Play::kLoadSlot, 0, "Error Load INI file \\Save\\Load\\game.ini|TGame::Load(1) Failed"},
    {"SlotGoodsEmpty",      "slot:Goods.dat",               Harm::kEmpty,  0, Play::kLoadSlot, 0, "The File \"Goods.dat\" read error!|TGame::Load(1) Failed"},
    {"SlotFileListEmpty",   "slot:FileList.ini",            Harm::kEmpty,  0, Play::kLoadSlot, 0, "The File \"FileList.ini\" read error!|TGame::Load(1) Failed"},
    // A slot's character and object files and its traps: cut, empty or listed and missing, the
    // slot is refused; traps may be empty (no trap set).
    {"SlotNpcCut",          "slot:town.npc",                Harm::kCut,   -1, Play::kLoadSlot, 0, "The File \"town.npc\" read error!|TGame::Load(1) Failed"},
    {"SlotNpcFlipped",      "slot:town.npc",                Harm::kFlip,   0, Play::kLoadSlot, 0, "The File \"town.npc\" read error!|TGame::Load(1) Failed"},
    {"SlotNpcEmpty",        "slot:town.npc",                Harm::kEmpty,  0, Play::kLoadSlot, 0, "Error Load INI file \\Save\\Load\\town.npc|TGame::Load(1) Failed"},
    {"SlotNpcMissing",      "slot:town.npc",                Harm::kRemove, 0, Play::kLoadSlot, 0, "The File \"town.npc\" read error!|TGame::Load(1) Failed"},
    {"SlotObjCut",          "slot:town.obj",                Harm::kCut,   -1, Play::kLoadSlot, 0, "The File \"town.obj\" read error!|TGame::Load(1) Failed"},
    {"SlotObjEmpty",        "slot:town.obj",                Harm::kEmpty,  0, Play::kLoadSlot, 0, "Error Load INI file \\Save\\Load\\town.obj|TGame::Load(1) Failed"},
    {"SlotObjMissing",      "slot:town.obj",                Harm::kRemove, 0, Play::kLoadSlot, 0, "The File \"town.obj\" read error!|TGame::Load(1) Failed"},
    {"SlotFieldNpcCut",     "slot:field.npc",               Harm::kCut,   -1, Play::kLoadSlot, 0, "The File \"field.npc\" read error!|TGame::Load(1) Failed"},
    {"SlotTrapsCut",        "slot:Traps.ini",               Harm::kCut,   -1, Play::kLoadSlot, 0, "The File \"Traps.ini\" read error!|TGame::Load(1) Failed"},
    {"SlotTrapsMissing",    "slot:Traps.ini",               Harm::kRemove, 0, Play::kLoadSlot, 0, "The File \"Traps.ini\" read error!|TGame::Load(1) Failed"},
    {"SlotTrapsEmpty",      "slot:Traps.ini",               Harm::kEmpty,  0, Play::kLoadSlot, 0, "Map::Load(\"town.map\",0)"},
    {"NewTrapsEmpty",       "ini/GameInit/Traps.ini",       Harm::kEmpty,  0, Play::kNewGame,  0, nullptr},
    // The new game's script: missing or not unpacking, the start ends; ending in EnableInput
    // without its ';' or with a misspelt command (HideBottomWnd as HydeBottomWnd), the new
    // game plays, and the unknown command is named.
    {"NewGameScriptMissing", "script/common/NewGame.txt",   Harm::kRemove, 0, Play::kStart,    1, "NewGame.txt Load fail !|Game engine init failed"},
    {"NewGameScriptUnread", "script/common/NewGame.txt",    Harm::kPacked, 0, Play::kStart,    1, "NewGame.txt Load fail !|Game engine init failed"},
    {"NewGameScriptNoLastSemicolon", "script/common/NewGame.txt", Harm::kCut, -12, Play::kNewGame, 0, "Map::Load(\"town.map\",0)"},
    {"NewGameScriptUnknownCommand", "script/common/NewGame.txt", Harm::kPoke, 0, Play::kNewGame, 0,
     "Unknown script command \"HydeBottomWnd\" in \\script\\common\\NewGame.txt|Map::Load(\"town.map\",0)", "28=1701083464"},
    // Another script that does not unpack is named, and the game plays on.
    {"ScriptUnread",        "script/map/town/Healer.txt",   Harm::kPacked, 0, Play::kTalk,     0, "Error Load Script file \\script\\map\\town\\Healer.txt|Script File Open Failed !"},
    // A map header wider than its tile data (215 x 80 over 40 x 80 tiles): the trailing tiles
    // left out are empty, and the map plays.
    {"MapTrailingTilesLeftOut", "Map/town.map",             Harm::kFlip,  68, Play::kNewGame,  0, "Map file town.map holds 3520 of its 18920 tiles: the rest are empty"},
    {"SlotMapTrailingTilesLeftOut", "Map/town.map",         Harm::kFlip,  68, Play::kLoadSlot, 0, "Map::Load(\"town.map\",0)|Map file town.map holds 3520 of its 18920 tiles"},
};
// clang-format on

// The frames each play runs, and its input.
int Frames(Play p) {
  switch (p) {
    case Play::kStart: return 60;
    case Play::kNewGame: return 260;
    case Play::kLoadSlot: return 160;
    case Play::kTalk: return 440;
    case Play::kLevelUp: return 1200;
    case Play::kMovie: return 120;
    case Play::kSave: return 400;
    case Play::kNewGameSave: return 320;
    case Play::kLoadSlotSave: return 220;
  }
  return 0;
}
std::string Input(Play p) {
  const std::string kNewGame = NewGameInput();
  switch (p) {
    case Play::kStart: return "";
    case Play::kNewGame:
      // New Game; in the town the hero throws the dart of quick slot 5 towards the right.
      return NewGameInput() + "150 move 600 300\n160 key down 5\n161 key up 5\n";
    case Play::kLoadSlot:
      return "10 move 648 324\n12 button down left\n13 button up left\n50 key down L\n51 key up L\n";
    case Play::kTalk:
      // A run north-east and a double click on the doctor: his talk opens at about frame 410.
      return std::string(kNewGame) +
             "130 move 780 30\n132 button down left\n133 button up left\n134 button down left\n135 button up left\n"
             "295 move 705 45\n297 button down left\n298 button up left\n299 button down left\n300 button up left\n";
    case Play::kLevelUp: {
      // Ctrl+2 picks the ice ring; down the road to the bandits by the south gate, casting it.
      std::string s = std::string(kNewGame) +
                      "250 key down Left_Ctrl\n252 key down 2\n254 key up 2\n256 key up Left_Ctrl\n"
                      "320 key down Keypad_2\n460 key up Keypad_2\n470 move 430 250\n";
      for (int f = 480; f < 1160; f += 40)
        s += std::to_string(f) + " button down right\n" + std::to_string(f + 2) + " button up right\n";
      return s;
    }
    case Play::kMovie: return "10 move 648 492\n12 button down left\n13 button up left\n";
    case Play::kSave: return std::string(kNewGame) + sample_save::SaveFrom(300);
    case Play::kNewGameSave: return Input(Play::kNewGame) + sample_save::SaveFrom(200);
    case Play::kLoadSlotSave: return Input(Play::kLoadSlot) + sample_save::SaveFrom(120);
  }
  return "";
}

bool LoadsSlot(Play p) { return p == Play::kLoadSlot || p == Play::kLoadSlotSave; }

// The parts of a text between its "|".
std::vector<std::string> Parts(const std::string& text) {
  std::vector<std::string> parts;
  for (size_t at = 0; at <= text.size();) {
    const size_t bar = std::min(text.find('|', at), text.size());
    parts.push_back(text.substr(at, bar - at));
    at = bar + 1;
  }
  return parts;
}

// INI text with "Section/Key=value" set: the key's line replaced, or added first in its section
// (the section added at the end when missing).
std::string SetKeys(std::string text, const std::string& keys) {
  for (const std::string& k : Parts(keys)) {
    const size_t slash = k.find('/'), eq = k.find('=');
    const std::string section = Cat("[", k.substr(0, slash), "]\r\n"), key = k.substr(slash + 1, eq - slash - 1);
    size_t at = text.find(section);
    if (at == std::string::npos) {
      text += section;
      at = text.size() - section.size();
    }
    at += section.size();
    const size_t end = std::min(text.find("\r\n[", at), text.size());
    size_t line = at;
    while (line < end && text.compare(line, key.size() + 1, key + "=") != 0) line = text.find("\r\n", line) + 2;
    const std::string entry = k.substr(slash + 1) + "\r\n";
    if (line < end)
      text.replace(line, text.find("\r\n", line) + 2 - line, entry);
    else
      text.insert(at, entry);
  }
  return text;
}

// The text of an INI file, plain or LZPK.
std::string IniText(const std::string& bytes, bool* packed) {
  *packed = bytes.size() >= 12 && bytes.compare(0, 4, "LZPK") == 0;
  if (!*packed) return bytes;
  uint32_t n = 0, size = 0;
  std::memcpy(&n, bytes.data() + 4, 4);
  std::memcpy(&size, bytes.data() + 8, 4);
  std::string text(size, '\0');
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data()) + 12;
  if (!LzoDecompress(in, n, reinterpret_cast<uint8_t*>(text.data()), size, size)) return "";
  return text;
}

std::string Damaged(std::string bytes, const Row& row) {
  if (row.harm == Harm::kEmpty) return "";
  if (row.harm == Harm::kCut) {
    const long size = static_cast<long>(bytes.size());
    const long keep = row.at == 0 ? size / 2 : row.at > 0 ? std::min(row.at, size) : std::max(0L, size + row.at);
    bytes.resize(static_cast<size_t>(keep));
  } else if (row.harm == Harm::kFlip && row.at >= 0 && static_cast<size_t>(row.at) < bytes.size()) {
    bytes[static_cast<size_t>(row.at)] = static_cast<char>(~bytes[static_cast<size_t>(row.at)]);
  } else if (row.harm == Harm::kSet) {
    bool packed = false;
    const std::string text = SetKeys(IniText(bytes, &packed), row.values);
    bytes = packed ? writers::Lzpk(text) : text;
  } else if (row.harm == Harm::kPoke) {
    for (const std::string& poke : Parts(row.values)) {
      const size_t at = std::stoul(poke), eq = poke.find('=');
      const uint32_t v = static_cast<uint32_t>(std::stoll(poke.substr(eq + 1)));
      for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    }
  }
  return bytes;
}

// What of the row's saved ranges slot 1 of the run's root breaks: one line each, empty when all
// hold. The game's own package reader unpacks the slot; the engine's paths are global, so one
// row at a time.
std::string SavedOutOfRange(const TempDir& root, const Row& row) {
  static std::mutex engine;
  std::lock_guard<std::mutex> lock(engine);
  SetRootPath(root.path() + "\\game");
  SetDataDir("\\");
  gc_PackSet.Reset();
  std::string problems;
  const bool unpacked = ExtractPackFile("\\Save\\s1\\Save1.dat", "\\", "\\Save\\Check") == 1;
  if (!unpacked) problems = "slot 1 was not saved\n";
  for (const std::string& e : unpacked ? Parts(row.saved) : std::vector<std::string>()) {
    const size_t colon = e.find(':'), slash = e.find('/'), eq = e.find('='), dots = e.find("..");
    const std::string file = e.substr(0, colon), section = e.substr(colon + 1, slash - colon - 1),
                      key = e.substr(slash + 1, eq - slash - 1);
    const long long lo = std::stoll(e.substr(eq + 1, dots - eq - 1)), hi = std::stoll(e.substr(dots + 2));
    TIniFile ini;
    char value[32] = "";
    if (!ini.LoadPacked(("\\Save\\Check\\" + file).c_str()) || !ini.Lookup(section.c_str(), key.c_str(), value, 32)) {
      problems += e + ": missing\n";
      continue;
    }
    const long long v = std::stoll(value);
    if (v < lo || v > hi) problems += e + ": saved as " + value + "\n";
  }
  gc_PackSet.Reset();
  SetDataDir("\\");
  plat::SetRootDir("");
  return problems;
}

// Slot 1 as the save screen leaves it: the package of a game saved as it begins (the new game's
// files with their list, a note and proj.ini), its description and its shot. The row's damage is done to its file of
// the package; a removed file stays listed, as a package names every file it was built with.
void MakeSlot(const TempDir& root, const Row& row) {
  const std::string slotFile = row.file && std::string(row.file).rfind("slot:", 0) == 0 ? row.file + 5 : "";
  std::vector<writers::PackFile> files;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> slotFiles;
  for (const auto& e : fs::directory_iterator(root.path() + "/ini/GameInit")) {
    const std::string name = e.path().filename().string();
    if (name != "FileList.ini") slotFiles.emplace_back(name, root.ReadFile(Cat("ini/GameInit/", name)));
  }
  // The notes and the flying objects of a game that has played, packed as a save writes them.
  slotFiles.emplace_back("Memo.txt", writers::Lzpk(writers::IniText().Section("Memo").Key("Count", 1).Key("0", "note").Text()));
  slotFiles.emplace_back("proj.ini", writers::Lzpk(writers::IniText().Section("Head").Key("Count", 0).Text()));
  for (auto& [name, bytes] : slotFiles) {
    names.push_back(name);
    if (name == slotFile) {
      if (row.harm == Harm::kRemove) continue;
      bytes = Damaged(bytes, row);
    }
    files.emplace_back(name, bytes);
  }
  std::sort(names.begin(), names.end());
  const std::string list = writers::FileListIni(names);
  files.emplace_back("FileList.ini", slotFile == "FileList.ini" ? Damaged(list, row) : list);
  root.WriteFile("Save/s1/Save1.dat", writers::BuildPack(files));
  root.WriteFile("Save/s1/GameSave.ini", "[State]\r\nWriteTime=12:00:00 01/01/25\r\n\r\n");
  root.WriteFile("Save/Shot/S0.bmp", writers::Bm16File(467, 348, 0xFFFF, std::vector<uint16_t>(467 * 348, 0x4208)));
}

struct Outcome {
  RunResult run;
  std::string log;
  bool packageKept = true;
  bool fileKept = true;
  std::string outOfRange;  // what SavedOutOfRange found
};

Outcome RunRow(const Row& row) {
  TempDir root;
  EXPECT_TRUE(testing_support::MakeSampleData(root.path()));
  const bool inSlot = row.file && std::string(row.file).rfind("slot:", 0) == 0;
  if (row.file && !inSlot && row.harm != Harm::kDiskFull) {
    if (row.harm == Harm::kPacked) {
      std::string key = row.file;
      std::replace(key.begin(), key.end(), '/', '\\');
      root.WriteFile("Data/Extra.dat", writers::BuildPack({{key, root.ReadFile(row.file)}},
                                                          {.damage = writers::PackDamage::ShortStream}));
      root.WriteFile("Game.ini", SetKeys(root.ReadFile("Game.ini"), "Package/Num=2|Package/MainDate01=Extra.dat"));
      fs::remove(root.path() + "/" + row.file);
    } else if (row.harm == Harm::kRemove)
      fs::remove(root.path() + "/" + row.file);
    else if (row.harm != Harm::kNone)
      root.WriteFile(row.file, Damaged(root.ReadFile(row.file), row));
  }
  const bool slot = LoadsSlot(row.play) || row.play == Play::kSave;
  if (slot) MakeSlot(root, row);
  // The slot as the screen shows it: its package, its description and its shot.
  const auto slotFiles = [&root] {
    return root.ReadFile("Save/s1/Save1.dat") + "|" + root.ReadFile("Save/s1/GameSave.ini") + "|" +
           root.ReadFile("Save/Shot/S0.bmp");
  };
  const std::string package = slot ? slotFiles() : "";
  const bool full = row.harm == Harm::kDiskFull;
  const std::string before = full && fs::exists(root.path() + "/" + row.file) ? root.ReadFile(row.file) : "";
  root.WriteFile("input.txt", Input(row.play));
  std::map<std::string, std::string> env = {{"GAME_EXIT_AFTER", std::to_string(Frames(row.play))},
                                            {"GAME_FIXED_TICK", "20"},
                                            {"GAME_NULL", "audio"},
                                            {"GAME_INPUT", root.path() + "/input.txt"}};
  if (full) env["GAME_DISK_FULL"] = fs::path(row.file).filename().string() + ":" + std::to_string(row.at);
  Outcome o;
  o.run = RunProgram(GAME_BINARY, {"--root", root.path()}, env);
  o.log = root.ReadFile("debug.txt");
  if (slot) o.packageKept = slotFiles() == package;
  // The file the disk filled in: as it was, when it was there (the working directory is gone).
  if (full && !before.empty()) o.fileKept = root.ReadFile(row.file) == before;
  if (row.saved) o.outOfRange = SavedOutOfRange(root, row);
  return o;
}

TEST(DamagedTreeProgramTest, EveryKindOfFileDamagedEndsWellAndNamesTheFile) {
  ASSERT_FALSE(testing_support::SharedSampleTree().empty());
  // The rows side by side, a few at a time.
  const size_t n = std::size(kRows);
  std::vector<Outcome> outcomes(n);
  const size_t lanes = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 6);
  std::vector<std::thread> workers;
  std::atomic<size_t> next{0};
  for (size_t w = 0; w < lanes; ++w)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < n;) outcomes[i] = RunRow(kRows[i]);
    });
  for (std::thread& t : workers) t.join();

  for (size_t i = 0; i < n; ++i) {
    const Row& row = kRows[i];
    const Outcome& o = outcomes[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(o.run.exitCode, row.exitCode) << o.run.output;
    EXPECT_EQ(o.run.output.find("Sanitizer"), std::string::npos) << o.run.output;
    EXPECT_EQ(o.run.output.find("runtime error"), std::string::npos) << o.run.output;
    if (row.logged) {
      const std::string texts = row.logged;
      for (size_t at = 0; at <= texts.size();) {
        const size_t bar = std::min(texts.find('|', at), texts.size());
        EXPECT_NE(o.log.find(texts.substr(at, bar - at)), std::string::npos) << texts.substr(at, bar - at) << "\n"
                                                                             << o.log;
        at = bar + 1;
      }
    }
    if (row.harm == Harm::kNone) {
      // Nothing of the sample's own files fails.
      for (const char* failed : {"Cant't open", "FlyDrs::Load(", "Failed", "fail", "Error"}) {
        EXPECT_EQ(o.log.find(failed), std::string::npos) << failed << "\n" << o.log;
      }
    }
    EXPECT_TRUE(o.fileKept) << row.file << " changed";
    const bool saveFails = row.logged && std::string(row.logged).find("TGame::Save(1) Failed") != std::string::npos;
    if (row.play == Play::kSave) {
      if (saveFails) {
        EXPECT_TRUE(o.packageKept) << "slot 1's files changed";
      } else {
        EXPECT_FALSE(o.packageKept) << "slot 1 was not saved\n" << o.log;
      }
    }
    EXPECT_EQ(o.outOfRange, "") << o.log;
    if (row.play == Play::kLoadSlot) {
      EXPECT_TRUE(o.packageKept) << "slot 1's package changed";
      // A refused slot is refused before the world is cleared: no map was loaded.
      if (row.logged && std::string(row.logged).find("TGame::Load(1) Failed") != std::string::npos) {
        EXPECT_EQ(o.log.find("Map::Load("), std::string::npos) << o.log;
      }
    }
  }
}

}  // namespace
