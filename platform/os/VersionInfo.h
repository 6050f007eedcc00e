// Version information of executables and shared libraries. On Windows these are
// the system's version resource functions over the VERSIONINFO resource that
// keld_add_version_info compiles in. Elsewhere they stand in for them: the data
// is the ".note.package" ELF note that
// keld_add_version_info stamps: a JSON object with a list of translations, each
// with a language, a code page and possibly a product version.
#ifndef KELD_OS_VERSIONINFO_H
#define KELD_OS_VERSIONINFO_H

#include <OstrelKeld/classlib/String.h>

#include <cstddef>
#include <vector>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
#else
extern "C" {
// Size of the buffer GetFileVersionInfoA needs for the file's version information;
// 0 when the file is missing, unreadable, not ELF or has none (last error set).
// A bare file name (no "/" or "\\") is looked up among the modules already loaded
// (by base name, as the Windows loader does), then in the host program's folder,
// LD_LIBRARY_PATH, the default library folders, then PATH.
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);

// Reads the version information into data (size bytes); FALSE on failure.
BOOL GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD size, void* data);

// Queries the block read by GetFileVersionInfoA:
//   "\\VarFileInfo\\Translation": the translations as pairs of 16-bit language and
//       code page, length in bytes;
//   "\\StringFileInfo\\llllcccc\\ProductVersion": that translation's product
//       version, a NUL-terminated string, length in characters with the NUL.
// FALSE with ERROR_RESOURCE_TYPE_NOT_FOUND when the value is absent.
// A translation whose product version is the empty string answers TRUE with length 0.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** value, UINT* length);
}
#endif

#ifndef _WIN32
// Not part of the API; for the tests and the fuzzer.
// The block GetFileVersionInfoA would give for an ELF image held in memory; FALSE
// with the last error set when the image has none.
BOOL VersionInfoFromImage(const void* image, std::size_t size, std::vector<char>& block);
// The folders a bare file name is looked up in after the loaded modules, in order,
// each ending in "/".
std::vector<CString> VersionInfoSearchFolders();
#endif

#endif
