#include "upgrade/IniFile.h"

#include "platform/os/FileApi.h"
#include "platform/os/Profile.h"

#include <string>
#include <vector>

namespace {

// The lines of a text file as a text-mode read gives them: "\r\n" and "\n" end a
// line, a last line without an end still counts.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t feed = bytes.find('\n', start);
    std::size_t end = feed == std::string::npos ? bytes.size() : feed;
    std::size_t stop = end;
    if (feed != std::string::npos && stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = feed == std::string::npos ? bytes.size() : feed + 1;
  }
  return lines;
}

}  // namespace

int CIniFile::DeleteSection(CString section) {
  if (m_strPath.IsEmpty() || !PathFileExistsA(m_strPath)) return -1;

  CString header = section;
  header.Trim();
  if (header.Left(1) != "[") header.Insert(0, '[');
  if (header.Right(1) != "]") header += ']';

  int written = -1;
  // Under the profile engine's lock and published whole, like every other write of
  // the file, so a concurrent writer's keys in other sections are not lost.
  const BOOL ok = RewriteProfileFile(m_strPath, [&](std::string& bytes) {
    std::string kept;
    int count = 0;
    bool skipping = false;
    bool found = false;
    for (const std::string& line : SplitLines(bytes)) {
      if (header.CompareNoCase(line.c_str()) == 0 && line.find('\0') == std::string::npos) {
        skipping = found = true;
        continue;
      }
      if (!line.empty() && line[0] == '[') skipping = false;
      if (skipping) continue;
      kept += line;
      kept += "\r\n";  // as a text-mode write on Windows, and as the profile engine writes
      ++count;
    }
    written = count;
    if (!found) return false;  // nothing to remove: leave the file as it is
    bytes.swap(kept);
    return true;
  });
  return ok ? written : -1;
}
