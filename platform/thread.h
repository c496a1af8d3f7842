// Threads and mutexes, as the loading window needs them: one worker thread started with an
// entry and its argument, waited for by its starter, and a mutex the two take in turn.
#pragma once

#include <memory>

namespace plat {

class Thread;
class Mutex;

// Deleting a handle waits for its thread to end first (a thread is never left running unowned).
struct ThreadDeleter {
  void operator()(Thread* thread) const;
};
struct MutexDeleter {
  void operator()(Mutex* mutex) const;
};
using ThreadHandle = std::unique_ptr<Thread, ThreadDeleter>;
using MutexHandle = std::unique_ptr<Mutex, MutexDeleter>;

// Runs entry(arg) on a new thread; null when the host cannot start one.
ThreadHandle StartThread(void (*entry)(void* arg), void* arg);
// Waits without limit for the thread to end and lets the handle go.
void JoinThread(ThreadHandle& thread);

// A new mutex, not owned; null when the host cannot make one.
MutexHandle CreateMutex();
// Waits without limit for the mutex; gives it back. A null mutex does nothing.
void LockMutex(Mutex* mutex);
void UnlockMutex(Mutex* mutex);

}  // namespace plat
