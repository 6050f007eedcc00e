/// @file
/// COleDateTime and COleDateTimeSpan: local date and time as an OLE Automation date,
/// the days since 30 December 1899 with the time of day as the fraction. Plain
/// values any thread may use; no KeldInit needed.
#ifndef KELD_CLASSLIB_OLEDATETIME_H
#define KELD_CLASSLIB_OLEDATETIME_H

#include <OstrelKeld/classlib/String.h>

#include <ctime>

/// A length of time in days.
class AFX_EXT_CLASS COleDateTimeSpan {
public:
  /// No time.
  COleDateTimeSpan() = default;
  /// days days (with fractions).
  COleDateTimeSpan(double days) : m_span(days) {}
  /// The sum of the parts.
  COleDateTimeSpan(long days, int hours, int minutes, int seconds);

  /// The span in days, with fractions.
  double GetTotalDays() const { return m_span; }
  /// The whole days, cut toward zero.
  long GetDays() const { return static_cast<long>(m_span); }
  /// The same as GetTotalDays.
  operator double() const { return m_span; }

  /// The span in days.
  double m_span = 0.0;
};

/// A local date and time.
class AFX_EXT_CLASS COleDateTime {
public:
  /// Whether the value is a date.
  enum DateTimeStatus {
    valid = 0,   ///< A date.
    invalid = 1  ///< Not a date (the parts given did not make one).
  };

  /// 30 December 1899, midnight.
  COleDateTime() = default;
  /// The OLE Automation date date.
  COleDateTime(DATE date) : m_dt(date) {}
  /// The local date and time of the parts; GetStatus is invalid when they make none.
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  /// Now, on the local clock (or the clock AfxSetClock has set).
  static COleDateTime GetCurrentTime();

  /// @name Parts of the local date and time
  //@{
  /// The part named; -1 when the value is not a date.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  //@}
  /// The day of the week, 1 = Sunday; -1 when the value is not a date.
  int GetDayOfWeek() const;  // 1 = Sunday
  /// valid or invalid.
  DateTimeStatus GetStatus() const { return m_status; }

  /// The date written with strftime patterns, in the current locale.
  CString Format(const char* format) const;

  /// The OLE Automation date.
  operator DATE() const { return m_dt; }
  /// span later.
  COleDateTime operator+(const COleDateTimeSpan& span) const { return COleDateTime(m_dt + span.m_span); }
  /// span earlier.
  COleDateTime operator-(const COleDateTimeSpan& span) const { return COleDateTime(m_dt - span.m_span); }
  /// The time from other to this.
  COleDateTimeSpan operator-(const COleDateTime& other) const { return COleDateTimeSpan(m_dt - other.m_dt); }

  /// The OLE Automation date.
  DATE m_dt = 0.0;
  /// valid or invalid.
  DateTimeStatus m_status = valid;

private:
  bool ToTm(std::tm& out) const;
};

/// A clock: the current time as time() gives it.
using AfxClockFunction = std::time_t (*)();
/// Sets the clock behind GetCurrentTime for the whole process; tests fix "now"
/// with it, null restores the system clock. Not to be called while another
/// thread reads the time.
AFX_EXT_API void AfxSetClock(AfxClockFunction clock);
/// The time of the clock AfxSetClock set (or the system's).
AFX_EXT_API std::time_t AfxGetClockTime();

#endif
