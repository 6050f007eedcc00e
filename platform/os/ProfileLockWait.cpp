#include "platform/os/ProfileLockWait.h"

#include "platform/os/ProfileStorage.h"

#include <algorithm>
#include <chrono>
#include <thread>

ProfileLockResult WaitForProfileLock(const std::function<ProfileLockAttempt()>& tryLock,
                                     const std::function<std::uint64_t()>& progress) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point idleSince = start;
  std::uint64_t lastChange = progress();
  // Short steps: every writer polls, and a long sleeper would lose the lock to
  // the others at every release until its time is up.
  auto step = std::chrono::microseconds(50);
  for (;;) {
    switch (tryLock()) {
      case ProfileLockAttempt::Taken: return ProfileLockResult::Taken;
      case ProfileLockAttempt::Failed: return ProfileLockResult::Failed;
      case ProfileLockAttempt::Busy: break;
    }
    const Clock::time_point now = Clock::now();
    if (const std::uint64_t change = progress(); change != lastChange) {
      lastChange = change;
      idleSince = now;
    }
    const Clock::duration left = std::min(idleSince + std::chrono::milliseconds(kProfileLockWaitMs),
                                          start + std::chrono::milliseconds(kProfileLockBusyWaitMs)) - now;
    if (left <= Clock::duration::zero()) return ProfileLockResult::TimedOut;
    std::this_thread::sleep_for(std::min<Clock::duration>(step, left));
    if (step < std::chrono::microseconds(250)) step *= 2;
  }
}
