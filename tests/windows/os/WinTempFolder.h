// A private folder for one test under the user's temporary folder, removed with
// everything in it afterwards; and a scoped environment setting.
#ifndef KELD_TESTS_WINDOWS_WINTEMPFOLDER_H
#define KELD_TESTS_WINDOWS_WINTEMPFOLDER_H

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class WinTempFolder {
public:
  WinTempFolder() {
    char base[MAX_PATH + 1] = {};
    GetTempPathA(sizeof base, base);
    static int counter = 0;
    // The process id keeps test programs running at the same time apart, and the counter keeps
    // folders within one program apart, as in keld-test-1234-2. GetTempPathA ends its path with a
    // backslash, so none is added.
    m_root = std::string(base) + "keld-test-" + std::to_string(GetCurrentProcessId()) + "-" +
             std::to_string(++counter);
    std::filesystem::create_directories(m_root);
  }
  ~WinTempFolder() {
    // With an error code remove_all reports failures instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  WinTempFolder(const WinTempFolder&) = delete;
  WinTempFolder& operator=(const WinTempFolder&) = delete;

  const std::string& Root() const { return m_root; }
  // Only builds the name; nothing is created.
  std::string Path(const std::string& relative) const { return m_root + "\\" + relative; }

private:
  std::string m_root;
};

class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied, because the pointer from getenv may not outlast the change below.
    if (const char* old = std::getenv(name)) m_old = old;
    // _putenv_s removes a variable when its value is empty, so null and "" both unset it. The
    // destructor uses the same rule for a variable that was not set before.
    _putenv_s(name, value ? value : "");
  }
  ~ScopedEnv() { _putenv_s(m_name.c_str(), m_old ? m_old->c_str() : ""); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string m_name;
  std::optional<std::string> m_old;
};

inline bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::string EnvOr(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

#endif
