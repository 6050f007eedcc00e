#include "platform/os/win32/ProfileJournal.h"

#include "platform/os/ProfileStorage.h"

#include <aclapi.h>

namespace {

enum class Kind { None, Garbage, Untrusted, Valid };

// Allowed ACEs only count: a deny entry would only narrow who may write.
bool EveryoneMayWrite(PACL dacl) {
  if (!dacl) return true;  // no access list: open to all
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(dacl, i, &entry)) return false;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (!(allowed->Mask & (FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL))) continue;
    if (::IsWellKnownSid(sid, WinWorldSid) || ::IsWellKnownSid(sid, WinAuthenticatedUserSid) ||
        ::IsWellKnownSid(sid, WinBuiltinUsersSid))
      return true;
  }
  return false;
}

bool Trusted(HANDLE journal, HANDLE file) {
  PSID journalOwner = nullptr, fileOwner = nullptr;
  PACL fileDacl = nullptr;
  PSECURITY_DESCRIPTOR journalSd = nullptr, fileSd = nullptr;
  bool trusted = false;
  if (::GetSecurityInfo(journal, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &journalOwner, nullptr, nullptr, nullptr,
                        &journalSd) == ERROR_SUCCESS &&
      ::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &fileOwner,
                        nullptr, &fileDacl, nullptr, &fileSd) == ERROR_SUCCESS)
    trusted = EveryoneMayWrite(fileDacl) || (journalOwner && fileOwner && ::EqualSid(journalOwner, fileOwner)) ||
              (journalOwner && (::IsWellKnownSid(journalOwner, WinBuiltinAdministratorsSid) ||
                                ::IsWellKnownSid(journalOwner, WinLocalSystemSid)));
  if (journalSd) ::LocalFree(journalSd);
  if (fileSd) ::LocalFree(fileSd);
  return trusted;
}

// What stands at the journal's name, judged for the file (an open handle, or
// none) whose volume and number are id.
Kind Inspect(const std::string& path, HANDLE file, const ProfileJournalFileId& id, std::string* old) {
  CHandle journal(OpenNoFollow(path, GENERIC_READ));
  if (!journal.Valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Kind::None : Kind::Garbage;
  }
  CFileFacts facts;
  if (!QueryFacts(journal.Get(), facts) || (facts.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
      facts.links != 1 || facts.size < kProfileJournalHeaderSize ||
      facts.size > kProfileJournalHeaderSize + static_cast<std::uint64_t>(kMaxProfileFileSize))
    return Kind::Garbage;
  std::string bytes, text;
  ProfileJournalFileId named;
  if (!ReadWhole(journal.Get(), facts.size, bytes) || !ParseProfileJournal(bytes, named, text)) return Kind::Garbage;
  if (file == INVALID_HANDLE_VALUE || !(named == id)) return Kind::Garbage;  // the file it was written for is gone
  if (!Trusted(journal.Get(), file)) return Kind::Untrusted;
  if (old) old->swap(text);
  return Kind::Valid;
}

// Removes what stands at the name; what cannot go is emptied, which makes it a
// torn journal that nobody applies.
bool Remove(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return ::RemoveDirectoryA(path.c_str()) != FALSE;
  if (attributes & FILE_ATTRIBUTE_READONLY) ::SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  if (::DeleteFileA(path.c_str())) return true;
  const DWORD error = ::GetLastError();
  CHandle journal(OpenNoFollow(path, GENERIC_WRITE));
  if (journal.Valid() && OverwriteWhole(journal.Get(), std::string())) return true;
  ::SetLastError(error);
  return false;
}

}  // namespace

std::string ProfileJournalPath(const ProfilePathParts& name) {
  std::string path = name.folder;
  if (path.back() != '\\') path += '\\';
  return path + ProfileJournalName(name.base);
}

bool ReadValidProfileJournal(const ProfilePathParts& name, const ProfileJournalFileId& file, std::string& old) {
  CHandle handle(OpenNoFollow(name.path, READ_CONTROL));
  return handle.Valid() && Inspect(ProfileJournalPath(name), handle.Get(), file, &old) == Kind::Valid;
}

bool RecoverProfileJournal(const ProfilePathParts& name) {
  const std::string path = ProfileJournalPath(name);
  if (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  CHandle file(OpenNoFollow(name.path, GENERIC_READ | GENERIC_WRITE));
  // One who may not write the file (or is kept from it) leaves its journal alone.
  if (!file.Valid() && ::GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  ProfileJournalFileId id;
  CFileFacts facts;
  const bool haveFile = file.Valid() && QueryFacts(file.Get(), facts) && facts.links == 1 &&
                        !(facts.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                        QueryFileId(file.Get(), id);
  std::string old;
  if (Inspect(path, haveFile ? file.Get() : INVALID_HANDLE_VALUE, id, &old) == Kind::Valid)
    return OverwriteWhole(file.Get(), old) && SetInPlaceMark(file.Get(), false) && Remove(path);
  // Torn, stale or planted: it applies to nothing.
  Remove(path);
  return true;
}

bool CProfileJournal::Begin(const ProfilePathParts& name, const ProfileJournalFileId& id, const std::string& old,
                            const CKeptAccessList& access) {
  m_path = ProfileJournalPath(name);
  // Readers may read it while it is written; a torn one fails its checksum.
  m_file.Reset(::CreateFileA(m_path.c_str(), GENERIC_WRITE | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!m_file.Valid()) {
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    // An emptied journal that could not be removed: used again.
    m_file.Reset(OpenNoFollow(m_path, GENERIC_WRITE | WRITE_DAC));
    CFileFacts facts;
    if (!m_file.Valid() || !QueryFacts(m_file.Get(), facts)) return false;
    if ((facts.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) || facts.links != 1 ||
        facts.size != 0) {
      m_file.Release();
      return FailWith(ERROR_BUSY);
    }
  }
  if (access.GiveTo(m_file.Get()) && WriteWhole(m_file.Get(), ProfileJournalHeader(id, old)) &&
      WriteWhole(m_file.Get(), old) && FlushWhole(m_file.Get()))
    return true;
  const DWORD error = ::GetLastError();
  Retire();
  ::SetLastError(error);
  return false;
}

void CProfileJournal::Retire() {
  if (!m_file.Valid()) return;
  // Emptied and flushed first: a journal that comes back after a crash is torn,
  // and a later write of the file is never undone by it.
  OverwriteWhole(m_file.Get(), std::string());
  m_file.Release();
  ::DeleteFileA(m_path.c_str());
}
