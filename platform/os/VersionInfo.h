// Version information of executables and shared libraries, standing in for the
// version resource functions. The data is the ".note.package" ELF note that
// keld_add_version_info stamps: a JSON object with a list of translations, each
// with a language, a code page and possibly a product version.
#ifndef KELD_OS_VERSIONINFO_H
#define KELD_OS_VERSIONINFO_H

#include <OstrelKeld/classlib/String.h>

// Size of the buffer GetFileVersionInfoA needs for the file's version information;
// 0 when the file is missing, unreadable, not ELF or has none (last error set).
// A bare file name is looked up in the host program's folder, then the library
// search path, then PATH.
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);

// Reads the version information into data (size bytes); FALSE on failure.
BOOL GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD size, void* data);

// Queries the block read by GetFileVersionInfoA:
//   "\\VarFileInfo\\Translation": the translations as pairs of 16-bit language and
//       code page, length in bytes;
//   "\\StringFileInfo\\llllcccc\\ProductVersion": that translation's product
//       version, a NUL-terminated string, length in characters with the NUL.
// FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND when the value is absent.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** value, UINT* length);

#endif
