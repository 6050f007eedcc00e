// The shell folders, paths and the version stand-in.
#include "TempTree.h"

#include "platform/os/LastError.h"
#include "platform/os/OsVersion.h"
#include "platform/os/PathUtil.h"
#include "platform/os/ShellFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The folder, or "(failed)" when the call reports failure (with an empty buffer).
std::string Folder(int csidl, BOOL create = TRUE) {
  char buffer[MAX_PATH];
  // With no NUL in the buffer beforehand, the empty string expected on failure must come from the
  // call itself.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  if (!SHGetSpecialFolderPathA(nullptr, buffer, csidl, create)) {
    EXPECT_EQ(buffer[0], '\0');
    return "(failed)";
  }
  return buffer;
}

}  // namespace

TEST(ShellFolder, EnvironmentNamesTheFoldersWithoutTrailingSeparator) {
  TempTree tree;
  setenv("KELD_COMMON_APPDATA", (tree.Path("appdata") + "//").c_str(), 1);
  EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA), tree.Path("appdata"));
  // The flag shares the integer with the folder number, so it has to be separated before the
  // folder is looked up.
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_CREATE, FALSE), tree.Path("common"));
  EXPECT_EQ(Folder(CSIDL_PERSONAL), tree.Path("documents"));
  EXPECT_EQ(Folder(0x1234), "(failed)");
}

TEST(ShellFolder, CreatesAMissingFolderOnlyWhenAsked) {
  TempTree tree;
  setenv("KELD_COMMON_FILES", tree.Path("new/common").c_str(), 1);
  // The order matters: the refused call comes first, to show that it leaves nothing behind, and
  // the next one then creates both missing levels. The flag is enough by itself, although the
  // create argument is FALSE.
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON, FALSE), "(failed)");
  EXPECT_FALSE(fs::exists(tree.Path("new")));
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_CREATE, FALSE), tree.Path("new/common"));
  EXPECT_TRUE(fs::is_directory(tree.Path("new/common")));
}

TEST(ShellFolder, WithoutVerifyingAMissingFolderIsNamedAndNotCreated) {
  TempTree tree;
  setenv("KELD_COMMON_FILES", tree.Path("new/common").c_str(), 1);
  // Leaving out the check only drops the test for existence. A relative setting is still refused,
  // as the last call shows.
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_DONT_VERIFY, FALSE), tree.Path("new/common"));
  EXPECT_FALSE(fs::exists(tree.Path("new")));
  setenv("KELD_COMMON_FILES", "relative/path", 1);
  EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON | CSIDL_FLAG_DONT_VERIFY, FALSE), "(failed)");
}

TEST(ShellFolder, UnusableSettingsMakeTheFolderUnavailable) {
  TempTree tree;
  TempTree::WriteFile(tree.Path("plain"), "x");
  for (std::string value : {std::string("relative/path"), tree.Path("plain"), tree.Path("plain/below"),
                            "/" + std::string(300, 'a')}) {
    // The values are a relative path, a plain file, a path below a plain file, and one of 301
    // characters, more than the 260 of MAX_PATH on Windows. Folder asks for creation by default,
    // so they fail even when creating is allowed.
    setenv("KELD_COMMON_APPDATA", value.c_str(), 1);
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA), "(failed)") << value;
  }
  // The relative value must not have been created under the current folder either.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST(ShellFolder, DefaultsApplyWhenNothingIsSet) {
  TempTree tree;
  unsetenv("KELD_COMMON_APPDATA");
  unsetenv("KELD_COMMON_FILES");
  // Without the create flag nothing on the machine is touched.
  if (fs::is_directory("/var/lib")) {
    // Checked only where the folder exists, because with FALSE a missing one is reported as a
    // failure.
    EXPECT_EQ(Folder(CSIDL_COMMON_APPDATA, FALSE), "/var/lib");
  }
  if (fs::is_directory("/opt")) {
    EXPECT_EQ(Folder(CSIDL_PROGRAM_FILES_COMMON, FALSE), "/opt");
  }
}

