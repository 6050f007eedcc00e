// The names the profile engine's file layers work with, the same on every system:
// the file's folder and base name, and the temporary copies a writer publishes from.
#ifndef KELD_OS_PROFILEFILENAMES_H
#define KELD_OS_PROFILEFILENAMES_H

#include <cstdint>
#include <string>

struct ProfilePathParts {
  std::string path;    // the whole path, with the system's separators
  std::string folder;  // "." for a bare name; a root keeps its separator
  std::string base;
};

// Ported hosts write "\\" and "/" alike: both are separators.
ProfilePathParts SplitProfilePath(const char* fileName);

// ".<base>.<16 hex>.tmp": a temporary copy of base, random naming it.
std::string ProfileTemporaryName(const std::string& base, std::uint64_t random);

// Whether name is one of base's temporary copies (of any random part).
bool IsProfileTemporaryOf(const std::string& name, const std::string& base);

#endif
