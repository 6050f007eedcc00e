// What writers "w<i>_" of the writer helper's "many" mode leave: each writes keys
// w<i>_0..w<i>_<keys-1> = v0.. into "RootKey".
#ifndef KELD_TESTS_OS_PROFILEWRITERKEYS_H
#define KELD_TESTS_OS_PROFILEWRITERKEYS_H

#include "platform/os/ProfileParser.h"

#include <string>

inline std::string WriterPrefix(int writer) { return "w" + std::to_string(writer) + "_"; }

// How many of the writers' keys text lacks or holds with another value.
inline int MissingWriterKeys(const std::string& text, int writers, int keys) {
  int lost = 0;
  for (int i = 0; i < writers; ++i)
    for (int k = 0; k < keys; ++k) {
      std::string_view value;
      if (!ProfileFindValue(text, "RootKey", WriterPrefix(i) + std::to_string(k), value) ||
          value != "v" + std::to_string(k))
        ++lost;
    }
  return lost;
}

#endif
