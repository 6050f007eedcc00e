/*
 * Turns a program name into a path by trying the search folders in order; the result is 0 or an
 * errno value, and path stays empty on failure.
 */
#include "platform/os/posix/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  // Some C libraries' default starts with the current folder; the system's own
  // (confstr) does not.
  char fallback[PATH_MAX] = {};
  if (confstr(_CS_PATH, fallback, sizeof fallback) == 0 || !*fallback) return "/bin:/usr/bin";
  return fallback;
}

std::string Absolute(const std::string& folder) {
  if (folder[0] == '/') return folder;
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) return folder;
  return std::string(here) + "/" + folder;
}

}  // namespace

int FindProgram(const char* name, std::string& path) {
  path.clear();
  if (!name || !*name) return ENOENT;
  // A name with a slash skips the search and is returned without checking that it exists.
  if (std::strchr(name, '/')) {
    path = name;
    return 0;
  }
  const std::string folders = SearchPath();
  bool denied = false;
  // For "/bin:/usr/bin" start goes 0, 5, then 14, past the size of 13, which ends the loop.
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(start, end - start);
    start = end + 1;
    // POSIX takes an empty entry as the current folder; here it is skipped.
    if (folder.empty()) continue;
    const std::string candidate = Absolute(folder) + "/" + name;
    struct stat info {};
    if (stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (access(candidate.c_str(), X_OK) != 0) {
      // A later folder may still hold a runnable match, so EACCES waits until all have failed.
      denied = true;
      continue;
    }
    path = candidate;
    return 0;
  }
  return denied ? EACCES : ENOENT;
}
