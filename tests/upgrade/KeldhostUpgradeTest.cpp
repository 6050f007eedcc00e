// keldhost's upgrade commands as an administrator runs them, against a site on
// 127.0.0.1.
#include "KeldhostUpgradeFixture.h"

namespace {

// What the site answered is in the exit code and, when no newer version is
// shown, one line on stderr.
TEST_F(KeldhostUpgrade, CheckSaysWhatTheSiteAnswered) {
  server.Serve("/SW/KTB.txt", 200, "9.0.0.0\r\n");
  server.Serve("/SW/BRK.txt", 200, "6.1\n");
  server.Serve("/SW/Helper.txt", 200, "2.0\n");
  server.Serve("/SW/Beta.txt", 200, "6.0.0.0 beta\n");
  server.Serve("/SW/Empty.txt", 200, "");
  server.Start();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {{"check"}, 0, "9.0.0.0\n", ""},
      {{"check", "--version", "9.0.0.0"}, 3, "", "keldhost: no newer version of Keld Test Bench than 9.0.0.0 is published\n"},
      {{"check", "--for", "brakvell", "--version", "6.0.9"}, 0, "6.1\n", ""},
      {{"check", "--for", "No Such Program"}, 2, "",
       "keldhost: unknown application \"No Such Program\" (keldhost catalogue lists the names)\n"},
      {{"check-helper", "Helper", "1.9"}, 0, "2.0\n", ""},
      {{"check-helper", "Helper", "2.0"}, 3, "", "keldhost: no newer version of Helper than 2.0 is published\n"},
      {{"check-helper", "Missing", "1.9"}, 5, "", "keldhost: the site has no version file for Missing\n"},
      {{"check-helper", "Beta", "1.9"}, 5, "", "keldhost: the site's version file for Beta holds no version\n"},
      {{"check-helper", "Empty", "1.9"}, 5, "", "keldhost: the site's version file for Empty holds no version\n"},
  };
  for (Case& c : cases) {
    ChildOutcome run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.back();
    EXPECT_EQ(run.err, c.err) << c.args.back();
  }
  EXPECT_EQ(Run({"check", "--for"}).exitCode, 2);
}

TEST_F(KeldhostUpgrade, ASiteThatCannotBeReachedExitsFour) {
  const LoopbackSocket closed(false);  // bound, never listening: every connection is refused
  setenv("KELD_WEB_BASE_URL", closed.BaseURL().c_str(), 1);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check"}, std::vector<std::string>{"check-helper", "Helper", "1.0"}}) {
    ChildOutcome run = Run(args);
    EXPECT_EQ(run.exitCode, 4) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("keldhost: the site could not be asked", 0), 0u) << run.err;
  }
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
    EXPECT_EQ(run.exitCode, 5) << name;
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
  EXPECT_EQ(Run({"check"}).exitCode, 5);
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
  EXPECT_NE(site.out.find("Site switch:         0 = off (" + tree.Path("site/policy.ini") + ")\n"), std::string::npos)
      << site.out;
  // A value that is not a number leaves checks on, and the words say so.
  TempTree::WriteFile(tree.Path("site/policy.ini"), "[Upgrades]\nCheckWebsite=off\n");
  site = Run({"policy"});
  EXPECT_NE(site.out.find("Site switch:         1 = on (" + tree.Path("site/policy.ini") + ")\n"), std::string::npos)
      << site.out;
}

}  // namespace
