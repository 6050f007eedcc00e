// The former-folder move on Windows: entries merged in without replacing any.
#include "platform/os/ShellFileOperation.h"

#include "WinTempFolder.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and no open
// handle stands in the way of the move that follows.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Copying through rdbuf leaves the state of the stream itself alone, so the final test of it tells
// only whether the file opened: an empty file gives an empty string, one that cannot be opened
// gives "missing".
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return in ? bytes.str() : "missing";
}

// True for a file and for a folder alike, so it serves for both emptied sources and single
// entries.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

// Two moves into the same destination: the first finds none and has to make it, the second meets
// what the first left there.
TEST(WindowsFolderMove, EntriesAreMergedInAndNothingTheDestinationHasIsReplaced) {
  WinTempFolder temp;
  const std::string from = temp.Path("former"), to = temp.Path("new");
  CreateDirectoryA(from.c_str(), nullptr);
  CreateDirectoryA((from + "\\sub").c_str(), nullptr);
  Write(from + "\\a.ini", "old a");
  Write(from + "\\b.ini", "old b");
  Write(from + "\\sub\\c.ini", "old c");

  FolderMoveResult moved = MoveFolderContents(from.c_str(), to.c_str(), FolderMoveOptions{});
  EXPECT_EQ(moved.code, 0);
  EXPECT_FALSE(moved.failed);
  EXPECT_EQ(Read(to + "\\a.ini"), "old a");
  EXPECT_EQ(Read(to + "\\sub\\c.ini"), "old c");
  EXPECT_FALSE(Exists(from)) << "an emptied source goes";

  // The first move took the source away, so it is made anew with one name that clashes, a.ini, and
  // one that does not, d.ini.
  CreateDirectoryA(from.c_str(), nullptr);
  Write(from + "\\a.ini", "older a");
  Write(from + "\\d.ini", "old d");
  FolderMoveOptions options;
  options.leftoverName = "former.old";
  options.shareMoved = true;
  // A static can be used in a lambda without being captured, so the callback can count without
  // being handed anything through its void pointer.
  static int notShared = 0;
  options.notShared = [](const char*, DWORD, void*) { ++notShared; };
  moved = MoveFolderContents(from.c_str(), to.c_str(), options);
  // A clash is told through the code alone. The failed flag stays false because the rest, here
  // d.ini, was still moved.
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(moved.failed);
  EXPECT_EQ(Read(to + "\\a.ini"), "old a") << "kept";
  EXPECT_EQ(Read(to + "\\d.ini"), "old d");
  EXPECT_EQ(notShared, 0) << "the moved file took the shared access list";
  // The leftover folder stands beside the source, not inside it, so the clashing a.ini survives
  // there while the source itself goes.
  EXPECT_EQ(moved.leftover, temp.Path("former.old"));
  EXPECT_EQ(Read(temp.Path("former.old\\a.ini")), "older a");
  EXPECT_FALSE(Exists(from));
}

TEST(WindowsFolderMove, ASourceThatIsNoFolderIsRefusedWhole) {
  WinTempFolder temp;
  Write(temp.Path("former"), "a file");
  FolderMoveResult moved = MoveFolderContents(temp.Path("former").c_str(), temp.Path("new").c_str(), FolderMoveOptions{});
  EXPECT_TRUE(moved.failed);
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_DIRECTORY));
  EXPECT_EQ(Read(temp.Path("former")), "a file");
  EXPECT_FALSE(Exists(temp.Path("new")));

  // A missing source fails too, but with a code of its own, so a caller can tell it from a source
  // that is a file.
  moved = MoveFolderContents(temp.Path("missing").c_str(), temp.Path("new").c_str(), FolderMoveOptions{});
  EXPECT_TRUE(moved.failed);
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_FILE_NOT_FOUND));
}

