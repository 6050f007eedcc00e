// How the profile fuzzers read an input: byte 0 chooses the operations, byte 1
// where the rest splits into the INI text and a value to write.
#ifndef KELD_TESTS_FUZZ_PROFILEFUZZINPUT_H
#define KELD_TESTS_FUZZ_PROFILEFUZZINPUT_H

#include <cstddef>
#include <cstdint>
#include <string>

struct ProfileFuzzInput {
  unsigned op = 0;
  std::string text;
  std::string value;
};

// False for inputs too short to split. Line ends, which the engine refuses in a
// value, become blanks so that writes get past the argument check; so do NULs when
// the value goes through a C string.
inline bool SplitProfileFuzzInput(const std::uint8_t* data, std::size_t size, bool blankNuls,
                                  ProfileFuzzInput& input) {
  if (size < 2) return false;
  input.op = data[0];
  const std::size_t split = size - 2 == 0 ? 0 : data[1] % (size - 2 + 1);
  input.text.assign(reinterpret_cast<const char*>(data + 2), split);
  input.value.assign(reinterpret_cast<const char*>(data + 2 + split), size - 2 - split);
  for (char& c : input.value)
    if (c == '\r' || c == '\n' || (blankNuls && c == '\0')) c = ' ';
  return true;
}

#endif
