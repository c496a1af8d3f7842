// Inside the video layer only: presents held to the display's refresh.
//
// A screen on a real display shows no frame sooner than one refresh period after the one before:
// the renderer's vsync waits where the host gives it, else the present waits out the rest of the
// period itself. Runs with the fixed tick (GAME_FIXED_TICK) and screens shown nowhere (SDL's
// dummy or offscreen driver, the null backend) go as fast as they can. The wait is the present's
// alone: the game's tick does not move with it and nothing above the platform reads it.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::video {

// Whether the presents of a screen on SDL's driver of that name are held, with the fixed tick's
// step (0 for the host's clock).
bool PacesPresents(std::string_view driver, uint32_t fixedTickMs);

// The refresh period in nanoseconds of a display of hz; a rate the host does not know (0 or
// less) is taken as 60.
uint64_t RefreshPeriodNs(int hz);

// The waits of held presents, on a clock of nanoseconds the caller reads.
class PresentPacer {
 public:
  explicit PresentPacer(uint64_t periodNs = RefreshPeriodNs(0)) : m_period(periodNs) {}
  // The wait after a present that ended at now: what is left of the period since the last one
  // (nothing for the first, nothing once the period has passed). The next period counts from
  // the end of this wait.
  uint64_t WaitAfterPresent(uint64_t now);
  // A present the host held to the refresh itself: its end starts the next period, no wait.
  void PresentHeldByHost(uint64_t now);

 private:
  uint64_t m_period;
  uint64_t m_last = 0;
  bool m_presented = false;
};

}  // namespace plat::video
