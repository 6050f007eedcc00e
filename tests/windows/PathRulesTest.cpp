// The path helpers under Windows' rules: "\\" is the separator paths are given in,
// and only drive roots and shares are absolute.
#include "platform/os/PathUtil.h"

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
