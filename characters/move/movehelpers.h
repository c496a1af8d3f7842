// The movement steps that the AI and the combat code share with the movement code: the free
// tile a character is put on in front of a point (a spawner's creature, a partner set down
// beside the player), the move onto another tile with its marks, and the camera that follows a
// straight flight.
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

// For the followed character: the camera moves by (dx, dy) where it stays inside the map.
void FollowFlightCamera(const TNpc& n, int dx, int dy);
