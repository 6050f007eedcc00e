// The POSIX file layer of the profile engine (ProfileStorage.h): reads that never
// follow a symlink, and publishing under a flock on the folder. The calls that can
// fail while a file is published go through a table that tests swap to make each
// step fail.
#ifndef KELD_OS_POSIX_PROFILEFILE_H
#define KELD_OS_POSIX_PROFILEFILE_H

#include "platform/os/ProfileStorage.h"
#include "platform/os/posix/ProfileFileIo.h"

#include <string>
#include <sys/types.h>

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

#endif
