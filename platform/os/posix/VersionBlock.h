// The version-information block GetFileVersionInfoA hands out and VerQueryValueA
// reads: a header, the translation pairs (what the Translation query points at),
// one offset per translation to its NUL-terminated product version (0 for none),
// then the strings.
#ifndef KELD_OS_POSIX_VERSIONBLOCK_H
#define KELD_OS_POSIX_VERSIONBLOCK_H

#include "platform/os/posix/ElfVersionNote.h"

#include <vector>

std::vector<char> LayOutVersionBlock(const std::vector<VersionTranslation>& translations);

#endif
