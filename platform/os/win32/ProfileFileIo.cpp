/*
 * Thin wrappers over Win32 file calls that the publishing and journal code build on. Failure comes
 * back as false with the reason in the thread's last error, so the helpers take care not to
 * disturb it. Content writes and flushes go through the process-wide table g_calls, while opens,
 * reads and queries call the system directly.
 */
#include "platform/os/win32/ProfileFileIo.h"

#include "platform/os/ProfileStorage.h"

#include <aclapi.h>

namespace {

// FlushFileBuffers uses the WINAPI calling convention, which on 32-bit Windows does not fit the
// table's plain function pointer.
BOOL SystemFlush(HANDLE file) { return ::FlushFileBuffers(file); }

const ProfileWin32Calls kSystemCalls = {WriteAtPosition, SystemFlush};
ProfileWin32Calls g_calls = kSystemCalls;

}  // namespace

bool CHandle::Release() {
  BOOL ok = Valid() ? ::CloseHandle(m_handle) : TRUE;
  // Dropped even when the close failed, so the destructor cannot close the same handle value
  // again.
  m_handle = INVALID_HANDLE_VALUE;
  return ok != FALSE;
}

void CHandle::Close() {
  if (Valid()) {
    // In Reset(OpenNoFollow(...)) the open runs before the old handle is closed, so its error must
    // survive this close for the caller to read.
    DWORD saved = ::GetLastError();
    ::CloseHandle(m_handle);
    ::SetLastError(saved);
  }
  m_handle = INVALID_HANDLE_VALUE;
}

BOOL FailWith(DWORD code) {
  ::SetLastError(code);
  return FALSE;
}

HANDLE OpenNoFollow(const std::string& path, DWORD access, DWORD disposition, DWORD flags) {
  return ::CreateFileA(path.c_str(), access, kShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr);
}

bool QueryFacts(HANDLE file, CFileFacts& facts) {
  FILE_STANDARD_INFO standard{};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(file, FileStandardInfo, &standard, sizeof standard) ||
      !::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic))
    return false;
  facts.attributes = basic.FileAttributes | (standard.Directory ? FILE_ATTRIBUTE_DIRECTORY : 0);
  facts.size = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  facts.links = standard.NumberOfLinks;
  facts.changed = static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart);
  return true;
}

bool SetInPlaceMark(HANDLE file, bool on) {
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) return false;
  // FILE_ATTRIBUTE_NORMAL is valid only alone, so it goes before the mark is added: 0x80 becomes
  // 0x04 when marked. Unmarking 0x04 gives 0, which would mean "leave unchanged", so NORMAL is
  // written instead.
  DWORD attributes = (basic.FileAttributes & ~(kInPlaceMark | FILE_ATTRIBUTE_NORMAL)) | (on ? kInPlaceMark : 0);
  FILE_BASIC_INFO change{};  // times of zero stay as they are
  change.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return ::SetFileInformationByHandle(file, FileBasicInfo, &change, sizeof change) != FALSE;
}

bool QueryFileId(HANDLE file, ProfileJournalFileId& id) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file, &info)) return false;
  id.volume = info.dwVolumeSerialNumber;
  // Widened before the shift, since shifting a 32-bit value by 32 is undefined: high 1 and low 2
  // give 0x100000002.
  id.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

bool ReadWhole(HANDLE file, std::uint64_t size, std::string& bytes) {
  bytes.assign(static_cast<size_t>(size), '\0');
  size_t have = 0;
  while (have < bytes.size()) {
    DWORD got = 0;
    if (!::ReadFile(file, bytes.data() + have, static_cast<DWORD>(bytes.size() - have), &got, nullptr)) return false;
    // The file ended before size, having shrunk since it was queried: the shorter text is still a
    // success.
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return true;
}

bool WriteWhole(HANDLE file, const std::string& bytes) {
  const DWORD error = WriteAll(file, bytes.data(), bytes.size(), g_calls.write, ERROR_WRITE_FAULT);
  return error == ERROR_SUCCESS || FailWith(error);
}

bool OverwriteWhole(HANDLE file, const std::string& bytes) {
  LARGE_INTEGER start{};
  // The cut follows the write: putting 60 bytes over 100 would otherwise leave 40 old ones at the
  // end. Empty bytes empty the file, which is how a journal is voided.
  return ::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteWhole(file, bytes) && ::SetEndOfFile(file) &&
         FlushWhole(file);
}

bool FlushWhole(HANDLE file) { return g_calls.flush(file) != FALSE; }

CKeptAccessList::~CKeptAccessList() {
  if (m_descriptor) ::LocalFree(m_descriptor);
}

bool CKeptAccessList::Take(HANDLE file) {
  PACL dacl = nullptr;
  // GetSecurityInfo returns its error instead of setting the last error, hence FailWith.
  const DWORD error =
      ::GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr, &m_descriptor);
  return error == ERROR_SUCCESS || FailWith(error);
}

// The descriptor as read, inherited entries and protection too (it stays in the
// same folder). Wine's SetSecurityInfo on a file handle succeeds and changes nothing.
bool CKeptAccessList::GiveTo(HANDLE file) const {
  return !m_descriptor || ::SetKernelObjectSecurity(file, DACL_SECURITY_INFORMATION, m_descriptor) != FALSE;
}

const ProfileWin32Calls& SystemProfileWin32Calls() { return kSystemCalls; }

// Handing the returned table back in undoes the swap.
ProfileWin32Calls SetProfileWin32Calls(const ProfileWin32Calls& calls) {
  ProfileWin32Calls previous = g_calls;
  g_calls = calls;
  return previous;
}
