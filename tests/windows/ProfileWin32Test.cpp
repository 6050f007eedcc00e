// The profile engine's Windows file layer: the writers' lock on the file's agreed
// range, leftovers of killed writers, and links planted in the shared folder.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/win32/ProfileFile.h"

#include "HelperProcess.h"
#include "SettingsFolderTest.h"
#include "TempTree.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

using ProfileWin32Test = SettingsFolderTest;

// Another program that holds the writers' lock (as a writer of another build
// would): writes give up after the bound with a code, reads go on, and the lock is
// the same whatever path names the file.
TEST_F(ProfileWin32Test, AHeldLockMakesWritesFailInTimeAndReadsGoOn) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", File().c_str()));
  const std::string lockName = ProfileWritersLockName(File().c_str());
  ASSERT_FALSE(lockName.empty());
  std::string otherPath = m_tree.Path("APPDATA\\App.KELDF");
  EXPECT_EQ(ProfileWritersLockName(otherPath.c_str()), lockName) << "another spelling of the same file";
  EXPECT_NE(ProfileWritersLockName(m_tree.Path("appdata/other.keldf").c_str()), lockName);
  // Held by another thread: a thread that holds a mutex may take it again.
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr), release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, lockName.c_str());
    SetEvent(held);
    WaitForSingleObject(release, INFINITE);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);

  const auto start = Clock::now();
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "DEBUG", "FILE", otherPath.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  const long long waited = MsSince(start);
  EXPECT_GE(waited, kProfileLockWaitMs) << "gave up before the bound";
  EXPECT_LT(waited, 8000) << "waited far past the bound";
  EXPECT_EQ(Get("W0"), "39814") << "readers take no lock";

  SetEvent(release);
  holder.join();
  CloseHandle(held);
  CloseHandle(release);
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "FILE", File().c_str()));
  EXPECT_EQ(TempTree::ReadFile(File()), "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\n");
  EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"}) << "no temporary or lock file left";
}

// A holder that hands the lock back and asks for it again in one step (as a busy
// writer of another program may) leaves no gap to catch: a waiting writer is next
// at the release and is not starved until the bound.
TEST_F(ProfileWin32Test, AWaitingWriterGetsTheLockAtTheNextRelease) {
  const std::string lockName = ProfileWritersLockName(File().c_str());
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> stop{false};
  std::thread holder([&] {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, lockName.c_str());
    SetEvent(held);
    while (!stop) {
      Sleep(20);
      SignalObjectAndWait(mutex, mutex, INFINITE, FALSE);
    }
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
  const BOOL written = KeldWritePrivateProfileString("RootKey", "W0", "7", File().c_str());
  const DWORD error = GetLastError();
  stop = true;
  holder.join();
  CloseHandle(held);
  EXPECT_TRUE(written) << "error " << error;
  EXPECT_EQ(Get("W0"), "7");
}

// A writer killed while it held the lock leaves it abandoned, not held.
TEST_F(ProfileWin32Test, AnAbandonedLockIsTakenOver) {
  HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const std::string lockName = ProfileWritersLockName(File().c_str());
  std::thread killed([&] {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, lockName.c_str());
    SetEvent(taken);
    (void)mutex;  // ends without releasing it
  });
  killed.join();
  ASSERT_EQ(WaitForSingleObject(taken, 5000), WAIT_OBJECT_0);
  const auto start = Clock::now();
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  EXPECT_LT(MsSince(start), kProfileLockWaitMs) << "waited for a holder that is gone";
  EXPECT_EQ(Get("W0"), "1");
  CloseHandle(taken);
}

// Without a POSIX rename (Wine, older Windows) another program reading the file
// holds its rename up while it has it open; one that keeps it open past the bound
// has the write land in place, and nothing is left of either.
TEST_F(ProfileWin32Test, AnOpenReaderDelaysThePublicationOnly) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  for (DWORD holdMs : {300L, kProfileLockWaitMs + 1500}) {
    SCOPED_TRACE(holdMs);
    HANDLE reader = CreateFileA(File().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::thread closer([&] {
      Sleep(holdMs);
      CloseHandle(reader);
    });
    const std::string value = std::to_string(holdMs);
    const BOOL written = KeldWritePrivateProfileString("RootKey", "W0", value.c_str(), File().c_str());
    const DWORD error = GetLastError();
    closer.join();
    EXPECT_TRUE(written) << "error " << error;
    EXPECT_EQ(Get("W0"), value);
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
  }
}

