/// @file
/// The reason a call failed, the Windows way: a call that reports failure (false,
/// an empty string, a null pointer) leaves a Windows error code for its thread,
/// which GetLastError gives until the thread's next failing system or library
/// call. Each call's reference says which codes it leaves; a call that succeeds
/// may leave any code behind, so read it only after a failure. On Windows these
/// are the system's own functions from `<windows.h>`; elsewhere the library
/// provides them with the same shape and the same code numbers.
#ifndef OSTRELKELD_LASTERROR_H
#define OSTRELKELD_LASTERROR_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

#ifndef _WIN32
extern "C" {
/// The calling thread's last-error code: 0 (ERROR_SUCCESS) until something
/// fails on the thread, then the Windows code of the latest failure, e.g.
/// 2 ERROR_FILE_NOT_FOUND, 5 ERROR_ACCESS_DENIED, 32 ERROR_SHARING_VIOLATION,
/// 87 ERROR_INVALID_PARAMETER, 223 ERROR_FILE_TOO_LARGE. Any thread may call it;
/// each thread has its own code. No KeldInit needed.
AFX_EXT_API DWORD GetLastError();
/// Sets the calling thread's last-error code, as a host may do (to 0) before a
/// call to tell a fresh failure from an old one. Any thread; no KeldInit needed.
AFX_EXT_API void SetLastError(DWORD code);
}
#endif

#endif
