// CIniFile: whole-section edits of an INI file that the profile functions do not
// offer in the form the installation's program file needs.
#ifndef KELD_UPGRADE_INIFILE_H
#define KELD_UPGRADE_INIFILE_H

#include <OstrelKeld/classlib/String.h>

class CIniFile {
public:
  explicit CIniFile(CString path) : m_strPath(path) {}

  // Removes every section of the name (found as the profile functions find
  // sections; "[" and "]" around the name are optional) with its lines up to the
  // next section header, keeping every other byte of the file. Returns the number
  // of lines left, or -1 when the file cannot be read or written. When there is no
  // such section the file is left alone and the trace says so.
  int DeleteSection(CString section);

  const CString& GetPath() const { return m_strPath; }

private:
  CString m_strPath;
};

#endif
