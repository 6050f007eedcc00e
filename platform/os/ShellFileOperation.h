// SHFileOperationA, for moving a folder with its contents (FO_MOVE).
//
// A move into a destination that does not exist renames the folder; across file
// systems it copies the tree and then removes the source. When the destination
// folder exists already, the source's entries are merged into it: an entry the
// destination lacks is moved in, one it has is never overwritten and stays in the
// source, and the source folder is removed once it is empty. Shared files that
// another program has made in the destination meanwhile are so never lost.
// Symlinks are moved or copied as links, never followed; other special files
// are left where they are.
#ifndef KELD_OS_SHELLFILEOPERATION_H
#define KELD_OS_SHELLFILEOPERATION_H

#include <OstrelKeld/classlib/WinTypes.h>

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

// 0 on success. Otherwise a system error code: ERROR_ALREADY_EXISTS when entries
// stayed in the source because the destination had them, ERROR_INVALID_FUNCTION
// for an operation other than FO_MOVE, or the code of the step that failed.
int SHFileOperationA(LPSHFILEOPSTRUCTA operation);

// Tests make the move's rename fail (across file systems, say); null restores it.
void SetFileOperationRenameForTesting(int (*rename)(const char* from, const char* to));

#endif