// Run by with-planted-links.sh, which plants the links from outside Wine.
TEST(WindowsFolderMove, PlantedFolderLinksAreLeftWhereTheyStand) {
  const std::string tree = EnvOr("KELD_PLANTED_TREE");
  if (tree.empty()) GTEST_SKIP() << "needs the tree with-planted-links.sh plants";
  const std::string from = tree + "\\former", to = tree + "\\new", outside = tree + "\\outside";

  // A destination that is a link takes nothing.
  FolderMoveResult moved = MoveFolderContents(from.c_str(), (tree + "\\elsewhere").c_str(), FolderMoveOptions{});
  EXPECT_FALSE(moved.failed);
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(Exists(outside + "\\own.ini"));
  EXPECT_EQ(Read(from + "\\own.ini"), "mine");

  // The same source serves again, which works only because the refused move above left own.ini in
  // it.
  moved = MoveFolderContents(from.c_str(), to.c_str(), FolderMoveOptions{});
  EXPECT_FALSE(moved.failed);
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_CANT_RESOLVE_FILENAME));
  EXPECT_EQ(Read(to + "\\own.ini"), "mine");
  EXPECT_FALSE(Exists(to + "\\planted"));
  // This name would turn up in the destination if the link had been followed and what lies behind
  // it merged in.
  EXPECT_FALSE(Exists(to + "\\secret.ini"));
  EXPECT_TRUE(Exists(from + "\\planted")) << "left in the source";
  EXPECT_EQ(Read(outside + "\\secret.ini"), "elsewhere");

  // A source that is itself a link is refused whole.
  moved = MoveFolderContents((tree + "\\linked").c_str(), (tree + "\\other").c_str(), FolderMoveOptions{});
  EXPECT_TRUE(moved.failed);
  EXPECT_EQ(moved.code, static_cast<int>(ERROR_CANT_RESOLVE_FILENAME));
  EXPECT_FALSE(Exists(tree + "\\other"));
  EXPECT_EQ(Read(outside + "\\secret.ini"), "elsewhere");
}

namespace {

// The access list of what stands at path, as SDDL.
std::string DaclOf(const std::string& path) {
  // READ_CONTROL is enough to read the access list and asks for no right to the data. The reparse
  // flag opens a link itself rather than its target.
  HANDLE file = CreateFileA(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "missing";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::string text = "unreadable";
  char* sddl = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr,
                      &descriptor) == ERROR_SUCCESS &&
      ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                           &sddl, nullptr)) {
    text = sddl;
    LocalFree(sddl);
  }
  // Freed outside the condition, since the descriptor may have been fetched even when its
  // conversion to text failed.
  if (descriptor) LocalFree(descriptor);
  CloseHandle(file);
  return text;
}

// The user this test runs as, as a string SID.
std::string UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return "";
  // Holds the TOKEN_USER and the SID it points to, which lies in the same buffer. A SID takes at
  // most 68 bytes, so with the 16 of the structure in a 64-bit build 84 are enough.
  BYTE buffer[256];
  DWORD size = 0;
  std::string result;
  char* text = nullptr;
  if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    result = text;
    LocalFree(text);
  }
  CloseHandle(token);
  return result;
}

// Gives the file an access list of its own: only this user may use it.
bool Restrict(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // The P protects the list from entries inherited from the parent folder, so the single entry,
  // full access for this user, is all it holds.
  const std::string sddl = "D:P(A;;FA;;;" + UserSid() + ")";
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return false;
  const bool set = SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor);
  LocalFree(descriptor);
  return set;
}

}  // namespace

// A hard link in the former folder to a restricted file elsewhere, and a file with
// an access list of its own: the move leaves both lists as they were.
TEST(WindowsFolderMove, AMoveNeverReplacesAFilesOwnAccessOrALinkedFiles) {
  WinTempFolder temp;
  const std::string from = temp.Path("former"), to = temp.Path("new"), outside = temp.Path("outside.key");
  ASSERT_TRUE(CreateDirectoryA(from.c_str(), nullptr));
  Write(outside, "a secret");
  // Both names lead to one file with one access list, so rights set through linked.ini would
  // change outside.key as well.
  ASSERT_TRUE(CreateHardLinkA((from + "\\linked.ini").c_str(), outside.c_str(), nullptr)) << GetLastError();
  Write(from + "\\own.ini", "its own");
  ASSERT_TRUE(Restrict(outside)) << GetLastError();
  ASSERT_TRUE(Restrict(from + "\\own.ini")) << GetLastError();
  // Taken after both lists are set and before the move; own.ini is read here under its former path
  // and compared later under its new one.
  const std::string outsideBefore = DaclOf(outside), ownBefore = DaclOf(from + "\\own.ini");

  FolderMoveOptions options;
  // Asks for the shared list on moved files, without which the unchanged lists below would prove
  // nothing.
  options.shareMoved = true;
  static int otherNames = 0;
  // The comparison adds 1 for a file with other names and 0 for any other reason, so a report
  // about own.ini would not disturb the count.
  options.keptAccess = [](const char*, KeptAccess why, void*) { otherNames += why == KeptAccess::OtherNames; };
  FolderMoveResult moved = MoveFolderContents(from.c_str(), to.c_str(), options);
  EXPECT_EQ(moved.code, 0);
  EXPECT_EQ(DaclOf(outside), outsideBefore);
  EXPECT_EQ(DaclOf(to + "\\own.ini"), ownBefore);
  EXPECT_EQ(Read(to + "\\linked.ini"), "a secret");
  EXPECT_EQ(otherNames, 1) << "the link is traced";
}
