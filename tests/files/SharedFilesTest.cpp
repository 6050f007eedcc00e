// Shared-access creation, its trace lines, and the INI and file helpers.
#include "TraceFixture.h"

#include "files/SharedAccess.h"
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"

#include <OstrelKeld/KeldModule.h>

namespace fs = std::filesystem;

namespace {

// Compared as whole texts, so one extra or missing trace line fails a test.
const char kSharedDirTrace[] = "Os Version is 9\r\n\r\nCreate Directory Init = 0, Dacl = 0, Group = 0, Sacl = 0\r\n\r\n";
const char kSharedFileTrace[] = "Os Version is 9\r\n\r\nCreate File Init = 0, Dacl = 0, Group = 0, Sacl = 0\r\n\r\n";

// The default is empty, so a missing key and an empty value read alike; a test that must tell them
// apart looks at the file's text as well.
std::string Read(const std::string& file, const char* key, const char* section = "RootKey") {
  char buffer[260];
  KeldGetPrivateProfileString(section, key, "", buffer, sizeof buffer, file.c_str());
  return buffer;
}

// A section list as callers build one: entries ended by NUL characters.
CString List(const std::string& entries) { return CString(entries); }

}  // namespace

using SharedFiles = TracedTree;

TEST_F(SharedFiles, VersionCodesFollowTheWindowsTable) {
  // Must run before the first DescribeWindows call, which replaces the real answer.
  EXPECT_EQ(GetOSVersionCode(), 9);  // this system
  struct Case {
    DWORD platform, major, minor;
    int code;
  } cases[] = {
      {2, 5, 0, 6}, {2, 5, 1, 7}, {2, 5, 2, 8}, {2, 6, 0, 9}, {2, 6, 1, 9}, {2, 10, 0, 9},
      {2, 5, 3, 0}, {2, 4, 0, 0}, {1, 4, 10, 0}, {0, 6, 0, 0},
  };
  // From major 6 up the code is 9 whatever the minor, as 6.1 and 10.0 show, while 5.x needs a
  // listed minor: 5.2 gives 8 but 5.3 gives 0. Platforms other than 2 give 0 even with a major of
  // 6.
  for (const Case& c : cases) {
    DescribeWindows(c.major, c.minor, c.platform);
    EXPECT_EQ(GetOSVersionCode(), c.code) << c.platform << " " << c.major << "." << c.minor;
  }
  m_version.dwOSVersionInfoSize = 0;  // GetVersionExA fails
  EXPECT_EQ(GetOSVersionCode(), 0);
}

