// The Windows SDK headers that declare, on Windows, what platform/classlib's
// stand-in headers declare themselves elsewhere, beyond windows.h (WinTypes.h).
#ifndef KELD_CLASSLIB_WIN32_SDKHEADERS_H
#define KELD_CLASSLIB_WIN32_SDKHEADERS_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <wininet.h>

#endif
