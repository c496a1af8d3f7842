// The player object TPlayer (gc_Player): everything about the player that an ordinary character
// lacks. The player's body is an ordinary character record of Kind 3 in g_Npc; TPlayer keeps its
// index and the rest: weapon mode, skills and skill points, money, three horse slots, four
// partner slots, the 100-slot bag, the magic list, the recovery counters, the mouse's input
// state and the switches by which scripts allow running, jumping, fighting, changing weapons
// and riding.
//
// player.ini (\save\game, section Init, LZPK when written): the keys of the player's character
// record, then the player's keys (NpcIdx, ObjIdx, GoodsIdx, HorseIdx written only; CanRun,
// CanJump, CanChangeWeapon, CanExpendThew, Sword/Spear/BowMagicLink, CanUpDownHorse,
// MagicSelect, CanFight, AddBlood, AddBloodStep, PlayerState, PlayerStateBak, PartChanged,
// AlwaysAttack, RunMode, EquipAttack, ArrowNum, MaxArrowNum, ExpPrevUp, Magic, LevelIni,
// DefImgFile, Skill, UseingGoods, Skill0..Skill10, Money), then the state screen's portrait as
// [Face] Image. Beside it magic.ini (the magic list), partner.ini (the partners' records) and
// Goods.dat.
//
// Goods.dat (\save\game, little-endian): the bag's goods-list stream (u8 version 1, per slot 1
// to 99 a u16 goods number and the 176-byte item); the goods screen's box block (u16 usable
// cells, then two boxes, each a u16 cell count and 14-byte cells); u16 current horse slot
// (0xFFFF none); the three 268-byte horse records.
//
// Bag slots: 1..82 the bag proper, 83..90 the quick slots (keys 1 to 8), 91 sword, 92 spear, 93
// bow, 94..96 armour, 97 arrows, 98 the item held by the cursor, 99 unused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "characters/magic/magiclist.h"
#include "engine/shell/timers.h"
#include "world/goods/goodslist.h"

class TNpc;
struct TMessage;
struct THorse;

// Horse.ini's name list and the horse files of <Set>\Horse.
struct HorseList {
  // Fills a horse slot from its horse id (wId): 1, or 0 with "HorseList::Load() Failed !" and
  // the id 0 when Horse.ini or the horse's file can't be read.
  static int Load(THorse& horse, int slot);
};

// One horse slot (268 bytes in Goods.dat, offsets below: the list of Fields, which WriteBytes and
// ReadBytes walk).
struct THorse {
  static constexpr int kBytes = 268;

  char szIniFile[32];  // 0: the horse's INI file; empty = slot free
  char szImage[32];    // 32: picture file
  char szName[32];     // 64
  char szInfo[128];    // 96
  uint16_t wSlot;      // 224: the slot's own index 0..2
  uint16_t wImage;     // 226: gc_Rle16Lib slot, made again when loaded
  int16_t sLevel;      // 228
  uint16_t wId;        // 230: the number in Horse.ini's name list; 0 = no horse
  int16_t sDefend;     // 232: per cent of the rider's damage the horse takes
  int16_t sMaxLevel;   // 234
  int32_t nCost;       // 236
  int32_t nLife;       // 240
  int32_t nLifeMax;    // 244
  int32_t nExp;        // 248
  int32_t nExpNext;    // 252
  uint8_t byFace;      // 256: the partner column's horse face
  uint8_t byUnused[3];
  uint32_t dwSpecialFlag;  // 260: bit 0 regains one Life a second while ridden
  uint32_t dwUnused;       // 264

  // Calls f(member) for every field in file order (engine/data/rawrecord.h).
  template <class R, class F>
  static constexpr void Fields(R& r, F&& f) {
    f(r.szIniFile), f(r.szImage), f(r.szName), f(r.szInfo), f(r.wSlot), f(r.wImage), f(r.sLevel), f(r.wId);
    f(r.sDefend), f(r.sMaxLevel), f(r.nCost), f(r.nLife), f(r.nLifeMax), f(r.nExp), f(r.nExpNext), f(r.byFace);
    f(r.byUnused), f(r.dwSpecialFlag), f(r.dwUnused);
  }

  void Zero();
  void WriteBytes(uint8_t out[kBytes]) const;
  // Every string ends within its field.
  void ReadBytes(const uint8_t in[kBytes]);
};

