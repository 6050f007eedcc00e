#include "files/FolderLayout.h"

#include <OstrelKeld/KeldModule.h>

#include "diag/Trace.h"
#include "files/SharedAccess.h"
#include "platform/os/FileApi.h"
#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/ShellFileOperation.h"
#include "platform/os/ShellFolder.h"

#include <string>

namespace {

const char kCompanyFolder[] = "VORN Ostrel Redevizedo Inc";
const char kSystemFolder[] = "VornSys";
const char kSettingsFolder[] = "WinVornSys";
const char kFormerSettingsFolder[] = "KeldF";
const char kUnmovedSettingsFolder[] = "KeldF.unmoved";
const char kUserFolder[] = "VORN";

bool CreatedOrThere(BOOL created) { return created || GetLastError() == ERROR_ALREADY_EXISTS; }

// The user's own folders keep the user's default rights: shared access in a
// user's documents would let every other user change them.
bool CreateUserFolder(const CString& folder) { return CreatedOrThere(CreateDirectoryA(folder, nullptr)); }

// Without a base folder this is the suffix alone, still led by a separator.
CString DefaultVornSystemDir() {
  CString base = ShellFolderBase(CSIDL_PROGRAM_FILES_COMMON);
  return JoinFolder(JoinFolder(base.IsEmpty() ? CString(kPathSeparator) : base, kCompanyFolder), kSystemFolder);
}

}  // namespace

CString NormaliseSystemDir(CString path) {
  path.Trim();
  if (path.IsEmpty()) return path;
  path.TrimRight("\\/");
  const int suffix = 1 + static_cast<int>(sizeof kSystemFolder) - 1;
  if (path.GetLength() >= suffix && IsPathSeparator(path[path.GetLength() - suffix]) &&
      path.Right(suffix - 1).CompareNoCase(kSystemFolder) == 0)
    path = path.Left(path.GetLength() - suffix);
  if (path.IsEmpty()) return path;
  if (IsPathSeparator(path[path.GetLength() - 1])) path.Delete(path.GetLength() - 1);
  return JoinFolder(path, kSystemFolder);
}

namespace {

CString UserAppSubFolder(const CString& appFolder, const char* name) {
  if (appFolder.IsEmpty() || !*name) return CString();
  CString path = JoinFolder(appFolder, name);
  if (!PathFileExistsA(path) && !CreateUserFolder(path)) return CString();
  return path;
}

}  // namespace

void CreatePathLevels(CString& path, bool shared) {
  // A ported host's "\\" separators name the same folders.
  if (path.IsEmpty() || PathFileExistsA(ToNativeSeparators(path))) return;
  CString line;
  line.Format("Path %s Does Not Exists - Creating", path.GetString());
  keld::TraceToFile(line);

  path = ToNativeSeparators(path);
  // An absolute path starts at the root, a relative one at its first component;
  // nothing above or beside the path is touched.
  CString prefix = PathRoot(path);
  for (const CString& part : SplitPath(path.Mid(prefix.GetLength()))) {
    prefix += part;
    BOOL created = shared ? CreateDirectoryWithPermissions(prefix) : CreateDirectoryA(prefix, nullptr);
    if (!CreatedOrThere(created)) {
      path.Empty();
      return;
    }
    prefix += kPathSeparator;
  }
}

namespace {

void TraceNotShared(const char* path, DWORD error, void*) {
  CString line;
  line.Format("Shared access could not be given to %s, error %u", path, static_cast<unsigned>(error));
  keld::TraceToFile(line);
}

void TraceKeptAccess(const char* path, KeptAccess why, void*) {
  CString line;
  line.Format("%s keeps its own access: %s", path,
              why == KeptAccess::OtherNames ? "it has other names" : "it is not open to every user");
  keld::TraceToFile(line);
}

}  // namespace

