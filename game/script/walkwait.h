// The walking waits of the character and player commands: a character is sent to a goal tile
// and the script waits until it gets there.
//
// The wait does nothing while the character moves. Once it has stopped (any action state but
// 2 when stopAnyButWalk is set, else action state 0, standing), the wait ends when it stands on
// the goal, or else the order is given again; in both cases it also ends when any character
// stands on the goal tile, so a goal another character holds ends it. A record that is no
// longer live, or a character dying or dead, ends it too: nobody is left to arrive. An order
// not yet taken up (orders run at the character's next think) counts as moving.
#pragma once

class TNpc;

// The record when it is live and neither dying nor dead (action states 12, 24 and 27), else
// null: such a character never walks, stands up or ends an action again.
TNpc* ActiveWalker(int index);

// The goal of NpcGotoDir and PlayerGotoDir: steps tiles from (x, y) in dir, in place. Past the
// steps that cross the whole map no more are taken: such a goal lies off the map on the same
// line either way, and its coordinates stay far from overflowing.
void GotoDirGoal(int& x, int& y, int dir, int steps);

struct TWalkWait {
  int index = 0;  // the walker's record
  int order = 2;  // 2 walk, 3 run
  int x = 0, y = 0;
  bool stopAnyButWalk = false;

  // Gives the order (TNpc::SetCommand) to the goal.
  void Start() const;
  // One following call: 1 when the wait is over.
  int Done() const;
};
