// How long a writer of the profile engine waits for the writers' lock, on every
// system (the bounds are in ProfileStorage.h): it gives up after kProfileLockWaitMs
// in which the holders publish nothing, or after kProfileLockBusyWaitMs whatever
// they do.
#ifndef KELD_OS_PROFILELOCKWAIT_H
#define KELD_OS_PROFILELOCKWAIT_H

#include <cstdint>
#include <functional>

enum class ProfileLockAttempt { Taken, Busy, Failed };
enum class ProfileLockResult { Taken, TimedOut, Failed };

// Both try the lock until they take it or it fails. progress gives a value that
// changes whenever a holder publishes (a folder's change time, say): while it
// changes the holders are making progress and the wait goes on.

// A lock that can only be tried: tryLock is polled in short steps.
ProfileLockResult WaitForProfileLock(const std::function<ProfileLockAttempt()>& tryLock,
                                     const std::function<std::uint64_t()>& progress);

// A lock the system hands to its waiters: waitFor waits on it for at most the
// given milliseconds, so the writer is in line for the next release instead of
// racing the others for it.
ProfileLockResult WaitOnProfileLock(const std::function<ProfileLockAttempt(unsigned long)>& waitFor,
                                    const std::function<std::uint64_t()>& progress);

#endif
