// The little of HKEY_CLASSES_ROOT a desktop on Linux has: the document class of web
// pages and its "open" command, which is the browser the user registered in
// $BROWSER (the convention of xdg-utils; of a colon-separated list, the first).
#ifndef KELD_OS_REGISTRY_H
#define KELD_OS_REGISTRY_H

#include <OstrelKeld/classlib/WinTypes.h>

#ifndef _WIN32
struct HKEY__;
typedef HKEY__* HKEY;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define KEY_QUERY_VALUE 0x0001

// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND for a key that is not there.
extern "C" {
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, DWORD access, HKEY* result);
// The key's default value (subKey null or empty).
LONG RegQueryValueA(HKEY key, const char* subKey, char* value, LONG* size);
LONG RegCloseKey(HKEY key);
}
#endif

#endif
