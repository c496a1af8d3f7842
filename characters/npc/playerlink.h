// What the character records take from the player object (TPlayer): the player's character
// (Kind 3) reads and writes a few of the player's own fields with its record, partners (Kind 5)
// join and leave the player's list, and the columns of the player and the partners tint their
// life bars. The player fills the table at start-up; an empty entry means there is no player:
// nothing is stored, a getter answers as given beside it.
#pragma once

#include <cstdint>

struct TPlayerLink {
  // TPlayer::SetNpcIndex: the record becomes the player's character.
  void (*setNpcIndex)(int index);
  // The player's riding state m_sPlayerState (empty: 0); the resource file of the player's
  // character is numbered with it (empty: the file name as it is).
  int (*playerState)();
  // The record key PlayerState of the player's character, stored as the riding state.
  void (*setPlayerState)(int state);
  // The player's default attack set m_szDefAttackFile (empty: ""), key DefAttackFile.
  const char* (*defAttackFile)();
  void (*setDefAttackFile)(const char* file);
  // TPlayer::SetDefImgIfEmpty: the NpcIni of the player's character.
  void (*setDefImgIfEmpty)(const char* file);
  // The player's magic-action table m_szMagicRes: four variants (Magic, Magic1, Magic2, Magic3),
  // each Image, ImageEx, Shade and Sound (empty: no table, nothing stored).
  char (*(*magicRes)())[32];
  // The character under the mouse or last clicked, m_sNpcIdx (empty: none); the character drawing
  // outlines it.
  int (*hoverNpc)();
  // The Attack of the equipped weapon when its goods item is set: 1 and the attack, else 0.
  int (*weaponAttack)(int32_t* attack);
  // The partner list: TPlayer::AddPartner (1 or 0), DelPartner, ClearPartners.
  int (*addPartner)(int index);
  void (*delPartner)(int index);
  void (*clearPartners)();
  // The life bar of the player's character in the character column, or of a partner in the
  // partner column, takes a tint (255, 255, 255 is none); other records are not shown there.
  void (*tintLifeBar)(int index, uint8_t r, uint8_t g, uint8_t b);
  // The movement of the player's character: TPlayer::UseThew (1 when the stamina was spent;
  // empty: 1), TPlayer::SetRunMode, the pending click interaction cleared once a talk or duel
  // begins, whether the bag has a free slot (empty: 1), and the pick-up of a map goods slot.
  int (*useThew)(int32_t amount);
  void (*setRunMode)(int mode);
  void (*clearInteraction)();
  int (*bagHasFreeSlot)();
  void (*pickUpGoods)(int slot);
  // The use action (order 26) of thrown goods reaching its release: TPlayer::UseHeldGoods, 1
  // when the goods flew (empty: 0).
  int (*useHeldGoods)();
};

// Empty until the player fills it; tests fill the entries they watch and clear them after.
extern TPlayerLink gc_PlayerLink;