TEST(ShellFolder, DocumentsFollowXdgUserDirs) {
  TempTree tree;
  unsetenv("KELD_DOCUMENTS");
  const std::string dirs = tree.Path("home/.config/user-dirs.dirs");
  // Each case pairs the text of the file with the folder expected. The last assignment wins, so
  // One followed by Two gives Two. A relative path, a longer variable name that merely starts with
  // HOME, or an unclosed quote falls back to home/Documents. An escaped quote loses its backslash,
  // and the last line needs no line end.
  struct Case {
    std::string file;
    std::string expected;
  } cases[] = {
      {"", tree.Path("home/Documents")},  // no file at all
      {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", tree.Path("home/Papers")},
      {"# written by xdg-user-dirs-update\n  XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"" +
           tree.Path("abs docs") + "\"\n",
       tree.Path("abs docs")},
      {"XDG_DOCUMENTS_DIR=\"$HOME/One\"\nXDG_DOCUMENTS_DIR=\"$HOME/Two\"\n", tree.Path("home/Two")},
      {"XDG_DOCUMENTS_DIR=\"relative\"\n", tree.Path("home/Documents")},
      {"XDG_DOCUMENTS_DIR=\"$HOMEBOY/x\"\n", tree.Path("home/Documents")},
      {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", tree.Path("home/Documents")},
      {"XDG_DOCUMENTS_DIR=\"$HOME/With \\\"Quote\\\"\"", tree.Path("home/With \"Quote\"")},
  };
  for (const Case& c : cases) {
    // Removing the file first gives the case with empty text no file at all, and keeps one case's
    // text from reaching the next.
    fs::remove(dirs);
    if (!c.file.empty()) TempTree::WriteFile(dirs, c.file);
    EXPECT_EQ(Folder(CSIDL_PERSONAL), c.expected) << c.file;
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  // XDG_CONFIG_HOME unset: ~/.config.
  unsetenv("XDG_CONFIG_HOME");
  TempTree::WriteFile(dirs, "XDG_DOCUMENTS_DIR=\"$HOME/FromDefault\"\n");
  EXPECT_EQ(Folder(CSIDL_PERSONAL), tree.Path("home/FromDefault"));
  // The variable outranks the file, which still names home/FromDefault at this point.
  setenv("KELD_DOCUMENTS", tree.Path("documents").c_str(), 1);
  EXPECT_EQ(Folder(CSIDL_PERSONAL), tree.Path("documents"));
}

TEST(PathUtil, JoinsAndSplitsWithEitherSeparator) {
  EXPECT_EQ(ToNativeSeparators("C:\\A/B\\"), "C:/A/B/");
  EXPECT_EQ(WithTrailingSeparator("/a/b"), "/a/b/");
  // Any run of trailing separators, of either kind, shrinks to one slash.
  EXPECT_EQ(WithTrailingSeparator("/a/b\\\\//"), "/a/b/");
  // An empty path stays empty; with a separator added it would turn into the root.
  EXPECT_EQ(WithTrailingSeparator(""), "");
  EXPECT_EQ(WithoutTrailingSeparator("/a/b//"), "/a/b");
  // The root keeps its only slash, since without it the path would be empty.
  EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "\\b"), "/a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  // Leading, doubled and trailing separators produce no empty parts, so this gives server, share
  // and x.
  std::vector<CString> parts = SplitPath("\\\\server//share\\x/");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "server");
  EXPECT_EQ(parts[2], "x");
  EXPECT_TRUE(SplitPath("/").empty());
  EXPECT_TRUE(IsAbsolutePath("\\x"));
  EXPECT_FALSE(IsAbsolutePath("x/y"));
}

TEST(PathUtil, RefusesTheNamesWindowsRefuses) {
  // The last name holds a DEL and a byte above 0x7f, both allowed. Where char is signed that byte
  // is negative, so a plain comparison with 0x20 would refuse it along with the control
  // characters.
  for (const char* name : {"Brakvell", "Ze$de32", "Quilveth Pro", "a.b", "x\x7f\xe9"})
    EXPECT_TRUE(IsWindowsFileName(name)) << name;
  for (const char* name : {"", "<Select Software>", "a>b", "c:d", "say \"hi\"", "a/b", "a\\b", "a|b", "why?",
                           "all*", "tab\there", "\x1f"})
    EXPECT_FALSE(IsWindowsFileName(name)) << name;
}

TEST(OsVersion, DescribesAnNt6ClassSystem) {
  // Zero initialisation leaves the size field at 0, which the first call must reject.
  OSVERSIONINFOA info{};
  EXPECT_FALSE(GetVersionExA(&info));  // the size field must be set
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
  EXPECT_GE(info.dwMajorVersion, 6u);
}
