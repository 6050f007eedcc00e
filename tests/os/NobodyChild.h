// Work done by a second, unprivileged user (uid and gid 65534) in a child process
// forked from the test, so that it shares the test's set-up and seams.
#ifndef KELD_TESTS_OS_NOBODYCHILD_H
#define KELD_TESTS_OS_NOBODYCHILD_H

#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

constexpr uid_t kNobody = 65534;

// The child's pid, the child running as uid (with the same gid, no other groups);
// body's result is its exit code.
inline pid_t ForkAsUser(uid_t uid, const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(120);
    _exit(body());
  }
  return pid;
}

inline pid_t ForkAsNobody(const std::function<int()>& body) { return ForkAsUser(kNobody, body); }

// Its exit code, or 128 + the signal that ended it.
inline int WaitForChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int RunAsUser(uid_t uid, const std::function<int()>& body) { return WaitForChild(ForkAsUser(uid, body)); }
inline int RunAsNobody(const std::function<int()>& body) { return RunAsUser(kNobody, body); }

#endif
