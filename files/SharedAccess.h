// Creation of folders and files that every user of the machine may change, and the
// INI writes that go through it. They use no state of a CKeldModule, so the
// library's own code calls them without building one.
#ifndef KELD_FILES_SHAREDACCESS_H
#define KELD_FILES_SHAREDACCESS_H

#include <OstrelKeld/classlib/String.h>

#include "diag/OsVersionCode.h"


// One folder, its parent existing; non-zero on success, else the system error is
// left for GetLastError (ERROR_ALREADY_EXISTS when it is there).
int CreateDirectoryWithPermissions(const CString& folder);

// Creates the file empty with shared access when it does not exist yet (code 9
// only); true only when it made it.
bool CreateFileWithPermissions(const CString& file);

bool CreateAndWriteProfileString(const CString& section, const CString& key, const CString& value,
                                 const CString& file);
bool CreateAndWriteProfileSection(const CString& section, const CString& text, const CString& file);
void DeleteFileIfEmptyAt(const CString& file);

#endif
