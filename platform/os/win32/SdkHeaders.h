// The Windows SDK headers that declare, on Windows, what platform/os's stand-in
// headers declare themselves elsewhere. windows.h comes first, from WinTypes.h;
// these are the ones it leaves out (some of them under WIN32_LEAN_AND_MEAN only).
#ifndef KELD_OS_WIN32_SDKHEADERS_H
#define KELD_OS_WIN32_SDKHEADERS_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <lmcons.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <winver.h>

#endif
