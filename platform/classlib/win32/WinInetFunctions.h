// The WinInet functions the internet session calls, looked up when the first
// request needs them, as the Linux build loads libcurl: a program that asks the
// web site nothing never maps WinInet and what it brings (sockets, zlib, mpr).
#ifndef KELD_CLASSLIB_WIN32_WININETFUNCTIONS_H
#define KELD_CLASSLIB_WIN32_WININETFUNCTIONS_H

#include "platform/classlib/LibraryLoader.h"

#include <windows.h>
#include <wininet.h>

#define KELD_WININET_FUNCTIONS(X, T) \
  X(T, InternetOpenA)                \
  X(T, InternetConnectA)             \
  X(T, InternetSetOptionA)           \
  X(T, InternetCrackUrlA)            \
  X(T, InternetCombineUrlA)          \
  X(T, InternetReadFile)             \
  X(T, InternetCloseHandle)          \
  X(T, HttpOpenRequestA)             \
  X(T, HttpSendRequestA)             \
  X(T, HttpQueryInfoA)

namespace keld {

struct WinInetFunctionTable {
  KELD_WININET_FUNCTIONS(KELD_DECLARE_PROC, _)
};

extern WinInetFunctionTable g_wininet;

// Loads WinInet the first time; false (reported once) when it cannot be used.
bool WinInetLoaded();

}  // namespace keld

#endif
