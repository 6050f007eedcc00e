// A second process for the profile tests, run as another user or killed midway:
//   keld_profile_writer set FILE SECTION KEY VALUE   one write; prints the error code on failure
//   keld_profile_writer get FILE SECTION KEY         prints the value
//   keld_profile_writer many FILE PREFIX COUNT [nolock]
//       writes PREFIX0..PREFIX<COUNT-1> into "RootKey" and after each write reads the
//       file back: it must be whole (end in a line end) and hold every key this
//       process wrote so far. Prints the counts of lost keys and broken reads, and
//       the keys whose writes failed.
//   keld_profile_writer write FILE SECTION KEY VALUE [SECTION KEY VALUE...]
//       the writes in order; prints the error code of the first that fails
//   keld_profile_writer read FILE SECTION KEY [SECTION KEY...]
//       prints each value on a line of its own ("-" for a null key lists the keys,
//       joined by '|'); built for Windows, "sysread" reads with the system's
//       GetPrivateProfileStringA instead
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
  std::string failedKeys;
  for (int i = 0; i < count; ++i) {
    std::string key = prefix + std::to_string(i), value = "v" + std::to_string(i);
    if (!KeldWritePrivateProfileString("RootKey", key.c_str(), value.c_str(), file)) {
      ++failedWrites;
      error = GetLastError();
      failedKeys += " " + key;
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
  if (failedWrites) std::printf("last error %u\nfailed keys:%s\n", static_cast<unsigned>(error), failedKeys.c_str());
  return failedWrites == 0 && brokenReads == 0 ? 0 : 3;
}

using ReadFunction = DWORD (*)(const char*, const char*, const char*, char*, DWORD, const char*);

DWORD EngineRead(const char* section, const char* key, const char* def, char* buffer, DWORD size, const char* file) {
  return KeldGetPrivateProfileString(section, key, def, buffer, size, file);
}

#ifdef _WIN32
DWORD SystemRead(const char* section, const char* key, const char* def, char* buffer, DWORD size, const char* file) {
  return GetPrivateProfileStringA(section, key, def, buffer, size, file);
}
#endif

int Read(ReadFunction read, const char* file, int count, char** pairs) {
  for (int i = 0; i + 1 < count; i += 2) {
    const bool list = !std::strcmp(pairs[i + 1], "-");
    char buffer[4096];
    DWORD n = read(pairs[i], list ? nullptr : pairs[i + 1], "", buffer, sizeof buffer, file);
    std::string value(buffer, n);
    for (char& c : value)
      if (c == '\0') c = '|';
    std::printf("%s\n", value.c_str());
  }
  return 0;
}

int Write(const char* file, int count, char** triples) {
  for (int i = 0; i + 2 < count; i += 3)
    if (!KeldWritePrivateProfileString(triples[i], triples[i + 1], triples[i + 2], file)) {
      std::printf("%u\n", static_cast<unsigned>(GetLastError()));
      return 1;
    }
  return 0;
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
  if (argc >= 6 && (argc - 3) % 3 == 0 && !std::strcmp(argv[1], "write")) return Write(argv[2], argc - 3, argv + 3);
  if (argc >= 5 && (argc - 3) % 2 == 0 && !std::strcmp(argv[1], "read"))
    return Read(EngineRead, argv[2], argc - 3, argv + 3);
#ifdef _WIN32
  if (argc >= 5 && (argc - 3) % 2 == 0 && !std::strcmp(argv[1], "sysread"))
    return Read(SystemRead, argv[2], argc - 3, argv + 3);
#endif
  std::fprintf(stderr, "usage: keld_profile_writer set|get|many|write|read ...\n");
  return 2;
}
