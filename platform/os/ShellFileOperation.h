// SHFileOperationA, for moving a folder with its contents (FO_MOVE).
//
// The entries of the source folder are merged into the destination folder, which
// is made when it is missing: an entry the destination lacks is moved in, one it
// has is never overwritten and stays in the source, and the source folder is
// removed once it is empty. Shared files that another program has made in the
// destination meanwhile are so never lost. Across file systems a file is copied
// under a temporary name, published whole, then removed from the source.
//
// The folders may be shared with every local user, any of whom can rename and
// replace entries while the move runs. So every level is opened without following
// a symlink and worked on through its descriptor; each entry is examined without
// following and renamed relative to those descriptors, so no name is resolved
// again after its check. A symlink, wherever it stands (the source folder itself,
// an entry, a folder of the destination), is left where it is, as are pipes and
// devices. On Windows the same holds for reparse points (symlinks, junctions):
// every folder worked in is held open, checked to be no reparse point and kept from
// being renamed or deleted meanwhile, and entries are moved by name without
// replacing anything.
#ifndef KELD_OS_SHELLFILEOPERATION_H
#define KELD_OS_SHELLFILEOPERATION_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
#else
#define FO_MOVE 0x0001
#define FO_COPY 0x0002
#define FO_DELETE 0x0003
#define FO_RENAME 0x0004

#define FOF_SILENT 0x0004
#define FOF_NOCONFIRMATION 0x0010
#define FOF_NOCONFIRMMKDIR 0x0200
#define FOF_NOERRORUI 0x0400

typedef WORD FILEOP_FLAGS;

struct SHFILEOPSTRUCTA {
  HWND hwnd;
  UINT wFunc;
  LPCSTR pFrom;  // lists: each name NUL-terminated, one more NUL at the end
  LPCSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCSTR lpszProgressTitle;
};
typedef SHFILEOPSTRUCTA* LPSHFILEOPSTRUCTA;

// 0 on success. Otherwise a system error code: the code of the first step that
// failed; else ERROR_ALREADY_EXISTS when entries stayed in the source because the
// destination had them; else ERROR_CANT_RESOLVE_FILENAME when symlinks stayed,
// ERROR_ACCESS_DENIED when pipes or devices did. ERROR_INVALID_FUNCTION for an
// operation other than FO_MOVE.
extern "C" int SHFileOperationA(LPSHFILEOPSTRUCTA operation);
#endif

enum class KeptAccess { OtherNames, OwnAccess };

// The same move, with what this system can add to it. A file with other names is
// never copied (across file systems): a copy would be a new file with the text of
// one elsewhere. It stays in the source.
struct FolderMoveOptions {
  // Moved files and the folders the move makes get shared access (SharedAccessMode.h).
  bool shareMoved = false;
  // Told of each one that could not get it (the caller is not its owner, say).
  void (*notShared)(const char* path, DWORD error, void* context) = nullptr;
  // Told of each moved file that keeps its own access on purpose, as the move never
  // widens it: one with other names (a hard link to a file elsewhere), or, on POSIX
  // systems, one not readable by every user. (On Windows a file's own access list
  // is kept without a word: the family's programs give every file one.)
  void (*keptAccess)(const char* path, KeptAccess why, void* context) = nullptr;
  void* context = nullptr;
  // When entries stay on purpose and nothing failed, the source folder is renamed
  // to the first free one of this name, name.2, ... name.9 beside it, so that it is
  // no longer found under its own name.
  const char* leftoverName = nullptr;
};

struct FolderMoveResult {
  int code = 0;         // as SHFileOperationA gives it
  bool failed = false;  // a step failed; otherwise whatever stayed in the source stayed on purpose
  std::string leftover;  // where the source folder now lies, when it was renamed
};

FolderMoveResult MoveFolderContents(const char* from, const char* to, const FolderMoveOptions& options);

#ifndef _WIN32
// Tests make the move's rename fail (across file systems, say); null restores it.
// The function has the shape of renameat2.
void SetFileOperationRenameForTesting(int (*rename)(int fromDir, const char* from, int toDir, const char* to,
                                                    unsigned flags));
#endif

#endif
