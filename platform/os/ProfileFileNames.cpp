/*
 * Splits a profile path into folder and base name, and builds and recognises the names of
 * temporary copies. Builder and recogniser share one fixed layout, so they must change together.
 */
#include "platform/os/ProfileFileNames.h"

#include "platform/os/PathUtil.h"

#include <cctype>
#include <cstdio>

ProfilePathParts SplitProfilePath(const char* fileName) {
  ProfilePathParts parts;
  // A null name becomes an empty path, giving folder "." and an empty base.
  parts.path = fileName ? fileName : "";
  for (char& c : parts.path)
    if (IsPathSeparator(c)) c = kPathSeparator;
  const size_t slash = parts.path.rfind(kPathSeparator);
  if (slash == std::string::npos) {
    parts.folder = ".";
    parts.base = parts.path;
    return parts;
  }
  parts.folder = parts.path.substr(0, slash);
  // "/" and "C:\\" name a root only with their separator.
  if (parts.folder.empty() || parts.folder.back() == ':') parts.folder += kPathSeparator;
  // Empty when the path ends in a separator.
  parts.base = parts.path.substr(slash + 1);
  return parts;
}

std::string ProfileTemporaryName(const std::string& base, std::uint64_t random) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(random));
  return "." + base + "." + hex + ".tmp";
}

bool IsProfileTemporaryOf(const std::string& name, const std::string& base) {
  const size_t prefix = base.size() + 2, hexDigits = 16;
  // The length test comes first and keeps the later indexes in range: for base "a.ini", prefix is
  // 7 and a match has 7 + 16 + 4 = 27 characters.
  if (name.size() != prefix + hexDigits + 4 || name[0] != '.' || name.compare(1, base.size(), base) != 0 ||
      name[prefix - 1] != '.' || name.compare(prefix + hexDigits, 4, ".tmp") != 0)
    return false;
  for (size_t i = prefix; i < prefix + hexDigits; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
