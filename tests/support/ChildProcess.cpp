/*
 * Starts child processes with posix_spawnp and turns their wait status into an exit code.
 * StartChild and RunChild prepare the stream redirections and hand them to Spawn, whose pid goes
 * to WaitChild. A failed start travels along as pid -1 and ends as exit code -1.
 */
#include "ChildProcess.h"

#include "TempTree.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t& actions) {
  std::vector<char*> args;
  // The pointers refer to argv's own strings, so no copies are made; argv must hold at least the
  // program name.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  // Released on failure too, so callers must not use or destroy the actions after Spawn.
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

bool OnPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

pid_t StartChild(const std::vector<std::string>& argv, const std::string& outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!outPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  return Spawn(argv, actions);
}

int WaitChild(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return ExitCode(status);
}

int WaitChild(pid_t pid, int limitMs) {
  if (pid < 0) return -1;
  // Checks every 20 ms: a limit of 50 gives checks at 0, 20 and 40, then the kill after about 60
  // ms.
  for (int waited = 0; waited <= limitMs; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return ExitCode(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // Reaps the killed child, which would otherwise stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  return -1;
}

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& folder) {
  const std::string outPath = folder + "/stdout", errPath = folder + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ChildOutcome run;
  const pid_t pid = Spawn(argv, actions);
  if (pid < 0) return run;
  // The files are complete only once the child has ended, so waiting comes before reading.
  run.exitCode = WaitChild(pid);
  run.out = TempTree::ReadFile(outPath);
  run.err = TempTree::ReadFile(errPath);
  return run;
}

std::vector<std::string> AsUser(unsigned uid) {
  const std::string id = std::to_string(uid);
  return {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}
