// What both backends of GetVersionExA answer before they ask the system: a wrong
// structure size, or the version a test has fixed (SetVersionExForTesting).
#ifndef KELD_OS_OSVERSIONOVERRIDE_H
#define KELD_OS_OSVERSIONOVERRIDE_H

#include "platform/os/OsVersion.h"

// True when that decides the call; *result is then its answer, the last error set.
bool AnswerVersionBeforeTheSystem(LPOSVERSIONINFOA info, BOOL* result);

#endif
