// The move of the former settings folder, again and again, while a native attacker
// beside Wine swaps links in and out of the family's folders the whole time. No
// file may leave a folder through a link, and nothing may land in one. (Under Wine
// the attacker is the same Unix user: two users would run two Wine servers.)
//
// Both are off until the move holds under Wine: Wine opens a link's target even
// with FILE_FLAG_OPEN_REPARSE_POINT, its share modes do not bind a native process,
// and the move goes by names, so the swapper wins within a few hundred moves. Run
// them with --gtest_also_run_disabled_tests.
#include "FormerSettingsFixture.h"
#include "UnixPath.h"

#include <OstrelKeld/KeldModule.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr int kTrials = 3000;
constexpr int kAttackerSeconds = 120;  // the swapper's own bound

class FormerFolderAttack : public FormerSettings {
protected:
  void SetUp() override {
    FormerSettings::SetUp();
    ASSERT_FALSE(CKeldModule::GetKeldFDir().IsEmpty());
  }

  // Starts the swapper with mode and its folders (Windows paths).
  bool StartSwapper(const std::string& mode, const std::vector<std::string>& folders) {
    std::string command = "\"Z:" KELD_LINUX_LINK_SWAPPER "\" " + mode;
    for (const std::string& folder : folders) command += " \"" + UnixPath(folder) + "\"";
    return StartNative(command + " " + std::to_string(kAttackerSeconds) + " \"" + UnixPath(Stop()) + "\" \"" +
                       UnixPath(Count()) + "\"");
  }

  // The move, kTrials times; the trial on which check first failed, or 0.
  static int RunMoves(const std::function<bool()>& check) {
    for (int trial = 1; trial <= kTrials; ++trial) {
      CKeldModule::GetKeldFDir();
      if (!check()) return trial;
    }
    return 0;
  }

  // Stops the swapper; the swaps it made, once it has said.
  long StopSwapper() const {
    TempTree::WriteFile(Stop(), "");
    // It ends within a round of swaps once it sees the stop file.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(Count()) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::atol(TempTree::ReadFile(Count()).c_str());
  }

  std::string Root() const { return tree.Path(std::string("appdata/") + kCompany); }
  std::string Stop() const { return tree.Path("stop"); }
  std::string Count() const { return tree.Path("swaps"); }
};

}  // namespace

// The attacker swaps an empty KeldF of their own with a link to another folder; a
// move that follows the link carries that folder's file off.
TEST_F(FormerFolderAttack, DISABLED_ALinkSwappedForTheFormerFolderMovesNothingOut) {
  const std::string secret = tree.Path("secret"), loot = tree.Path("secret/loot");
  TempTree::WriteFile(loot, "another user's file");
  ASSERT_TRUE(StartSwapper("former", {Root(), secret}));
  int lostOn = RunMoves([&] { return fs::exists(loot); });
  long swaps = StopSwapper();

  EXPECT_EQ(lostOn, 0) << "the file left its folder on trial " << lostOn << " of " << kTrials;
  EXPECT_EQ(TempTree::ReadFile(loot), "another user's file");
  EXPECT_FALSE(fs::exists(New("loot")));
  EXPECT_GT(swaps, 0) << "the attacker never swapped";
  std::printf("%d moves, %ld swaps by the attacker\n", lostOn ? lostOn : kTrials, swaps);
}

// The attacker plants KeldF/sub/evil.sh and swaps the settings folder's sub with a
// link to another folder; a move that follows the link drops the file into it.
TEST_F(FormerFolderAttack, DISABLED_ALinkSwappedIntoTheSettingsFolderGetsNothingIn) {
  const std::string guarded = tree.Path("guarded");
  fs::create_directories(guarded);
  ASSERT_TRUE(StartSwapper("into", {Root(), New(), guarded}));
  int landedOn = RunMoves([&] { return fs::is_empty(guarded); });
  long swaps = StopSwapper();

  EXPECT_EQ(landedOn, 0) << "a file landed in the guarded folder on trial " << landedOn << " of " << kTrials;
  EXPECT_TRUE(fs::is_empty(guarded));
  EXPECT_GT(swaps, 0) << "the attacker never swapped";
  std::printf("%d moves, %ld swaps by the attacker\n", landedOn ? landedOn : kTrials, swaps);
}
