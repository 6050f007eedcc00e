// Fixed-width hexadecimal fields of the version information ("0409", "040904b0").
#ifndef KELD_OS_POSIX_HEXDIGITS_H
#define KELD_OS_POSIX_HEXDIGITS_H

#include <cstdint>

// The value of exactly count hex digits at text (either case); false on any other byte.
inline bool ParseHexDigits(const char* text, int count, std::uint32_t& out) {
  std::uint32_t v = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<std::uint32_t>(digit);
  }
  out = v;
  return true;
}

#endif
