// keldhost's launch, whoami and defaults as a user runs them.
#include "ArgvRecorder.h"
#include "ChildProcess.h"
#include "LoggedOnUser.h"
#include "TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using ::testing::HasSubstr;

// Runs keldhost with its folders in tree, standard input from the null device.
ChildOutcome Keldhost(const TempTree& tree, std::vector<std::string> args) {
  // args is a copy, so putting the program's path in front leaves the caller's list alone.
  args.insert(args.begin(), KELDHOST_FILE);
  return RunChild(args, tree.Root());
}

// "/" as the system's separator.
std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = std::filesystem::path::preferred_separator;
  return path;
}

}  // namespace

TEST(KeldhostProcessCommands, LaunchPassesTheParameterStringAsArguments) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = ArgvRecorder(tree, record);
  // The parameters travel as one string that launch must split itself. Double quotes keep "two
  // words" together, and the shell syntax has to arrive as plain text, which makes six arguments.
  ChildOutcome run = Keldhost(tree, {"launch", program, "\"two words\" $(id) ; rm -rf ~"});
  EXPECT_EQ(run.exitCode, ArgvRecorderExitCode()) << "the program's own status: " << run.err;
  EXPECT_EQ(RecordedArguments(record), (std::vector<std::string>{"two words", "$(id)", ";", "rm", "-rf", "~"}));

  run = Keldhost(tree, {"launch", tree.Path("missing")});
  // No program ran, so this status is launch's own; 127 is also what shells give for a command
  // they cannot find.
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_THAT(run.err, HasSubstr(tree.Path("missing") + " could not be started\n"));

  // A missing program name and a second parameter string both count as wrong usage.
  EXPECT_EQ(Keldhost(tree, {"launch"}).exitCode, 2);
  EXPECT_EQ(Keldhost(tree, {"launch", program, "a", "b"}).exitCode, 2);
}

TEST(KeldhostProcessCommands, WhoamiAndDefaultsPrintTheirFields) {
  TempTree tree;
  // Cleared before keldhost starts, so that running the suite over SSH does not affect the
  // remote-session answer expected below.
  for (const char* name : {"SSH_CONNECTION", "SSH_TTY", "DISPLAY"}) unsetenv(name);
  ChildOutcome run = Keldhost(tree, {"whoami"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Remote session:   no\n"));
  EXPECT_THAT(run.out, HasSubstr("OS type:          9\n"));
  EXPECT_THAT(run.out, HasSubstr("User:             " + LoggedOnUser() + "\n"));
  EXPECT_THAT(run.out, HasSubstr("Computer:         " + ThisComputer() + "\n"));

  run = Keldhost(tree, {"--app", "Quendra32", "defaults"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the tail of the path is matched, with its separators converted, because the folder before
  // it differs between systems.
  EXPECT_THAT(run.out, HasSubstr(Native("/VornSys/Quendra32_Ostrel.def\n")));
  EXPECT_THAT(run.out, HasSubstr(Native("/Corporate/Quendra32_Corporate.def\n")));
  EXPECT_THAT(run.out, HasSubstr("User folder:      " + tree.Path("appdata/")));
  EXPECT_THAT(run.out, HasSubstr(Native("/Quendra32_")));
}
