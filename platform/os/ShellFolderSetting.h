// The half of SHGetSpecialFolderPathA both systems share: the folder a setting (or,
// elsewhere than Windows, its default) names is checked, trimmed and, when asked,
// made. The system's backend gives the three facts it needs.
#ifndef KELD_OS_SHELLFOLDERSETTING_H
#define KELD_OS_SHELLFOLDERSETTING_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>
#include <string_view>

// Whether the system takes folder, in its own separators, as an absolute path.
bool IsRootedShellFolder(std::string_view folder);
// Whether path names an existing folder.
bool IsExistingFolder(const char* path);
// folder and its missing parents, with the default rights, as the shell creates a
// missing special folder; false with the reason in the last error.
bool CreateShellFolders(const std::string& folder);

// Fills path (at least MAX_PATH bytes) with folder, without separators at its end
// (a root keeps its own). With verify, a missing folder is made when create is
// asked and a failure otherwise. FALSE with the reason in the last error and path
// left empty when folder is no absolute path, too long, or missing.
BOOL FolderFromSetting(std::string_view folder, char* path, bool verify, bool create);

#endif
