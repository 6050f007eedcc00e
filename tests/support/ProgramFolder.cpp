/*
 * Follows the /proc/self/exe link, so the working directory has no influence.
 */
#include "ProgramFolder.h"

#include <filesystem>

std::string ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}
