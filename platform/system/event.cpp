/*
 * Lets threads signal one another through shared event objects. SetEvent raises a flag under the
 * lock and wakes the waiters; each of them rescans its own list in WaitForAnyEvent and takes the
 * set event with the lowest index, clearing it unless it is manual-reset.
 */
#include "platform/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace plat {

// All events share one lock and one condition: waits on several events at once stay simple, and
// the game has only a handful of them.
namespace {
std::mutex& EventMutex() {
  static std::mutex m;
  return m;
}
std::condition_variable& EventCondition() {
  static std::condition_variable c;
  return c;
}
}  // namespace

class Event {
 public:
  Event(bool manual, bool set) : manualReset(manual), signalled(set) {}
  const bool manualReset;
  bool signalled;  // guarded by EventMutex()
};

EventHandle CreateEvent(bool manualReset, bool initiallySet) {
  return std::make_shared<Event>(manualReset, initiallySet);
}

void SetEvent(const EventHandle& event) {
  if (!event) return;
  {
    std::lock_guard<std::mutex> lock(EventMutex());
    event->signalled = true;
  }
  // Waking a single thread could pick one that waits on other events, and the right waiter would
  // sleep on.
  EventCondition().notify_all();
}

int WaitForAnyEvent(const EventHandle* events, int count, uint32_t timeoutMs) {
  if (!events || count <= 0) return -1;
  for (int i = 0; i < count; ++i)
    if (!events[i]) return -1;
  std::unique_lock<std::mutex> lock(EventMutex());
  // Runs with the lock held, so testing and clearing a flag is one step and an auto-reset event
  // releases one waiter.
  auto take = [&]() -> int {
    for (int i = 0; i < count; ++i) {
      if (events[i]->signalled) {
        if (!events[i]->manualReset) events[i]->signalled = false;
        return i;
      }
    }
    return -1;
  };
  int hit = take();
  if (hit >= 0 || timeoutMs == 0) return hit;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (timeoutMs == kWaitForever) EventCondition().wait(lock);
    else if (EventCondition().wait_until(lock, until) == std::cv_status::timeout) return take();
    hit = take();
    if (hit >= 0) return hit;
  }
}

}  // namespace plat
