// Wine's CreateSymbolicLinkA makes nothing, yet it shows a Unix symlink to a folder
// as a reparse point, as Windows shows a folder link. So the link is made by the
// Unix ln, started through Wine, with both paths in their Unix form.
#include "FolderLink.h"

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);

std::string UnixPath(const std::string& path) {
  static const auto unixName = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return std::string();  // not Wine
  std::wstring wide(path.begin(), path.end());
  char* name = unixName(wide.c_str());
  if (!name) return std::string();
  std::string result = name;
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

}  // namespace

bool PlantFolderLink(const std::string& target, const std::string& link) {
  const std::size_t cut = link.find_last_of("\\/");
  const std::string from = UnixPath(target), folder = UnixPath(link.substr(0, cut));
  if (from.empty() || folder.empty() || cut == std::string::npos) return false;
  std::string command = "Z:\\bin\\ln -s -- \"" + from + "\" \"" + folder + "/" + link.substr(cut + 1) + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  // Wine does not wait for a Unix program; the link shows once ln has made it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}
