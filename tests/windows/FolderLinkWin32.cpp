// Wine's CreateSymbolicLinkA makes nothing, yet it shows a Unix symlink to a folder
// as a reparse point, as Windows shows a folder link. So the link is made by the
// Unix ln, started through Wine, with both paths in their Unix form.
#include "FolderLink.h"
#include "UnixPath.h"

#include <chrono>
#include <thread>

bool PlantFolderLink(const std::string& target, const std::string& link) {
  const std::size_t cut = link.find_last_of("\\/");
  if (cut == std::string::npos) return false;
  const std::string from = UnixPath(target), folder = UnixPath(link.substr(0, cut));
  if (from.empty() || folder.empty()) return false;
  if (!StartNative("Z:\\bin\\ln -s -- \"" + from + "\" \"" + folder + "/" + link.substr(cut + 1) + "\"")) return false;
  // The link shows once ln has made it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
