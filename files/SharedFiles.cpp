#include "files/SharedAccess.h"

#include "diag/Trace.h"

#include <OstrelKeld/KeldModule.h>

#include "platform/os/FileApi.h"
#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/Profile.h"
#include "platform/os/SharedAccessSecurity.h"

#include <string>

namespace {

constexpr int kSharedAccessVersion = 9;

void Trace(const CString& text) { keld::TraceToFile(text); }

int TraceVersion() {
  int code = GetOSVersionCode();
  CString line;
  line.Format("Os Version is %d", code);
  Trace(line);
  return code;
}

// The descriptor every user may work under; each step's error code, or 0, goes
// into the trace line that begins with what.
LPSECURITY_ATTRIBUTES TracedAttributes(SharedAccessSecurity& security, const char* what) {
  const SharedAccessSecurity::Steps& steps = security.BuildSteps();
  CString line;
  line.Format("%s Init = %u, Dacl = %u, Group = %u, Sacl = %u", what, static_cast<unsigned>(steps.init),
              static_cast<unsigned>(steps.dacl), static_cast<unsigned>(steps.group), static_cast<unsigned>(steps.sacl));
  Trace(line);
  return security.Attributes();
}

}  // namespace

int CreateDirectoryWithPermissions(const CString& folder) {
  if (TraceVersion() != kSharedAccessVersion) return CreateDirectoryA(folder, nullptr);
  SharedAccessSecurity security;
  return CreateDirectoryA(folder, TracedAttributes(security, "Create Directory"));
}

bool CreateFileWithPermissions(const CString& file) {
  if (TraceVersion() != kSharedAccessVersion || PathFileExistsA(file)) return false;
  SharedAccessSecurity security;
  HANDLE handle = CreateFileA(file, FILE_ALL_ACCESS, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              TracedAttributes(security, "Create File"), CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    CString line;
    line.Format("Create File Failed with error %u", static_cast<unsigned>(GetLastError()));
    Trace(line);
    return false;
  }
  CloseHandle(handle);
  return true;
}

bool CreateAndWriteProfileString(const CString& section, const CString& key, const CString& value,
                                 const CString& path) {
  // Ported hosts write either separator; the file made first must be the one written.
  const CString file = ToNativeSeparators(path);
  CreateFileWithPermissions(file);
  BOOL written = KeldWritePrivateProfileString(section, key, value.IsEmpty() ? nullptr : value.GetString(), file);
  if (!written) {
    DWORD error = GetLastError();
    CString line;
    line.Format("WritePrivateProfileString to %s failed with error %u", file.GetString(), static_cast<unsigned>(error));
    Trace(line);
    SetLastError(error);
  }
  return written != FALSE;
}

bool CreateAndWriteProfileSection(const CString& section, const CString& text, const CString& path) {
  const CString file = ToNativeSeparators(path);
  CreateFileWithPermissions(file);
  // The entries end in an empty one; a string that lacks it must not let the
  // engine read past its end.
  std::string entries = text.str();
  entries.append(2, '\0');
  BOOL written = KeldWritePrivateProfileSection(section, entries.c_str(), file);
  if (!written) {
    DWORD error = GetLastError();
    CString line;
    line.Format("WritePrivateProfileSection to %s failed with error %u", file.GetString(), static_cast<unsigned>(error));
    Trace(line);
    SetLastError(error);
  }
  return written != FALSE;
}

void DeleteFileIfEmptyAt(const CString& path) {
  const CString file = ToNativeSeparators(path);
  if (!PathFileExistsA(file)) return;
  HANDLE handle = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;  // held or not a plain file: left alone
  DWORD high = 0;
  DWORD low = GetFileSize(handle, &high);
  CloseHandle(handle);
  // Unlinking needs no right on the file itself here, so its mode is never
  // touched: clearing the read-only attribute would widen it, and stay so when the
  // delete then fails.
  if (low == 0 && high == 0) DeleteFileA(file);
}

// The members: none uses the object's state.

bool CKeldModule::CreateAndWritePrivateProfileString(CString section, CString key, CString value, CString file) {
  return CreateAndWriteProfileString(section, key, value, file);
}

bool CKeldModule::CreateAndWritePrivateProfileSection(CString section, CString text, CString file) {
  return CreateAndWriteProfileSection(section, text, file);
}

void CKeldModule::DeleteFileIfEmpty(CString file) { DeleteFileIfEmptyAt(file); }
