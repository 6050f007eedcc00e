// The runtime's leap-second zone data: POSIX time zones only.
#include "PolicyFixture.h"

#include <filesystem>

namespace {

// In a zone that counts leap seconds, 2016-12-31 23:59:60 UTC is 1483228826.
TEST_F(Policy, ALeapSecondIsAnOrdinaryMomentOfItsDay) {
  if (!std::filesystem::exists("/usr/share/zoneinfo/right/UTC"))
    GTEST_SKIP() << "no leap-second zone data (/usr/share/zoneinfo/right/UTC)";
  setenv("TZ", "right/UTC", 1);
  tzset();
  g_now = 1483228826;
  EXPECT_TRUE(Access::ShouldCheck(module));
  EXPECT_EQ(W0(), "42735");  // 31 December 2016
  Access::RemindLater(module);
  EXPECT_EQ(W0(), "42765");
  const COleDateTime now = COleDateTime::GetCurrentTime();
  EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
  EXPECT_EQ(now.Format("%Y-%m-%d %H:%M:%S"), "2016-12-31 23:59:59");
  g_now += 1;
  EXPECT_EQ(COleDateTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S"), "2017-01-01 00:00:00");
  setenv("TZ", "UTC", 1);
  tzset();
}

}  // namespace
