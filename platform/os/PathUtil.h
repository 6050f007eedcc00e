// Path joining and separators in one place. Ported hosts write either "\\" or "/";
// the system's own separator (kPathSeparator: "\\" on Windows, "/" elsewhere) is
// what paths are given and folder paths end in.
#ifndef KELD_OS_PATHUTIL_H
#define KELD_OS_PATHUTIL_H

#include <OstrelKeld/classlib/String.h>

#include <vector>

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

inline bool IsPathSeparator(char ch) { return ch == '/' || ch == '\\'; }

// Every separator of either kind turned into kPathSeparator.
CString ToNativeSeparators(CString path);

// The folder with exactly one separator at its end ("" stays "").
CString WithTrailingSeparator(CString folder);

// The path without separators at its end; a lone root stays "/".
CString WithoutTrailingSeparator(CString path);

// folder and name joined by one separator, whatever either brings.
CString JoinPath(const CString& folder, const CString& name);

// The folder path of name inside folder, ending in one separator.
inline CString JoinFolder(const CString& folder, const CString& name) {
  return WithTrailingSeparator(JoinPath(folder, name));
}

// The folder part of path, up to and with its last separator ("" when it has none).
CString FolderOfPath(const CString& path);

// The components between separators of either kind; empty ones skipped.
std::vector<CString> SplitPath(const CString& path);

// The root an absolute path starts from, which cannot be made ("/"; on Windows the
// drive root "C:\\" or the share "\\\\server\\share\\"); "" for a relative path.
CString PathRoot(const CString& path);

// Whether Windows accepts name as one file or folder name: not empty, and none of
// <>:"/\|?* nor a control character. Names the library makes itself are held to
// it, so that hosts on either system get the same folders.
bool IsWindowsFileName(const CString& name);

#ifdef _WIN32
// A drive's root ("C:\\...") or a share ("\\\\server\\..."); "\\x" is only
// relative to the current drive.
inline bool IsAbsolutePath(const CString& path) {
  const int length = path.GetLength();
  const char drive = length > 0 ? static_cast<char>(path[0] | 0x20) : '\0';
  if (length >= 3 && drive >= 'a' && drive <= 'z' && path[1] == ':' && IsPathSeparator(path[2])) return true;
  return length >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}
#else
inline bool IsAbsolutePath(const CString& path) {
  return !path.IsEmpty() && IsPathSeparator(path[0]);
}
#endif

#endif
