// Include in place of wininet.h: the WinInet calls of a file go through the table
// loaded on demand.
#ifndef KELD_CLASSLIB_WIN32_WININETCALLS_H
#define KELD_CLASSLIB_WIN32_WININETCALLS_H

#include "platform/classlib/win32/WinInetFunctions.h"

#define InternetOpenA (::keld::g_wininet.InternetOpenA)
#define InternetConnectA (::keld::g_wininet.InternetConnectA)
#define InternetSetOptionA (::keld::g_wininet.InternetSetOptionA)
#define InternetCrackUrlA (::keld::g_wininet.InternetCrackUrlA)
#define InternetCombineUrlA (::keld::g_wininet.InternetCombineUrlA)
#define InternetReadFile (::keld::g_wininet.InternetReadFile)
#define InternetCloseHandle (::keld::g_wininet.InternetCloseHandle)
#define HttpOpenRequestA (::keld::g_wininet.HttpOpenRequestA)
#define HttpSendRequestA (::keld::g_wininet.HttpSendRequestA)
#define HttpQueryInfoA (::keld::g_wininet.HttpQueryInfoA)

#endif
