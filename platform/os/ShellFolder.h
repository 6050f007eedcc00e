// SHGetSpecialFolderPathA: the shell's special folders. On Windows the shell's own,
// unless the KELD_* setting of the folder is a drive or share path. Elsewhere:
//   CSIDL_COMMON_APPDATA        $KELD_COMMON_APPDATA, else /var/lib
//   CSIDL_PROGRAM_FILES_COMMON  $KELD_COMMON_FILES, else /opt
//   CSIDL_PERSONAL              $KELD_DOCUMENTS, else XDG_DOCUMENTS_DIR of
//                               $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config),
//                               else $HOME/Documents
// A setting that is not an absolute path makes the folder unavailable.
#ifndef KELD_OS_SHELLFOLDER_H
#define KELD_OS_SHELLFOLDER_H

#include <OstrelKeld/classlib/String.h>
#include <OstrelKeld/classlib/WinTypes.h>

#ifdef _WIN32
#include "platform/os/win32/SdkHeaders.h"
// SHGetFolderPathA, unless a KELD_* setting (a drive or share path) names the folder.
extern "C" BOOL KeldSHGetSpecialFolderPathA(HWND owner, char* path, int csidl, BOOL create);
#define SHGetSpecialFolderPathA KeldSHGetSpecialFolderPathA
#else
#define CSIDL_PERSONAL 0x0005
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_PROGRAM_FILES_COMMON 0x002B
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_CREATE 0x8000

// Fills path (at least MAX_PATH bytes) with the folder, without a trailing
// separator. With create TRUE (or CSIDL_FLAG_CREATE) a missing folder is created
// with its parents, as the shell does; otherwise a missing folder is a failure.
// With CSIDL_FLAG_DONT_VERIFY the path is given without looking at the folder
// (nothing is created).
// FALSE on failure, with path left empty.
extern "C" BOOL SHGetSpecialFolderPathA(HWND owner, char* path, int csidl, BOOL create);
#endif

// The folder of a shell folder id (CSIDL_*), created when missing; empty when the
// shell does not know it.
CString ShellFolderBase(int csidl);

#endif
