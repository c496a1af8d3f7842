// The pictures of the GUI controls, drawn by code: push, track, toggle and check buttons and
// check boxes (RPC images), value meters and the loading bar (MPC images). The screens' steps
// draw their own buttons and bars of other sizes with the same functions.
#pragma once

#include <string>
#include <vector>

#include "tools/writers/sprite_writer.h"

namespace sample {

class Lettering;

// Bevelled buttons w x h. Push: up, down. Track: up, lit, down. Toggle: off up, lit, down, then
// on up, lit, down (a lamp at the left, lit when on). Check (a tab): up, lit, checked up,
// checked down.
std::string PushButtonPicture(int w, int h);
std::string TrackButtonPicture(int w, int h);
std::string ToggleButtonPicture(int w, int h);
std::string CheckButtonPicture(int w, int h);
// The same with a caption across every frame (a tab that names its screen, a button whose
// picture carries its word).
std::string CheckButtonPicture(int w, int h, const Lettering& font, const char* caption);
std::string TrackButtonPicture(int w, int h, const Lettering& font, const char* caption);
// A button that cannot be used, as one frame: a grey face, its caption in a dim grey. Laid over
// a button whose screen turns it off, it shows the button off.
std::string DisabledButtonPicture(int w, int h, const Lettering& font, const char* caption);
// A square check box: checked (a tick), then empty.
std::string CheckBoxPicture(int size);
// A meter bar w x h in greys (so that a tint colours it), four frames of a shimmer moving along.
std::string MeterPicture(int w, int h);
// The loading bar: a dark grooved background, and the gold bar revealed over it.
std::string ProgressBackPicture(int w, int h);
std::string ProgressStepPicture(int w, int h);

// Scroll bars: the groove of a horizontal or vertical track; a three-frame arrow button (up,
// lit, down) pointing up, down, left or right ('u', 'd', 'l', 'r'). The slide is a push button.
std::string ScrollTrackPicture(int w, int h);
std::string ArrowButtonPicture(int size, char direction);
// An item box's grid: columns x rows wells of box pixels with border pixels between and around
// them (the first well at (border, border)).
std::string ItemGridPicture(int columns, int rows, int box, int border);
// The board over the five lockable rows of such a grid: frame k covers the last 5 - k rows
// (rows of box + border pixels) and leaves the others open.
std::string BoardPicture(int columns, int box, int border);
// A drag box's slot: a sunken well.
std::string SlotPicture(int size);
// A screen's framed panel w x h: a gold rim and a deep blue face, three quarters opaque.
std::string PanelPicture(int w, int h);
// The same with words on its face: (text, x, y) each in the font's warm white.
struct PanelWords {
  const char* text;
  int x, y;
};
// A clear window through a panel's face, where what is drawn under the panel shows as it is (a
// face under a row of the partner column, the horses under the horse screen).
struct PanelWindow {
  int x, y, w, h;
};
std::string PanelPicture(int w, int h, const Lettering& font, const std::vector<PanelWords>& words,
                         const std::vector<PanelWindow>& clear = {});
// The plain panel with such a window.
std::string PanelPicture(int w, int h, PanelWindow clear);
// The pixels of a picture w x h made clear inside the window.
void ClearWindow(std::vector<writers::RpcPixel>& px, int w, int h, PanelWindow clear);

}  // namespace sample
