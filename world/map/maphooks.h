// What the map takes from the layers above the world: the character set, the flying objects, the
// player, the play state's update tick and the loading window. Their owners put their calls in
// at start-up (SetMapHooks); until then there are no characters or flying objects on any tile,
// the update tick is always due, the load runs on the caller's thread and the loading messages
// are drained when it ends.
#pragma once

struct TMapHooks {
  // The character set.
  void (*npcClear)();                                // TNpcSet::Clear
  int (*npcBlockAt)(int x, int y);                   // TNpcSet::GetBlockAt: 0x60, or 0 with no live character
  int (*npcFindOtherAt)(int x, int y, int excluded); // TNpcSet::FindOtherAt: 0 when none
  void (*npcDrawAt)(int x, int y);                   // TNpcSet::DrawAt (several characters on a tile)
  void (*npcDraw)(int index);                        // TNpc::Draw of a character number
  void (*npcUnfreezeAll)();                          // the character set's freeze-all flag becomes 0

  // The flying objects.
  void (*flyFreeDefinitions)();                      // FlyDrsLib::FreeAll
  void (*flyUnfreeze)();                             // the count of freezing flying objects becomes 0
  int (*flyGetAt)(int x, int y);                     // the flying object set's answer for the tile
  int (*flyFindAt)(int x, int y, const char* file);  // the same, for one definition file
  void (*flyDrawBefore)(int x, int y);               // TFlySet::DrawAtBefore (ground pass)
  void (*flyDrawAfter)(int x, int y);                // TFlySet::DrawAtAfter (standing pass)

  // The player.
  void (*playerEnableInput)();                       // m_bCanInput becomes 1
  void (*playerLeaveFight)();                        // TNpc::SetFight(0) of the player's character
  void (*playerTileOffset)(int* dx, int* dy);        // the character's pixel offset within its tile
  void (*playerDrawHoverLabel)();                    // TPlayer::DrawHoverLabel

  // The play state.
  int (*updateDue)();                                // 1 when its 31 ms update tick is due

  // The loading window (GuiProgress). progressRun runs the load (what lies between start and
  // stop) and returns its result: the window runs it on a worker thread while the calling thread
  // keeps the screen alive, and returns once the worker has ended. The default calls it at once.
  int (*progressStart)();
  void (*progressLock)();
  void (*progressUnlock)();
  void (*progressStop)();
  int (*progressRun)(int (*load)(void* arg), void* arg);
};

// Every member must be set; null puts the defaults back.
void SetMapHooks(const TMapHooks* hooks);
const TMapHooks& MapHooks();
// The defaults, for owners that fill only their own members.
const TMapHooks& DefaultMapHooks();
