// Inside the platform layer: the GAME_INPUT file, key and mouse events and snapshot requests at
// given frame numbers. Plain code, read by the SDL input layer and by the tests.
//
// One event a line; blank lines and text after '#' are ignored:
//   FRAME key down|up KEY      KEY: a key name with '_' for blanks (A, 1, Escape, Left_Shift,
//                              Keypad_7, Up, F11), or code:N for the key code N
//   FRAME move X Y             the pointer moves to (X, Y) on the game screen
//   FRAME button down|up left|right
//   FRAME snap                 GAME_SNAP writes the picture that the first FRAME frames left
// FRAME counts the frames run so far: an event of frame N reaches the input state once N frames
// have run, before the next one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::inputfile {

enum class Kind : uint8_t { KeyDown, KeyUp, Move, ButtonDown, ButtonUp, Snap };

struct Event {
  uint32_t frame = 0;
  Kind kind = Kind::Snap;
  int32_t a = 0;  // key code, x, or button (0 left, 1 right)
  int32_t b = 0;  // y
};

// The events in frame order (file order within a frame). Each line that cannot be read adds one
// line "line N: TEXT" to errors and is skipped.
std::vector<Event> Parse(std::string_view text, std::string* errors);

}  // namespace plat::inputfile