// As on Windows, a removal from a file that does not exist leaves the file, empty,
// and nothing else; a file in a missing folder is not written.
TEST_F(ProfileWin32Test, ARemovalFromAMissingFileLeavesOnlyTheEmptyFile) {
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", nullptr, File().c_str()));
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", nullptr, nullptr, File().c_str()));
  EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"}) << "no temporary or lock file left";
  EXPECT_EQ(TempTree::ReadFile(File()), "");
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", m_tree.Path("missing/app.keldf").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// Under the lock, temporary files of the engine's own pattern for this file are
// leftovers of killed writers: they go, nothing else is touched.
TEST_F(ProfileWin32Test, LeftoverTemporariesAreRemovedUnderTheLock) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  for (const char* stale : {".app.keldf.0123456789abcdef.tmp", ".app.keldf.00000000000000FF.tmp"})
    TempTree::WriteFile(Folder() + "/" + stale, "[RootKey]\r\nW0=old\r\n");
  const std::set<std::string> kept = {
      "app.keldf",
      ".app.keldf.bbbbbbbbbbbbbbbb.tmp",    // a folder of the pattern
      ".other.keldf.0123456789abcdef.tmp",  // another file's
      ".app.keldf.0123456789abcdeg.tmp",    // not hex
      ".app.keldf.0123456789abcde.tmp",     // too short
      "app.keldf.0123456789abcdef.tmp",     // no leading dot
  };
  fs::create_directory(Folder() + "/.app.keldf.bbbbbbbbbbbbbbbb.tmp");
  for (const std::string& name : kept)
    if (!fs::exists(Folder() + "/" + name)) TempTree::WriteFile(Folder() + "/" + name, "x");

  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str()));
  EXPECT_EQ(Entries(), kept);
  EXPECT_EQ(Get("W0"), "2");
}

// The settings folder replaced by a link to a folder elsewhere: writes refuse it,
// and nothing reaches the folder it points to.
TEST_F(ProfileWin32Test, AFolderLinkIsNotFollowed) {
  const std::string elsewhere = m_tree.Path("home/elsewhere"), link = m_tree.Path("appdata/linked");
  fs::create_directories(elsewhere);
  if (!PlantSymbolicLink(elsewhere, link)) GTEST_SKIP() << "no way to make a folder link here";
  EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", (link + "/app.keldf").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANT_RESOLVE_FILENAME));
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// A link in the file's place that points nowhere yet: the write makes the store
// where the link was, never the file the link names.
TEST_F(ProfileWin32Test, ADanglingFileLinkIsReplacedNotWrittenThrough) {
  const std::string target = m_tree.Path("home/planted.ini");
  TempTree::WriteFile(target, "x");
  if (!PlantSymbolicLink(target, File())) GTEST_SKIP() << "no way to make a file link here";
  ASSERT_TRUE(fs::remove(target));
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  EXPECT_FALSE(fs::exists(target)) << "the write went through the link";
  EXPECT_EQ(Get("W0"), "1");
}

// A link in the file's place to another file: that file is never written.
TEST_F(ProfileWin32Test, AFileLinkNeverChangesItsTarget) {
  const std::string target = m_tree.Path("home/private.ini");
  TempTree::WriteFile(target, "[RootKey]\r\nW0=private\r\n");
  if (!PlantSymbolicLink(target, File())) GTEST_SKIP() << "no way to make a file link here";
  KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str());
  EXPECT_EQ(TempTree::ReadFile(target), "[RootKey]\r\nW0=private\r\n");
}

}  // namespace

