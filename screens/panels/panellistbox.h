// The list boxes of the panel hub's screens: placed again from the hub's origin, where those
// screens stand, each time they show their rows.
#pragma once

#include "gui/controls/listbox.h"

// The hub's origin as a list box's place.
const TListPlace& PanelListPlace();

class TvPanelListBox : public TvListBox {
 public:
  TvPanelListBox() : TvListBox(PanelListPlace()) {}
};
