// keldhost's upgrade commands as an administrator runs them, against a site on
// 127.0.0.1.
#include "ChildProcess.h"
#include "LoopbackServers.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct KeldhostUpgrade : ::testing::Test {
  void SetUp() override {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("KELD_WEB_BASE_URL", server.BaseURL().c_str(), 1);
    setenv("KELD_SITE_POLICY", tree.Path("site/policy.ini").c_str(), 1);
  }

  ChildOutcome Run(std::vector<std::string> args) {
    args.insert(args.begin(), KELDHOST_FILE);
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

TEST_F(KeldhostUpgrade, RemindLaterHoldsOffTheNextCheck) {
  ChildOutcome before = Run({"policy"});
  EXPECT_EQ(before.exitCode, 0);
  EXPECT_NE(before.out.find("Installation switch: on\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Site switch:         not administered\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Last check (W0):     0 (never checked)\n"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Check due now:       yes\n"), std::string::npos) << before.out;

  ChildOutcome later = Run({"remind-later"});
  EXPECT_EQ(later.exitCode, 0);
  EXPECT_EQ(later.out.rfind("Next check after:    ", 0), 0u) << later.out;
  ChildOutcome after = Run({"policy"});
  EXPECT_NE(after.out.find("Check due now:       no\n"), std::string::npos) << after.out;

  TempTree::WriteFile(tree.Path("site/policy.ini"), "[Upgrades]\nCheckWebsite=0\n");
  ChildOutcome site = Run({"policy"});
  EXPECT_NE(site.out.find("Site switch:         0 (" + tree.Path("site/policy.ini") + ")\n"), std::string::npos)
      << site.out;
}

}  // namespace