class TPlayer {
 public:
  static constexpr int kBagSlots = 100;
  static constexpr int kQuickFirst = 83, kQuickLast = 90;
  static constexpr int kEquipFirst = 91, kEquipLast = 96;
  static constexpr int kArrowSlot = 97, kHeldSlot = 98;
  static constexpr int kHorses = 3, kPartners = 4, kSkills = 11;

  TPlayer();
  // Only its own memory. The bag's goods were given back by Clear (the characters' shutdown
  // step, FreshPlayer); a program that ends without them lets the globals go in an order no file
  // fixes, the goods kinds and the image libraries maybe first, so the bag lets go of what it
  // still holds without giving it back to them.
  ~TPlayer();
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // The player's character record, or null when there is none.
  TNpc* Npc() const;

  // ---- Player files ---------------------------------------------------------------------------
  // Reads the player from player.ini in \save\game (an old player is cleared first), then
  // magic.ini, partner.ini and Goods.dat beside it. "Cant't open player.ini" when the file can't
  // be read, "No free npc index for player" when the character array is full; both stop the load.
  void Load(const char* file);
  // Writes player.ini, then magic.ini, partner.ini and Goods.dat in \save\game; "TPlayer::Save()
  // Failed" when player.ini can't be prepared (nothing is written then) or any of them could not
  // be written (each file that failed keeps its old bytes). 1 or 0.
  int Save(const char* file);
  // Only with a player: partners, record, horses, the partners' records, indexes, bag and magic.
  void Clear();
  // The shutdown's release, whatever state the player is in: Clear, then the bag, the horses and
  // the magic list give back what they hold in the resource libraries (goods a script gave while
  // there was no player included), before the libraries go.
  void ReleaseAll();
  // Goods.dat: the bag, the goods screen's boxes and the horses. Loading always empties the bag
  // and the horses first; a file that is missing or cut keeps no half-read part. 1 or 0.
  // A file that is there but not whole is a read fault, "Error Load Goods file <file>"
  // (engine/data/readfault.h).
  int LoadGoodsFile(const char* file);
  // Whether the Goods.dat at path (a game path) holds its whole stream. 1 or 0; logs nothing.
  static int CheckGoodsFile(const char* path);
  // Reads the player's files of a saved game's directory (a path below the root) as Load reads
  // them, without loading anything: player.ini, magic.ini and partner.ini, each holding
  // something, and Goods.dat's whole stream. What is there and does not read whole is a read
  // fault (engine/data/readfault.h).
  static void CheckSaved(const std::string& dir);
  // Writes Goods.dat whole or not at all. 1 or 0.
  int SaveGoodsFile(const char* file);
  // Script command LoadGoods: a goods-list file of \save\game into an emptied bag.
  void LoadGoods(const char* file);

  void SetNpcIndex(int16_t index);
  // A new state reloads the body.
  void SetPlayerState(int16_t state);
  // The body again from the record's NpcIni with its fight flag, standing; then the current
  // weapon's magic selected again (unless none is).
  void ReloadBody(uint32_t flag);
  // A non-empty name becomes the undressed body and the record's NpcIni.
  void SetDefImg(const char* name);
  void SetDefImgIfEmpty(const char* name);

  // ---- Input and actions ----------------------------------------------------------------------
  // Messages 11 to 28 (and 30) of the input; see the code for the table.
  void OnEvent(const TMessage& msg);
  // The names of goods lying on the map: the hovered one, or with Alt every one in view.
  void DrawHoverLabel();
  // Once a frame: gradual healing, and once a second Thew (Mana in a duel) or the horse's Life.
  void Recover();
  // 1 when spent (or when nothing needs to be spent), 0 with a message when too little is left.
  int UseThew(int32_t amount);
  int UseMana(int32_t amount);
  // Life given back gradually.
  void AddBlood(int32_t amount);
  // Placed on the tile, the partners behind, the camera centred, the order cancelled.
  void SetPos(int x, int y);
  // Placed, the order cancelled; partners and camera stay.
  void SetPosEx(int x, int y);
  void SetDir(int dir);
  void CenterCamera();
  void SetRunMode(uint32_t value);
  // A talk or a duel challenge has begun: the click that led to it is done. The clicked
  // character is forgotten and the held button no longer walks to it again.
  void ClearInteraction();
  // The attack, or magic slot n (1..14), toward the mouse or the hovered character.
  void CastMagic(int32_t n);
  // Selects magic slot n; skipSame: nothing when it is selected already.
  void SelectMagic(int32_t n, int skipSame);
  int CanCastSelected();
  int LaunchSelectedMagic();
  int32_t GetMagicAttack() const;
  int32_t GetSelectedLifeFrame() const;
  // The skill-point guard's clamp: 0 <= m_sSkills <= m_nSkillsBak + 1.
  void GuardSkills();
  // Raises the skill points through the guard: at most one point more.
  void RaiseSkills(int32_t n);
  // Whether the invincibility switch is on.
  int IsInvincible() const { return m_pGodMode && *m_pGodMode; }

