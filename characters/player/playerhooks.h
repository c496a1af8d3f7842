// What the player object (TPlayer) calls in the layers above the characters and in the parts of
// its own layer that are built beside it: the script runner, the game object and the play state,
// the screens (bottom bar, message line, character and partner columns, goods, equipment, state
// and system screens) and the flying objects. Each owner puts its calls in at start-up; an entry
// left empty (null) does what its comment says, so that the player works before every owner
// exists.
#pragma once

#include <cstdint>
#include <vector>

struct TPlayerHooks {
  // The script runner.
  int (*scriptBusy)();  // TScriptRunner::IsBusy: a script runs or is queued; empty: 0

  // The game object and the play state.
  int (*developerKeys)();   // Game.ini [Init] GodMode is not 0; empty: 0
  uint32_t (*frameTime)();  // the play state's frame time stamp; empty: the system tick
  int (*inDuel)();          // a duel is on (TsDuel); empty: 0
  // The enemy life bar: when it shows another character it takes this one from now; empty:
  // nothing.
  void (*enemyBarHover)(int index);

  // The game message line (GuiMessage::ShowLine); empty: nothing.
  void (*showMessage)(const char* text);

  // The bottom bar (GuiHud).
  int (*hudHitTest)(int x, int y);     // 1 when the screen point lies on the bar; empty: 0
  void (*hudRunToggle)(int on);        // the run toggle shows the run mode; empty: nothing
  void (*hudWeapon)(int mode);         // the weapon button shows the weapon mode; empty: nothing
  void (*hudLittleMapButton)(int on);  // the little-map button shows the flag; empty: nothing
  void (*hudRefreshMagic)();           // the magic button shows the selected magic; empty: nothing
  void (*hudRefreshQuickSlots)();      // the quick slots show the bag's slots 83..90; empty: nothing

  // The character column (GuiColumn::LoadFace) shows face n; empty: nothing.
  void (*columnLoadFace)(int face);
  // The partner column: slot 0..3 shows face n (0 frees it), its life row is refreshed, the
  // horse's life bar is refreshed; empty: nothing.
  void (*partnerFace)(int slot, int face);
  void (*partnerLifeRow)(int slot);
  void (*partnerHorseLife)();

  // The state screen's portrait: the file shown (empty or null: none) and a new one
  // (GuiState::SetPortrait); empty: none, nothing.
  const char* (*portraitFile)();
  void (*setPortrait)(const char* file);

  // The goods screen (GuiGoods). The box block of the goods file: saveBoxes appends it (u16
  // usable cells, then each of the two boxes as a u16 cell count and 14-byte cells); loadBoxes
  // gets a whole block that was read (both boxes are cleared first), clearBoxes empties both
  // boxes. Empty: the block is written with no cells, and skipped when read.
  void (*saveBoxes)(std::vector<uint8_t>& block);
  void (*loadBoxes)(const uint8_t* block, uint32_t size);
  void (*clearBoxes)();
  void (*goodsRefreshQuick)();                 // the goods screen's quick slots; empty: nothing
  void (*goodsDropVanished)();                 // items no longer in the bag leave the boxes; empty: nothing
  void (*goodsSetBoxRows)(int box, int rows);  // 0 the character box, 1 the horse box; empty: nothing
  // The equipment screen: items no longer in the bag leave it, and it shows the bag again.
  void (*equipDropVanished)();
  void (*equipReload)();
  // The six equipment warning icons (slots 91..96 are icons 0..5): an item's wear, or cleared.
  void (*warningIcon)(int icon, int32_t solidity, int32_t solidityMax);
  void (*clearWarningIcon)(int icon);
  // The system screen's mount button follows the current horse; empty: nothing.
  void (*systemMountButton)();

  // The goods screen's boxes (GuiGoods): a bag item placed in a box (PutItem), 1 when placed
  // (empty: 1, as with both boxes hidden); a bag slot forgotten (RemoveItem); every item of box
  // 0 (the character's) or 1 (the horse's) dropped on the ground (DropAllItems); the bonuses of
  // the charms in the boxes removed before the bag is emptied (RemoveCarriedBonuses). Empty:
  // nothing.
  int (*goodsPutItem)(int slot);
  void (*goodsRemoveItem)(int slot);
  void (*goodsDropAllItems)(int box);
  void (*goodsRemoveCarriedBonuses)();
  // Every equipment warning icon cleared (GuiWarnIcon::ClearAll); empty: nothing.
  void (*clearAllWarningIcons)();
  // Interface sound n (GuiSound::Play: 3 goods used, 6 goods dropped); empty: nothing.
  void (*screenSound)(int n);
  // The horse screen shows the current horse again; empty: nothing.
  void (*horseScreenRefresh)();
  // The partner column's horse face n (0 frees it); empty: nothing.
  void (*partnerHorseFace)(int face);

  // The script runner: a goods script is queued from the current data directory with the bag
  // slot it came from as the runner's goods (TScriptRunner::SetGoods, Push); empty: it does not
  // run.
  void (*runGoodsScript)(int slot, const char* file);

  // The flying objects (TFlySet): the aim point of the next launch, and a launch of a flight
  // definition (TFlySet::Launch (file, level, launcher, 0, 0, 0)): non-zero when it flew.
  // Empty: no aim, nothing flies (0).
  void (*flyAim)(int x, int y);
  int (*flyLaunch)(const char* file, int level, int launcher);
};

// Empty until the owners fill it; tests fill the entries they watch and clear them after.
extern TPlayerHooks gc_PlayerHooks;
