// COleDateTime and COleDateTimeSpan: local date and time as an OLE Automation date,
// the days since 30 December 1899 with the time of day as the fraction.
#ifndef KELD_CLASSLIB_OLEDATETIME_H
#define KELD_CLASSLIB_OLEDATETIME_H

#include <OstrelKeld/classlib/String.h>

#include <ctime>

class AFX_EXT_CLASS COleDateTimeSpan {
public:
  COleDateTimeSpan() = default;
  COleDateTimeSpan(double days) : m_span(days) {}
  COleDateTimeSpan(long days, int hours, int minutes, int seconds);

  double GetTotalDays() const { return m_span; }
  long GetDays() const { return static_cast<long>(m_span); }
  operator double() const { return m_span; }

  double m_span = 0.0;
};

class AFX_EXT_CLASS COleDateTime {
public:
  enum DateTimeStatus { valid = 0, invalid = 1 };

  COleDateTime() = default;
  COleDateTime(DATE date) : m_dt(date) {}
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  // Now, on the local clock (or the clock a test has set).
  static COleDateTime GetCurrentTime();

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday
  DateTimeStatus GetStatus() const { return m_status; }

  // strftime patterns, in the current locale.
  CString Format(const char* format) const;

  operator DATE() const { return m_dt; }
  COleDateTime operator+(const COleDateTimeSpan& span) const { return COleDateTime(m_dt + span.m_span); }
  COleDateTime operator-(const COleDateTimeSpan& span) const { return COleDateTime(m_dt - span.m_span); }
  COleDateTimeSpan operator-(const COleDateTime& other) const { return COleDateTimeSpan(m_dt - other.m_dt); }

  DATE m_dt = 0.0;
  DateTimeStatus m_status = valid;

private:
  bool ToTm(std::tm& out) const;
};

// The clock behind GetCurrentTime. Tests fix "now" with it; null restores the
// system clock.
using AfxClockFunction = std::time_t (*)();
AFX_EXT_API void AfxSetClock(AfxClockFunction clock);
AFX_EXT_API std::time_t AfxGetClockTime();

#endif
