// keldhost's upgrade commands as an administrator runs them, against a site on
// 127.0.0.1.
#include "ChildProcess.h"
#include "LoopbackServers.h"
#include "TempTree.h"

#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Today's day number as the policy counts days: whole days since 30 December 1899.
long Today() { return static_cast<long>(COleDateTime::GetCurrentTime().m_dt); }

struct KeldhostUpgrade : ::testing::Test {
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
    setenv("KELD_SITE_POLICY", tree.Path("site/policy.ini").c_str(), 1);
  }

  // prefix: a command that runs keldhost (setpriv ...), or nothing.
  ChildOutcome Run(std::vector<std::string> args, const std::vector<std::string>& prefix = {}) {
    args.insert(args.begin(), KELDHOST_FILE);
    args.insert(args.begin(), prefix.begin(), prefix.end());
    return RunChild(args, tree.Root());
  }

  TempTree tree;
  LoopbackHttpServer server;
};

TEST_F(KeldhostUpgrade, CheckPrintsTheNewerVersionOrNothing) {
  server.Serve("/SW/KTB.txt", 200, "9.0.0.0\r\n");
  server.Serve("/SW/BRK.txt", 200, "6.1\n");
  server.Serve("/SW/Helper.txt", 200, "2.0\n");
  server.Start();
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"check"}, "9.0.0.0\n"},
      {{"check", "--version", "9.0.0.0"}, ""},
      {{"check", "--for", "brakvell", "--version", "6.0.9"}, "6.1\n"},
      {{"check", "--for", "No Such Program"}, ""},
      {{"check-helper", "Helper", "1.9"}, "2.0\n"},
      {{"check-helper", "Missing", "1.9"}, ""},
  };
  for (Case& c : cases) {
    ChildOutcome run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
  }
  EXPECT_EQ(Run({"check", "--for"}).exitCode, 2);
}

// Start-up asks for the web name's file, keldhost check for the store name's.
TEST_F(KeldhostUpgrade, StartUpAndCheckAskForTheirOwnFiles) {
  server.Start();
  unsetenv("DISPLAY");  // the splash returns at once
  EXPECT_EQ(Run({"startup"}).exitCode, 0);
  EXPECT_EQ(Run({"check"}).exitCode, 0);
  EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/SW/KELD TEST BENCH.txt", "/SW/KTB.txt"}));
}

TEST_F(KeldhostUpgrade, RemindLaterHoldsOffTheNextCheck) {
  ChildOutcome before = Run({"policy"});
  EXPECT_EQ(before.exitCode, 0);
  EXPECT_NE(before.out.find("Installation switch: on\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Site switch:         not administered\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Last check (W0):     0 (never checked)\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Check due now:       yes\n"), std::string::npos) << before.out;

  const long dayBefore = Today();
  ChildOutcome later = Run({"remind-later"});
  const long dayAfter = Today();
  EXPECT_EQ(later.exitCode, 0);
  EXPECT_EQ(later.out.rfind("Next check after:    ", 0), 0u) << later.out;
  // The day "Remind Me Later" stores: 30 days on (either side of a midnight).
  const std::string stored = Run({"get", "W0"}).out;
  EXPECT_TRUE(stored == std::to_string(dayBefore + 30) + "\n" || stored == std::to_string(dayAfter + 30) + "\n")
      << stored;
  ChildOutcome after = Run({"policy"});
  EXPECT_NE(after.out.find("Check due now:       no\n"), std::string::npos) << after.out;

  TempTree::WriteFile(tree.Path("site/policy.ini"), "[Upgrades]\nCheckWebsite=0\n");
  ChildOutcome site = Run({"policy"});
  EXPECT_NE(site.out.find("Site switch:         0 (" + tree.Path("site/policy.ini") + ")\n"), std::string::npos)
      << site.out;
}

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
    EXPECT_NE(run.out.find("Site switch:         0 (" + policy + ")\n"), std::string::npos) << run.out;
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
