// Inside the platform layer: what a display does to the surfaces of the process.
#pragma once

namespace plat {
// Marks every living surface lost, as a display that took its memory back.
void MarkEverySurfaceLost();
}  // namespace plat
