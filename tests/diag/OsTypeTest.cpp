// The OS type hosts are given: the last digit of the version code.
#include <OstrelKeld/OstrelKeld.h>

#include "platform/os/OsVersion.h"

#include <gtest/gtest.h>

TEST(SystemInfo, OsTypeIsTheLastDigitOfTheVersionCode) {
  CKeldModule module;
  CString type = "x";
  module.GetOSType(type);
  EXPECT_EQ(type, "9");  // this system reports itself as current Windows

  const struct {
    DWORD major, minor, platform;
    const char* type;
  } cases[] = {
      {5, 0, VER_PLATFORM_WIN32_NT, "6"},  {5, 1, VER_PLATFORM_WIN32_NT, "7"},
      {5, 2, VER_PLATFORM_WIN32_NT, "8"},  {6, 0, VER_PLATFORM_WIN32_NT, "9"},
      {10, 0, VER_PLATFORM_WIN32_NT, "9"}, {4, 10, VER_PLATFORM_WIN32_WINDOWS, "0"},
  };
  for (const auto& c : cases) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = c.major;
    info.dwMinorVersion = c.minor;
    info.dwPlatformId = c.platform;
    SetVersionExForTesting(&info);
    module.GetOSType(type);
    EXPECT_EQ(type, c.type) << c.major << "." << c.minor;
  }
  OSVERSIONINFOA unreadable{};  // a size of 0 makes the version unreadable
  SetVersionExForTesting(&unreadable);
  module.GetOSType(type);
  EXPECT_EQ(type, "0");
  SetVersionExForTesting(nullptr);
}
