/*
 * Converts between calendar fields and a day count, using whole days since 1970 as the common form
 * and kOleEpoch to shift to and from OLE dates. The field constructor checks its input and stores
 * the date; the getters and Format all read it back through ToTm, which refuses invalid or
 * out-of-range values. GetCurrentTime takes its moment from a replaceable clock shared by the
 * whole process.
 */
#include <OstrelKeld/classlib/OleDateTime.h>

#include "platform/classlib/LocalTime.h"

#include <atomic>
#include <cmath>

namespace {

std::atomic<AfxClockFunction> g_clock{nullptr};

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end of a year; January and
  // February belong to the year before.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted first to round down: year -1
  // gives era -1 and yoe 399, never a negative yoe.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970, y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 -
  // 719468 gives 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096 becomes
  // 145999, which gives year 399 and not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp is the month counted from March as 0: doy 306 gives mp 10, which becomes January, day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long>(yoe) + era * 400 + (m <= 2));
}

// 30 December 1899 counted from 1 January 1970.
const long kOleEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

void AfxSetClock(AfxClockFunction clock) { g_clock.store(clock); }

std::time_t AfxGetClockTime() {
  // Loaded once, so that another thread setting null between the test and the call cannot make
  // this call a null pointer.
  AfxClockFunction clock = g_clock.load();
  return clock ? clock() : std::time(nullptr);
}

COleDateTimeSpan::COleDateTimeSpan(long days, int hours, int minutes, int seconds)
    : m_span(static_cast<double>(days) + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0) {}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    m_status = invalid;
    return;
  }
  const long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kOleEpoch;
  int y, m, d;
  CivilFromDays(days + kOleEpoch, y, m, d);
  // A day the month lacks runs over into the next one, so the round trip changes it: 30 February
  // 2023 comes back as 2 March.
  if (y != year || m != month || d != day) {  // 31 April and the like
    m_status = invalid;
    return;
  }
  m_dt = static_cast<double>(days) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

COleDateTime COleDateTime::GetCurrentTime() {
  std::time_t now = AfxGetClockTime();
  std::tm local{};
  AfxLocalTime(now, local);
  // A zone that counts leap seconds (right/...) gives second 60, which no date
  // holds; the last second of that minute stands for it.
  if (local.tm_sec > 59) local.tm_sec = 59;
  return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

bool COleDateTime::ToTm(std::tm& out) const {
  // Checked before the conversions to long below, which are undefined for NaN or for values too
  // large.
  if (m_status != valid || !std::isfinite(m_dt) || std::fabs(m_dt) > 2958465.0) return false;
  // Negative OLE dates count whole days backwards but the time forwards.
  const double whole = std::trunc(m_dt);
  const double fraction = std::fabs(m_dt - whole);
  long seconds = std::lround(fraction * 86400.0);
  long days = static_cast<long>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    days += m_dt < 0 ? -1 : 1;
  }
  int y, m, d;
  CivilFromDays(days + kOleEpoch, y, m, d);
  out = std::tm{};
  out.tm_year = y - 1900;
  out.tm_mon = m - 1;
  out.tm_mday = d;
  out.tm_hour = static_cast<int>(seconds / 3600);
  out.tm_min = static_cast<int>(seconds / 60 % 60);
  out.tm_sec = static_cast<int>(seconds % 60);
  // Sunday is 0, hence the 4 for Thursday. Before 1970 the remainder can be negative: day -5 gives
  // -1, corrected to 6, a Saturday.
  long weekday = (days + kOleEpoch + 4) % 7;  // 1970-01-01 was a Thursday
  out.tm_wday = static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
  out.tm_yday = static_cast<int>(days + kOleEpoch - DaysFromCivil(y, 1, 1));
  out.tm_isdst = -1;
  return true;
}

int COleDateTime::GetYear() const { std::tm t; return ToTm(t) ? t.tm_year + 1900 : -1; }
int COleDateTime::GetMonth() const { std::tm t; return ToTm(t) ? t.tm_mon + 1 : -1; }
int COleDateTime::GetDay() const { std::tm t; return ToTm(t) ? t.tm_mday : -1; }
int COleDateTime::GetHour() const { std::tm t; return ToTm(t) ? t.tm_hour : -1; }
int COleDateTime::GetMinute() const { std::tm t; return ToTm(t) ? t.tm_min : -1; }
int COleDateTime::GetSecond() const { std::tm t; return ToTm(t) ? t.tm_sec : -1; }
int COleDateTime::GetDayOfWeek() const { std::tm t; return ToTm(t) ? t.tm_wday + 1 : -1; }

CString COleDateTime::Format(const char* format) const {
  std::tm t;
  if (!format || !ToTm(t)) return CString();
  char buffer[512];
  // strftime returns 0 when the result does not fit the buffer, so text that is too long comes
  // back as an empty string.
  size_t n = std::strftime(buffer, sizeof buffer, format, &t);
  return CString(buffer, static_cast<int>(n));
}
