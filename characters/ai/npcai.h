// The character AI: what a character does next. TNpc::Update calls Think with the character's
// index whenever its think flag is set (in duel mode the duel's AI thinks instead); the AI acts
// only through the character's orders and moves (TNpc::SetCommand, MoveToNpc, MoveAwayFrom,
// WanderStep, the attacks) and its target. One global object.
//
// The virtual operations keep their order: the duel's AI (TDuelAI) derives from this class and
// replaces Think, ThinkFighter and ThinkPlayer; the others stay these. The rules of the other
// Kinds are not virtual. The order of the Random draws is part of the behaviour.
//
// Distances are Map::GetDistance between the characters' tiles. A candidate is seen from a
// character when their distance is at most the candidate's own VisionRadius and either the
// distance is below 4 or the line between them is clear of walls (0x80); characters never block
// the sight.
//
// AIStyle bits (record key, default 5): 1 and 4 run when chasing; 1 also lets a fighter wander
// while it has an enemy; 8 hit and run after attacking; 16 keep away from a target that has just
// killed or that targets this character; 32 flee below a quarter of LifeMax.
#pragma once

#include <cstdint>

class TNpc;

class TNpcAI {
 public:
  TNpcAI() = default;
  virtual ~TNpcAI() = default;

  // Slot 0. Stores the index and thinks by the character's Kind: 0 and 8 ordinary, 1 fighter, 2
  // and 4 timid, 3 the player's character, 5 partner, 6 hopper, 7 spawner, 9 and 11 fighters with
  // their own attack rule, 13 healer, 15 collector; other Kinds nothing.
  virtual void Think(int index);
  // Slot 1. With a target it chases it, else it wanders.
  virtual void ThinkOrdinary();
  // Slot 2 (Kinds 1, 9, 11, 13). With a target the Kind's attack rule; else it looks for an
  // enemy: none drops the fight stance after 10 s of it and wanders; one takes the stance.
  virtual void ThinkFighter();
  // Slot 3. The player's character: the trap under it (once), then the target, object or goods
  // its clicks chose, then the fight stance while an enemy is in sight.
  virtual void ThinkPlayer();
  // Slot 4. WanderStep, unless the character runs the current script, stands still by Action 0,
  // is a partner or is doing anything but standing.
  virtual void Wander();
  // Slot 5. Moves toward the target farther than 2 tiles (running by AIStyle when the target runs
  // or is farther than 3); a partner that came within 2 takes the player's walking speed again.
  virtual void Chase(int target);
  // Slot 6. The fighter's attack rule (Kind 1).
  virtual void Attack(int target);
  // Slot 7. The line between the two tiles has no wall.
  virtual int CanSee(int a, int b);
  // Slot 8. b within a's VisionRadius.
  virtual int InVision(int a, int b);
  // Slot 9. The first live enemy (odd Kind, hostile, Life not 0) seen from `from` (0: the
  // character) becomes the character's target: its index, or 0.
  virtual int FindEnemy(int from);
  // Slot 10. The same search from the character, its target left alone.
  virtual int FindEnemyForPartner();
  // Slot 11. |direction from a to b - a's Dir|.
  virtual int DirDiff(int a, int b);
  // Slot 12. Tiles between a and b.
  virtual int Distance(int a, int b);

  int Current() const { return static_cast<int>(m_dwIndex); }

 protected:
  TNpc& Self() const;
  // Seen from the origin by the rule above.
  bool Seen(int origin, int candidate);
  // A map object of Kind 6 under the character hurts it.
  void StandOnHazard();

  void ThinkTimid();
  void ThinkHopper();
  void ThinkPartner();
  void ThinkSpawner();
  void ThinkCollector();

  // The attack rule by reach (Kind 9, and the partner's): true when it ended the think.
  bool AttackByReach(int target, bool partner);
  // Kind 11: the dash among its attacks.
  void AttackDash(int target);
  // Kind 13: heals a hurt friend with its second attack, keeps away from and casts at enemies.
  void AttackHealer(int target);
  // The keep-away rules of AIStyle 16 and 32: true when they ended the think.
  bool KeepAway(TNpc& t, int d);
  // The hit-and-run rule of AIStyle 8: true when it ended the think.
  bool HitAndRun(TNpc& t, int d);

  int FindHurtFriend();
  int FindNear();
  int FindThreat();
  // Goods to pick up (taken within a tile, else gone to): true when the think ended.
  bool CollectGoods();
  // The first map goods that heal, 17 x 17 tiles around (x, y): true when the character set
  // out for them.
  bool GoToHealingGoods(int x, int y);
  // The partner follows the player: to the player's destination while the player's walk found
  // no way, else chasing the player.
  void FollowPlayer(TNpc& player);
  // The partner's count of thinks spent far behind; the 21st puts it down beside the player
  // (true when it was).
  bool CountBehind(TNpc& player);

  uint32_t m_dwIndex = 0;  // the character being thought for
  uint32_t m_dwThink = 1;
  bool m_bCounted = false;  // the partner's count ran in this think
};

extern TNpcAI gc_NpcAI;