  // ---- Goods, equipment, money ----------------------------------------------------------------
  // Every change below posts the game events with target 0: 1000 goods changed, 1001 magic
  // changed, 1002 state changed, 1004 a bag item dropped (p1 its slot), 1005 goods arrived in the
  // bag (p1 its slot).
  static constexpr int kBagLast = 82;

  // The equipment slot of a goods Kind 1..6 (90 + Kind), else 0.
  static int EquipSlotOf(int kind) { return kind >= 1 && kind <= 6 ? 90 + kind : 0; }
  // Uses the goods of a slot 1..99 by their Kind: 10 queues their script from \script\goods, 8
  // starts the use action (order 26) that throws them, 9 and 15 give their Life, Thew and Mana
  // (15 also raises the maximums and the fight values and may give skill points) and clear
  // status effects. Used goods leave the bag; an emptied quick slot takes the next bag item of
  // the same definition file. "TPlayer::UseGoods() Index Out of Range" outside 1..99.
  void UseGoods(int slot);
  // The release of the use action: the goods of m_sUseingGoods fly (their ScriptFile, level
  // skill 5 + 4) and leave the bag. 1, or 0 when no goods are being used.
  int UseHeldGoods();
  // Goods number id given to the player: into a free bag slot (consumables and thrown goods
  // into a free quick slot first) and placed by the goods screen. A full bag puts them on the
  // ground beside the player; a goods screen without room drops them there.
  void PickUpGoods(int id);
  // The goods of map slot mapSlot taken from the ground: money into the purse (what is over the
  // cap stays lying), consumables and thrown goods into a free quick slot, the rest into a free
  // bag slot placed by the goods screen. 1 when taken, else 0 (the goods stay on the map).
  int PickUpMapGoods(int mapSlot);
  // The goods of bag slot 1..99 on a free tile near the player toward the mouse. 1, or 0 with
  // the goods still in the bag (no free tile, or the map's list full).
  int DropGoods(int slot);
  // Drops every bag item (1..82) of goods number id as the goods screen drops it (its box lets
  // go, a charm's bonuses go with it), stopping at the first item of Kind 12; 1000 at the end.
  // "TPlayer::ThrowGoods() Index Out of Range" for an id below 1.
  void ThrowGoods(int id);
  // Deletes every bag item (1..82) of the goods number of the item in slot 1..82; an item of
  // Kind 12 ends it unless force is set; a charm (Kind 16) loses its bonuses first. "TPlayer::
  // ThrowGoods() Index Out of Range" outside 1..82.
  void ThrowGoods(int slot, int force);
  // ThrowGoods (slot, force) for the first slot holding goods number id.
  void DelGoods(int id, int force);
  // Empties the whole bag (the carried charms' bonuses removed, the equipped items' kept).
  void ClearGoods();
  // Exchanges two slots 1..99, or moves from into an empty to.
  void MoveGoods(int from, int to);
  // The held item (slot 98) into the first free bag slot: that slot, or 0 when there is none
  // (the item stays held).
  int ReturnHeldGoods();
  // The number of slots 1..99 holding goods number id (0 for an id below 1).
  int CountGoods(int id) const;

