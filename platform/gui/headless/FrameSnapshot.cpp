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
    // Written through the descriptor that made the file: the name could have been
    // swapped for a link meanwhile.
    std::string png;
    bool written = FramePngBytes(top, png);
    for (std::size_t done = 0; written && done < png.size();) {
      const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && written;
  }
  return false;
}

}  // namespace keld::gui
