// keldhost's folder, settings and trace commands, as a user runs them; on Linux
// also as a second user (see SettingsHostFixture.h).
#include "FolderLink.h"
#include "SettingsHostFixture.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A key as keldhost shows it: its line ends as \xNN.
std::string Printable(std::string text) {
  // Each line end grows from one character to four, so the search goes on four further: in "W0\r"
  // the match is at 2, the text becomes W0\x0d, and the next search starts at 6, its end.
  for (std::size_t at = 0; (at = text.find_first_of("\r\n", at)) != std::string::npos; at += 4)
    text.replace(at, 1, text[at] == '\r' ? "\\x0d" : "\\x0a");
  return text;
}

}  // namespace

TEST_F(SettingsHost, FoldersListsTheLayout) {
  ChildOutcome run = Run({"--app", "Brakvell", "folders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string company = kCompany;
  // Each line is looked for on its own, so neither the order of the lines nor further output is
  // checked.
  for (const std::string& line : {
           "All users:             " + tree.Path("appdata") + "\n",
           "Family root:           " + tree.Path("appdata/" + company + "/") + "\n",
           "Settings folder:       " + tree.Path("appdata/WinVornSys/") + "\n",
           "System folder:         " + tree.Path("common/" + company + "/VornSys/") + "\n",
           "Documents:             " + tree.Path("documents/") + "\n",
           "Application folder:    " + tree.Path("documents/VORN/Brakvell/") + "\n",
           "Autosave folder:       " + tree.Path("documents/VORN/Brakvell/Autosave/") + "\n",
           "Settings file:         " + tree.Path("appdata/WinVornSys/BRK.keldf") + "\n",
           "Trace file:            " + tree.Path("documents/SpecialDebug_Brakvell.txt") + "\n",
       })
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // Listing is not read-only: without an earlier repair-folders run, it is this command that makes
  // the system folder.
  EXPECT_TRUE(fs::is_directory(tree.Path("common/" + company + "/VornSys")));
}

TEST_F(SettingsHost, SetAndGetForTheRunningAndANamedApplication) {
  EXPECT_EQ(Run({"--app", "Brakvell", "set", "W0", "44000"}).exitCode, 0);
  // Application names and keys are matched without regard to case: brakvell finds what Brakvell
  // stored, and w0 below finds W0.
  ChildOutcome get = Run({"--app", "brakvell", "get", "W0"});
  EXPECT_EQ(get.exitCode, 0);
  EXPECT_EQ(get.out, "44000\n");
  EXPECT_EQ(Run({"get-for", "Brakvell", "w0"}).out, "44000\n");
  EXPECT_EQ(Run({"set-for", "Tessaloft32", "Check For Upgrade", "NO"}).exitCode, 0);
  EXPECT_EQ(Run({"--app", "Tessaloft32", "get", "Check For Upgrade"}).out, "NO\n");
  // Each application has its own store, so Brakvell's W0 does not show here. A key that was never
  // set prints an empty line rather than an error.
  EXPECT_EQ(Run({"--app", "Tessaloft32", "get", "W0"}).out, "\n");

  ChildOutcome unknown = Run({"set-for", "Nothing Known", "W0", "1"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "keldhost: Nothing Known has no settings store (not in the catalogue)\n");
  // The key is missing. Exit code 2 means that the command line was refused, 1 that a well-formed
  // command could not be carried out.
  EXPECT_EQ(Run({"get-for", "Brakvell"}).exitCode, 2);
}

// A key and value are stored only when a read gives them back as they are.
TEST_F(SettingsHost, WhatWouldNotReadBackAsWrittenIsRefused) {
  // The messages are compared whole, so the cases also fix which rule answers: a tab counts as a
  // blank, a carriage return at the end of a key is reported as a line end, and 260 characters is
  // the first length refused, since 259 is stored below.
  struct Case {
    std::string key, value, reason;
  } cases[] = {
      {"a=b", "v", "a key cannot hold '='"},
      {"[x]", "v", "a key cannot start with '[' (it would read as a section)"},
      {";x", "v", "a key cannot start with ';' (it would read as a comment)"},
      {"", "v", "a key cannot be empty"},
      {" W0", "v", "a key cannot start or end with a blank"},
      {"W0", "  44000 ", "a value cannot start or end with a blank"},
      {"W0", "44000\t", "a value cannot start or end with a blank"},
      {"W0", "\"quoted\"", "a value inside a pair of quotes would read back without them"},
      {"W0", "'quoted'", "a value inside a pair of quotes would read back without them"},
      {"W0", "one\ntwo", "a key or value cannot hold a line end"},
      {"W0\r", "v", "a key or value cannot hold a line end"},
      {"W0", std::string(260, 'x'), "a value can be at most 259 characters long"},
  };
  for (const Case& c : cases) {
    ChildOutcome run = Run({"--app", "Brakvell", "set", c.key, c.value});
    EXPECT_EQ(run.exitCode, 2) << c.reason;
    EXPECT_EQ(run.err, "keldhost: refused to store \"" + Printable(c.key) + "\": " + c.reason + "\n");
  }
  // The refusals come before any writing: after all the cases the store has not even been created.
  EXPECT_FALSE(fs::exists(tree.Path("appdata/WinVornSys/BRK.keldf")));
  // What reads back as written is stored: quotes inside, '=' in the value, 259 characters.
  for (const std::string& value : {std::string("say \"hi\""), std::string("\"a\" and 'b'"), std::string("x=y"),
                                   std::string(259, 'x')}) {
    // Written by set-for and read by get, so both ways of naming the application must reach the
    // same store. The value "a" and 'b' starts and ends with different quotes, which do not make a
    // pair.
    ASSERT_EQ(Run({"set-for", "Brakvell", "W1", value}).exitCode, 0) << value;
    EXPECT_EQ(Run({"--app", "Brakvell", "get", "W1"}).out, value + "\n");
  }
}

TEST_F(SettingsHost, AStoreThatCannotBeWrittenExitsOneWithAReason) {
  // A folder in the file's place makes the write fail for every user, root too.
  fs::create_directories(tree.Path("appdata/WinVornSys/BRK.keldf"));
  ChildOutcome run = Run({"--app", "Brakvell", "set", "W0", "1"});
  EXPECT_EQ(run.exitCode, 1);
  // rfind from position 0 is a test for "starts with". The reason after the colon is left open
  // here; the count below checks that it stays on one line.
  EXPECT_EQ(run.err.rfind("keldhost: cannot store W0 in " + tree.Path("appdata/WinVornSys/BRK.keldf") + ": ", 0),
            0u)
      << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
}

TEST_F(SettingsHost, AnOverSizeStoreIsNamedAsTheReason) {
  // Shows that this store can be written at first, so the later failure comes from its size.
  ASSERT_EQ(Run({"--app", "Brakvell", "set", "W0", "1"}).exitCode, 0);
  // 2 << 20 is 2097152 semicolons, which with the 11 bytes of the section line make a file just
  // over 2 MiB. They form one long comment line, so the size is the only thing wrong with it.
  TempTree::WriteFile(tree.Path("appdata/WinVornSys/BRK.keldf"), "[RootKey]\r\n" + std::string(2 << 20, ';'));
  ChildOutcome run = Run({"--app", "Brakvell", "set", "W0", "2"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "keldhost: cannot store W0 in " + tree.Path("appdata/WinVornSys/BRK.keldf") +
                         ": the file is larger than a settings file may be\n");
}

// Whatever another user stored, it reaches the terminal as text, never as bytes
// that would drive it.
TEST_F(SettingsHost, ValuesAreShownWithoutTheirControlBytes) {
  // The literal is split before the b because a hex escape takes every hex digit that follows:
  // \x07b would be read as one escape.
  TempTree::WriteFile(tree.Path("appdata/WinVornSys/BRK.keldf"),
                      "[RootKey]\r\nW0=a\x1b]0;owned\x07" "b\tc\xff\xc2\x9b\xc3\xa9\r\n");
  ChildOutcome run = Run({"--app", "Brakvell", "get", "W0"});
  EXPECT_EQ(run.exitCode, 0);
  // Escape, bell and tab are shown as \xNN, and so is ff, which is never valid in UTF-8. The pair
  // c2 9b is well-formed but encodes the control character U+009B, so it is escaped as well, while
  // c3 a9, a printable letter, passes unchanged.
  EXPECT_EQ(run.out, "a\\x1b]0;owned\\x07b\\x09c\\xff\\xc2\\x9b\xc3\xa9\n");
}

TEST_F(SettingsHost, TraceFollowsTheStoredModes) {
  // Nothing is stored yet, and that counts as off. The command still succeeds, but says so on the
  // error stream and makes no file.
  ChildOutcome off = Run({"--app", "Brakvell", "trace", "nothing"});
  EXPECT_EQ(off.exitCode, 0);
  EXPECT_NE(off.err.find("tracing is off for Brakvell"), std::string::npos);
  EXPECT_FALSE(fs::exists(tree.Path("documents/SpecialDebug_Brakvell.txt")));

  EXPECT_EQ(Run({"logmodes", "Brakvell", "both"}).exitCode, 0);
  EXPECT_EQ(Run({"logmodes", "brakvell"}).out, "both\n");
  ChildOutcome on = Run({"--app", "Brakvell", "trace", "hello", "there"});
  EXPECT_EQ(on.exitCode, 0);
  // The path of the trace file goes to standard output, apart from the message itself.
  EXPECT_EQ(on.out, tree.Path("documents/SpecialDebug_Brakvell.txt") + "\n");
  std::string text = TempTree::ReadFile(tree.Path("documents/SpecialDebug_Brakvell.txt"));
  EXPECT_EQ(text.rfind("**********\r\n**********\r\n", 0), 0u);
  // The two arguments are joined by a blank: 11 characters of text and two line ends of 2 each
  // make the 15 compared.
  EXPECT_EQ(text.substr(text.size() - 15), "hello there\r\n\r\n");

  EXPECT_EQ(Run({"logmodes", "Brakvell", "off"}).exitCode, 0);
  EXPECT_EQ(Run({"logmodes", "Brakvell"}).out, "off\n");
  EXPECT_EQ(Run({"logmodes", "Brakvell", "loud"}).exitCode, 2);
}

TEST_F(SettingsHost, RepairFoldersMakesTheSharedFolders) {
  const std::string folders[] = {tree.Path(std::string("appdata/") + kCompany), tree.Path("appdata/WinVornSys"),
                                 tree.Path(std::string("common/") + kCompany),
                                 tree.Path(std::string("common/") + kCompany + "/VornSys")};
  ChildOutcome run = Run({"repair-folders"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  // With a second user the fixture has already run repair-folders as root, so the folders are
  // found shared instead of being created.
  for (const std::string& folder : folders) expected += (AsRoot() ? "created: " : "already shared: ") + folder + "\n";
  // The output is compared whole, so the order counts too: the company folder comes before the
  // VornSys folder inside it.
  EXPECT_EQ(run.out, expected);
  for (const std::string& folder : folders) EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST_F(SettingsHost, RepairFoldersFollowsNoLinkPlantedInASharedFoldersPlace) {
  const std::string system = tree.Path(std::string("common/") + kCompany + "/VornSys");
  // The real folders are made first, so that the link replaces just the last one and the other
  // three cannot be the cause of exit code 1.
  ASSERT_EQ(Run({"repair-folders"}, kRoot).exitCode, 0);
  fs::remove_all(system);
  ASSERT_TRUE(PlantFolderLink(tree.Path("documents"), system));
  ChildOutcome run = Run({"repair-folders"}, kRoot);
  EXPECT_NE(run.out.find("NOT shared: " + system + " (error 1921: "), std::string::npos) << run.out;
  EXPECT_EQ(run.exitCode, 1);
}
