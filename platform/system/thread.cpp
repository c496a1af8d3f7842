/*
 * Puts standard threads and mutexes behind owning handles. Destroying a thread handle joins the
 * thread, so JoinThread and a handle going out of scope both block until the entry function
 * returns.
 */
#include "platform/thread.h"

#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace plat {

class Thread {
 public:
  std::thread thread;
};

class Mutex {
 public:
  std::mutex mutex;
};

void ThreadDeleter::operator()(Thread* t) const {
  // Not joinable when std::thread failed to start: StartThread's early return then just frees the
  // object.
  if (t && t->thread.joinable()) t->thread.join();
  delete t;
}

void MutexDeleter::operator()(Mutex* m) const { delete m; }

ThreadHandle StartThread(void (*entry)(void*), void* arg) {
  if (!entry) return nullptr;
  // The nothrow form turns a failed allocation into a null handle.
  ThreadHandle t(new (std::nothrow) Thread);
  if (!t) return nullptr;
  try {
    t->thread = std::thread(entry, arg);
  } catch (const std::system_error&) {
    return nullptr;
  }
  return t;
}

void JoinThread(ThreadHandle& thread) { thread.reset(); }

MutexHandle CreateMutex() { return MutexHandle(new (std::nothrow) Mutex); }

void LockMutex(Mutex* m) {
  if (m) m->mutex.lock();
}

void UnlockMutex(Mutex* m) {
  if (m) m->mutex.unlock();
}

}  // namespace plat
