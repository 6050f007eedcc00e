#include "platform/os/win32/SharedAccessApply.h"

#include "platform/os/PathUtil.h"
#include "platform/os/SharedAccessSecurity.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace {

std::string DaclText(PSECURITY_DESCRIPTOR descriptor) {
  char* text = nullptr;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                            &text, nullptr))
    return std::string();
  std::string result = text;
  LocalFree(text);
  return result;
}

// The entry's own access list as text, empty when it cannot be read.
std::string CurrentDaclText(HANDLE entry) {
  PSECURITY_DESCRIPTOR current = nullptr;
  if (GetSecurityInfo(entry, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                      &current) != ERROR_SUCCESS)
    return std::string();
  std::string text = DaclText(current);
  LocalFree(current);
  return text;
}

// Whether every entry of the shared list stands in the entry's own list.
bool GrantsAll(const std::string& have, PSECURITY_DESCRIPTOR shared) {
  const std::string want = DaclText(shared);
  if (have.empty() || want.size() < 2) return false;
  for (std::size_t start = want.find('('); start != std::string::npos; start = want.find('(', start + 1)) {
    std::size_t end = want.find(')', start);
    if (end == std::string::npos || have.find(want.substr(start, end - start + 1)) == std::string::npos) return false;
  }
  return true;
}

// Opened without following a reparse point, and checked to be none and of kind.
DWORD OpenEntry(const char* path, SharedEntry kind, BY_HANDLE_FILE_INFORMATION& info, HANDLE& entry,
                DWORD access = READ_CONTROL | WRITE_DAC) {
  const DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT | (kind == SharedEntry::Folder ? FILE_FLAG_BACKUP_SEMANTICS : 0);
  entry = CreateFileA(path, access | FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
  if (entry == INVALID_HANDLE_VALUE) return GetLastError();
  // The name is asked too, once it is held: Wine opens a link's target even with
  // FILE_FLAG_OPEN_REPARSE_POINT, but shows the link as one by name.
  const DWORD named = GetFileAttributesA(path);
  DWORD error = ERROR_SUCCESS;
  if (!GetFileInformationByHandle(entry, &info)) {
    error = GetLastError();
  } else if ((info.dwFileAttributes | (named == INVALID_FILE_ATTRIBUTES ? 0 : named)) & FILE_ATTRIBUTE_REPARSE_POINT) {
    error = ERROR_CANT_RESOLVE_FILENAME;
  } else if ((kind == SharedEntry::Folder) != ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
    error = kind == SharedEntry::Folder ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED;
  }
  if (error) {
    CloseHandle(entry);
    entry = INVALID_HANDLE_VALUE;
  }
  return error;
}

// The entry's access list, or null (with descriptor to free) when it has none.
PACL DaclOf(HANDLE entry, PSECURITY_DESCRIPTOR& descriptor, SECURITY_DESCRIPTOR_CONTROL& control) {
  PACL dacl = nullptr;
  descriptor = nullptr;
  control = 0;
  if (GetSecurityInfo(entry, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                      &descriptor) != ERROR_SUCCESS)
    return nullptr;
  DWORD revision = 0;
  GetSecurityDescriptorControl(descriptor, &control, &revision);
  return dacl;
}

// Whether every entry of the file's list was handed down by a folder.
bool AllInherited(HANDLE entry) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  PACL dacl = DaclOf(entry, descriptor, control);
  bool inherited = dacl && !(control & SE_DACL_PROTECTED) && dacl->AceCount > 0;
  for (WORD i = 0; inherited && i < dacl->AceCount; ++i) {
    void* ace = nullptr;
    inherited = GetAce(dacl, i, &ace) && (static_cast<ACE_HEADER*>(ace)->AceFlags & INHERITED_ACE);
  }
  if (descriptor) LocalFree(descriptor);
  return inherited;
}

