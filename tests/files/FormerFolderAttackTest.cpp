// The move of the former settings folder, run by root again and again while another
// local user swaps symlinks in and out of the shared folders the whole time. No
// file may leave a folder that user cannot reach, and nothing may land in one.
#include "AsOtherUser.h"
#include "TempTree.h"

#include <OstrelKeld/KeldModule.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOtherOwner = 4242;  // owns the file the attacker is after
constexpr int kTrials = 20000;
constexpr int kAttackerSeconds = 120;  // the swapping loop's own bound

const char kCompany[] = "VORN Ostrel Redevizedo Inc";

// Runs step again and again as the attacker until it is killed or its bound runs out.
pid_t StartAttacker(const std::function<void()>& step) {
  return StartAsUser(kNobody, [&] {
    const time_t end = time(nullptr) + kAttackerSeconds;
    while (time(nullptr) < end) step();
    return 0;
  });
}

void Stop(pid_t attacker) {
  kill(attacker, SIGKILL);
  waitpid(attacker, nullptr, 0);
}

// The attacker's count of swaps that took place, in memory both processes see.
class SwapCount {
public:
  SwapCount()
      : m_count(static_cast<long*>(mmap(nullptr, sizeof(long), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    *m_count = 0;
  }
  ~SwapCount() { munmap(m_count, sizeof(long)); }
  void Swapped(int result) {
    if (result == 0) __atomic_add_fetch(m_count, 1, __ATOMIC_RELAXED);
  }
  long Get() const { return __atomic_load_n(m_count, __ATOMIC_RELAXED); }

private:
  long* m_count;
};

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

class FormerFolderAttack : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run the attacker as another user";
    // As on a real machine: the all-users folder is root's, the family's folders
    // under it are shared.
    chmod(tree.Root().c_str(), 0755);
    chmod(tree.Path("appdata").c_str(), 0755);
    ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());
    m_root = tree.Path("appdata/") + kCompany;
    m_settings = tree.Path("appdata/WinVornSys");
  }

  // Root's side: the move, kTrials times; the trial on which check first failed,
  // or 0.
  int RunMoves(const std::function<bool()>& check) {
    for (int trial = 1; trial <= kTrials; ++trial) {
      CKeldModule::GetKeldFDir();
      if (!check()) return trial;
    }
    return 0;
  }

  TempTree tree;
  SwapCount swaps;
  std::string m_root, m_settings;
};

}  // namespace

// The attacker swaps an empty KeldF of their own with a link to a folder only root
// may read; a move that follows the link carries that folder's file off into the
// world-writable settings folder.
TEST_F(FormerFolderAttack, ALinkSwappedForTheFormerFolderMovesNothingOut) {
  const std::string secret = tree.Path("secret");
  ASSERT_EQ(mkdir(secret.c_str(), 0700), 0);
  TempTree::WriteFile(secret + "/loot", "another user's file");
  ASSERT_EQ(chown((secret + "/loot").c_str(), kOtherOwner, kOtherOwner), 0);
  ASSERT_EQ(chmod((secret + "/loot").c_str(), 0600), 0);

  const int rootFd = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(rootFd, 0);
  pid_t attacker = StartAttacker([&] {
    mkdirat(rootFd, "KeldF", 0777);
    symlinkat(secret.c_str(), rootFd, "bait");
    swaps.Swapped(renameat2(rootFd, "KeldF", rootFd, "bait", RENAME_EXCHANGE));
  });
  ASSERT_GT(attacker, 0);
  int lostOn = RunMoves([&] { return Exists(secret + "/loot"); });
  Stop(attacker);
  close(rootFd);

  EXPECT_EQ(lostOn, 0) << "the file left its folder on trial " << lostOn << " of " << kTrials;
  EXPECT_EQ(TempTree::ReadFile(secret + "/loot"), "another user's file");
  EXPECT_FALSE(Exists(m_settings + "/loot"));
  EXPECT_GT(swaps.Get(), 0) << "the attacker never swapped";
  std::printf("%d moves by root, %ld swaps by the attacker\n", lostOn ? lostOn : kTrials, swaps.Get());
}

// The attacker plants KeldF/sub/evil.sh and swaps the settings folder's sub with a
// link to a folder only root may write; a move that follows the link drops the
// attacker's file into that folder.
TEST_F(FormerFolderAttack, ALinkSwappedIntoTheSettingsFolderGetsNothingIn) {
  const std::string guarded = tree.Path("guarded");
  ASSERT_EQ(mkdir(guarded.c_str(), 0755), 0);

  const int rootFd = open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int settingsFd = open(m_settings.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(rootFd, 0);
  ASSERT_GE(settingsFd, 0);
  pid_t attacker = StartAttacker([&] {
    static int realSub = -1;
    if (realSub < 0) {
      mkdirat(settingsFd, "sub", 0777);
      realSub = openat(settingsFd, "sub", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      symlinkat(guarded.c_str(), settingsFd, "bait");
    }
    unlinkat(realSub, "evil.sh", 0);  // keeps every trial a fresh one
    mkdirat(rootFd, "KeldF", 0777);
    int former = openat(rootFd, "KeldF", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (former >= 0) {
      mkdirat(former, "sub", 0777);
      int sub = openat(former, "sub", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) {
        int file = openat(sub, "evil.sh", O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0) close(file);
        close(sub);
      }
      close(former);
    }
    for (int i = 0; i < 50; ++i) swaps.Swapped(renameat2(settingsFd, "sub", settingsFd, "bait", RENAME_EXCHANGE));
  });
  ASSERT_GT(attacker, 0);
  int landedOn = RunMoves([&] { return fs::is_empty(guarded); });
  Stop(attacker);
  close(rootFd);
  close(settingsFd);

  EXPECT_EQ(landedOn, 0) << "a file landed in the guarded folder on trial " << landedOn << " of " << kTrials;
  EXPECT_TRUE(fs::is_empty(guarded));
  EXPECT_GT(swaps.Get(), 0) << "the attacker never swapped";
  std::printf("%d moves by root, %ld swaps by the attacker\n", landedOn ? landedOn : kTrials, swaps.Get());
}
