// The null video backend, chosen when GAME_NULL names video: the screen is a frame in memory that
// no window shows. Presents keep the frame; ReadPresentedFrame and the snapshots give it back as
// the SDL backend's software path would show it.
#pragma once

namespace plat::video {

// The null display takes its memory back, as a full-screen display does when another program
// takes the screen: every surface and the screen are lost until restored. False, and nothing
// lost, unless the null backend's screen is open.
bool NullDisplayLosesMemory();

}  // namespace plat::video
