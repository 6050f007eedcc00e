// keldhost's upgrade commands as an administrator runs them, against a site on
// 127.0.0.1.
#include "KeldhostUpgradeFixture.h"

namespace {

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

// A web name is one file of the versions folder, and what the site sends is shown
// only when it is a version.
TEST_F(KeldhostUpgrade, CheckHelperAsksOnlyInTheVersionsFolderAndPrintsOnlyVersions) {
  server.Serve("/etc/CVB.txt", 200, "9.0\n");
  server.Serve("/SW/Escape.txt", 200, "9.0\x1b]0;owned\x07\n");
  server.Serve("/SW/Nul.txt", 200, std::string("9.0\0.0.0\n", 9));
  server.Start();
  for (const char* name : {"../../etc/CVB", "Escape", "Nul"}) {
    ChildOutcome run = Run({"check-helper", name, "1.0"});
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.out, "") << name;
  }
  EXPECT_EQ(server.Targets(),
            (std::vector<std::string>{"/SW/..%2F..%2Fetc%2FCVB.txt", "/SW/Escape.txt", "/SW/Nul.txt"}));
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

}  // namespace
