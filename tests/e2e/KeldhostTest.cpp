// keldhost as a user runs it: exit codes, its messages and what the commands print.
#include "TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs keldhost with the arguments; its folders point into the test's own tree.
Outcome Keldhost(const std::vector<std::string>& args) {
  TempTree tree;
  Outcome run;
  std::string outPath = tree.Path("stdout"), errPath = tree.Path("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> all = {KELDHOST_FILE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Keldhost, HelpListsTheCommands) {
  Outcome run = Keldhost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: keldhost [--app NAME] COMMAND", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\n  catalogue "), std::string::npos);
  EXPECT_NE(run.out.find("\n  info "), std::string::npos);
  EXPECT_EQ(run.err, "");
}

TEST(Keldhost, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"frobnicate"}, "keldhost: unknown command frobnicate (try --help)\n"},
      {{"--verbose", "info"}, "keldhost: unknown option --verbose (try --help)\n"},
      {{}, "keldhost: no command given (try --help)\n"},
      {{"--app"}, "keldhost: --app needs an application name\n"},
      {{"catalogue", "extra"}, "keldhost: usage: keldhost catalogue\n"},
  };
  for (const Case& c : cases) {
    Outcome run = Keldhost(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Keldhost, CatalogueShowsEveryRow) {
  Outcome run = Keldhost({"catalogue"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 24u);  // the heading and 23 rows
  EXPECT_EQ(lines[0].rfind("ID\tName\tStore\tExecutable", 0), 0u);
  EXPECT_EQ(lines[1].rfind("0\t<Select Software>\t", 0), 0u);
  EXPECT_EQ(lines[2].rfind("999\tKeld Test Bench\tKTB\tkeldhost\t2009\t1222\t", 0), 0u);
  for (const std::string& line : lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 9) << line;
}

TEST(Keldhost, InfoShowsTheApplicationAndTheVersions) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> expected;
  } cases[] = {
      // keldhost is the test row's executable, so it finds its own version.
      {{"info"},
       {"Application:      Keld Test Bench", "Executable:       keldhost",
        std::string("Version:          ") + KELD_LIBRARY_VERSION,
        std::string("Library version:  ") + KELD_LIBRARY_VERSION, "GetAppName:       Keld Test Bench"}},
      {{"--app", "BRAKVELL", "info"},
       {"Application:      Brakvell", "Version:          Not Found",
        std::string("Library version:  ") + KELD_LIBRARY_VERSION, "GetAppName:       Brakvell"}},
      {{"--app", "No Such Program", "info"},
       {"Application:      <Select Software>", "ID:               0", "GetAppName:       <Select Software>"}},
  };
  for (const Case& c : cases) {
    Outcome run = Keldhost(c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    for (const std::string& line : c.expected)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
  }
}

}  // namespace
