// Where a file named for the version functions is: a path is taken as it is (either
// separator); a bare name is looked up as the loader would find it.
#ifndef KELD_OS_POSIX_VERSIONFILELOOKUP_H
#define KELD_OS_POSIX_VERSIONFILELOOKUP_H

#include <string>

// The path of the file, or empty when a bare name is found nowhere.
std::string ResolveVersionFile(const char* fileName);

#endif
