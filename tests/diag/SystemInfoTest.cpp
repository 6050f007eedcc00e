// The user and computer names hosts are given, and the remote-session check.
#include <OstrelKeld/OstrelKeld.h>

#include "platform/os/LastError.h"
#include "platform/os/SystemInfo.h"

#include "LoggedOnUser.h"
#include "TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(SystemInfo, NamesTheLoggedOnUserAndTheComputer) {
  ASSERT_FALSE(LoggedOnUser().empty());
  ASSERT_FALSE(ThisComputer().empty());
  EXPECT_EQ(CKeldModule::GetUserNameA().str(), LoggedOnUser());
  EXPECT_EQ(CKeldModule::GetComputerNameA().str(), ThisComputer());
}

// The same rules as the system's own calls, which the suite also runs against.
TEST(SystemInfo, NameBuffersFollowTheApisSizeRules) {
  const std::string user = LoggedOnUser();
  char small[1] = {'x'};
  DWORD size = sizeof small;
  EXPECT_FALSE(GetUserNameA(small, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, user.size() + 1);
  char buffer[UNLEN + 1];
  size = sizeof buffer;
  ASSERT_TRUE(GetUserNameA(buffer, &size));
  EXPECT_EQ(size, user.size() + 1);  // with the NUL
  EXPECT_STREQ(buffer, user.c_str());

  const std::string host = ThisComputer();
  size = sizeof small;
  EXPECT_FALSE(GetComputerNameA(small, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(size, host.size() + 1);
  size = sizeof buffer;
  ASSERT_TRUE(GetComputerNameA(buffer, &size));
  EXPECT_EQ(size, host.size());  // without the NUL
  EXPECT_STREQ(buffer, host.c_str());
}

// A test runs in a local session on either system.
TEST(SystemInfo, ALocalSessionIsTraced) {
  TempTree tree;
  CKeldModule module;
  ASSERT_TRUE(module.SetLogModesExternal("Quendra32", true, false));
  ASSERT_TRUE(module.KeldInit("Quendra32", nullptr));
  for (const char* name : {"SSH_CONNECTION", "SSH_TTY", "DISPLAY"}) unsetenv(name);
  EXPECT_FALSE(module.IsClientOnTerminalServices());
  std::string trace = TempTree::ReadFile(module.GetLogFilenameExternal("Quendra32").GetString());
  // The trace is a text file with the system's line ends.
  EXPECT_THAT(trace, ::testing::HasSubstr("IsClientOnTerminalServices returned 0 \r\n\r\n\r\n"));
}
