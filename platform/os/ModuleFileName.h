// GetModuleFileNameA: the file of a module. The null handle names the host
// program's executable; any other handle is an address inside a loaded module
// (a module handle is one), whose file dladdr or, on Windows,
// GetModuleHandleExA(FROM_ADDRESS) tells.
#ifndef KELD_OS_MODULEFILENAME_H
#define KELD_OS_MODULEFILENAME_H

#include <OstrelKeld/classlib/String.h>

// As the API: copies at most size-1 characters and a NUL, returns the length
// copied; when the name does not fit it is cut, the result is size and the last
// error ERROR_INSUFFICIENT_BUFFER; 0 on failure.
#ifndef _WIN32
extern "C" DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size);
#endif

// The folder of a module's file, cut just after its last separator; empty when it
// holds none or the name cannot be read. The whole name is read, however long: a
// name cut at a fixed length would give an ancestor folder.
CString GetModuleFolderA(HMODULE module);

// The whole file name of a module, without a length limit; empty on failure.
CString GetModuleFilePath(HMODULE module);

#endif
