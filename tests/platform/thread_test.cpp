// The worker thread and the mutex of the system service: the thread runs its entry apart, the
// join waits for its end, and the mutex keeps two threads' updates whole.
#include <gtest/gtest.h>

#include <thread>

#include "platform/thread.h"

namespace {

struct Shared {
  plat::Mutex* mutex = nullptr;
  long count = 0;
  std::thread::id ranOn;
};

void Worker(void* arg) {
  Shared& s = *static_cast<Shared*>(arg);
  s.ranOn = std::this_thread::get_id();
  for (int i = 0; i < 100000; ++i) {
    plat::LockMutex(s.mutex);
    ++s.count;
    plat::UnlockMutex(s.mutex);
  }
}

TEST(ThreadTest, TheWorkerRunsApartAndTheMutexKeepsTheCountWhole) {
  plat::MutexHandle mutex = plat::CreateMutex();
  ASSERT_TRUE(mutex);
  Shared s;
  s.mutex = mutex.get();
  plat::ThreadHandle thread = plat::StartThread(Worker, &s);
  ASSERT_TRUE(thread);
  for (int i = 0; i < 100000; ++i) {
    plat::LockMutex(mutex.get());
    ++s.count;
    plat::UnlockMutex(mutex.get());
  }
  plat::JoinThread(thread);
  EXPECT_FALSE(thread);
  EXPECT_EQ(s.count, 200000);
  EXPECT_NE(s.ranOn, std::this_thread::get_id());

  EXPECT_FALSE(plat::StartThread(nullptr, nullptr));
  plat::LockMutex(nullptr);  // nothing to take
  plat::UnlockMutex(nullptr);
}

}  // namespace
