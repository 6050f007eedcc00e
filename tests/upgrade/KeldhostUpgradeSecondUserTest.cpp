// keldhost's site policy read by a second, unprivileged user (POSIX owners and modes).
#include "KeldhostUpgradeFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

// The administrator's file may be out of a user's reach; what it says cannot be
// known then, and checks stay off rather than on.
TEST_F(KeldhostUpgrade, AnUnreadableSitePolicySwitchesChecksOff) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to own the policy and to run a second user";
  namespace fs = std::filesystem;
  const std::vector<std::string> nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const std::string policy = tree.Path("site/policy.ini");
  TempTree::WriteFile(policy, "[Upgrades]\nCheckWebsite=0\n");
  ASSERT_EQ(chmod(policy.c_str(), 0600), 0);
  // The family's folders as root makes them; the user's documents are the user's.
  ASSERT_EQ(Run({"set", "DEBUG", "FILE"}).exitCode, 0);
  fs::permissions(tree.Root(), fs::perms(0755));
  fs::permissions(tree.Path("documents"), fs::perms(0777));
  const std::string trace = tree.Path("documents/SpecialDebug_Keld Test Bench.txt");

  for (fs::perms folder : {fs::perms(0755), fs::perms(0700)}) {  // the file, then its folder out of reach
    fs::permissions(tree.Path("site"), folder);
    ChildOutcome run = Run({"policy"}, nobody);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Site switch:         0 = off (" + policy + ")\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Check due now:       no\n"), std::string::npos) << run.out;
    EXPECT_NE(TempTree::ReadFile(trace).find("The site policy " + policy + " cannot be read (error 5): website "
                                             "checks are off\r\n\r\n"),
              std::string::npos);
  }
  // Its owner reads what it says.
  TempTree::WriteFile(policy, "[Upgrades]\nCheckWebsite=1\n");
  EXPECT_NE(Run({"policy"}).out.find("Check due now:       yes\n"), std::string::npos);
}

}  // namespace
