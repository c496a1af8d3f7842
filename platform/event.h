// Events that one thread sets and another tests, as the sound streams' notifications need them.
//
// An event is signalled by SetEvent. An auto-reset event is cleared again by the wait that finds
// it signalled, so each signal is seen once; a manual-reset one stays signalled.
// The handle is shared: whoever holds a copy (the mixer holds one per notification position) may
// set it after its creator has let go of its own copy.
#pragma once

#include <cstdint>
#include <memory>

namespace plat {

class Event;
using EventHandle = std::shared_ptr<Event>;

// A new event, not signalled unless initiallySet. Never null.
EventHandle CreateEvent(bool manualReset = false, bool initiallySet = false);
void SetEvent(const EventHandle& event);

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Waits until one of count events is signalled or timeoutMs has passed (0: only looks).
// Returns the index of the lowest signalled event, which an auto-reset event then loses, or -1
// on a time-out, a null event or a count of 0.
int WaitForAnyEvent(const EventHandle* events, int count, uint32_t timeoutMs);

}  // namespace plat
