// The user, the computer and the session: GetUserNameA, GetComputerNameA, and
// what GetSystemMetrics(SM_REMOTESESSION) answers.
#ifndef KELD_OS_SYSTEMINFO_H
#define KELD_OS_SYSTEMINFO_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
#else
#define UNLEN 256
#define MAX_COMPUTERNAME_LENGTH 15

// The account the process runs as (its password entry; $USER only when it has
// none). size holds the buffer's size and receives the length with the NUL; when
// the name does not fit, FALSE with ERROR_INSUFFICIENT_BUFFER and the size needed.
extern "C" BOOL GetUserNameA(char* buffer, DWORD* size);

// The host name. size holds the buffer's size; it receives the length without the
// NUL, or, when the name does not fit, the size needed (FALSE, ERROR_BUFFER_OVERFLOW).
extern "C" BOOL GetComputerNameA(char* buffer, DWORD* size);
#endif

// Whether the session is a remote one: on Windows GetSystemMetrics(SM_REMOTESESSION);
// elsewhere an SSH login, or an X display on another host, and the window system's
// GetSystemMetrics answers SM_REMOTESESSION with this.
BOOL IsRemoteSession();

#endif
