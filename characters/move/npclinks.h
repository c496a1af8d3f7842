// What the character update and the characters' interactions take from their owners elsewhere:
// the script runner (the character that starts a script), the duel (its flag, its AI, its
// roster and the detour walkers of its fighters) and the screens (the message line and the
// partner column). Their owners fill the table at start-up; an empty entry acts as written
// beside it. The map's script directory and the queueing of a script file are the script
// runner's entries of the map objects' table (ObjHooks), shared by characters and objects.
#pragma once

class TDetourWalker;

struct TNpcLinks {
  // TScriptRunner::SetOwnerNpc: the character that starts the script. Empty: nothing.
  void (*scriptSetOwnerNpc)(int index);
  // The character that owns the script running now (TScriptRunner's owner while it is busy).
  // Empty: none (0).
  int (*scriptOwnerNpc)();
  // TScriptRunner::SetTrap: the trap (its number and script name) that starts the next script.
  // Empty: nothing.
  void (*scriptSetTrap)(int trap, const char* script);

  // The duel flag is 1 (every character thinks with the duel's AI and moves with the duel
  // step). Empty: 0.
  int (*duelMode)();
  // TDuelAI::Think of a character in duel mode. Empty: nothing.
  void (*duelThink)(int index);
  // TDuelAI::Strength: Life + Defend + Mana + Attack of a character. Empty: 0.
  int (*duelStrength)(int index);
  // TDuelAI::KnightAccepts: the roster's knight of that name takes a challenge. Empty: 0.
  int (*duelKnightAccepts)(const char* name);
  // The detour walker of the duel's fighter that the character is (the player's character or a
  // knight); null for anyone else. Empty: null.
  TDetourWalker* (*duelWalker)(int index);

  // The message line shows a text (Big5). Empty: nothing is shown.
  void (*showMessage)(const char* text);
  // The partner column shows a partner's numbers again. Empty: nothing.
  void (*refreshPartner)(int index);
};

// Empty until the owners fill it; tests fill the entries they watch and clear them after.
extern TNpcLinks gc_NpcLinks;
