#include "platform/os/ProcessSpawn.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/posix/ProgramSearch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// Everything posix_spawn needs, built before any fork so that a forked child only
// has to call posix_spawn itself. The program file is found here, not by
// posix_spawnp, which would take empty PATH entries (and, in some C libraries, an
// unset PATH) as the current folder.
class SpawnSetup {
public:
  SpawnSetup(const char* program, const std::vector<std::string>& args, const char* directory) {
    m_error = FindProgram(program, m_file);
    if (m_error) return;
    m_argv.reserve(args.size() + 2);
    m_argv.push_back(const_cast<char*>(program));
    for (const std::string& arg : args) m_argv.push_back(const_cast<char*>(arg.c_str()));
    m_argv.push_back(nullptr);

    m_error = posix_spawnattr_init(&m_attr);
    if (m_error) return;
    m_attrReady = true;
    // The host may ignore SIGPIPE or block signals for its own reasons; a program it
    // starts should begin with the defaults.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attr, &none);
    posix_spawnattr_setsigdefault(&m_attr, &all);
    posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    m_error = posix_spawn_file_actions_init(&m_actions);
    if (m_error) return;
    m_actionsReady = true;
    if (directory && *directory) m_error = posix_spawn_file_actions_addchdir_np(&m_actions, directory);
  }
  ~SpawnSetup() {
    if (m_actionsReady) posix_spawn_file_actions_destroy(&m_actions);
    if (m_attrReady) posix_spawnattr_destroy(&m_attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Error() const { return m_error; }

  // The errno value of a failed start, 0 on success. glibc reports a failed exec
  // here and reaps the child it made for it.
  int Spawn(pid_t* pid) { return posix_spawn(pid, m_file.c_str(), &m_actions, &m_attr, m_argv.data(), environ); }

private:
  std::string m_file;
  std::vector<char*> m_argv;
  posix_spawnattr_t m_attr{};
  posix_spawn_file_actions_t m_actions{};
  bool m_attrReady = false;
  bool m_actionsReady = false;
  int m_error = 0;
};

// waitpid, retried when a signal interrupts it. 0 for a process that is not ours.
pid_t Reap(pid_t pid, int* status) {
  pid_t result;
  do result = waitpid(pid, status, 0);
  while (result < 0 && errno == EINTR);
  return result < 0 ? 0 : result;
}

DWORD ExitCodeOf(int status) {
  if (WIFEXITED(status)) return static_cast<DWORD>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<DWORD>(WTERMSIG(status));
  return 0;
}

DWORD Failed(int error) {
  // Out of processes (the user's limit): elsewhere EAGAIN is a lock held by others.
  if (error == EAGAIN) {
    SetLastError(ERROR_NO_PROC_SLOTS);
    return ERROR_NO_PROC_SLOTS;
  }
  return SetLastErrorFromErrno(error);
}

}  // namespace

DWORD StartProgram(const char* program, const std::vector<std::string>& args,
                   const char* directory, DWORD* processId) {
  if (processId) *processId = 0;
  if (!program || !*program) return Failed(ENOENT);
  SpawnSetup setup(program, args, directory);
  if (setup.Error()) return Failed(setup.Error());
  pid_t pid = 0;
  if (int error = setup.Spawn(&pid)) return Failed(error);
  if (processId) *processId = static_cast<DWORD>(pid);
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

bool WaitForProgram(DWORD processId, DWORD* exitCode) {
  if (exitCode) *exitCode = 0;
  if (!processId) return false;
  int status = 0;
  if (!Reap(static_cast<pid_t>(processId), &status)) return false;
  if (exitCode) *exitCode = ExitCodeOf(status);
  return true;
}

DWORD RunProgram(const char* program, const std::vector<std::string>& args, bool wait,
                 DWORD* exitCode) {
  if (exitCode) *exitCode = 0;
  if (wait) {
    DWORD processId = 0;
    if (DWORD error = StartProgram(program, args, nullptr, &processId)) return error;
    WaitForProgram(processId, exitCode);
    SetLastError(ERROR_SUCCESS);
    return ERROR_SUCCESS;
  }
  bool ended = false;
  return RunProgramFor(program, args, nullptr, 0, &ended, exitCode);
}

DWORD RunProgramFor(const char* program, const std::vector<std::string>& args, const char* directory,
                    DWORD limitMs, bool* ended, DWORD* exitCode) {
  *ended = false;
  if (exitCode) *exitCode = 0;
  if (!program || !*program) return Failed(ENOENT);
  SpawnSetup setup(program, args, directory);
  if (setup.Error()) return Failed(setup.Error());

  // What the go-between child reports through the pipe before it leaves.
  struct Report {
    int spawnError;
    int ended;
    int status;
  } report{EIO, 0, 0};
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return Failed(errno);

  // A go-between child starts the program, watches it for at most limitMs and
  // leaves; a program still running is then the system's to reap, not ours. Only
  // async-signal-safe calls happen in it.
  pid_t middle = fork();
  if (middle < 0) {
    int error = errno;
    close(channel[0]);
    close(channel[1]);
    return Failed(error);
  }
  if (middle == 0) {
    close(channel[0]);
    // A host that ignores SIGCHLD would have the program reaped before we look.
    signal(SIGCHLD, SIG_DFL);
    Report mine{0, 0, 0};
    pid_t pid = 0;
    mine.spawnError = setup.Spawn(&pid);
    const timespec tick{0, 10 * 1000 * 1000};
    for (DWORD waited = 0; !mine.spawnError; waited += 10) {
      pid_t done = waitpid(pid, &mine.status, WNOHANG);
      if (done == pid) {
        mine.ended = 1;
        break;
      }
      if (done < 0 && errno != EINTR) break;
      if (waited >= limitMs) break;
      nanosleep(&tick, nullptr);
    }
    ssize_t ignored = write(channel[1], &mine, sizeof mine);
    (void)ignored;
    _exit(0);
  }
  close(channel[1]);
  ssize_t got;
  do got = read(channel[0], &report, sizeof report);
  while (got < 0 && errno == EINTR);
  close(channel[0]);
  int status = 0;
  Reap(middle, &status);
  if (got != static_cast<ssize_t>(sizeof report)) return Failed(EIO);
  if (report.spawnError) return Failed(report.spawnError);
  *ended = report.ended != 0;
  if (*ended && exitCode) *exitCode = ExitCodeOf(report.status);
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}
