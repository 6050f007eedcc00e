// setenv, unsetenv and mkdtemp for suites written against POSIX, over the Windows runtime.
// Force-included into the suites that set the time zone (the runtime reads TZ on
// tzset() as POSIX does) and into the test support's private folder trees.
#ifndef KELD_TESTS_WINDOWS_POSIXENVIRONMENT_H
#define KELD_TESTS_WINDOWS_POSIXENVIRONMENT_H

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <random>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (!overwrite && std::getenv(name)) return 0;
  return _putenv_s(name, value) == 0 ? 0 : -1;
}

// An empty value removes the variable on Windows.
inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }

// The trailing "XXXXXX" of pattern replaced until a new folder of that name is made.
inline char* mkdtemp(char* pattern) {
  const size_t length = std::strlen(pattern);
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return nullptr;
  static std::mt19937_64 random(std::random_device{}() ^
                                static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = length - 6; i < length; ++i) pattern[i] = letters[random() % (sizeof letters - 1)];
    if (_mkdir(pattern) == 0) return pattern;
  }
  return nullptr;
}

#endif
