// Another user's file in a sticky folder is rewritten in place under a rollback
// journal. Killed at any step, the next access leaves the old or the new file
// whole; a reader during the write sees the old text; a journal that is torn,
// stale or not to be trusted is never applied.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/posix/ProfileFile.h"
#include "platform/os/posix/ProfileJournal.h"

#include "SecondUserFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The step at which the writer child stops: the n-th call of write (after half of
// its bytes) or of fsync (before it), with the signal to send itself.
const char* g_step = "";
int g_at = 0, g_signal = SIGKILL, g_writes = 0, g_syncs = 0;

ssize_t Write(int fd, const void* data, size_t size) {
  if (std::string(g_step) == "write" && ++g_writes == g_at) {
    ssize_t put = SystemProfileFileCalls().write(fd, data, size / 2);
    raise(g_signal);
    return put;
  }
  return SystemProfileFileCalls().write(fd, data, size);
}
int Fsync(int fd) {
  if (std::string(g_step) == "fsync" && ++g_syncs == g_at) raise(g_signal);
  return SystemProfileFileCalls().fsync(fd);
}

std::string Text(int keys, const std::string& padding) {
  std::string text = "[RootKey]\r\nPadding=" + padding + "\r\n";
  for (int i = 0; i < keys; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return text;
}

class ProfileJournalTest : public SecondUserFolder {
protected:
  ProfileJournalTest() : SecondUserFolder(01777) {}
  std::string Journal() const { return Folder() + "/" + ProfileJournalName("app.keldf"); }
  // The store as root made it: root's file, open to everyone, in the sticky folder.
  void Store(const std::string& text) {
    fs::remove(File());
    fs::remove(Journal());
    TempTree::WriteFile(File(), text);
    chmod(File().c_str(), 0666);
  }
  // The second user's write of key, stopped at the step.
  pid_t StoppedWriter(const char* step, int at, int signal, const char* key) {
    return ForkAsNobody([=, this] {
      g_step = step;
      g_at = at;
      g_signal = signal;
      SetProfileFileCalls({SystemProfileFileCalls().openTemp, Write, Fsync, SystemProfileFileCalls().rename});
      return KeldWritePrivateProfileString("RootKey", key, "new", File().c_str()) ? 0 : 1;
    });
  }
};

const char kOld[] = "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\n";
const char kNew[] = "[RootKey]\r\nW0=39814\r\nDEBUG=FILE\r\nK=new\r\n";

TEST_F(ProfileJournalTest, InPlaceWriteLeavesNoJournalAndKeepsTheFile) {
  Store(kOld);
  struct stat before;
  ASSERT_EQ(stat(File().c_str(), &before), 0);
  ASSERT_EQ(RunAsNobody([&] { return KeldWritePrivateProfileString("RootKey", "K", "new", File().c_str()) ? 0 : 1; }), 0);
  EXPECT_EQ(TempTree::ReadFile(File()), kNew);
  struct stat after;
  ASSERT_EQ(stat(File().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, 0u);
  EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
}

// Killed at every write and sync of the in-place path (the temporary copy the
// rename refuses, the journal, the file, the journal's retirement): the next
// access finds the old or the new file whole, and nothing is left beside it.
TEST_F(ProfileJournalTest, KilledAtEachStepTheNextAccessLeavesOldOrNew) {
  struct Step {
    const char* step;
    int at;
    const char* expected;
  } steps[] = {
      {"write", 1, kOld},  // the temporary copy
      {"write", 2, kOld},  // the journal's header
      {"write", 3, kOld},  // the journal's text
      {"write", 4, kOld},  // the file itself, half rewritten: rolled back
      {"fsync", 1, kOld},  // the temporary copy
      {"fsync", 2, kOld},  // the journal
      {"fsync", 3, kOld},  // the folder, for the journal's name
      {"fsync", 4, kOld},  // the file, rewritten but not yet synced
      {"fsync", 5, kNew},  // the emptied journal: the write is done
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.step) + " " + std::to_string(s.at));
    Store(kOld);
    ASSERT_EQ(WaitForChild(StoppedWriter(s.step, s.at, SIGKILL, "K")), 128 + SIGKILL);
    // The next access, a read by the second user: it sees old or new whole.
    const std::string seen = s.expected == kOld ? "" : "new";
    EXPECT_EQ(RunAsNobody([&] { return Get("K") == seen && Get("W0") == "39814" ? 0 : 1; }), 0);
    EXPECT_EQ(TempTree::ReadFile(File()), s.expected);
    // A write by root then clears whatever the sticky bit kept the reader from.
    ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "39814", File().c_str()));
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
  }
}

