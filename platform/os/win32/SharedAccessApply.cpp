/*
 * Puts the shared access list on an existing file or folder through one open handle, so that the
 * checks and the change concern the same entry. The list comes from SharedAccessSecurity;
 * GrantsAll compares it with the entry's own list as text, which DaclText produces.
 */
#include "platform/os/win32/SharedAccessApply.h"

#include "platform/os/SharedAccessSecurity.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>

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

// Whether every entry of the shared list stands in the entry's own list.
bool GrantsAll(HANDLE entry, PSECURITY_DESCRIPTOR shared) {
  PSECURITY_DESCRIPTOR current = nullptr;
  if (GetSecurityInfo(entry, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                      &current) != ERROR_SUCCESS)
    return false;
  const std::string have = DaclText(current), want = DaclText(shared);
  LocalFree(current);
  if (have.empty() || want.size() < 2) return false;
  for (std::size_t start = want.find('('); start != std::string::npos; start = want.find('(', start + 1)) {
    std::size_t end = want.find(')', start);
    if (end == std::string::npos || have.find(want.substr(start, end - start + 1)) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

DWORD ApplySharedAccess(const char* path, SharedEntry kind, bool* alreadyShared) {
  if (alreadyShared) *alreadyShared = false;
  // Windows opens a folder handle only with backup semantics.
  const DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT | (kind == SharedEntry::Folder ? FILE_FLAG_BACKUP_SEMANTICS : 0);
  HANDLE entry = CreateFileA(path, READ_CONTROL | WRITE_DAC | FILE_READ_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                             nullptr);
  if (entry == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD error = ERROR_SUCCESS;
  BY_HANDLE_FILE_INFORMATION info{};
  SharedAccessSecurity security;
  // Points into security, which has to live until the list is applied.
  PSECURITY_DESCRIPTOR shared = security.Attributes()->lpSecurityDescriptor;
  // The name is asked too, once it is held: Wine opens a link's target even with
  // FILE_FLAG_OPEN_REPARSE_POINT, but shows the link as one by name.
  const DWORD named = GetFileAttributesA(path);
  if (!GetFileInformationByHandle(entry, &info)) {
    error = GetLastError();
  } else if ((info.dwFileAttributes | (named == INVALID_FILE_ATTRIBUTES ? 0 : named)) & FILE_ATTRIBUTE_REPARSE_POINT) {
    error = ERROR_CANT_RESOLVE_FILENAME;
  } else if ((kind == SharedEntry::Folder) != ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
    error = kind == SharedEntry::Folder ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED;
  } else if (alreadyShared && GrantsAll(entry, shared)) {
    *alreadyShared = true;
  } else if (!SetKernelObjectSecurity(entry, DACL_SECURITY_INFORMATION, shared)) {
    error = GetLastError();
  }
  CloseHandle(entry);
  return error;
}
