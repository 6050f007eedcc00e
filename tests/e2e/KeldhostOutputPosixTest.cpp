// keldhost's standard output that does not arrive: a full disk, a reader gone.
#include "ChildProcess.h"
#include "TempTree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const char kWriteFailed[] = "keldhost: cannot write to standard output";

TEST(KeldhostOutput, AFullDiskIsAFailure) {
  TempTree tree;
  for (const char* command : {"catalogue", "--help", "--version"}) {
    ChildOutcome run =
        RunChild({"sh", "-c", std::string("exec \"$0\" ") + command + " >/dev/full", KELDHOST_FILE}, tree.Root());
    EXPECT_EQ(run.exitCode, 1) << command;
    EXPECT_EQ(run.err, std::string(kWriteFailed) + ": No space left on device\n") << command;
  }
}

// With SIGPIPE ignored (as some shells and services start programs) a write to a
// pipe nobody reads fails with EPIPE instead of ending the program.
TEST(KeldhostOutput, APipeWithoutAReaderIsAFailure) {
  TempTree tree;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const std::string errPath = tree.Path("err");
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    signal(SIGPIPE, SIG_IGN);
    dup2(ends[1], STDOUT_FILENO);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, STDERR_FILENO);
    execl(KELDHOST_FILE, KELDHOST_FILE, "catalogue", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(TempTree::ReadFile(errPath), std::string(kWriteFailed) + ": Broken pipe\n");
}

}  // namespace
