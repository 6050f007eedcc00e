// The version the system reports, and a test's own in its place.
#include "platform/os/OsVersion.h"

#include <gtest/gtest.h>

TEST(WindowsOsVersion, TheSystemReportsAnNtSixClassWindows) {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_GE(info.dwMajorVersion, 6u) << "Windows 7 and 10 both take the shared-access path";

  // The size field tells the call which structure it was handed, so a size of 0 has to be refused.
  info.dwOSVersionInfoSize = 0;
  EXPECT_FALSE(GetVersionExA(&info));
}

TEST(WindowsOsVersion, ATestsVersionStandsInUntilItIsCleared) {
  OSVERSIONINFOA xp{};
  xp.dwOSVersionInfoSize = sizeof xp;
  xp.dwMajorVersion = 5;
  xp.dwMinorVersion = 1;
  xp.dwPlatformId = VER_PLATFORM_WIN32_NT;
  // 5.1 is below the major version 6 that the system itself must report, so the two cannot be
  // confused.
  SetVersionExForTesting(&xp);
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 1u);

  // Null takes the test's version away, and the system's own shows again.
  SetVersionExForTesting(nullptr);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_GE(info.dwMajorVersion, 6u);
}
