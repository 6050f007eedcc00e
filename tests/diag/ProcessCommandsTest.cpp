// keldhost's launch, whoami and defaults as a user runs them.
#include "FakePrograms.h"
#include "TempTree.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

extern char** environ;

namespace {

using ::testing::HasSubstr;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs keldhost with its folders in tree, standard input from /dev/null.
Outcome Keldhost(const TempTree& tree, std::vector<std::string> args) {
  Outcome run;
  std::string outPath = tree.Path("stdout"), errPath = tree.Path("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  args.insert(args.begin(), KELDHOST_FILE);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, KELDHOST_FILE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = TempTree::ReadFile(outPath);
  run.err = TempTree::ReadFile(errPath);
  return run;
}

}  // namespace

TEST(KeldhostProcessCommands, LaunchPassesTheParameterStringAsArguments) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = WriteArgvRecorder(tree.Path("recorder"), record, "exit 9\n");
  Outcome run = Keldhost(tree, {"launch", program, "\"two words\" $(id) ; rm -rf ~"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadArgv(record),
            (std::vector<std::string>{program, "two words", "$(id)", ";", "rm", "-rf", "~"}));

  run = Keldhost(tree, {"launch", tree.Path("missing")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, HasSubstr(tree.Path("missing") + " could not be opened."));
  EXPECT_THAT(run.err, HasSubstr("Error code 2"));

  EXPECT_EQ(Keldhost(tree, {"launch"}).exitCode, 2);
  EXPECT_EQ(Keldhost(tree, {"launch", program, "a", "b"}).exitCode, 2);
}

TEST(KeldhostProcessCommands, WhoamiAndDefaultsPrintTheirFields) {
  TempTree tree;
  unsetenv("SSH_CONNECTION");
  unsetenv("SSH_TTY");
  unsetenv("DISPLAY");
  Outcome run = Keldhost(tree, {"whoami"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Remote session:   no\n"));
  EXPECT_THAT(run.out, HasSubstr("OS type:          9\n"));
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof host - 1);
  EXPECT_THAT(run.out, HasSubstr(std::string("User:             ") + getpwuid(geteuid())->pw_name + "\n"));
  EXPECT_THAT(run.out, HasSubstr(std::string("Computer:         ") + host + "\n"));

  run = Keldhost(tree, {"--app", "Quendra32", "defaults"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("/VornSys/Quendra32_Ostrel.def\n"));
  EXPECT_THAT(run.out, HasSubstr("/Corporate/Quendra32_Corporate.def\n"));
  EXPECT_THAT(run.out, HasSubstr("User folder:      " + tree.Path("appdata/")));
  EXPECT_THAT(run.out, HasSubstr("/Quendra32_"));
}
