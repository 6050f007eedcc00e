// Another program holding a settings file open, as editors, virus scanners,
// indexers and backup tools do: the write lands in place (under a rollback
// journal) wherever the system's own profile functions would write, and fails
// where they fail. Killed at any step of such a write, the next access finds the
// old or the new file whole.
#include "platform/os/Profile.h"
#include "platform/os/ProfileJournalFormat.h"
#include "platform/os/win32/ProfileFileIo.h"

#include "HelperProcess.h"
#include "SettingsFolderTest.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const char kOld[] = "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\n";
const char kNew[] = "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\nK=new\r\n";

HANDLE Hold(const std::string& path, DWORD access, DWORD share) {
  return CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::uint64_t FileNumber(const std::string& path) {
  CHandle file(CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  ProfileJournalFileId id;
  return file.Valid() && QueryFileId(file.Get(), id) ? id.file : 0;
}

class ProfileInPlaceTest : public SettingsFolderTest {
public:
  std::string Journal() const { return Folder() + "\\" + ProfileJournalName("app.keldf"); }
};

// Every way another program may hold the file: where it lets others write, the
// write lands in the same file (the holder sees it); where it does not, the write
// fails with the system's code and the file is as it was.
TEST_F(ProfileInPlaceTest, AWriteLandsWhereverTheHolderLetsOthersWrite) {
  constexpr DWORD kRead = FILE_SHARE_READ, kWrite = FILE_SHARE_WRITE, kDelete = FILE_SHARE_DELETE;
  struct Holder {
    const char* what;
    DWORD access, share;
    DWORD error;  // ERROR_SUCCESS: the write lands
  } holders[] = {
      {"reads, shares nothing", GENERIC_READ, 0, ERROR_SHARING_VIOLATION},
      {"reads, shares reading", GENERIC_READ, kRead, ERROR_SHARING_VIOLATION},
      {"reads, shares reading and deleting", GENERIC_READ, kRead | kDelete, ERROR_SHARING_VIOLATION},
      {"reads, shares writing only", GENERIC_READ, kWrite, ERROR_SHARING_VIOLATION},
      {"writes, shares reading", GENERIC_READ | GENERIC_WRITE, kRead, ERROR_SHARING_VIOLATION},
      {"reads, shares reading and writing", GENERIC_READ, kRead | kWrite, ERROR_SUCCESS},
      {"writes, shares reading and writing", GENERIC_READ | GENERIC_WRITE, kRead | kWrite, ERROR_SUCCESS},
      {"attributes only, shares reading and writing", FILE_READ_ATTRIBUTES, kRead | kWrite, ERROR_SUCCESS},
      {"reads, shares everything", GENERIC_READ, kRead | kWrite | kDelete, ERROR_SUCCESS},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    fs::remove(File());
    TempTree::WriteFile(File(), kOld);
    const std::uint64_t number = FileNumber(File());
    CHandle holder(Hold(File(), h.access, h.share));
    ASSERT_TRUE(holder.Valid()) << GetLastError();
    const BOOL written = KeldWritePrivateProfileString("RootKey", "K", "new", File().c_str());
    const DWORD error = GetLastError();
    if (h.error == ERROR_SUCCESS) {
      EXPECT_TRUE(written) << "error " << error;
      EXPECT_EQ(Get("K"), "new") << "read while the file is still held";
      if (h.access & GENERIC_READ) {
        std::string seen;
        EXPECT_TRUE(ReadWhole(holder.Get(), sizeof kNew - 1, seen));
        EXPECT_EQ(seen, kNew) << "the holder's file is not the one written";
      }
    } else {
      EXPECT_FALSE(written);
      EXPECT_EQ(error, h.error);
    }
    holder.Release();
    EXPECT_EQ(TempTree::ReadFile(File()), h.error == ERROR_SUCCESS ? kNew : kOld);
    if (h.share == (kRead | kWrite)) {
      EXPECT_EQ(FileNumber(File()), number) << "replaced, not written in place";
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"}) << "no journal or temporary left";
  }
}

// The child's side of the crash tests: writes "K" while a holder keeps the file
// from being replaced, and ends itself at the step it is given ("stop" there: it
// signals the event named in KELD_CRASH_STOPPED and waits to be killed).
const char* g_step = "";
int g_at = 0, g_writes = 0, g_flushes = 0;
constexpr UINT kKilled = 9;

BOOL CrashingWrite(HANDLE file, const void* data, DWORD size, DWORD* written) {
  const std::string step(g_step);
  if ((step == "write" || step == "stop") && ++g_writes == g_at) {
    SystemProfileWin32Calls().write(file, data, size / 2, written);
    if (step == "stop") {
      SetEvent(OpenEventA(EVENT_MODIFY_STATE, FALSE, std::getenv("KELD_CRASH_STOPPED")));
      Sleep(INFINITE);
    }
    TerminateProcess(GetCurrentProcess(), kKilled);
  }
  return SystemProfileWin32Calls().write(file, data, size, written);
}
BOOL CrashingFlush(HANDLE file) {
  if (std::string(g_step) == "flush" && ++g_flushes == g_at) TerminateProcess(GetCurrentProcess(), kKilled);
  return SystemProfileWin32Calls().flush(file);
}

TEST(ProfileInPlaceChild, DISABLED_WritesUntilKilled) {
  const char* file = std::getenv("KELD_CRASH_FILE");
  const char* step = std::getenv("KELD_CRASH_STEP");
  ASSERT_TRUE(file && step);
  const std::string what(step);
  const std::string kind = what.substr(0, what.find(' '));
  g_step = kind.c_str();
  g_at = std::atoi(what.c_str() + what.find(' ') + 1);
  CHandle holder(Hold(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
  ASSERT_TRUE(holder.Valid());
  SetProfileWin32Calls({CrashingWrite, CrashingFlush});
  EXPECT_TRUE(KeldWritePrivateProfileString("RootKey", "K", "new", file));
}

// Killed at every write and flush of the in-place path (the temporary copy the
// holder keeps from its place, the journal, the file, the journal's retirement):
// the next access finds the old or the new file whole, and nothing beside it.
TEST_F(ProfileInPlaceTest, KilledAtEachStepTheNextAccessLeavesOldOrNew) {
  struct Step {
    const char* step;
    const char* expected;
  } steps[] = {
      {"write 1", kOld},  // the temporary copy
      {"write 2", kOld},  // the journal's header
      {"write 3", kOld},  // the journal's text
      {"write 4", kOld},  // the file itself, half rewritten: rolled back
      {"flush 1", kOld},  // the temporary copy
      {"flush 2", kOld},  // the journal
      {"flush 3", kOld},  // the file, rewritten but not yet flushed
      {"flush 4", kNew},  // the emptied journal: the write is done
  };
  SetEnvironmentVariableA("KELD_CRASH_FILE", File().c_str());
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    fs::remove(File());
    TempTree::WriteFile(File(), kOld);
    SetEnvironmentVariableA("KELD_CRASH_STEP", s.step);
    CHelperProcess child("profile_tests.exe", {"--gtest_also_run_disabled_tests",
                                               "--gtest_filter=ProfileInPlaceChild.DISABLED_WritesUntilKilled"});
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(), static_cast<int>(kKilled)) << child.Output();
    if (std::string(s.step) == "write 4") {
      EXPECT_NE(TempTree::ReadFile(File()), kOld) << "not torn at this step";
    }
    // The next access, a read: old or new whole.
    EXPECT_EQ(Get("K"), s.expected == kOld ? "" : "new");
    EXPECT_EQ(Get("W0"), "39814");
    // The next write rolls back what the read could not, and clears the rest.
    ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", File().c_str()));
    EXPECT_EQ(TempTree::ReadFile(File()), s.expected);
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
  }
  SetEnvironmentVariableA("KELD_CRASH_FILE", nullptr);
  SetEnvironmentVariableA("KELD_CRASH_STEP", nullptr);
}

// A reader while an in-place write is stopped halfway through the file: the file
// is torn, the reader gets the old text from the journal; once the writer is gone
// the next access rolls the file back.
TEST_F(ProfileInPlaceTest, AReaderDuringTheWriteSeesTheOldText) {
  TempTree::WriteFile(File(), kOld);
  const std::string eventName = "KeldCrashStopped." + std::to_string(GetCurrentProcessId());
  CHandle stopped(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
  SetEnvironmentVariableA("KELD_CRASH_FILE", File().c_str());
  SetEnvironmentVariableA("KELD_CRASH_STEP", "stop 4");
  SetEnvironmentVariableA("KELD_CRASH_STOPPED", eventName.c_str());
  CHelperProcess child("profile_tests.exe", {"--gtest_also_run_disabled_tests",
                                             "--gtest_filter=ProfileInPlaceChild.DISABLED_WritesUntilKilled"});
  ASSERT_TRUE(child.Started());
  ASSERT_EQ(WaitForSingleObject(stopped.Get(), 30000), WAIT_OBJECT_0) << child.Output();
  EXPECT_NE(TempTree::ReadFile(File()), kOld) << "the file should be torn at this point";
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_EQ(Get("K"), "");
  EXPECT_TRUE(fs::exists(Journal())) << "the writer holds the lock: nobody rolls back under it";
  child.Kill();
  child.Wait();
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_EQ(TempTree::ReadFile(File()), kOld);
  EXPECT_FALSE(fs::exists(Journal()));
  for (const char* name : {"KELD_CRASH_FILE", "KELD_CRASH_STEP", "KELD_CRASH_STOPPED"})
    SetEnvironmentVariableA(name, nullptr);
}

// Journals the next access must not apply, each left by a writer killed after its
// journal was flushed and then damaged or made stale: the file reads as it stands
// and the next write removes the journal. Whatever else stands at the journal's
// name (a folder) is cleared by the next write too.
TEST_F(ProfileInPlaceTest, TornAndStaleJournalsAreNotApplied) {
  const std::string torn = "[RootKey]\r\nW0=torn\r\n";
  struct Damage {
    const char* what;
    void (*apply)(const ProfileInPlaceTest&);
  } cases[] = {
      {"cut short", [](const ProfileInPlaceTest& t) { fs::resize_file(t.Journal(), fs::file_size(t.Journal()) - 1); }},
      {"a byte changed",
       [](const ProfileInPlaceTest& t) {
         std::string bytes = TempTree::ReadFile(t.Journal());
         bytes[bytes.size() - 3] ^= 1;
         TempTree::WriteFile(t.Journal(), bytes);
       }},
      {"emptied", [](const ProfileInPlaceTest& t) { fs::resize_file(t.Journal(), 0); }},
      {"of a file since replaced",
       [](const ProfileInPlaceTest& t) {
         fs::rename(t.File(), t.m_tree.Path("home/gone"));  // kept, so its number is not reused
         TempTree::WriteFile(t.File(), "[RootKey]\r\nW0=torn\r\n");
       }},
      {"a folder", [](const ProfileInPlaceTest& t) {
         fs::remove(t.Journal());
         fs::create_directory(t.Journal());
       }},
  };
  SetEnvironmentVariableA("KELD_CRASH_FILE", File().c_str());
  SetEnvironmentVariableA("KELD_CRASH_STEP", "flush 3");
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    fs::remove(File());
    TempTree::WriteFile(File(), kOld);
    CHelperProcess child("profile_tests.exe", {"--gtest_also_run_disabled_tests",
                                               "--gtest_filter=ProfileInPlaceChild.DISABLED_WritesUntilKilled"});
    ASSERT_TRUE(child.Started());
    ASSERT_EQ(child.Wait(), static_cast<int>(kKilled)) << child.Output();
    ASSERT_TRUE(fs::exists(Journal()));
    TempTree::WriteFile(File(), torn);  // stands for whatever the file holds now
    d.apply(*this);
    EXPECT_EQ(Get("W0"), "torn");
    ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "POPUP", File().c_str())) << GetLastError();
    EXPECT_EQ(TempTree::ReadFile(File()), torn + "DEBUG=POPUP\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
  }
  SetEnvironmentVariableA("KELD_CRASH_FILE", nullptr);
  SetEnvironmentVariableA("KELD_CRASH_STEP", nullptr);
}

}  // namespace
