// The per-application settings: "<store name>.keldf" in the settings folder, one file per
// store name, every value in section "RootKey". Nothing is kept in memory.
#include <OstrelKeld/KeldModule.h>
// With the library's own declarations below: the two must agree.
#include <OstrelKeld/LastError.h>

#include "diag/Trace.h"
#include "files/FolderLayout.h"
#include "files/SharedAccess.h"
#include "module/KeldModuleApp.h"
#include "platform/os/FileApi.h"
#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/Profile.h"

namespace {

const char kDefaultSection[] = "RootKey";
// The buffer a value is read into: at most 259 characters come back.
constexpr DWORD kValueBuffer = 260;

void ShowAndTrace(const char* format, const CString& key, const CString& value) {
  CString text;
  text.Format(format, key.GetString(), value.GetString());
  keld::TraceToMessageBox(text);
  keld::TraceToFile(text);
}

// An application without a settings file (not in the catalogue, or the
// placeholder) is the caller's mistake, not the file system's.
bool NoStore() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

bool CKeldModuleApp::GetStoreFilePath(CString storeName, CString& path) {
  path = SettingsFileIn(CKeldModule::GetKeldFDir(), storeName);
  return !path.IsEmpty() && PathFileExistsA(path) != FALSE;
}

CString CKeldModuleApp::ReadStoreValue(CString storeName, CString section, CString key) {
  section.Trim();
  if (storeName.IsEmpty()) return CString();
  if (section.IsEmpty()) section = kDefaultSection;
  char buffer[kValueBuffer] = {};
  // The file is opened first: when that succeeds its folders exist, and the
  // folder rules (creation, the move of the former folder) have nothing to do.
  const CString settled = SettingsFileIn(SettledSettingsFolder(), storeName);
  if (!settled.IsEmpty()) {
    KeldGetPrivateProfileString(section, key, "", buffer, kValueBuffer, settled);
    // A missing key and a missing file leave the same error: only the latter
    // needs the folder rules.
    if (GetLastError() == ERROR_SUCCESS || PathFileExistsA(settled)) return CString(buffer).Trim();
  }
  const CString file = SettingsFileIn(CKeldModule::GetKeldFDir(), storeName);
  if (file.IsEmpty()) return CString();
  KeldGetPrivateProfileString(section, key, "", buffer, kValueBuffer, file);
  return CString(buffer).Trim();
}

bool CKeldModuleApp::WriteStoreValue(CString storeName, CString section, CString key, CString value) {
  section.Trim();
  if (storeName.IsEmpty()) return NoStore();
  CString path;
  if (!GetStoreFilePath(storeName, path)) {
    if (path.IsEmpty()) return false;  // no settings folder
    CString folder = FolderOfPath(path);
    if (!CreateDirectoryWithPermissions(folder) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  if (section.IsEmpty()) section = kDefaultSection;
  return CreateAndWriteProfileString(section, key, value, path);
}

CString CKeldModule::GetRegistryTHISAPP(CString key) {
  CString value;
  if (m_pProgram) value = KeldApp().ReadStoreValue(m_pProgram->GetStoreName(), "", key).Trim();
  ShowAndTrace("GetRegistryTHISAPP: \n%s = %s", key, value);
  return value;
}

bool CKeldModule::SetRegistryTHISAPP(CString key, CString value, CString appName) {
  ShowAndTrace("SetRegistryTHISAPP: \n%s = %s", key, value);
  CString storeName = m_pProgram ? m_pProgram->GetStoreName() : GetStoreName(appName);
  return KeldApp().WriteStoreValue(storeName, "", key, value);
}

CString CKeldModule::GetRegistryTHISAPPExternal(CString appName, CString key) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString storeName = GetStoreName(appName);
  if (storeName.IsEmpty()) return CString();
  return KeldApp().ReadStoreValue(storeName, "", key).Trim();
}

bool CKeldModule::SetRegistryTHISAPPExternal(CString appName, CString key, CString value) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString storeName = GetStoreName(appName);
  if (storeName.IsEmpty()) return NoStore();
  return KeldApp().WriteStoreValue(storeName, "", key, value);
}

bool CKeldModule::CheckKeldFPermissions() {
  if (!m_pProgram) return NoStore();
  CString name = m_pProgram->GetName();
  if (!SetRegistryTHISAPPExternal(name, "Test", "Test")) return false;
  return SetRegistryTHISAPPExternal(name, "Test", "");
}
