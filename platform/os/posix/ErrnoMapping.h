// The one table that maps errno values onto the Windows codes callers test.
#ifndef KELD_OS_POSIX_ERRNOMAPPING_H
#define KELD_OS_POSIX_ERRNOMAPPING_H

#include <OstrelKeld/classlib/WinTypes.h>

// The Windows code for an errno value (ERROR_GEN_FAILURE for one without a match).
DWORD Win32ErrorFromErrno(int error);
// Sets the last error from errno and returns it.
DWORD SetLastErrorFromErrno(int error);

#endif
