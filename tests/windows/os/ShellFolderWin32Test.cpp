// The shell folders on Windows: the system's own, unless a KELD_* setting names one.
#include "platform/os/ShellFolder.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

namespace {

// Pairs a system folder's number with the environment setting that takes its place.
struct SpecialFolder {
  int csidl;
  const char* setting;
};
const SpecialFolder kFolders[] = {{CSIDL_COMMON_APPDATA, "KELD_COMMON_APPDATA"},
                           {CSIDL_PROGRAM_FILES_COMMON, "KELD_COMMON_FILES"},
                           {CSIDL_PERSONAL, "KELD_DOCUMENTS"}};

std::string Get(int csidl, BOOL create = FALSE) {
  // Filled beforehand so that a failing call has to empty the buffer: the tests expect "FAILED:",
  // and an untouched buffer would give "FAILED:stale".
  char path[MAX_PATH] = "stale";
  return SHGetSpecialFolderPathA(nullptr, path, csidl, create) ? path : "FAILED:" + std::string(path);
}

}  // namespace

TEST(WindowsShellFolder, WithoutSettingsTheSystemsFoldersAreGiven) {
  // Null removes each setting for the length of the test, so values from the surrounding
  // environment cannot stand in for the system's folders.
  ScopedEnv a("KELD_COMMON_APPDATA", nullptr), b("KELD_COMMON_FILES", nullptr), c("KELD_DOCUMENTS", nullptr);
  // What the system tells every program in its environment.
  EXPECT_EQ(Get(CSIDL_COMMON_APPDATA), EnvOr("ProgramData", "unset"));
  EXPECT_EQ(Get(CSIDL_PROGRAM_FILES_COMMON), EnvOr("CommonProgramFiles", "unset"));
  const std::string documents = Get(CSIDL_PERSONAL | CSIDL_FLAG_CREATE);
  // rfind with position 0 looks only at the start, so this asks whether the path begins with the
  // user's profile folder. The rest of the name is left open.
  EXPECT_EQ(documents.rfind(EnvOr("USERPROFILE", "unset") + "\\", 0), 0u) << documents;
  EXPECT_TRUE(IsFolder(documents)) << documents;
}

TEST(WindowsShellFolder, ASettingNamesTheFolderAndIsMadeOnlyWhenAskedTo) {
  for (const SpecialFolder& folder : kFolders) {
    // A fresh folder for each setting, so that a\b is missing at the start of every turn.
    WinTempFolder temp;
    const std::string wanted = temp.Path("a\\b");
    ScopedEnv setting(folder.setting, (temp.Root() + "/a/b\\").c_str());

    // The order of the calls matters: the folder is first missing, then only named, then made, and
    // at last found without a flag.
    EXPECT_EQ(Get(folder.csidl), "FAILED:") << folder.setting << ": missing and not to be made";
    EXPECT_EQ(Get(folder.csidl | CSIDL_FLAG_DONT_VERIFY), wanted) << folder.setting;
    EXPECT_FALSE(IsFolder(wanted)) << "only named";
    EXPECT_EQ(Get(folder.csidl | CSIDL_FLAG_CREATE), wanted) << folder.setting;
    EXPECT_TRUE(IsFolder(wanted));
    EXPECT_EQ(Get(folder.csidl), wanted) << "there now";
  }
}

TEST(WindowsShellFolder, ASettingThatIsNoDriveOrSharePathMakesTheFolderUnavailable) {
  // One relative path, one with a root but no drive, and one with a drive but no root. Each leaves
  // the path empty even when the folder may be made.
  for (const char* value : {"relative\\folder", "\\no-drive", "C:no-root"}) {
    ScopedEnv setting("KELD_COMMON_APPDATA", value);
    EXPECT_EQ(Get(CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE), "FAILED:") << value;
  }
}
