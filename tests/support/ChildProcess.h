// Programs a test starts and waits for. argv[0] is looked up on PATH unless it
// holds a slash; the child gets this process's environment.
#ifndef KELD_TESTS_CHILDPROCESS_H
#define KELD_TESTS_CHILDPROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

// True when the shell finds program on PATH.
bool OnPath(const char* program);

// Starts argv; its standard output goes to outPath when one is given. The pid, or -1.
pid_t StartChild(const std::vector<std::string>& argv, const std::string& outPath = "");

// Waits for the child; its exit code, or -1 when it did not exit by itself (or pid is -1).
int WaitChild(pid_t pid);
// The same for at most limitMs; a child still running then is killed.
int WaitChild(pid_t pid, int limitMs);

struct ChildOutcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// setpriv's arguments that run a command as uid, in its group and no other.
std::vector<std::string> AsUser(unsigned uid);

// Runs argv to its end with standard input from /dev/null; its standard output and
// error pass through the files stdout and stderr in folder.
ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& folder);

#endif
