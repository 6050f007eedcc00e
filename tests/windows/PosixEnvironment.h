// setenv for suites written against POSIX, over the Windows runtime's _putenv_s.
// Force-included into the suites that set the time zone; the runtime reads TZ on
// tzset() as POSIX does.
#ifndef KELD_TESTS_WINDOWS_POSIXENVIRONMENT_H
#define KELD_TESTS_WINDOWS_POSIXENVIRONMENT_H

#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

#endif
