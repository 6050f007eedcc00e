// keldhost.exe's settings commands under Wine: what one run stores the next reads,
// in the settings file of the private tree, as CRLF text.
#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class KeldhostSettings : public ::testing::Test {
protected:
  // Each call is a process of its own, so a value that a later call prints has come through the
  // settings file and not from memory. The arguments are taken by value because the program's path
  // is put in front of them.
  ChildOutcome Run(std::vector<std::string> args) {
    args.insert(args.begin(), KELDHOST_FILE);
    return RunChild(args, tree.Root());
  }
  std::string StoreFile(const char* store) const { return tree.Path("appdata/WinVornSys/") + store + ".keldf"; }

  // The fixture is made anew for each test, so no test sees settings that another one stored.
  TempTree tree;
};

// Names are matched without regard to case: the value is set as "Brakvell" and "W0", then read as
// "brakvell" and as "w0". The set-for half goes the other way round, storing by name and reading
// back through --app, so both forms must reach the same file.
TEST_F(KeldhostSettings, WhatIsSetIsReadBackByTheNextRun) {
  EXPECT_EQ(Run({"--app", "Brakvell", "set", "W0", "44000"}).exitCode, 0);
  EXPECT_EQ(Run({"--app", "brakvell", "get", "W0"}).out, "44000\n");
  EXPECT_EQ(Run({"get-for", "Brakvell", "w0"}).out, "44000\n");
  EXPECT_EQ(Run({"set-for", "Tessaloft32", "Check For Upgrade", "NO"}).exitCode, 0);
  EXPECT_EQ(Run({"--app", "Tessaloft32", "get", "Check For Upgrade"}).out, "NO\n");
  // Stored as the Linux build stores it; a value a read would trim is refused.
  EXPECT_EQ(TempTree::ReadFile(StoreFile("BRK")), "[RootKey]\r\nW0=44000\r\n");
  // The refusal must come before the write: exit code 2, and the file still holds the earlier
  // value.
  EXPECT_EQ(Run({"--app", "Brakvell", "set", "W0", "  44000 "}).exitCode, 2);
  EXPECT_EQ(TempTree::ReadFile(StoreFile("BRK")), "[RootKey]\r\nW0=44000\r\n");
  // An empty value removes the key.
  EXPECT_EQ(Run({"--app", "Brakvell", "set", "W0", ""}).exitCode, 0);
  EXPECT_EQ(Run({"--app", "Brakvell", "get", "W0"}).out, "\n");
  EXPECT_EQ(TempTree::ReadFile(StoreFile("BRK")).find("W0"), std::string::npos);
}

TEST_F(KeldhostSettings, FailuresExitWithOneLine) {
  ChildOutcome unknown = Run({"set-for", "Nothing Known", "W0", "1"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_EQ(unknown.err, "keldhost: Nothing Known has no settings store (not in the catalogue)\n");
  EXPECT_EQ(Run({"get-for", "Brakvell"}).exitCode, 2);

  // A folder with the settings file's name makes the write fail. Only the start of the message is
  // compared, since the reason after the last colon depends on the error.
  std::filesystem::create_directories(StoreFile("BRK"));
  ChildOutcome blocked = Run({"--app", "Brakvell", "set", "W0", "1"});
  EXPECT_EQ(blocked.exitCode, 1);
  EXPECT_EQ(blocked.err.rfind("keldhost: cannot store W0 in " + StoreFile("BRK") + ": ", 0), 0u) << blocked.err;
}

TEST_F(KeldhostSettings, TraceModesAreStoredPerApplication) {
  EXPECT_NE(Run({"--app", "Brakvell", "trace", "nothing"}).err.find("tracing is off for Brakvell"),
            std::string::npos);
  EXPECT_EQ(Run({"logmodes", "Brakvell", "file"}).exitCode, 0);
  EXPECT_EQ(Run({"logmodes", "brakvell"}).out, "file\n");
  ChildOutcome on = Run({"--app", "Brakvell", "trace", "hello", "there"});
  EXPECT_EQ(on.out, tree.Path("documents/SpecialDebug_Brakvell.txt") + "\n");
  const std::string text = TempTree::ReadFile(tree.Path("documents/SpecialDebug_Brakvell.txt"));
  EXPECT_EQ(text.rfind("**********\r\n**********\r\n", 0), 0u) << text;
  // The last 15 characters are the 11 of "hello there" and two CRLF pairs.
  EXPECT_EQ(text.substr(text.size() - 15), "hello there\r\n\r\n");
}

}  // namespace
