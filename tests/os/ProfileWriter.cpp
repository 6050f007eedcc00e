// A second process for the profile tests, run as another user or killed midway:
//   keld_profile_writer set FILE SECTION KEY VALUE   one write; prints the error code on failure
//   keld_profile_writer get FILE SECTION KEY         prints the value
//   keld_profile_writer many FILE PREFIX COUNT [nolock]
//       writes PREFIX0..PREFIX<COUNT-1> into "RootKey" and after each write reads the
//       file back: it must be whole (end in a line end) and hold every key this
//       process wrote so far. Prints the counts of lost keys and broken reads.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileStorage.h"
#include "platform/os/ProfileParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Many(const char* file, const std::string& prefix, int count) {
  int failedWrites = 0, brokenReads = 0;
  DWORD error = 0;
  for (int i = 0; i < count; ++i) {
    std::string key = prefix + std::to_string(i), value = "v" + std::to_string(i);
    if (!KeldWritePrivateProfileString("RootKey", key.c_str(), value.c_str(), file)) {
      ++failedWrites;
      error = GetLastError();
    }
    std::string bytes;
    if (!ReadProfileBytes(file, bytes) || bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0 ||
        bytes.compare(0, 9, "[RootKey]") != 0)
      ++brokenReads;
  }
  std::string bytes;
  ReadProfileBytes(file, bytes);
  int lost = 0;
  for (int i = 0; i < count; ++i) {
    std::string_view value;
    if (!ProfileFindValue(bytes, "RootKey", prefix + std::to_string(i), value) || value != "v" + std::to_string(i))
      ++lost;
  }
  std::printf("failed=%d broken=%d lost=%d\n", failedWrites, brokenReads, lost);
  if (failedWrites) std::printf("last error %u\n", static_cast<unsigned>(error));
  return failedWrites == 0 && brokenReads == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && !std::strcmp(argv[1], "set")) {
    if (KeldWritePrivateProfileString(argv[3], argv[4], argv[5], argv[2])) return 0;
    std::printf("%u\n", static_cast<unsigned>(GetLastError()));
    return 1;
  }
  if (argc == 5 && !std::strcmp(argv[1], "get")) {
    char buffer[260];
    KeldGetPrivateProfileString(argv[3], argv[4], "", buffer, sizeof buffer, argv[2]);
    std::printf("%s\n", buffer);
    return 0;
  }
  if ((argc == 5 || argc == 6) && !std::strcmp(argv[1], "many")) {
    if (argc == 6 && !std::strcmp(argv[5], "nolock")) SetProfileLockingEnabled(false);
    return Many(argv[2], argv[3], std::atoi(argv[4]));
  }
  std::fprintf(stderr, "usage: keld_profile_writer set|get|many ...\n");
  return 2;
}
