// Folders, settings and the trace, as an administrator or a test drives them.
#include "SettingsCommands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The path of the file that holds appName's settings, such as BRK.keldf for Brakvell. No separator
// is added, so the folder has to end with one. The result is empty when the application has no
// store or there is no settings folder, and callers must check for that.
CString SettingsFile(CKeldModule& module, const std::string& appName) {
  CString store = module.GetStoreName(appName.c_str());
  CString folder = CKeldModule::GetKeldFDir();
  if (store.IsEmpty() || folder.IsEmpty()) return CString();
  return folder + store + ".keldf";
}

// Last-error codes a settings write fails with, as the system numbers them.
constexpr DWORD kAccessDenied = 5;
constexpr DWORD kSharingViolation = 32;
constexpr DWORD kFileTooLarge = 223;

// Why a value could not be stored, in one line; error is the write's last error.
int FailToStore(CKeldModule& module, const std::string& appName, const std::string& key, DWORD error) {
  // A missing store or folder is reported ahead of the error code, since without them there is no
  // file to name. These lookups may change the last error, which is why the caller passes it in.
  if (module.GetStoreName(appName.c_str()).IsEmpty())
    return Fail(kExitFailure, "%s has no settings store (not in the catalogue)", appName.c_str());
  CString file = SettingsFile(module, appName);
  if (file.IsEmpty()) return Fail(kExitFailure, "the settings folder is not available");
  std::string reason;
  switch (error) {
    case kSharingViolation: reason = "another program holds the settings lock; the wait for it timed out"; break;
    case kFileTooLarge: reason = "the file is larger than a settings file may be"; break;
    case kAccessDenied: reason = "access is denied (the file is not a plain file this user may write)"; break;
    default: {
      reason = "it cannot be written (error " + std::to_string(error) + ")";
      // For an error without a text of its own, the system's reason replaces the number when it
      // denies write access to the file. ENOENT is left out: a settings file that does not exist
      // yet does not explain the failure, so the number stays.
      if (access(file, W_OK) != 0 && errno != ENOENT) reason = std::strerror(errno);
    }
  }
  return Fail(kExitFailure, "cannot store %s in %s: %s", key.c_str(), file.GetString(), reason.c_str());
}

int Get(HostContext& context, const std::string& appName, const std::string& key) {
  // An unknown application is reported here, so that an empty line with exit code 0 can stand for
  // a key that is not set.
  if (context.module.GetStoreName(appName.c_str()).IsEmpty())
    return Fail(kExitFailure, "%s has no settings store (not in the catalogue)", appName.c_str());
  std::printf("%s\n", Printable(context.module.GetRegistryTHISAPPExternal(appName.c_str(), key.c_str())).c_str());
  return kExitOk;
}

// The longest value a read gives back whole.
constexpr std::size_t kLongestValue = 259;
// What a read trims from a name or value.
constexpr char kBlanks[] = " \t\r\n\v\f";

bool HasOuterBlank(const std::string& text) {
  // The test for empty text comes first because front() and back() need at least one character.
  return !text.empty() && (std::strchr(kBlanks, text.front()) || std::strchr(kBlanks, text.back()));
}

// Why key and value would not read back as they are written, or null: a read
// splits a line at its first '=', takes '[' and ';' at its start as a section
// and a comment, trims blanks, and takes one pair of enclosing quotes off.
const char* WhyNotStorable(const std::string& key, const std::string& value) {
  // This has to stay the first check, as the later ones call key.front().
  if (key.empty()) return "a key cannot be empty";
  // Line ends are looked for ahead of the outer blanks, which include them too, so a value ending
  // in a line feed gets this more exact reason.
  if ((key + value).find_first_of("\r\n") != std::string::npos) return "a key or value cannot hold a line end";
  if (key.find('=') != std::string::npos) return "a key cannot hold '='";
  if (key.front() == '[') return "a key cannot start with '[' (it would read as a section)";
  if (key.front() == ';') return "a key cannot start with ';' (it would read as a comment)";
  if (HasOuterBlank(key)) return "a key cannot start or end with a blank";
  if (HasOuterBlank(value)) return "a value cannot start or end with a blank";
  // It takes two characters to make a pair: a lone quote may be stored, and so may a value whose
  // two ends differ, but 'a' in single quotes is refused.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return "a value inside a pair of quotes would read back without them";
  // The length is counted in bytes: 259 pass, 260 are refused.
  if (value.size() > kLongestValue) return "a value can be at most 259 characters long";
  return nullptr;
}

// Shared by set and set-for. A key or value that would not read back ends with kExitUsage before
// anything is written, a failed write with kExitFailure. An empty value passes the checks, since
// it is the way to remove a key.
int Set(HostContext& context, const std::string& appName, const std::string& key, const std::string& value) {
  if (const char* why = WhyNotStorable(key, value))
    return Fail(kExitUsage, "refused to store \"%s\": %s", key.c_str(), why);
  // The last error is read as soon as the write has failed, before another call can replace it.
  if (!context.module.SetRegistryTHISAPPExternal(appName.c_str(), key.c_str(), value.c_str()))
    return FailToStore(context.module, appName, key, GetLastError());
  return kExitOk;
}

