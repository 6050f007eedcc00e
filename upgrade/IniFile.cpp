#include "upgrade/IniFile.h"

#include <OstrelKeld/KeldModule.h>

#include "platform/os/FileApi.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileParser.h"

#include <string>

namespace {

int CountLines(const std::string& bytes) {
  int count = 0;
  CProfileLineReader reader(bytes);
  for (ProfileLine line; reader.Next(line);) ++count;
  return count;
}

}  // namespace

int CIniFile::DeleteSection(CString section) {
  if (m_strPath.IsEmpty() || !PathFileExistsA(m_strPath)) return -1;

  CString name = section;
  name.Trim();
  if (name.Left(1) == "[") name.Delete(0);
  if (name.Right(1) == "]") name.Delete(name.GetLength() - 1);

  int lines = -1;
  bool removed = false;
  // Under the profile engine's lock and published whole, like every other write of
  // the file, so a concurrent writer's keys in other sections are not lost.
  const BOOL ok = RewriteProfileFile(m_strPath, [&](std::string& bytes) {
    removed = ProfileRemoveSection(bytes, name.str());
    lines = CountLines(bytes);
    return removed;
  });
  if (!ok) return -1;
  if (!removed) {
    CString line;
    line.Format("DeleteSection: no section [%s] in %s, nothing removed", name.GetString(), m_strPath.GetString());
    CKeldModule::SpecialDebugLogToFile(line);
  }
  return lines;
}
