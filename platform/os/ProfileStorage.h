// The profile engine's file layer, as the portable engine (Profile.cpp) sees it:
// whole-file reads that take no lock, and RewriteProfileFile (Profile.h), which
// publishes a new file under the writers' lock. Each system's backend implements
// both (posix/ProfileFile.cpp, win32/ProfileFile.cpp).
#ifndef KELD_OS_PROFILESTORAGE_H
#define KELD_OS_PROFILESTORAGE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstdint>
#include <string>

// A settings file is a few KB; anything past this is refused whole, read or written,
// so that a hostile or broken file can neither exhaust memory nor slow a host down.
constexpr std::int64_t kMaxProfileFileSize = 1 << 20;

// How long a writer waits for another writer of the same folder before it gives
// up with ERROR_SHARING_VIOLATION. Anyone who may open the folder can hold its
// lock, so the wait must end: after kProfileLockWaitMs in which the folder shows no
// progress (a holder that is stopped or hostile), and after kProfileLockBusyWaitMs
// at most while other writers keep publishing (a busy machine with many writers).
constexpr long kProfileLockWaitMs = 2000;
constexpr long kProfileLockBusyWaitMs = 10000;

// Reads the whole file ("\\" and "/" both separators). False when it is missing,
// a symlink, not a regular file, unreadable or larger than kMaxProfileFileSize;
// error (may be null) then receives the Windows code of why (ERROR_FILE_TOO_LARGE
// for the size). Takes no lock: published files are replaced whole, and a file
// being rewritten in place is read from its journal.
bool ReadProfileBytes(const char* fileName, std::string& bytes, DWORD* error = nullptr);

// Takes the writers' lock out, to show what it protects. Tests only.
void SetProfileLockingEnabled(bool enabled);

#endif