// A name without a folder is a file of the Windows folder, for reads and writes
// alike, whatever the current folder is.
TEST(ProfileWin32BareName, IsAFileOfTheWindowsFolder) {
  TempTree tree;
  char windows[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
  const std::string name = "keld-bare-" + std::to_string(GetCurrentProcessId()) + ".ini";
  const std::string inWindows = std::string(windows) + "\\" + name;
  char current[MAX_PATH] = {};
  ASSERT_GT(GetCurrentDirectoryA(sizeof current, current), 0u);
  ASSERT_TRUE(SetCurrentDirectoryA(tree.Root().c_str()));
  TempTree::WriteFile(tree.Path(name), "[RootKey]\r\nW0=current\r\n");

  const BOOL written = KeldWritePrivateProfileString("RootKey", "DEBUG", "FILE", name.c_str());
  char buffer[260] = {};
  KeldGetPrivateProfileString("RootKey", "DEBUG", "", buffer, sizeof buffer, name.c_str());
  char other[260] = {};
  KeldGetPrivateProfileString("RootKey", "W0", "none", other, sizeof other, name.c_str());
  const std::string there = fs::exists(inWindows) ? TempTree::ReadFile(inWindows) : "";
  DeleteFileA(inWindows.c_str());
  SetCurrentDirectoryA(current);

  EXPECT_TRUE(written);
  EXPECT_EQ(there, "[RootKey]\r\nDEBUG=FILE\r\n");
  EXPECT_STREQ(buffer, "FILE");
  EXPECT_STREQ(other, "none") << "the current folder's file was read";
  EXPECT_EQ(TempTree::ReadFile(tree.Path(name)), "[RootKey]\r\nW0=current\r\n");
}

// Anyone may make the writers' mutex name first: as another kind of object, or as
// a mutex nobody may wait on. Such a squatter holds writes up as a held lock does,
// for the bound and no longer, and once it is gone writes go on.
TEST_F(ProfileWin32Test, ASquatterOfTheLockNameIsWaitedOutLikeAHolder) {
  const std::string lockName = ProfileWritersLockName(File().c_str());
  struct Squatter {
    const char* what;
    HANDLE (*make)(const char* name);
  } squatters[] = {
      {"an event", [](const char* name) { return CreateEventA(nullptr, TRUE, FALSE, name); }},
      {"a mutex that denies everyone",
       [](const char* name) {
         SECURITY_DESCRIPTOR denyAll{};
         InitializeSecurityDescriptor(&denyAll, SECURITY_DESCRIPTOR_REVISION);
         ACL empty{};
         InitializeAcl(&empty, sizeof empty, ACL_REVISION);
         SetSecurityDescriptorDacl(&denyAll, TRUE, &empty, FALSE);
         SECURITY_ATTRIBUTES attributes{sizeof attributes, &denyAll, FALSE};
         return CreateMutexA(&attributes, FALSE, name);
       }},
  };
  for (const Squatter& squatter : squatters) {
    SCOPED_TRACE(squatter.what);
    HANDLE planted = squatter.make(lockName.c_str());
    ASSERT_NE(planted, nullptr);
    const auto start = Clock::now();
    EXPECT_FALSE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const long long waited = MsSince(start);
    EXPECT_GE(waited, kProfileLockWaitMs) << "gave up at once";
    EXPECT_LT(waited, 8000) << "waited far past the bound";
    CloseHandle(planted);
    EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "2", File().c_str()));
    EXPECT_EQ(Get("W0"), "2");
  }
}

std::string DaclOf(const std::string& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL dacl = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                            &descriptor) != ERROR_SUCCESS)
    return "unreadable";
  char* text = nullptr;
  std::string result = "unconvertible";
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                           &text, nullptr)) {
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

// A settings file its owner restricted keeps its access list through a rewrite
// (as far as the system keeps one: Wine turns it into the file's mode).
TEST_F(ProfileWin32Test, ARewriteKeepsTheRestrictedAccessListOfTheFile) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  const std::string open = DaclOf(File());
  const char* restricted = "D:P(A;;FA;;;SY)(A;;FA;;;BA)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(restricted, SDDL_REVISION_1, &descriptor, nullptr));
  const BOOL set = SetFileSecurityA(File().c_str(), DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    descriptor);
  LocalFree(descriptor);
  ASSERT_TRUE(set) << GetLastError();
  const std::string kept = DaclOf(File());
  ASSERT_NE(kept, open) << "the system keeps no restriction here";

  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "FILE", File().c_str())) << GetLastError();
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_EQ(DaclOf(File()), kept) << "was " << open;
}
