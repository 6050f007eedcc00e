// Instants given as a local date and time, for tests that fix the library's clock.
#ifndef KELD_TESTS_LOCALTIME_H
#define KELD_TESTS_LOCALTIME_H

#include <ctime>

// month 1 to 12; a day past the month's end runs on into the next, as mktime does.
// Daylight saving time is whatever the zone has on that date.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

#endif
