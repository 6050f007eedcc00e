/*
 * Saves a window's frame under the first free numbered name in a directory. O_EXCL claims that
 * name by creating an empty file, which the PNG then overwrites; errors other than a taken name
 * end the search.
 */
#include "platform/gui/FrameSnapshot.h"

#include "platform/gui/headless/HeadlessBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace keld::gui {

bool WriteFrameSnapshot(HWND top, const char* dir, const char* name) {
  for (int n = 1; n < 10000; ++n) {
    std::string path = std::string(dir) + "/" + name + "-" + std::to_string(n) + ".png";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    return WriteFramePng(top, path.c_str());
  }
  return false;
}

}  // namespace keld::gui