TEST_F(SharedFiles, FoldersGetSharedAccessAndTheirTraceLines) {
  // A plain mkdir would be cut to 0700 here, so 0777 below shows that the mode does not depend on
  // the caller's umask.
  umask(077);
  std::string folder = tree.Path("appdata/shared");
  EXPECT_NE(CreateDirectoryWithPermissions(folder.c_str()), 0);
  EXPECT_EQ(ModeOf(folder), 0777u);
  EXPECT_EQ(Trace(), kSharedDirTrace);

  ClearTrace();
  // Each failure is followed at once by its GetLastError check, because the next call may
  // overwrite the code.
  EXPECT_EQ(CreateDirectoryWithPermissions(folder.c_str()), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(CreateDirectoryWithPermissions(tree.Path("appdata/none/x").c_str()), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

}

TEST_F(SharedFiles, FilesAreCreatedOnlyWhenNew) {
  umask(077);
  std::string file = tree.Path("appdata/a.ini");
  EXPECT_TRUE(CreateFileWithPermissions(file.c_str()));
  EXPECT_EQ(ModeOf(file), 0666u);
  EXPECT_EQ(fs::file_size(file), 0u);
  EXPECT_EQ(Trace(), kSharedFileTrace);

  // Content is put in so that a truncating open would show. For an existing file the trace holds
  // the version line alone, without the access line.
  TempTree::WriteFile(file, "[RootKey]\r\nW0=1\r\n");
  ClearTrace();
  EXPECT_FALSE(CreateFileWithPermissions(file.c_str()));
  EXPECT_EQ(TempTree::ReadFile(file), "[RootKey]\r\nW0=1\r\n");
  EXPECT_EQ(Trace(), "Os Version is 9\r\n\r\n");

  ClearTrace();
  // With the parent folder missing, the access line is still traced before the failure; error 3 is
  // ERROR_PATH_NOT_FOUND.
  EXPECT_FALSE(CreateFileWithPermissions(tree.Path("appdata/missing/a.ini").c_str()));
  EXPECT_EQ(Trace(), std::string(kSharedFileTrace) + "Create File Failed with error 3\r\n\r\n");

  // Unlike folders, which are still made plainly on 5.1, no file is created there at all.
  DescribeWindows(5, 1);
  EXPECT_FALSE(CreateFileWithPermissions(tree.Path("appdata/b.ini").c_str()));
  EXPECT_FALSE(fs::exists(tree.Path("appdata/b.ini")));
}

TEST_F(SharedFiles, WritesAndRemovesKeysThroughSharedCreation) {
  umask(077);
  CKeldModule module;
  std::string file = tree.Path("appdata/prog.ini");
  // The file does not exist yet, so this first write also creates it, with shared access despite
  // the umask of 077.
  EXPECT_TRUE(module.CreateAndWritePrivateProfileString("Upgrades", "CheckWebsite", "1", file.c_str()));
  EXPECT_EQ(ModeOf(file), 0666u);  // every user may write it
  EXPECT_EQ(Read(file, "CheckWebsite", "Upgrades"), "1");
  EXPECT_TRUE(module.CreateAndWritePrivateProfileString("Upgrades", "Other", "2", file.c_str()));
  // An empty value removes the key instead of storing "CheckWebsite=".
  EXPECT_TRUE(module.CreateAndWritePrivateProfileString("Upgrades", "CheckWebsite", "", file.c_str()));
  EXPECT_EQ(Read(file, "CheckWebsite", "Upgrades"), "");
  // Read gives "" for an empty value too, so only the raw text proves that the key is gone.
  EXPECT_EQ(TempTree::ReadFile(file).find("CheckWebsite"), std::string::npos);
  EXPECT_EQ(Read(file, "Other", "Upgrades"), "2");
}

TEST_F(SharedFiles, AFailedWriteIsTracedWithItsCode) {
  CKeldModule module;
  std::string dir = tree.Path("appdata/store.ini");
  // A folder in the file's place makes the write fail even for root, whom permission bits would
  // not stop.
  fs::create_directory(dir);
  ClearTrace();
  EXPECT_FALSE(module.CreateAndWritePrivateProfileString("RootKey", "W0", "1", dir.c_str()));
  std::string trace = Trace();
  EXPECT_NE(trace.find("WritePrivateProfileString to " + dir + " failed with error "), std::string::npos) << trace;
  // The length is given because building the std::string from the bare literal would stop at the
  // first NUL.
  EXPECT_FALSE(module.CreateAndWritePrivateProfileSection("RootKey", List(std::string("a=1\0", 4)), dir.c_str()));
  EXPECT_NE(Trace().find("WritePrivateProfileSection to " + dir + " failed with error "), std::string::npos);
}

TEST_F(SharedFiles, ReplacesAWholeSection) {
  CKeldModule module;
  std::string file = tree.Path("appdata/s.ini");
  TempTree::WriteFile(file, "[Keep]\r\nx=1\r\n[RootKey]\r\nold=1\r\n");
  // The 9 characters are two entries of 3 with a NUL each, 8 in all, plus the NUL that forms the
  // final empty entry.
  EXPECT_TRUE(module.CreateAndWritePrivateProfileSection("RootKey", List(std::string("a=1\0b=2\0\0", 9)), file.c_str()));
  EXPECT_EQ(Read(file, "old"), "");
  EXPECT_EQ(Read(file, "a"), "1");
  EXPECT_EQ(Read(file, "b"), "2");
  // The replacement must stop at its own section: the neighbour before it keeps its key.
  EXPECT_EQ(Read(file, "x", "Keep"), "1");
  // A list without its final empty entry is ended for the caller, not read past.
  EXPECT_TRUE(module.CreateAndWritePrivateProfileSection("RootKey", List(std::string("c=3\0d=4", 7)), file.c_str()));
  EXPECT_EQ(Read(file, "c"), "3");
  EXPECT_EQ(Read(file, "d"), "4");
  // The second list replaces the first instead of being merged into it.
  EXPECT_EQ(Read(file, "a"), "");
}

// The list as hosts build it: a counted CString with its NULs inside.
TEST_F(SharedFiles, SectionFromACountedStringKeepsEveryEntry) {
  CKeldModule module;
  std::string file = tree.Path("appdata/s.ini");
  // The count of 8 ends with the NUL of b=2 and leaves out the final empty entry. The exact text
  // below shows that neither entry is lost and no blank line is added.
  EXPECT_TRUE(module.CreateAndWritePrivateProfileSection("RootKey", CString("a=1\0b=2\0", 8), file.c_str()));
  EXPECT_EQ(TempTree::ReadFile(file), "[RootKey]\r\na=1\r\nb=2\r\n");
}