// What folder hands down to a file made in it, put on the file as inherited.
DWORD InheritFrom(HANDLE file, const std::string& folder) {
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE parent = INVALID_HANDLE_VALUE;
  DWORD error = OpenEntry(folder.c_str(), SharedEntry::Folder, info, parent, READ_CONTROL);
  if (error) return error;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  PACL handed = DaclOf(parent, descriptor, control);
  CloseHandle(parent);
  std::vector<DWORD> buffer(((handed ? handed->AclSize : 0) + sizeof(ACL) + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  PACL acl = reinterpret_cast<PACL>(buffer.data());
  if (!InitializeAcl(acl, static_cast<DWORD>(buffer.size() * sizeof(DWORD)), ACL_REVISION)) error = GetLastError();
  for (WORD i = 0; !error && handed && i < handed->AceCount; ++i) {
    void* ace = nullptr;
    if (!GetAce(handed, i, &ace)) {
      error = GetLastError();
      break;
    }
    const ACE_HEADER* header = static_cast<ACE_HEADER*>(ace);
    if (!(header->AceFlags & OBJECT_INHERIT_ACE)) continue;
    std::vector<BYTE> copy(static_cast<const BYTE*>(ace), static_cast<const BYTE*>(ace) + header->AceSize);
    reinterpret_cast<ACE_HEADER*>(copy.data())->AceFlags = INHERITED_ACE;
    if (!AddAce(acl, ACL_REVISION, MAXDWORD, copy.data(), header->AceSize)) error = GetLastError();
  }
  if (descriptor) LocalFree(descriptor);
  if (error) return error;
  SECURITY_DESCRIPTOR inheriting{};
  if (!InitializeSecurityDescriptor(&inheriting, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorDacl(&inheriting, TRUE, acl, FALSE) ||
      !SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, &inheriting))
    return GetLastError();
  return ERROR_SUCCESS;
}

// The folder that holds path, without the separator that ends it.
std::string FolderOf(const char* path) {
  std::string folder = FolderOfPath(path).str();
  if (folder.size() > 3) folder.pop_back();
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

namespace {

DWORD JudgeOrInherit(const char* path, MovedFileAccess* access, bool inherit) {
  *access = MovedFileAccess::OwnAccess;
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE entry = INVALID_HANDLE_VALUE;
  DWORD error = OpenEntry(path, SharedEntry::File, info, entry, inherit ? READ_CONTROL | WRITE_DAC : READ_CONTROL);
  if (error) return error;
  if (info.nNumberOfLinks > 1) {
    *access = MovedFileAccess::OtherNames;
  } else if (AllInherited(entry)) {
    if (inherit) error = InheritFrom(entry, FolderOf(path));
    if (!error) *access = MovedFileAccess::Inherited;
  }
  CloseHandle(entry);
  return error;
}

}  // namespace

DWORD InheritMovedFileAccess(const char* path, MovedFileAccess* access) { return JudgeOrInherit(path, access, true); }

DWORD JudgeMovedFileAccess(const char* path, MovedFileAccess* access) { return JudgeOrInherit(path, access, false); }

DWORD ApplySharedAccess(const char* path, SharedEntry kind, bool* alreadyShared, std::string* formerList) {
  if (alreadyShared) *alreadyShared = false;
  BY_HANDLE_FILE_INFORMATION info{};
  HANDLE entry = INVALID_HANDLE_VALUE;
  DWORD error = OpenEntry(path, kind, info, entry);
  if (error) return error;
  SharedAccessSecurity security;
  PSECURITY_DESCRIPTOR shared = security.Attributes()->lpSecurityDescriptor;
  const std::string before = alreadyShared || formerList ? CurrentDaclText(entry) : std::string();
  if (alreadyShared && GrantsAll(before, shared)) {
    *alreadyShared = true;
  } else if (!SetKernelObjectSecurity(entry, DACL_SECURITY_INFORMATION, shared)) {
    error = GetLastError();
  } else if (alreadyShared && !before.empty() && CurrentDaclText(entry) == before) {
    // A system that keeps no access list of its own (Wine maps one to mode bits)
    // shows the shared list as it keeps it: the entry had it when setting it again
    // changes nothing.
    *alreadyShared = true;
  }
  CloseHandle(entry);
  if (formerList) *formerList = before;
  return error;
}
