// The trace file lies in a documents folder other users may add to: what they
// plant there under its name is never written through, and never blocks.
#include "ChildProcess.h"
#include "DebugTraceFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;

// An object planted as the other user would have made it; as a test that is not
// root, the test's own (the trace refuses it all the same).
void GiveToOtherUser(const std::string& path) {
  if (geteuid() == 0) {
    ASSERT_EQ(lchown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
  }
}

}  // namespace

TEST_F(DebugTrace, APlantedLinkIsNotFollowedAndTheProgramCarriesOn) {
  const std::string secret = tree.Path("secret");
  TempTree::WriteFile(secret, "root's secret\n");
  ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
  fs::create_directories(tree.Path("documents"));
  fs::create_symlink(secret, TraceFile());
  GiveToOtherUser(TraceFile());

  StartWith("FILE");
  CKeldModule::SpecialDebugLogToFile("an entry");
  EXPECT_EQ(TempTree::ReadFile(secret), "root's secret\n");
  EXPECT_TRUE(fs::is_symlink(TraceFile()));
  // The program goes on, with settings that work.
  EXPECT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "W0"), "1");
}

TEST_F(DebugTrace, ASecondNameOrAnotherUsersFileIsLeftAsItIs) {
  const std::string secret = tree.Path("secret");
  TempTree::WriteFile(secret, "root's secret\n");
  fs::create_directories(tree.Path("documents"));
  fs::create_hard_link(secret, TraceFile());
  StartWith("FILE");
  CKeldModule::SpecialDebugLogToFile("an entry");
  EXPECT_EQ(TempTree::ReadFile(secret), "root's secret\n");

  if (geteuid() != 0) return;  // only root can give a file away
  fs::remove(TraceFile());
  TempTree::WriteFile(TraceFile(), "the other user's\n");
  GiveToOtherUser(TraceFile());
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  CKeldModule::SpecialDebugLogToFile("an entry");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), "the other user's\n");
}

TEST_F(DebugTrace, APlantedPipeDoesNotBlockTheProgram) {
  fs::create_directories(tree.Path("documents"));
  ASSERT_EQ(mkfifo(TraceFile().c_str(), 0666), 0);
  GiveToOtherUser(TraceFile());
  // A reader that keeps the pipe open, as the one who planted it would: an open for
  // writing then succeeds at once, and a write would block once the pipe is full.
  const int reader = open(TraceFile().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const pid_t child = fork();
  if (child == 0) {
    StartWith("FILE");
    const std::string big(256 * 1024, 'x');
    CKeldModule::SpecialDebugLogToFile(big.c_str());
    CKeldModule::SpecialDebugLogToFile("after");
    _exit(module.GetRegistryTHISAPPExternal("Brakvell", "DEBUG") == "FILE" ? 0 : 1);
  }
  EXPECT_EQ(WaitChild(child, 20000), 0) << "the trace blocked on a pipe";
  char byte = 0;
  EXPECT_LE(read(reader, &byte, 1), 0) << "nothing was written into the pipe";
  close(reader);

  // With nobody reading, the open itself would wait for a reader.
  const pid_t lonely = fork();
  if (lonely == 0) {
    StartWith("FILE");
    CKeldModule::SpecialDebugLogToFile("entry");
    _exit(0);
  }
  EXPECT_EQ(WaitChild(lonely, 20000), 0) << "the trace blocked on a pipe";
}

TEST_F(DebugTrace, AFileWrittenPastItsCapKeepsItsNewestEntries) {
  StartWith("FILE");
  constexpr std::size_t kCap = 4u << 20;
  const int entries = static_cast<int>(kCap / kEntryBytes) + 300;
  for (int i = 0; i < entries; ++i) {
    std::string entry = std::to_string(i) + ":" + std::string(kEntryBytes, 'e');
    CKeldModule::SpecialDebugLogToFile(entry.c_str());
  }
  const std::string text = TempTree::ReadFile(TraceFile());
  EXPECT_LE(text.size(), kCap);
  EXPECT_GE(text.size(), kCap / 2 - 2 * kEntryBytes);
  const std::string last = std::to_string(entries - 1) + ":";
  EXPECT_EQ(text.substr(text.size() - kEntryBytes - 4 - last.size(), last.size()), last);
  // It begins at the start of an entry's line.
  const std::size_t colon = text.find(':');
  ASSERT_NE(colon, std::string::npos);
  EXPECT_EQ(text.find_first_not_of("0123456789"), colon) << text.substr(0, 40);
}
