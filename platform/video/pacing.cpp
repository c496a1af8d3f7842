#include "platform/video/pacing.h"

namespace plat::video {

bool PacesPresents(std::string_view driver, uint32_t fixedTickMs) {
  if (fixedTickMs != 0) return false;
  return !driver.empty() && driver != "dummy" && driver != "offscreen";
}

uint64_t RefreshPeriodNs(int hz) { return 1000000000ull / static_cast<uint64_t>(hz > 0 ? hz : 60); }

uint64_t PresentPacer::WaitAfterPresent(uint64_t now) {
  uint64_t wait = 0;
  // A clock read before the last present's end (it cannot run back) counts as no time passed.
  if (m_presented) {
    const uint64_t since = now > m_last ? now - m_last : 0;
    wait = since < m_period ? m_period - since : 0;
  }
  m_last = now + wait;
  m_presented = true;
  return wait;
}

void PresentPacer::PresentHeldByHost(uint64_t now) {
  m_last = now;
  m_presented = true;
}

}  // namespace plat::video
