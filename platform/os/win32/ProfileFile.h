// The Windows file layer of the profile engine (ProfileStorage.h). Windows cannot
// lock a folder, and a file that anyone holds open cannot be replaced in one step,
// so the writers' lock is a named mutex of the file (ProfileWritersLockName), held
// across the read, the edit and the rename of the new file over the old. Readers
// take no lock. Another program that edits these files joins by taking the same
// mutex. A file that cannot be replaced while another program holds it is
// rewritten in place under a rollback journal (ProfileJournal.h).
#ifndef KELD_OS_WIN32_PROFILEFILE_H
#define KELD_OS_WIN32_PROFILEFILE_H

#include "platform/os/ProfileStorage.h"

#include <string>

// The writers' mutex of fileName ("Global\\OstrelKeld.Profile.<folder index>.<hash
// of the upper-cased name>"): every path to the same file gives the same name.
// Empty when the folder cannot be opened.
std::string ProfileWritersLockName(const char* fileName);

#endif
