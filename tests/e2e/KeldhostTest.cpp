// keldhost as a user runs it: exit codes, its messages and what the commands print.
#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs keldhost with the arguments; its folders point into the test's own tree.
ChildOutcome Keldhost(const std::vector<std::string>& args) {
  // A new tree for each call, so what one run stores is not there for the next; it has to outlive
  // RunChild, which works in its root.
  TempTree tree;
  // The program's own path comes first, then the arguments as given: an empty list runs keldhost
  // with none at all.
  std::vector<std::string> argv = {KELDHOST_FILE};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, tree.Root());
}

// Splits at each newline. The newline that ends the text adds no empty last line, so "a\nb\n"
// gives two lines, while a blank line in the middle is kept as an empty string.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Keldhost, HelpListsTheCommands) {
  ChildOutcome run = Keldhost({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // rfind with position 0 can only match at the very start, so a result of 0 means "begins with".
  EXPECT_EQ(run.out.rfind("Usage: keldhost [--app NAME] COMMAND", 0), 0u) << run.out;
  // The newline and two spaces before the name and the space after it tie the match to a command's
  // own row, not to the same word inside a description.
  EXPECT_NE(run.out.find("\n  catalogue "), std::string::npos);
  EXPECT_NE(run.out.find("\n  info "), std::string::npos);
  EXPECT_NE(run.out.find("\n  repair-folders "), std::string::npos);
  EXPECT_EQ(run.err, "");
}

// Each way of asking for a command's help gives the same page, read as no
// argument of the command.
TEST(Keldhost, EachCommandHasItsHelp) {
  // This page is what the other spellings are compared with. Its opening is checked first, as
  // equal but empty or wrong pages would otherwise pass.
  const std::string getPage = Keldhost({"help", "get"}).out;
  EXPECT_EQ(getPage.rfind("Usage: keldhost [--app NAME] get KEY\n\nThe application's setting KEY.\n", 0), 0u)
      << getPage;
  // The element type is written out because a range-for cannot deduce one from nested braces.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"get", "--help"},
                                               std::vector<std::string>{"get", "-h"},
                                               std::vector<std::string>{"--app", "Brakvell", "get", "--help"}}) {
    ChildOutcome run = Keldhost(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, getPage) << args.back();
    EXPECT_EQ(run.err, "");
  }
  // The expected text runs across a line break, so wrapping the page differently fails here too.
  EXPECT_NE(Keldhost({"check", "--help"}).out.find("Exit codes: 0 a newer\nversion is published (printed), 3 no newer"),
            std::string::npos);
  EXPECT_NE(Keldhost({"set", "-h"}).out.find("Refused (exit 2)"), std::string::npos);
  EXPECT_EQ(Keldhost({"help"}).out, Keldhost({"--help"}).out);
}

TEST(Keldhost, VersionNamesKeldhostsAndTheLibrarysVersions) {
  ChildOutcome run = Keldhost({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> lines = Lines(run.out);
  // Fatal, because the lines are indexed below.
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0], std::string("keldhost ") + KELD_LIBRARY_VERSION);
  EXPECT_EQ(lines[1].rfind("library ", 0), 0u);
  // Compares only the tail, as long as the version itself; what stands between "library " and the
  // version is left open.
  EXPECT_EQ(lines[1].substr(lines[1].size() - std::string(KELD_LIBRARY_VERSION).size()), KELD_LIBRARY_VERSION);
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
      {{"help", "frobnicate"}, "keldhost: unknown command frobnicate (try --help)\n"},
      {{"help", "get", "set"}, "keldhost: usage: keldhost help [COMMAND]\n"},
      // KeldInit would run it as the placeholder.
      {{"--app", "No Such Program", "info"},
       "keldhost: unknown application \"No Such Program\" (keldhost catalogue lists the names)\n"},
      {{"--app", "Brakvel", "get", "W0"},
       "keldhost: unknown application \"Brakvel\" (keldhost catalogue lists the names)\n"},
  };
  for (const Case& c : cases) {
    ChildOutcome run = Keldhost(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.message;
    // The whole of stderr is compared, final newline included, so a second line of output would
    // fail.
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

TEST(Keldhost, CatalogueShowsEveryRow) {
  ChildOutcome run = Keldhost({"catalogue"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  // Fatal as well: the checks below index the first three lines.
  ASSERT_EQ(lines.size(), 24u);  // the heading and 23 rows
  EXPECT_EQ(lines[0].rfind("ID\tName\tStore\tExecutable", 0), 0u);
  EXPECT_EQ(lines[1].rfind("0\t<Select Software>\t", 0), 0u);
  EXPECT_EQ(lines[2].rfind("999\tKeld Test Bench\tKTB\tkeldhost\t2009\t1222\t", 0), 0u);
  // Nine tabs make ten columns, in the heading as in the rows; a tab inside a value would break
  // the count.
  for (const std::string& line : lines)
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 9) << line;
}

TEST(Keldhost, InfoShowsTheApplicationAndTheVersions) {
  // The expected lines may come in any order among others. Two names are typed in another case
  // than the catalogue's, and the output must show the catalogue's spelling: BRAKVELL gives
  // Brakvell.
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
      {{"--app", "<select software>", "info"},
       {"Application:      <Select Software>", "ID:               0", "GetAppName:       <Select Software>"}},
  };
  for (const Case& c : cases) {
    ChildOutcome run = Keldhost(c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = Lines(run.out);
    // Whole lines are matched, so the padding after each label counts.
    for (const std::string& line : c.expected)
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
  }
}

}  // namespace
