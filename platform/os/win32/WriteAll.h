// The write loop of the Windows file layers: a write call again and again until
// every byte is in the file, in pieces a DWORD counts.
#ifndef KELD_OS_WIN32_WRITEALL_H
#define KELD_OS_WIN32_WRITEALL_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstddef>

// WriteFile's shape without the OVERLAPPED; tests stand in their own for it.
using WriteCall = BOOL (*)(HANDLE file, const void* data, DWORD size, DWORD* written);

// ::WriteFile at the handle's position.
BOOL WriteAtPosition(HANDLE file, const void* data, DWORD size, DWORD* written);

// size bytes of data through write: ERROR_SUCCESS, the failed write's last error,
// or stalled when a write takes nothing.
DWORD WriteAll(HANDLE file, const char* data, std::size_t size, WriteCall write, DWORD stalled);

#endif
