// keldhost's launch, whoami and defaults as a user runs them.
#include "ChildProcess.h"
#include "FakePrograms.h"
#include "TempTree.h"

#include <pwd.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

namespace {

using ::testing::HasSubstr;

// Runs keldhost with its folders in tree, standard input from /dev/null.
ChildOutcome Keldhost(const TempTree& tree, std::vector<std::string> args) {
  args.insert(args.begin(), KELDHOST_FILE);
  return RunChild(args, tree.Root());
}

}  // namespace

TEST(KeldhostProcessCommands, LaunchPassesTheParameterStringAsArguments) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = WriteArgvRecorder(tree.Path("recorder"), record, "exit 9\n");
  ChildOutcome run = Keldhost(tree, {"launch", program, "\"two words\" $(id) ; rm -rf ~"});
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
  ChildOutcome run = Keldhost(tree, {"whoami"});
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
