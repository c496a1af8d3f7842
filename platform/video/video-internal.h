// Inside the platform layer only: what the surfaces and the screen share.
#pragma once

namespace plat::video {
// Marks the screen lost (the test hook that marks every surface lost).
void MarkScreenLost();
}  // namespace plat::video
