// The movement steps that the AI and the combat code share with the movement code: the free
// tile a character is put on in front of a point (a spawner's creature, a partner set down
// beside the player), the move onto another tile with its marks, the line of a straight flight
// or a dash, and the camera that follows it.
#pragma once

class TNpc;

// The first free tile (no character, object or wall) one step from a point in dir, dir + 1 or
// dir - 1, the point moving on in dir from (x, y); false when ten points give none.
bool FindFreeTileAhead(int x, int y, int dir, int* outX, int* outY);

// Off its tile and onto (x, y), marked when the map has that tile.
void MoveNpcToTile(TNpc& n, int x, int y);

// The current action's sound: plain for the player's character, at the character's tile for
// anyone else.
void PlayNpcSound(TNpc& n, int loop);

// The straight line of a flight or a dash from a character's tile to tile (x, y) at speed
// pixels a step, between the two tiles' pixel positions: the velocity in thousandths of a pixel a
// step and the step count (0 toward the character's own tile).
struct TFlightLine {
  int sx = 0, sy = 0;  // the start tile's pixel position
  int vx = 0, vy = 0;
  int count = 0;

  TFlightLine(const TNpc& n, int x, int y, int speed);
  // The tile under step s (the body's tile centre on the line).
  void StepTile(int s, int* tx, int* ty) const;
  // The planned line into the record: the step count (fewer than 2 steps make none), the
  // velocity, and the character's tile as the start cell.
  void Store(TNpc& n, int steps) const;
};

// For the followed character: the camera moves by (dx, dy) where it stays inside the map.
void FollowFlightCamera(const TNpc& n, int dx, int dy);
