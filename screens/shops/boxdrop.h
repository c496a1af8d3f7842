// The drop of the carried item on an item box that shows a goods list of the screen's own: the
// shop's stock box and the smelt box place and exchange their items the same way.
#pragma once

class TGoodsList;
class TvItemBox;

struct TListDrop {
  enum Kind : int { kNone, kPlaced, kExchanged };
  Kind kind = kNone;
  // kPlaced: the list slot put down. kExchanged: the list slot the carried record went into; the
  // record that stood there is carried now, from the held slot.
  int slot = 0;
  // kPlaced: the held slot's record moved into the list to be put down.
  int stored = 0;
};

// The carried item dropped on cell index `cell` of the box over `list`; `slot` is the list slot in
// that cell, 0 when it is empty. A carried item without a definition is let go. On a free place
// it is put down (a record of the held slot first moving into the list's first free slot): the
// box's and the source's held flags cleared, nothing carried, 105 posted to the box. When one
// defined item is in the way (or stands in the cell) and the carried one fits without it, the
// two change places, each keeping its own slot number: the cursor carries the other from the
// held slot and 104 is posted to the box. Otherwise nothing happens.
TListDrop DropOnList(TvItemBox& box, TGoodsList& list, int cell, int slot);
