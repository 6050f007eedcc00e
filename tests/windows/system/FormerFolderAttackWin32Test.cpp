// The move of the former settings folder, again and again, while a native attacker
// beside Wine swaps an empty KeldF of its own with a link to another folder the
// whole time. A move that follows the link carries that folder's file off into
// the settings folder every user may write. (Under Wine the attacker is the same
// Unix user: two users would run two Wine servers.)
#include "FormerSettingsFixture.h"
#include "UnixPath.h"

#include <OstrelKeld/KeldModule.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 3000;
constexpr int kAttackerSeconds = 120;  // the swapper's own bound

}  // namespace

// Off until the move holds under Wine: Wine opens a link's target even with
// FILE_FLAG_OPEN_REPARSE_POINT, its share modes do not bind a native process, and
// the move goes by names, so the swapper wins within a few hundred moves. Run it
// with --gtest_also_run_disabled_tests.
TEST_F(FormerSettings, DISABLED_ALinkSwappedForTheFormerFolderMovesNothingOut) {
  ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());
  const std::string secret = tree.Path("secret"), loot = tree.Path("secret/loot");
  TempTree::WriteFile(loot, "another user's file");
  const std::string stop = tree.Path("stop"), count = tree.Path("swaps");
  ASSERT_TRUE(StartNative("\"Z:" KELD_LINUX_LINK_SWAPPER "\" \"" + UnixPath(tree.Path(std::string("appdata/") + kCompany)) +
                          "\" \"" + UnixPath(secret) + "\" " + std::to_string(kAttackerSeconds) + " \"" +
                          UnixPath(stop) + "\" \"" + UnixPath(count) + "\""));

  int lostOn = 0;
  for (int trial = 1; trial <= kTrials && !lostOn; ++trial) {
    CKeldModule::GetKeldFDir();
    if (!fs::exists(loot)) lostOn = trial;
  }
  TempTree::WriteFile(stop, "");
  // The swapper ends within a round of swaps once it sees the stop file.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(count) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  EXPECT_EQ(lostOn, 0) << "the file left its folder on trial " << lostOn << " of " << kTrials;
  EXPECT_EQ(TempTree::ReadFile(loot), "another user's file");
  EXPECT_FALSE(fs::exists(New("loot")));
  const std::string swaps = TempTree::ReadFile(count);
  EXPECT_GT(std::atol(swaps.c_str()), 0) << "the attacker never swapped";
  std::printf("%d moves, %s swaps by the attacker\n", lostOn ? lostOn : kTrials, swaps.c_str());
}