// A reader while another user's in-place write is stopped halfway through the
// file: the file is torn, the reader gets the old text from the journal; once the
// writer is gone the next access rolls the file back.
TEST_F(ProfileJournalTest, AReaderDuringTheWriteSeesTheOldText) {
  Store(kOld);
  pid_t writer = StoppedWriter("write", 4, SIGSTOP, "K");
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_NE(TempTree::ReadFile(File()), kOld) << "the file should be torn at this point";
  EXPECT_EQ(RunAsNobody([&] { return Get("K").empty() && Get("DEBUG") == "FILE" ? 0 : 1; }), 0);
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_TRUE(fs::exists(Journal())) << "the writer holds the lock: nobody rolls back under it";
  kill(writer, SIGKILL);
  WaitForChild(writer);
  EXPECT_EQ(Get("DEBUG"), "FILE");
  EXPECT_EQ(TempTree::ReadFile(File()), kOld);
  EXPECT_FALSE(fs::exists(Journal()));
}

// Journals the next access must not apply: each is left by a writer killed after
// its journal was synced, then damaged or replaced. The file reads as it stands
// and the next write removes the journal.
TEST_F(ProfileJournalTest, TornStaleAndForeignJournalsAreNotApplied) {
  const std::string torn = "[RootKey]\r\nW0=torn\r\n";
  struct Damage {
    const char* what;
    std::function<void()> apply;
  } cases[] = {
      {"cut short", [&] { ASSERT_EQ(truncate(Journal().c_str(), fs::file_size(Journal()) - 1), 0); }},
      {"a byte changed",
       [&] {
         std::string bytes = TempTree::ReadFile(Journal());
         bytes[bytes.size() - 3] ^= 1;
         TempTree::WriteFile(Journal(), bytes);
       }},
      {"emptied", [&] { ASSERT_EQ(truncate(Journal().c_str(), 0), 0); }},
      {"of a file since replaced",
       [&] {
         // The old file is kept, or its inode number could come back at once.
         fs::rename(File(), m_tree.Path("appdata/gone"));
         TempTree::WriteFile(File(), torn);
         chmod(File().c_str(), 0666);
       }},
      {"written by a user who may not write the file",
       [&] { ASSERT_EQ(chmod(File().c_str(), 0644), 0); }},  // the journal is the second user's
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    Store(kOld);
    ASSERT_EQ(WaitForChild(StoppedWriter("fsync", 4, SIGKILL, "K")), 128 + SIGKILL);
    ASSERT_TRUE(fs::exists(Journal()));
    TempTree::WriteFile(File(), torn);  // stands for whatever the file holds now
    d.apply();
    EXPECT_EQ(Get("W0"), "torn");
    EXPECT_EQ(TempTree::ReadFile(File()), torn);
    ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "DEBUG", "POPUP", File().c_str()));
    EXPECT_EQ(TempTree::ReadFile(File()), torn + "DEBUG=POPUP\r\n");
    EXPECT_EQ(Entries(), std::set<std::string>{"app.keldf"});
  }
}

