// keldhost.exe whoami under Wine: the names the logon gives, a local session, and
// the OS type of current Windows.
#include "ChildProcess.h"
#include "LoggedOnUser.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(KeldhostWhoami, NamesTheUserTheComputerAndTheSystem) {
  TempTree tree;
  const char* computer = std::getenv("COMPUTERNAME");
  ASSERT_NE(computer, nullptr);
  ChildOutcome run = RunChild({KELDHOST_FILE, "whoami"}, tree.Root());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "User:             " + LoggedOnUser() + "\nComputer:         " + computer +
                         "\nRemote session:   no\nOS type:          9\n");
}
