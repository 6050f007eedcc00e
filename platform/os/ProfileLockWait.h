// How long a writer of the profile engine waits for the writers' lock, on every
// system (the bounds are in ProfileStorage.h): it polls in short steps, and gives up
// after kProfileLockWaitMs in which the holders publish nothing, or after
// kProfileLockBusyWaitMs whatever they do.
#ifndef KELD_OS_PROFILELOCKWAIT_H
#define KELD_OS_PROFILELOCKWAIT_H

#include <cstdint>
#include <functional>

enum class ProfileLockAttempt { Taken, Busy, Failed };
enum class ProfileLockResult { Taken, TimedOut, Failed };

// Calls tryLock until it takes the lock or fails. progress gives a value that
// changes whenever a holder publishes (a folder's change time, say): while it
// changes the holders are making progress and the wait goes on.
ProfileLockResult WaitForProfileLock(const std::function<ProfileLockAttempt()>& tryLock,
                                     const std::function<std::uint64_t()>& progress);

#endif
