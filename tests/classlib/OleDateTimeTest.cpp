/*
 * Checks dates held as a number of days, with the time of day as the fraction: building them from
 * parts, reading the parts back, refusing impossible dates and adding spans. The current time is
 * tested through a replaceable clock. A fixture installs a fixed one and sets the time zone to
 * UTC, so the result does not depend on the machine.
 */
#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::time_t g_fixed = 0;
std::time_t FixedClock() { return g_fixed; }

struct FixedLocalClock : ::testing::Test {
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    // The C library takes up the changed TZ here; without it local time could still follow the old
    // zone.
    tzset();
    AfxSetClock(FixedClock);
  }
  void TearDown() override { AfxSetClock(nullptr); }
};

}  // namespace

TEST(COleDateTime, CountsDaysFromTheOleEpoch) {
  // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
  struct Case {
    int y, m, d;
    double day;
  } cases[] = {{1899, 12, 30, 0}, {1900, 1, 1, 2}, {2009, 1, 1, 39814}, {2000, 2, 29, 36585}, {2026, 12, 20, 46376}};
  for (const Case& c : cases) {
    COleDateTime t(c.y, c.m, c.d, 0, 0, 0);
    EXPECT_EQ(t.m_dt, c.day) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.GetYear(), c.y);
    EXPECT_EQ(t.GetMonth(), c.m);
    EXPECT_EQ(t.GetDay(), c.d);
  }
}

TEST(COleDateTime, KeepsTheTimeOfDayAsTheFraction) {
  COleDateTime t(2009, 1, 1, 18, 0, 0);
  // 18 of 24 hours is 0.75 of a day.
  EXPECT_DOUBLE_EQ(t.m_dt, 39814.75);
  EXPECT_EQ(static_cast<long>(t.m_dt), 39814);
  EXPECT_EQ(t.GetHour(), 18);
  EXPECT_EQ(t.Format("%B %d, %Y %H:%M:%S"), "January 01, 2009 18:00:00");
}

TEST(COleDateTime, RejectsImpossibleDates) {
  EXPECT_EQ(COleDateTime(2009, 4, 31, 0, 0, 0).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(2009, 13, 1, 0, 0, 0).GetStatus(), COleDateTime::invalid);
  // 2009 is no leap year, so 29 February is refused; the same day in 2008 is valid.
  EXPECT_EQ(COleDateTime(2009, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(2008, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::valid);
}

TEST(COleDateTime, SpansAddWholeDays) {
  COleDateTime t(2009, 1, 1, 0, 0, 0);
  COleDateTime later = t + COleDateTimeSpan(30, 0, 0, 0);
  EXPECT_EQ(later.GetMonth(), 1);
  EXPECT_EQ(later.GetDay(), 31);
  EXPECT_DOUBLE_EQ((later - t).GetTotalDays(), 30.0);
  // The fraction is dropped, not rounded: 2.75 gives 2 days, not 3.
  EXPECT_EQ(COleDateTimeSpan(2.75).GetDays(), 2);
}

TEST_F(FixedLocalClock, NowComesFromTheClockSeam) {
  g_fixed = 1230768000 + 3600;  // 2009-01-01 01:00:00 UTC
  COleDateTime now = COleDateTime::GetCurrentTime();
  EXPECT_EQ(static_cast<long>(now.m_dt), 39814);
  EXPECT_EQ(now.GetHour(), 1);
}
