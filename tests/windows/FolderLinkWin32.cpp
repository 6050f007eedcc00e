// Wine's CreateSymbolicLinkA makes nothing, yet it shows a Unix symlink to a folder
// as a reparse point, as Windows shows a folder link. So the link is made by the
// Unix ln, started through Wine, with both paths in their Unix form.
#include "FolderLink.h"
#include "UnixPath.h"

#include <chrono>
#include <thread>

bool PlantFolderLink(const std::string& target, const std::string& link) {
  if (!StartUnixLink(target, link)) return false;
  // The link shows once ln has made it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
