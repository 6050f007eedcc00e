// Runs part of a test as another local user, in a child process of the test.
#ifndef KELD_TESTS_FILES_ASOTHERUSER_H
#define KELD_TESTS_FILES_ASOTHERUSER_H

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

constexpr uid_t kNobody = 65534;

// Starts body as uid (with the same gid and no other groups); the child's pid.
// The child ends with body's result as its exit code, 3 when it cannot become uid.
inline pid_t StartAsUser(uid_t uid, const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 || setresuid(uid, uid, uid) != 0) _exit(3);
  _exit(body());
}

// Runs body as uid to its end; its exit code, or -1.
inline int RunAsUser(uid_t uid, const std::function<int()>& body) {
  int status = 0;
  pid_t pid = StartAsUser(uid, body);
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

#endif
