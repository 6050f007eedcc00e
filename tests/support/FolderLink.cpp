/*
 * Creates the link with std::filesystem, turning errors into false instead of an exception.
 */
#include "FolderLink.h"

#include <filesystem>

bool PlantFolderLink(const std::string& target, const std::string& link) {
  std::error_code error;
  std::filesystem::create_directory_symlink(target, link, error);
  return !error;
}