// Whatever another user plants at the journal's name keeps every in-place write of
// the file out. A write by root, or by the file's owner in a sticky folder of
// their own, clears it away without following it, and in-place writes work again.
TEST_F(ProfileJournalTest, AWriteByRootOrTheOwnerClearsWhatIsPlantedAtTheJournal) {
  constexpr uid_t kOwner = 4242, kInPlaceWriter = 4343;
  const std::string target = m_tree.Path("appdata/target");
  TempTree::WriteFile(target, "root's");
  struct Plant {
    const char* what;
    std::function<bool(const std::string&)> make;
    bool keptAside;  // renamed aside whole rather than removed
  } plants[] = {
      {"an empty folder", [](const std::string& at) { return mkdir(at.c_str(), 0755) == 0; }, false},
      {"a folder of the planter's own files",
       [](const std::string& at) {
         if (mkdir(at.c_str(), 0755) != 0 || mkdir((at + "/inner").c_str(), 0700) != 0) return false;
         TempTree::WriteFile(at + "/inner/mine", "planter's");
         return true;
       },
       true},
      {"a FIFO", [](const std::string& at) { return mkfifo(at.c_str(), 0666) == 0; }, false},
      {"a symlink", [&](const std::string& at) { return symlink(target.c_str(), at.c_str()) == 0; }, false},
  };
  auto write = [&](uid_t uid, const char* key) {
    return RunAsUser(uid, [&] { return KeldWritePrivateProfileString("RootKey", key, "new", File().c_str()) ? 0 : 1; });
  };
  for (const uid_t clearer : {uid_t{0}, kOwner}) {
    for (const Plant& plant : plants) {
      SCOPED_TRACE(std::string(plant.what) + (clearer ? ", the owner's write" : ", root's write"));
      for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
      Store(kOld);
      ASSERT_EQ(chown(File().c_str(), clearer, clearer), 0);
      ASSERT_EQ(chown(Folder().c_str(), clearer, clearer), 0);
      ASSERT_EQ(RunAsNobody([&] { return plant.make(Journal()) ? 0 : 1; }), 0);
      ASSERT_EQ(write(kInPlaceWriter, "K"), 1) << "the plant should keep the in-place writer out";

      EXPECT_EQ(write(clearer, "W0"), 0);
      struct stat left;
      EXPECT_NE(lstat(Journal().c_str(), &left), 0) << "something still stands at the journal's name";
      EXPECT_EQ(write(kInPlaceWriter, "K"), 0);
      EXPECT_EQ(Get("K"), "new");
      EXPECT_EQ(TempTree::ReadFile(target), "root's");
      std::set<std::string> aside = Entries();
      aside.erase("app.keldf");
      ASSERT_EQ(aside.size(), plant.keptAside ? 1u : 0u);
      if (plant.keptAside) {
        EXPECT_EQ(TempTree::ReadFile(Folder() + "/" + *aside.begin() + "/inner/mine"), "planter's");
      }
    }
  }
}

// Random kills of a writer that keeps rewriting another user's file in place.
TEST_F(ProfileJournalTest, RandomKillsLeaveTheOldOrTheNewFileWhole) {
  const std::string padding(128 * 1024, 'p');
  Store(Text(0, padding));
  std::mt19937 random(std::random_device{}());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int trials = 0, lastDone = -1, rolledBack = 0, finishedInFlight = 0;
  for (; trials < 150 && std::chrono::steady_clock::now() < deadline; ++trials) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const int first = lastDone + 1;
    pid_t child = ForkAsNobody([&] {
      close(report[0]);
      for (int i = first;; ++i) {
        std::string key = "K" + std::to_string(i);
        if (!KeldWritePrivateProfileString("RootKey", key.c_str(), std::to_string(i).c_str(), File().c_str())) return 3;
        if (write(report[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return 4;
      }
    });
    close(report[1]);
    usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(random));
    kill(child, SIGKILL);
    ASSERT_EQ(WaitForChild(child), 128 + SIGKILL) << "the writer stopped by itself";
    int done;
    while (read(report[0], &done, sizeof done) == static_cast<ssize_t>(sizeof done)) lastDone = done;
    close(report[0]);

    const bool journalLeft = fs::exists(Journal());
    Get("K0");  // the next access
    const std::string bytes = TempTree::ReadFile(File());
    if (bytes == Text(lastDone + 1, padding)) {
      rolledBack += journalLeft;
    } else {
      // The write in flight finished, only its report was cut off.
      ASSERT_EQ(bytes, Text(lastDone + 2, padding)) << "trial " << trials << ": torn, " << bytes.size() << " bytes";
      ++finishedInFlight;
      ++lastDone;
    }
    ASSERT_FALSE(fs::exists(Journal())) << "trial " << trials;
  }
  EXPECT_GE(trials, 50) << "too few trials in the time";
  EXPECT_GT(lastDone, 0) << "no write ever finished before a kill";
  RecordProperty("trials", trials);
  RecordProperty("rolled_back", rolledBack);
  RecordProperty("writes", lastDone + 1);
  std::printf("trials=%d writes=%d rolled_back=%d finished_in_flight=%d\n", trials, lastDone + 1, rolledBack,
              finishedInFlight);
}

}  // namespace
