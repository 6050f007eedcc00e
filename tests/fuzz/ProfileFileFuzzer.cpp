// Fuzzes the profile functions through the file layer: the input becomes a file
// that the real engine reads and rewrites. The first byte picks an edit, the names'
// case and whether the text is repeated past the size cap; the second sets where
// the input splits into the file's text and the value to write. Reads must agree
// with the rules on the text, a write must read back, and a file past the cap must
// read as missing and stay untouched.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/posix/ProfileFile.h"
#include "platform/os/ProfileParser.h"

#include "ProfileFuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& File() {
  static const std::string file = [] {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    std::string folder = std::string(base) + "/keld-profile-fuzz-XXXXXX";
    Check(mkdtemp(folder.data()) != nullptr);
    return folder + "/app.ini";
  }();
  return file;
}

void Put(const std::string& text) {
  int fd = open(File().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  Check(fd >= 0);
  Check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
  close(fd);
}

std::string Stored() {
  std::string bytes;
  int fd = open(File().c_str(), O_RDONLY | O_CLOEXEC);
  Check(fd >= 0);
  char buffer[65536];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  return bytes;
}

// A value read through the API, with the buffer checked around it.
std::string Get(const char* section, const char* key, DWORD size) {
  std::string buffer(size + 8, '\x7f');
  DWORD n = KeldGetPrivateProfileString(section, key, "dflt", buffer.data(), size, File().c_str());
  Check(n < size || (n == 0 && size == 0));
  for (DWORD i = size; i < size + 8; ++i) Check(buffer[i] == '\x7f');
  return buffer.substr(0, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ProfileFuzzInput input;
  if (!SplitProfileFuzzInput(data, size, true, input)) return 0;
  const unsigned op = input.op;
  std::string& text = input.text;
  std::string& value = input.value;
  if ((op & 0x40) && !text.empty())
    while (text.size() <= static_cast<size_t>(kMaxProfileFileSize)) text += text;
  const bool tooLarge = text.size() > static_cast<size_t>(kMaxProfileFileSize);

  const char* section = (op & 0x10) ? "rootkey" : "RootKey";
  const char* key = (op & 0x20) ? "w0" : "W0";
  Put(text);

  // Reads agree with the rules on the text (nothing at all past the cap).
  std::string_view expected;
  const bool found = !tooLarge && ProfileFindValue(text, section, key, expected);
  expected = expected.substr(0, expected.find('\0'));
  std::string read = Get(section, key, 260);
  Check(read == (found ? std::string(expected.substr(0, 259)) : std::string("dflt")));
  if (tooLarge) Check(GetLastError() == ERROR_FILE_TOO_LARGE);
  Get(section, key, 1 + op % 8);
  Get(section, nullptr, 1 + op % 64);
  Get(nullptr, nullptr, 1 + op % 64);

  BOOL ok = FALSE;
  switch (op % 3) {
    case 0: ok = KeldWritePrivateProfileString(section, key, value.c_str(), File().c_str()); break;
    case 1: ok = KeldWritePrivateProfileString(section, key, nullptr, File().c_str()); break;
    default: ok = KeldWritePrivateProfileString(section, nullptr, nullptr, File().c_str()); break;
  }
  if (tooLarge) {
    Check(!ok && GetLastError() == ERROR_FILE_TOO_LARGE);
    Check(Stored() == text);
    return 0;
  }
  if (!ok) {
    // Only a result past the cap may be refused, and then nothing changed.
    Check(GetLastError() == ERROR_FILE_TOO_LARGE && Stored() == text);
    return 0;
  }
  const std::string stored = Stored();
  Check(stored.size() <= static_cast<size_t>(kMaxProfileFileSize));
  if (op % 3 == 0) {
    std::string want(ProfileUnquote(ProfileTrim(value)));
    Check(Get(section, key, 260) == want.substr(0, 259));
  } else {
    Check(Get(section, key, 260) == "dflt");
  }
  return 0;
}
