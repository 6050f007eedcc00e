#include "platform/os/SystemInfo.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

// DISPLAY is [host]:display[.screen]; no host, a socket path or this machine is local.
bool DisplayIsRemote() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display || display[0] == '/') return false;
  std::string value = display;
  std::size_t colon = value.rfind(':');
  std::string host = value.substr(0, colon == std::string::npos ? value.size() : colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty() || host == "unix" || host == "localhost" || host == "127.0.0.1" || host == "::1")
    return false;
  std::string self = HostName();
  if (host == self) return false;
  // A fully qualified name of this host.
  return !(host.size() > self.size() && host.compare(0, self.size(), self) == 0 && host[self.size()] == '.');
}

std::string AccountName() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  // A container user without a password entry. The name ends up in file names,
  // so one that could leave a folder is not taken.
  const char* user = std::getenv("USER");
  if (user && *user && !std::strpbrk(user, "/\\") && std::strcmp(user, ".") != 0 && std::strcmp(user, "..") != 0)
    return user;
  return std::string();
}

// Copies a name with its NUL as the system's name calls do; they differ only in
// the code for a short buffer and in whether the size given back counts the NUL.
BOOL CopyName(const std::string& name, char* buffer, DWORD* size, DWORD shortBuffer, bool sizeCountsNul) {
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(shortBuffer);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = sizeCountsNul ? needed : needed - 1;
  return TRUE;
}

}  // namespace

BOOL GetUserNameA(char* buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name = AccountName();
  if (name.empty()) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  return CopyName(name, buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GetComputerNameA(char* buffer, DWORD* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name = HostName();
  if (name.empty()) {
    SetLastErrorFromErrno(errno);
    return FALSE;
  }
  return CopyName(name, buffer, size, ERROR_BUFFER_OVERFLOW, false);
}

BOOL IsRemoteSession() {
  return IsSet("SSH_CONNECTION") || IsSet("SSH_TTY") || DisplayIsRemote() ? 1 : 0;
}
