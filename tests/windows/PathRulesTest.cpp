// The path helpers under Windows' rules: "\\" is the separator paths are given in,
// and only drive roots and shares are absolute.
#include "platform/os/PathUtil.h"
#include "platform/os/ProfileFileNames.h"

#include <gtest/gtest.h>

TEST(WindowsPathRules, JoinsWithTheSystemsSeparator) {
  EXPECT_EQ(ToNativeSeparators("C:/A\\B/"), "C:\\A\\B\\");
  EXPECT_EQ(WithTrailingSeparator("C:\\ProgramData//"), "C:\\ProgramData\\");
  EXPECT_EQ(JoinPath("C:\\ProgramData", "/Keld"), "C:\\ProgramData\\Keld");
  EXPECT_EQ(JoinFolder("\\\\server\\share", "x"), "\\\\server\\share\\x\\");
  EXPECT_EQ(FolderOfPath("C:\\a/b\\c.ini"), "C:\\a/b\\");
}

TEST(WindowsPathRules, OnlyDriveRootsAndSharesAreAbsolute) {
  struct Case {
    const char* path;
    bool absolute;
  } cases[] = {{"C:\\x", true},   {"z:/x", true},          {"\\\\server\\share", true}, {"//server/share", true},
               {"\\x", false},    {"/x", false},           {"C:x", false},              {"C:", false},
               {"1:\\x", false},  {"x\\y", false},         {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

// The settings engine's folder and name of a path: a drive root keeps its "\\",
// so the folder named is the root and not the drive's current folder.
TEST(WindowsPathRules, SettingsPathsSplitIntoFolderAndName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* base;
  } cases[] = {{"C:\\ProgramData/Keld\\app.ini", "C:\\ProgramData\\Keld", "app.ini"},
               {"C:\\app.ini", "C:\\", "app.ini"},
               {"C:/app.ini", "C:\\", "app.ini"},
               {"\\\\server\\share\\app.ini", "\\\\server\\share", "app.ini"},
               {"app.ini", ".", "app.ini"},
               {"C:\\Keld\\", "C:\\Keld", ""}};
  for (const Case& c : cases) {
    const ProfilePathParts parts = SplitProfilePath(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.base, c.base) << c.path;
  }
}

// Folder creation starts below the root: a drive root or a share cannot be made.
TEST(WindowsPathRules, TheRootOfAPathIsItsDriveOrShare) {
  struct Case {
    const char* path;
    const char* root;
  } cases[] = {{"C:\\ProgramData\\Keld", "C:\\"},   {"z:/tmp/x", "z:\\"},
               {"\\\\server\\share\\Keld", "\\\\server\\share\\"}, {"//server/share", "\\\\server\\share\\"},
               {"\\x", ""},                           {"Keld\\x", ""}};
  for (const Case& c : cases) EXPECT_EQ(PathRoot(c.path), c.root) << c.path;
}
