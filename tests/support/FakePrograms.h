// Small programs the process tests start: shell scripts written into a test's own
// tree, which record what they were given so a test can read it back.
#ifndef KELD_TESTS_FAKEPROGRAMS_H
#define KELD_TESTS_FAKEPROGRAMS_H

#include "RecordedArgv.h"
#include "TempTree.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

// A /bin/sh script with the given body, with mode (executable by default).
inline std::string WriteScript(const std::string& path, const std::string& body, mode_t mode = 0755) {
  TempTree::WriteFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), mode);
  return path;
}

// A script that writes $0 and each argument, each ended by a NUL, to record, then
// runs the rest of the body.
inline std::string WriteArgvRecorder(const std::string& path, const std::string& record,
                                     const std::string& then = "") {
  return WriteScript(path, "printf '%s\\0' \"$0\" \"$@\" > '" + record + "'\n" + then);
}

// Puts folder in front of PATH for the rest of this test process.
inline void PutFirstOnPath(const std::string& folder) {
  const char* path = std::getenv("PATH");
  std::string value = folder + ":" + (path ? path : "/usr/bin:/bin");
  setenv("PATH", value.c_str(), 1);
}

// True when this process has no child left to reap, running or ended.
inline bool NoChildLeft() {
  errno = 0;
  return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

#endif