  // Equips the goods of slot from into equipment slot to (arrows always go to 97, merging
  // with arrows of the same goods and Specail). 1 or 0.
  int EquipGoods(int from, int to);
  // The equipment of slot 91..97 into the empty slot to. 1 or 0.
  int UnequipGoods(int slot, int to);
  // Weapon mode 1 sword, 2 spear, 3 bow on (its weapon must be equipped) or off. 1 or 0.
  int ChangeWeapon(int mode, int on);
  void SetWeaponFlag(int mode, int on);
  void ApplyWeaponLook(int on);
  void AddEquipStats(const TGoodsItem* item);
  void RemoveEquipStats(const TGoodsItem* item);
  // The bonuses of the worn goods (the armour and the drawn weapon) added (on) or taken away.
  void CountWornGoods(int on);
  // Wear of the weapon (which 1, when the player attacks) or of the armour (which 2, when hit,
  // with the damage); a worn-out item breaks and leaves the bag.
  void WearEquipment(int which, int32_t amount);
  // Arrows added up to the capacity: the arrows that did not fit.
  int32_t AddArrows(int32_t n);
  int HasArrows(int32_t n) const { return m_nArrowNum >= n; }
  // One arrow spent by a bow shot: the count falls and the arrow slot's item follows it; the
  // last one empties the slot and the equipment screen's arrow box. The arrows left.
  int32_t UseArrow();
  void SetCanFight(uint32_t on);

  // What combat reads of the weapon and the equipment.
  int32_t GetAttackWithoutWeapon() const;
  int32_t GetDefendWithoutEquip() const;
  void ApplyWeaponSkillBonus(int32_t* damage) const;
  int GetWeaponSpecial(uint32_t* flags, int32_t* special, int32_t* life, int32_t* interval) const;

  // Life, Mana and Thew up to their maximums; the other stats without limit. Life taken away
  // stops at 0: a hero brought below 1 dies (TNpc::Die).
  void AddLife(int32_t n);
  void AddMana(int32_t n);
  void AddThew(int32_t n);
  void AddLifeMax(int32_t n);
  void AddManaMax(int32_t n);
  void AddThewMax(int32_t n);
  void AddAttack(int32_t n);
  void AddDefend(int32_t n);
  void AddEvade(int32_t n);
  // Adds money under the cap of skill 7; the excess is returned and, with drop, put on the map.
  int32_t AddMoney(int32_t n, int drop);
  static int32_t MoneyCap(int skillLevel);
  // A money item of amount on a free tile near the player toward the mouse. 1 or 0.
  int DropMoney(int32_t amount);
  // The free tile near the player toward the mouse for dropped goods, or 0.
  int FindDropTile(int* x, int* y) const;

  // ---- Horses, partners, levels and skills ----------------------------------------------------
  // The current slot 0..2 holding a horse, or -1.
  int GetCurrentHorse() const;
  THorse* CurrentHorse();
  // The first slot 0..2 without a horse, or -1.
  int FindFreeHorseSlot() const;
  // Horse id into a free slot, loaded, and current when no horse was. 1 or 0.
  int AddHorse(int id);
  void DelHorse(int id);
  void FreeHorseSlot(int slot);
  void FreeAllHorses();
  void ClearHorses();
  void SelectNextHorse();
  // A slot holding a horse becomes the current one (the one ridden, while riding): the partner
  // column shows its face and life. 1, or 0 with nothing changed for a slot without a horse.
  int SelectHorse(int slot);
  void UnselectHorse();
  // Mounts or dismounts the current horse. 1 or 0.
  int ToggleMount();
  void UpHorse();
  void DownHorse();
  // The current horse's share of a hit taken off: the damage the rider takes.
  int32_t HorseAbsorbDamage(int32_t damage);
  // The current horse's levels from its experience, within MaxLevel. 1 or 0.
  int LevelUpHorse();
  int AddPartner(int index);
  void DelPartner(int index);
  void ClearPartners();
  int FindPartnerSlot(int index) const;
  int CountPartners() const;
  void SetPartnerFace(int index, int face);
  void PartnersAddLife(int32_t n);
  void PlacePartners();
  void TurnPartners();
  // Whether soldiers of the kind may be hired at the level of skill 10. 1 or 0.
  int LoadSoldierLevels(const char* kind);
  void SetSkill(int skill, int level);
  void AddSkillLevel(int skill, int n);
  void ClearSkills();
  void ApplySkills();
  // Experience (with the bonus of skill 8), the levels it reaches, and the ridden horse's share;
  // both experiences stop at the ends of the 32-bit range.
  void AddExp(int32_t n);
  void LevelUp();
  // The numbers of a level of the level file added to the record.
  void SetLevel(int level);
  void MagicLevelUp();