void PrintFolder(const char* label, const CString& path) {
  // The width of 22 is the length of the longest label, "Default system folder:", so the paths
  // line up in one column. A longer label would push its own path out of line.
  std::printf("%-22s %s\n", label, path.IsEmpty() ? "(not available)" : Printable(path).c_str());
}

}  // namespace

// A folder that cannot be had shows as "(not available)" and does not change the exit code.
int RunFolders(HostContext& context) {
  CKeldModule& module = context.module;
  PrintFolder("All users:", CKeldModule::GetAllUsersDir());
  PrintFolder("Family root:", CKeldModule::GetVornRootDir());
  PrintFolder("Settings folder:", CKeldModule::GetKeldFDir());
  PrintFolder("System folder:", CKeldModule::GetVornSystemDir());
  PrintFolder("Default system folder:", module.GetDefaultVornSystemDir());
  PrintFolder("Documents:", CKeldModule::GetErrorReportingDir());
  PrintFolder("User root:", CKeldModule::GetUserRootDir());
  PrintFolder("Application folder:", module.GetUserAppRootDir());
  PrintFolder("Temporary folder:", module.GetUserAppTemporaryDir());
  PrintFolder("Autosave folder:", module.GetUserAppAutosaveDir());
  PrintFolder("Program folder:", CKeldModule::GetAppDir());
  PrintFolder("Settings file:", SettingsFile(module, context.appName));
  PrintFolder("Trace file:", module.GetLogFilenameExternal(CKeldModule::GetAppName()));
  return kExitOk;
}

int RunRepairFolders(HostContext&) {
  CStringArray report;
  int notShared = CKeldModule::RepairSharedFolders(report);
  // The report is printed ahead of the check, so its lines reach stdout even when some folders
  // stay unshared and the command fails.
  for (INT_PTR i = 0; i < report.GetSize(); ++i) std::printf("%s\n", Printable(report[i]).c_str());
  if (notShared)
    return Fail(kExitFailure, "%d shared folder%s not shared (run this as root)", notShared, notShared == 1 ? " is" : "s are");
  return kExitOk;
}

// get and set work on the application the host runs as, so the key is the first argument. The -for
// forms name an application first, which moves the key to args[1] and the value to args[2].
int RunGet(HostContext& context) { return Get(context, context.appName, context.args[0]); }

int RunSet(HostContext& context) { return Set(context, context.appName, context.args[0], context.args[1]); }

int RunGetFor(HostContext& context) { return Get(context, context.args[0], context.args[1]); }

int RunSetFor(HostContext& context) { return Set(context, context.args[0], context.args[1], context.args[2]); }

// With APP alone the stored switches are printed; with a mode as well they are replaced. The
// application is checked first in both cases.
int RunLogModes(HostContext& context) {
  const std::string& appName = context.args[0];
  CKeldModule& module = context.module;
  if (module.GetStoreName(appName.c_str()).IsEmpty())
    return Fail(kExitFailure, "%s has no settings store (not in the catalogue)", appName.c_str());
  if (context.args.size() == 1) {
    bool file = false, popup = false;
    module.GetLogModesExternal(appName.c_str(), file, popup);
    std::printf("%s\n", file && popup ? "both" : file ? "file" : popup ? "popup" : "off");
    return kExitOk;
  }
  const std::string& mode = context.args[1];
  // "both" turns on each switch and "off" neither, so when both are false the word has to be
  // "off"; anything else is a usage error and stores nothing.
  bool file = mode == "file" || mode == "both";
  bool popup = mode == "popup" || mode == "both";
  if (!file && !popup && mode != "off")
    return Fail(kExitUsage, "usage: keldhost logmodes APP [off|file|popup|both]");
  if (!module.SetLogModesExternal(appName.c_str(), file, popup))
    return FailToStore(module, appName, "DEBUG", GetLastError());
  return kExitOk;
}

int RunTrace(HostContext& context) {
  std::string text;
  // The words are joined with single blanks, so "hello" and "there" are traced as "hello there".
  for (const std::string& word : context.args) text += (text.empty() ? "" : " ") + word;
  bool file = false, popup = false;
  // These switches only decide what is printed below. Both trace calls are made whatever they say.
  context.module.GetLogModesExternal(CKeldModule::GetAppName(), file, popup);
  // The modes were read at start-up, as the running trace uses them.
  CKeldModule::SpecialDebugMessageBox(text.c_str());
  CKeldModule::SpecialDebugLogToFile(text.c_str());
  // The trace file's path goes to stdout only when the file switch is on. With both switches off a
  // hint goes to stderr instead, and the command still returns kExitOk.
  if (file)
    std::printf("%s\n", Printable(context.module.GetLogFilenameExternal(CKeldModule::GetAppName())).c_str());
  if (!file && !popup)
    std::fprintf(stderr, "keldhost: tracing is off for %s (keldhost logmodes \"%s\" file)\n",
                 Printable(CKeldModule::GetAppName()).c_str(), Printable(CKeldModule::GetAppName()).c_str());
  return kExitOk;
}
