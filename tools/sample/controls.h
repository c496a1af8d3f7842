// The pictures of the GUI controls, drawn by code: push, track, toggle and check buttons and
// check boxes (RPC images), value meters and the loading bar (MPC images). The screens' steps
// draw their own buttons and bars of other sizes with the same functions.
#pragma once

#include <string>

namespace sample {

// Bevelled buttons w x h. Push: up, down. Track: up, lit, down. Toggle: off up, lit, down, then
// on up, lit, down (a lamp at the left, lit when on). Check (a tab): up, lit, checked up,
// checked down.
std::string PushButtonPicture(int w, int h);
std::string TrackButtonPicture(int w, int h);
std::string ToggleButtonPicture(int w, int h);
std::string CheckButtonPicture(int w, int h);
// A square check box: checked (a tick), then empty.
std::string CheckBoxPicture(int size);
// A meter bar w x h in greys (so that a tint colours it), four frames of a shimmer moving along.
std::string MeterPicture(int w, int h);
// The loading bar: a dark grooved background, and the gold bar revealed over it.
std::string ProgressBackPicture(int w, int h);
std::string ProgressStepPicture(int w, int h);

}  // namespace sample
