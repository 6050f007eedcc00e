/*
 * Joins, trims and splits paths as plain text, without touching the file system; either separator
 * is accepted.
 */
#include "platform/os/PathUtil.h"

#include <cstring>

CString ToNativeSeparators(CString path) {
  path.Replace(kPathSeparator == '/' ? '\\' : '/', kPathSeparator);
  return path;
}

CString WithoutTrailingSeparator(CString path) {
  // Stopping at one character keeps "/" from becoming empty.
  int end = path.GetLength();
  while (end > 1 && IsPathSeparator(path[end - 1])) --end;
  return path.Left(end);
}

CString WithTrailingSeparator(CString folder) {
  // An empty folder must not turn into "/", the root.
  if (folder.IsEmpty()) return folder;
  int end = folder.GetLength();
  while (end > 0 && IsPathSeparator(folder[end - 1])) --end;
  return folder.Left(end) + kPathSeparator;
}

CString JoinPath(const CString& folder, const CString& name) {
  if (folder.IsEmpty()) return name;
  // Leading separators of name are dropped, so "a/" and "/b" give "a/b".
  int start = 0;
  while (start < name.GetLength() && IsPathSeparator(name[start])) ++start;
  return WithTrailingSeparator(folder) + name.Mid(start);
}

CString FolderOfPath(const CString& path) {
  int end = path.GetLength();
  while (end > 0 && !IsPathSeparator(path[end - 1])) --end;
  return path.Left(end);
}

std::vector<CString> SplitPath(const CString& path) {
  std::vector<CString> parts;
  const std::string& text = path.str();
  size_t start = 0;
  // An empty stretch adds no part: "/a//b" gives "a" and "b".
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsPathSeparator(text[end])) ++end;
    if (end > start) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

CString PathRoot(const CString& path) {
  if (!IsAbsolutePath(path)) return CString();
  if (kPathSeparator == '/') return CString("/");
  if (!IsPathSeparator(path[0])) return path.Left(2) + kPathSeparator;
  // A share: its server and share names belong to the root.
  const std::vector<CString> parts = SplitPath(path);
  CString root("\\\\");
  // "\\\\srv\\data\\x" gives "\\\\srv\\data\\"; with only a server name, the root ends after it.
  for (size_t i = 0; i < parts.size() && i < 2; ++i) root += parts[i] + kPathSeparator;
  return root;
}

bool IsWindowsFileName(const CString& name) {
  if (name.IsEmpty()) return false;
  // Unsigned, so bytes from 0x80 up do not count as control characters.
  for (unsigned char ch : name.str())
    if (ch < 0x20 || std::strchr("<>:\"/\\|?*", ch)) return false;
  return true;
}
