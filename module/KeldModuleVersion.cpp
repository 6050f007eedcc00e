/*
 * Reads the product version text from a file's version resource. The form without an argument
 * derives the file name from the selected program and passes it to the other form.
 */
#include <OstrelKeld/KeldModule.h>

#include "platform/os/LastError.h"
#include "platform/os/VersionInfo.h"

#include <vector>

CString CKeldModule::GetVersion(CString fileName) {
  CString result = "Not Found";
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(fileName, &handle);
  if (size == 0) return result;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(fileName, handle, size, block.data())) return result;

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length)) return result;
  const WORD* translations = static_cast<const WORD*>(value);
  // A translation is two WORDs, or 4 bytes, so a length of 8 gives two passes. The pair 0x0409,
  // 0x04b0 asks for 040904b0, and a later non-empty version replaces an earlier one.
  for (UINT i = 0; i < length / 4; ++i) {
    CString query;
    query.Format("\\StringFileInfo\\%04x%04x\\ProductVersion", translations[2 * i], translations[2 * i + 1]);
    void* version = nullptr;
    UINT versionLength = 0;
    if (VerQueryValueA(block.data(), query, &version, &versionLength)) {
      if (versionLength > 0) result = static_cast<const char*>(version);
    } else {
      result += FormatSystemMessage(GetLastError()).Left(256);
    }
  }
  return result;
}

CString CKeldModule::GetVersion() {
  if (!m_pProgram) return "Not Found";
  CString exeName = m_pProgram->GetExeName();
  if (exeName.Find('.') >= 0) return GetVersion(exeName);
  // Programs on Linux seldom carry ".exe": without that file, ask for the bare name.
  CString withExe = exeName + ".exe";
  CString version = GetVersion(withExe);
  // The size is queried again so that GetLastError belongs to this file. A file that exists
  // without version data does not fall back to the bare name.
  if (version == "Not Found" && GetFileVersionInfoSizeA(withExe, nullptr) == 0 &&
      GetLastError() == ERROR_FILE_NOT_FOUND)
    version = GetVersion(exeName);
  return version;
}
