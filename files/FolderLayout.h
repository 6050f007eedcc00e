// The folder layout's workers, callable without a CKeldModule: the library's own
// code must not build one (every construction records its folder in the library
// state, and one built inside the library would record the library's folder).
#ifndef KELD_FILES_FOLDERLAYOUT_H
#define KELD_FILES_FOLDERLAYOUT_H

#include <OstrelKeld/classlib/String.h>

#include "platform/os/ShellFolder.h"

#include <string>
#include <vector>

// Creates every missing level of path, which may use "\\" or "/". The separators
// become "/" when creation is attempted; the string is emptied when a level is
// refused. shared: each level is made with shared access; otherwise with the
// user's own default rights.
void CreatePathLevels(CString& path, bool shared);

// Any case and either separator of the "VornSys" suffix, doubled or trailing
// separators included, comes out as ".../VornSys/"; "" stays "".
CString NormaliseSystemDir(CString path);

// Every folder of the layout that is made with shared access, parents first and
// without separator at the end: those under the all-users application data, then
// those under the common program files. A base the shell does not know adds none.
std::vector<CString> SharedFolderLevels();

// The one-time move of the former settings folder into newFolder.
void MoveFormerSettingsFolder(const CString& newFolder);

// The settings folder "WinVornSys" in the all-users folder allUsers, ending in a
// separator; "" for an unknown all-users folder. Nothing is created.
CString SettingsFolderIn(const CString& allUsers);

// The settings file of storeName in the settings folder; "" when either is empty.
CString SettingsFileIn(const CString& folder, const CString& storeName);

// The settings folder's path without any folder work, for a read that opens its
// file first: an open that succeeds proves the folders exist. Empty when the
// all-users folder is unknown or the former folder waits to be moved; then the
// caller must walk the folder rules (GetKeldFDir).
CString SettledSettingsFolder();

#endif
