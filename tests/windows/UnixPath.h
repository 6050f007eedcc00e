// The Unix path Wine keeps a Windows path at, for the native programs a suite
// starts beside Wine; "" when not under Wine.
#ifndef KELD_TESTS_WINDOWS_UNIXPATH_H
#define KELD_TESTS_WINDOWS_UNIXPATH_H

#include <windows.h>

#include <string>

inline std::string UnixPath(const std::string& path) {
  using UnixFileName = char*(CDECL*)(LPCWSTR);
  static const auto unixName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return std::string();
  std::wstring wide(path.begin(), path.end());
  char* name = unixName(wide.c_str());
  if (!name) return std::string();
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Starts a native program through Wine, which does not wait for one nor report
// its exit; the caller watches for what it makes.
inline bool StartNative(std::string commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

// Starts the Unix ln beside Wine to make LINK (a Windows path whose folder exists)
// point at TARGET: Wine's CreateSymbolicLinkA makes nothing. The caller waits for
// the link to show.
inline bool StartUnixLink(const std::string& target, const std::string& link) {
  const std::size_t cut = link.find_last_of("\\/");
  if (cut == std::string::npos) return false;
  const std::string from = UnixPath(target), folder = UnixPath(link.substr(0, cut));
  if (from.empty() || folder.empty()) return false;
  return StartNative("Z:\\bin\\ln -s -- \"" + from + "\" \"" + folder + "/" + link.substr(cut + 1) + "\"");
}

#endif
