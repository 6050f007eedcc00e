// A symbolic link to a folder, planted as an attacker or a careless tool would.
#ifndef KELD_TESTS_FOLDERLINK_H
#define KELD_TESTS_FOLDERLINK_H

#include <string>

// Makes link point at the folder target; false when no link could be made.
bool PlantFolderLink(const std::string& target, const std::string& link);

#endif