namespace {

// Only a real folder moves: the root folder is shared, and a link planted in
// the former folder's place must not become the settings folder. The move
// itself makes sure of it again, as the name may be swapped meanwhile.
bool IsFolderToMove(const char* former) {
  DWORD attributes = GetFileAttributesA(former);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

void MoveFormerSettingsFolder(const CString& newFolder) {
  if (newFolder.IsEmpty()) return;
  CString root = CKeldModule::GetVornRootDir();
  if (root.IsEmpty()) return;
  const CString former = JoinPath(root, kFormerSettingsFolder);
  if (!IsFolderToMove(former)) return;

  // Moved settings must stay writable for every user, as new ones are, but a move
  // never opens a file to more users than could read it. Files that clash with the
  // new folder's are kept under another name, so that they are neither lost nor
  // tried again (and traced) on every settings access.
  FolderMoveOptions options;
  options.shareMoved = true;
  options.notShared = TraceNotShared;
  options.keptAccess = TraceKeptAccess;
  options.leftoverName = kUnmovedSettingsFolder;
  FolderMoveResult result = MoveFolderContents(former, newFolder, options);
  if (result.code != 0) {
    CString line;
    line.Format("SHFileOperation (Move Files) failed with error code %d", result.code);
    keld::TraceToFile(line);
  }
  if (!result.leftover.empty()) {
    CString line;
    line.Format("Files not moved are kept in %s", result.leftover.c_str());
    keld::TraceToFile(line);
  }
}

CString SettingsFolderIn(const CString& allUsers) {
  if (allUsers.IsEmpty()) return allUsers;
  return JoinFolder(allUsers, kSettingsFolder);
}

CString SettingsFileIn(const CString& folder, const CString& storeName) {
  if (folder.IsEmpty() || storeName.IsEmpty()) return CString();
  return JoinPath(folder, storeName + ".keldf");
}

CString SettledSettingsFolder() {
  // Only named: the open of the store file tells whether the folder is there.
  char buffer[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathA(nullptr, buffer, CSIDL_COMMON_APPDATA | CSIDL_FLAG_DONT_VERIFY, FALSE)) return {};
  const CString allUsers(buffer);
  // The move happens on the first access that finds the former folder, so its
  // test stays on every read.
  if (IsFolderToMove(JoinPath(JoinFolder(allUsers, kCompanyFolder), kFormerSettingsFolder))) return {};
  return SettingsFolderIn(allUsers);
}

std::vector<CString> SharedFolderLevels() {
  std::vector<CString> folders;
  CString appdata = ShellFolderBase(CSIDL_COMMON_APPDATA);
  if (!appdata.IsEmpty()) {
    folders.push_back(JoinPath(appdata, kCompanyFolder));
    folders.push_back(JoinPath(appdata, kSettingsFolder));
  }
  CString common = ShellFolderBase(CSIDL_PROGRAM_FILES_COMMON);
  if (!common.IsEmpty()) {
    folders.push_back(JoinPath(common, kCompanyFolder));
    folders.push_back(JoinPath(JoinPath(common, kCompanyFolder), kSystemFolder));
  }
  return folders;
}

CString CKeldModule::GetDefaultVornSystemDir() { return DefaultVornSystemDir(); }

CString CKeldModule::GetVornSystemDir() {
  // Without the common program files the default is the suffix alone, which here
  // would be a folder at the root of the file system: not available instead.
  if (ShellFolderBase(CSIDL_PROGRAM_FILES_COMMON).IsEmpty()) return CString();
  CString path = NormaliseSystemDir(DefaultVornSystemDir());
  CreatePathLevels(path, true);
  return path;
}

CString CKeldModule::GetAllUsersDir() { return ShellFolderBase(CSIDL_COMMON_APPDATA); }

CString CKeldModule::GetVornRootDir() {
  CString base = ShellFolderBase(CSIDL_COMMON_APPDATA);
  if (base.IsEmpty()) return base;
  CString path = JoinFolder(base, kCompanyFolder);
  CreatePathLevels(path, true);
  return path;
}

CString CKeldModule::GetKeldFDir() {
  CString path = SettingsFolderIn(GetAllUsersDir());
  MoveFormerSettingsFolder(path);
  CreatePathLevels(path, true);
  return path;
}

CString CKeldModule::GetErrorReportingDir() {
  CString base = ShellFolderBase(CSIDL_PERSONAL);
  if (base.IsEmpty()) return base;
  CString path = WithTrailingSeparator(base);
  CreatePathLevels(path, false);
  return path;
}

CString CKeldModule::GetUserRootDir() {
  CString base = ShellFolderBase(CSIDL_PERSONAL);
  if (base.IsEmpty()) return base;
  CString path = JoinFolder(base, kUserFolder);
  CreatePathLevels(path, false);
  return path;
}

CString CKeldModule::GetUserAppRootDir() {
  if (!m_pProgram) return CString();
  CString root = GetUserRootDir();
  if (root.IsEmpty()) return root;
  // The application's name becomes a folder name: one Windows refuses gives no
  // folder here either.
  if (!IsWindowsFileName(m_pProgram->GetName())) return CString();
  CString path = JoinFolder(root, m_pProgram->GetName());
  if (!PathFileExistsA(path)) {
    bool rootOk = CreateUserFolder(root);
    bool ok = CreateUserFolder(path);  // tried even when the root failed
    if (!rootOk || !ok) return CString();
  }
  return path;
}

CString CKeldModule::GetUserAppTemporaryDir() { return UserAppSubFolder(GetUserAppRootDir(), "Temp"); }

CString CKeldModule::GetUserAppAutosaveDir() { return UserAppSubFolder(GetUserAppRootDir(), "Autosave"); }

void CKeldModule::CreatePath(CString& path) { CreatePathLevels(path, true); }

void CKeldModule::CheckForOldKeldFFiles(CString newFolder) { MoveFormerSettingsFolder(newFolder); }
