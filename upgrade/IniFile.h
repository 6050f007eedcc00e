// CIniFile: whole-section edits of an INI file that the profile functions do not
// offer in the form the installation's program file needs.
#ifndef KELD_UPGRADE_INIFILE_H
#define KELD_UPGRADE_INIFILE_H

#include <OstrelKeld/classlib/String.h>

class CIniFile {
public:
  explicit CIniFile(CString path) : m_strPath(path) {}

  // Removes the section and every line up to the next section header. The name is
  // matched as a whole line, ignoring case, with "[" and "]" added when missing.
  // Returns the number of lines kept, or -1 when the file cannot be read or written.
  int DeleteSection(CString section);

  const CString& GetPath() const { return m_strPath; }

private:
  CString m_strPath;
};

#endif