  // ---- State (member names as the save files and screens know them) --------------------------
  int16_t m_sIndex = 0;
  int16_t m_sNpcIdx = 0;
  int16_t m_sObjIdx = 0;
  int16_t m_sGoodsIdx = 0;
  int16_t m_sHorseIdx = -1;
  int16_t m_sWeapon = 0;  // 0 none, 1 sword, 2 spear, 3 bow
  int16_t m_sSkills = 0;
  uint8_t m_byMagicLink[3] = {};
  uint8_t m_bySkill[kSkills] = {};
  THorse m_Horse[kHorses] = {};
  int16_t m_sPlayerState = 0;
  int16_t m_sPlayerStateBak = 0;
  int32_t m_nMoney = 0;
  int32_t m_nMagicSelect = 0;  // 1..14 a magic slot, -1 none, any other value the plain attack
  uint32_t m_bCanInput = 1;
  uint32_t m_bCanRun = 1;
  uint32_t m_bCanJump = 1;
  uint32_t m_bCanFight = 1;
  uint32_t m_bCanUpDownHorse = 1;
  uint32_t m_nRunMode = 0;
  uint32_t m_bCanChangeWeapon = 1;
  std::unique_ptr<uint32_t> m_pGodMode;
  uint32_t m_bWalkClick = 0;
  uint32_t m_bAlwaysAttack = 0;
  uint32_t m_bMouseHeld = 0;
  uint32_t m_bRunClick = 0;
  uint32_t m_bCanExpendThew = 1;
  int16_t m_sBowBonus = 0, m_sSpearBonus = 0, m_sSwordBonus = 0;
  int16_t m_sDefendBonus = 0;
  TGoodsList m_Goods;
  TMagicList m_MagicList;
  TTickTimer m_RecoverTimer;
  int32_t m_nArrowNum = 0;
  int32_t m_nAddBlood = 0;
  int16_t m_sAddBloodStep = 0;
  uint16_t m_sCastX = 0, m_sCastY = 0;
  int32_t m_nPartner[kPartners] = {};
  uint8_t m_byPartnerSpeed[kPartners] = {};
  int16_t m_sPartChanged = 0;
  char m_szLevelIni[32] = "level-hard.ini";
  char m_szDefImgFile[32] = {};
  char m_szDefAttackFile[32] = {};
  char m_szMagicRes[16][32] = {};  // Magic, Magic1, Magic2, Magic3: Image, ImageEx, Shade, Sound
  int32_t m_nExpPrevUp = 0;
  int32_t m_nSkillsBak = 0;
  uint32_t m_bAltHeld = 0;
  int16_t m_sMaxArrowNum = 50;
  int16_t m_sMaxPartners = 2;
  int16_t m_sUseingGoods = 0;
  uint32_t m_nAddBloodTick = 0;

 private:
  void OnKeyDown(uint32_t key, uint32_t mods);
  void OnDeveloperKey(uint32_t key);
  void OnDirectionKey(uint32_t key, uint32_t mods);
  void OnLeftDown(int x, int y, uint32_t mods);
  void OnDoubleClick(int x, int y, uint32_t mods, int clearWalkClick);
  void OnLeftHeld(int x, int y, uint32_t mods);
  void OnLeftUp();
  void OnRightDown(int x, int y);
  void OnHover(int x, int y);
  void WalkOrder(int x, int y, uint32_t mods);
  void TakeTargets();
  void TalkAhead();
  void StandStill();
  // The weapon mode's magic link, 0 without a weapon.
  int CurrentMagicLink() const;
  // Used goods leave slot: a quick slot takes the next bag item of the same definition file;
  // 1002 and 1000 are posted and the use sound plays.
  void RemoveUsedGoods(int slot);
  // The record's body back to the undressed one when slot had changed it.
  void RestoreBodyOf(int slot);
  // The record's attack set file, loaded (bow: slot 0's attack kept in slot 1).
  void LoadAttackFile(const char* file, int bow);
  // The bow's shot values from the record's first attack slot (arrows were taken up).
  void TakeBowAttack();

  int m_nPartnerTurn = 0;  // the slot the next replacement tries first
};

extern TPlayer gc_Player;

// The player's messages on the game message line: a text, or message text n (from 0) of the
// game's message list.
void PlayerMessage(const char* text);
void PlayerMessageText(int n);
// The player's time stamp: the play state's frame time.
uint32_t PlayerNow();
