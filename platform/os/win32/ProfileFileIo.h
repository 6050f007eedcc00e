// What the profile engine's Windows file layer shares between publishing and the
// journal: a handle that closes itself, opens that never follow a planted link,
// the facts and the access list of an open file, whole reads and writes, and the
// table of calls that can fail while a file is published, which tests swap to
// make each step fail.
#ifndef KELD_OS_WIN32_PROFILEFILEIO_H
#define KELD_OS_WIN32_PROFILEFILEIO_H

#include "platform/os/ProfileJournalFormat.h"
#include "platform/os/win32/WriteAll.h"

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstdint>
#include <string>

// Every handle on a settings file lets the others read, write and replace it:
// publishing renames over a file that readers and waiting writers hold open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class CHandle {
public:
  explicit CHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
  ~CHandle() { Close(); }
  CHandle(const CHandle&) = delete;
  CHandle& operator=(const CHandle&) = delete;
  HANDLE Get() const { return m_handle; }
  bool Valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle) {
    Close();
    m_handle = handle;
  }
  // Closes now and reports the close's own failure.
  bool Release();

private:
  void Close();
  HANDLE m_handle;
};

// Sets the last error and gives FALSE.
BOOL FailWith(DWORD code);

// A planted link is opened as itself, never as what it points to.
HANDLE OpenNoFollow(const std::string& path, DWORD access, DWORD disposition = OPEN_EXISTING, DWORD flags = 0);

// What the engine asks of an open settings file. Two cheap queries rather than
// GetFileInformationByHandle, which also asks for the volume (most of a read's cost
// under Wine).
struct CFileFacts {
  DWORD attributes = 0;
  std::uint64_t size = 0;
  DWORD links = 0;
  std::uint64_t changed = 0;  // last write time
};
bool QueryFacts(HANDLE file, CFileFacts& facts);

// What a file carries while it is rewritten in place (and after a crash there,
// until the next access rolls it back), so that readers, who already ask for the
// file's attributes, know to look for its journal without a lookup of their own.
// Wine keeps only the hidden and system attributes; system alone hides nothing.
constexpr DWORD kInPlaceMark = FILE_ATTRIBUTE_SYSTEM;
bool SetInPlaceMark(HANDLE file, bool on);

// The volume and file number: which file a journal is of.
bool QueryFileId(HANDLE file, ProfileJournalFileId& id);

// The whole file from the start of a fresh handle; size is what the handle
// reported, never more is read.
bool ReadWhole(HANDLE file, std::uint64_t size, std::string& bytes);
// All of bytes at the handle's position, through the engine's write call.
bool WriteWhole(HANDLE file, const std::string& bytes);
// bytes as the whole content of an open file, on disk before it returns.
bool OverwriteWhole(HANDLE file, const std::string& bytes);
// The engine's flush call.
bool FlushWhole(HANDLE file);

// The access list of an open file, to give to another: a replacement or a journal
// of it, so that neither lets in anyone the file keeps out.
class CKeptAccessList {
public:
  CKeptAccessList() = default;
  CKeptAccessList(const CKeptAccessList&) = delete;
  CKeptAccessList& operator=(const CKeptAccessList&) = delete;
  ~CKeptAccessList();
  bool Take(HANDLE file);
  // Nothing to give when nothing was taken (a new file keeps what it was made with).
  bool GiveTo(HANDLE file) const;

private:
  PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

struct ProfileWin32Calls {
  WriteCall write;
  BOOL (*flush)(HANDLE file);  // the temporary file's, the journal's and the file's
};
// The system's calls.
const ProfileWin32Calls& SystemProfileWin32Calls();
// Makes the engine use calls from now on and returns the ones it used. Tests only.
ProfileWin32Calls SetProfileWin32Calls(const ProfileWin32Calls& calls);

#endif
