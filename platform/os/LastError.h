// The thread's last-error code with the Windows codes callers test, and their
// system message texts. The backends map their own errors onto these codes
// (posix/ErrnoMapping.h).
#ifndef KELD_OS_LASTERROR_H
#define KELD_OS_LASTERROR_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/String.h>

#ifndef _WIN32
enum : DWORD {
  ERROR_SUCCESS = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_PATH_NOT_FOUND = 3,
  ERROR_TOO_MANY_OPEN_FILES = 4,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_BAD_FORMAT = 11,
  ERROR_INVALID_DATA = 13,
  ERROR_NOT_SAME_DEVICE = 17,
  ERROR_WRITE_PROTECT = 19,
  ERROR_SHARING_VIOLATION = 32,
  ERROR_LOCK_VIOLATION = 33,
  ERROR_HANDLE_DISK_FULL = 39,
  ERROR_NOT_SUPPORTED = 50,
  ERROR_FILE_EXISTS = 80,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_NO_PROC_SLOTS = 89,
  ERROR_BUFFER_OVERFLOW = 111,
  ERROR_DISK_FULL = 112,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_INVALID_NAME = 123,
  ERROR_DIR_NOT_EMPTY = 145,
  ERROR_BAD_PATHNAME = 161,
  ERROR_BUSY = 170,
  ERROR_ALREADY_EXISTS = 183,
  ERROR_BAD_EXE_FORMAT = 193,
  ERROR_FILE_TOO_LARGE = 223,
  ERROR_FILENAME_EXCED_RANGE = 206,
  ERROR_DIRECTORY = 267,
  ERROR_CANT_RESOLVE_FILENAME = 1921,
  ERROR_NO_ASSOCIATION = 1155,
  ERROR_RESOURCE_DATA_NOT_FOUND = 1812,
  ERROR_RESOURCE_TYPE_NOT_FOUND = 1813,
  ERROR_RESOURCE_NAME_NOT_FOUND = 1814,
  ERROR_GEN_FAILURE = 31,
};

// Exported: hosts read the reason of a failed call with them, declared for them
// in <OstrelKeld/LastError.h>.
extern "C" {
AFX_EXT_API DWORD GetLastError();
AFX_EXT_API void SetLastError(DWORD code);
}
#endif

// FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM) of a code: the system's text, ending
// in "\r\n" as the system table's texts do; empty for a code the table lacks.
CString FormatSystemMessage(DWORD code);

#endif
