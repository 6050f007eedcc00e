// The file layer of the profile engine: reading a profile file without a lock and
// without following a symlink, and publishing a new one under the writers' lock
// (RewriteProfileFile in Profile.h). The calls that can fail while a file is
// published go through a table that tests swap to make each step fail.
#ifndef KELD_OS_PROFILEFILE_H
#define KELD_OS_PROFILEFILE_H

#include "platform/os/ProfileFileIo.h"

#include <string>
#include <sys/types.h>

// How long a writer waits for another writer of the same folder before it gives
// up with ERROR_SHARING_VIOLATION. Anyone who may open the folder can hold its
// lock, so the wait must end: after kProfileLockWaitMs in which the folder shows no
// progress (a holder that is stopped or hostile), and after kProfileLockBusyWaitMs
// at most while other writers keep publishing (a busy machine with many writers).
constexpr long kProfileLockWaitMs = 2000;
constexpr long kProfileLockBusyWaitMs = 10000;

// Reads the whole file ("\\" in the path taken as "/"). False, with errno set,
// when it is missing, a symlink, not a regular file, unreadable or larger than
// kMaxProfileFileSize (EFBIG). Takes no lock: published files are replaced whole,
// and a file being rewritten in place is read from its journal.
bool ReadProfileBytes(const char* fileName, std::string& bytes);

struct ProfileFileCalls {
  int (*openTemp)(int dirFd, const char* name, int flags, mode_t mode);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);  // the temporary file's, the journal's, the file's and the folder's
  int (*rename)(int dirFd, const char* from, const char* to);
};

// The system's calls.
const ProfileFileCalls& SystemProfileFileCalls();
// Makes the engine use calls from now on and returns the ones it used. Tests only.
ProfileFileCalls SetProfileFileCalls(const ProfileFileCalls& calls);
// Takes the writers' lock out, to show what it protects. Tests only.
void SetProfileLockingEnabled(bool enabled);

#endif
