#include "platform/os/ProfileLockWait.h"

#include "platform/os/ProfileStorage.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The bounds for both kinds of lock. attempt is given the time left and returns
// the attempt's outcome; a Busy attempt is tried again while time is left.
ProfileLockResult WaitWithinBounds(const std::function<ProfileLockAttempt(Clock::duration)>& attempt,
                                   const std::function<std::uint64_t()>& progress) {
  const Clock::time_point start = Clock::now();
  Clock::time_point idleSince = start;
  std::uint64_t lastChange = progress();
  Clock::duration left = std::chrono::milliseconds(kProfileLockWaitMs);
  for (;;) {
    switch (attempt(left)) {
      case ProfileLockAttempt::Taken: return ProfileLockResult::Taken;
      case ProfileLockAttempt::Failed: return ProfileLockResult::Failed;
      case ProfileLockAttempt::Busy: break;
    }
    const Clock::time_point now = Clock::now();
    if (const std::uint64_t change = progress(); change != lastChange) {
      lastChange = change;
      idleSince = now;
    }
    left = std::min(idleSince + std::chrono::milliseconds(kProfileLockWaitMs),
                    start + std::chrono::milliseconds(kProfileLockBusyWaitMs)) - now;
    if (left <= Clock::duration::zero()) return ProfileLockResult::TimedOut;
  }
}

}  // namespace

ProfileLockResult WaitForProfileLock(const std::function<ProfileLockAttempt()>& tryLock,
                                     const std::function<std::uint64_t()>& progress) {
  // Short steps: every writer polls, and a long sleeper would lose the lock to
  // the others at every release until its time is up.
  Clock::duration step = std::chrono::microseconds(50);
  bool first = true;
  return WaitWithinBounds(
      [&](Clock::duration left) {
        if (!first) {
          std::this_thread::sleep_for(std::min(step, left));
          if (step < std::chrono::microseconds(250)) step *= 2;
        }
        first = false;
        return tryLock();
      },
      progress);
}

ProfileLockResult WaitOnProfileLock(const std::function<ProfileLockAttempt(unsigned long)>& waitFor,
                                    const std::function<std::uint64_t()>& progress) {
  // Slices short enough to notice the holders' progress, and the bounds, in time.
  constexpr Clock::duration kSlice = std::chrono::milliseconds(50);
  return WaitWithinBounds(
      [&](Clock::duration left) {
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::min(kSlice, left)).count();
        return waitFor(static_cast<unsigned long>(ms));
      },
      progress);
}
