// What the profile engine's file layer shares between publishing and the journal:
// the descriptor that closes itself (CFd), bounded whole-file reads and whole writes.
#ifndef KELD_OS_POSIX_PROFILEFILEIO_H
#define KELD_OS_POSIX_PROFILEFILEIO_H

#include "platform/os/ProfileStorage.h"
#include "platform/os/posix/Fd.h"

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// Files in a shared folder are opened like this: never through a planted link,
// never blocking on a planted FIFO, never becoming a terminal.
constexpr int kSafeOpen = O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The whole file from its start, at most limit bytes: EFBIG when there is more.
// expected (the size fstat gave) sizes the buffer, so nothing grows unbounded.
bool ReadBounded(int fd, off_t expected, off_t limit, std::string& bytes);
// All of bytes at the descriptor's offset, through the engine's write call.
bool WriteAll(int fd, const char* data, size_t size);
// The engine's fsync call (tests swap it).
int SyncFd(int fd);

#endif
