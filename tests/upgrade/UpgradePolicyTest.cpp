/*
 * Checks when the web site may be asked for a new version, which depends on a stored day and on
 * two switches, one in prog.ini and one in the site policy file. Each test puts these into a known
 * state, sets the day and then asks. IsDue leaves the stored day alone, while ShouldCheck writes
 * today when it answers yes, so a second call on the same day answers no. The user's own
 * preference is tested apart from both.
 */
#include "PolicyFixture.h"

#include <filesystem>

namespace {

TEST_F(Policy, FirstCheckRecordsTodayAndOnlyOnceADay) {
  EXPECT_EQ(W0(), "");
  EXPECT_TRUE(Access::ShouldCheck(module));
  EXPECT_EQ(W0(), "39814");
  EXPECT_FALSE(Access::ShouldCheck(module));
  SetDay(39815);
  EXPECT_TRUE(Access::IsDue(module));
  EXPECT_EQ(W0(), "39814");  // asking is not checking
  EXPECT_TRUE(Access::ShouldCheck(module));
  EXPECT_EQ(W0(), "39815");
}

// A check is due when the stored day is before today. Leading blanks, a plus sign and trailing
// text are passed over, so "39814abc" counts as 39814 and "abc" as 0. "-1" is not due even on day
// 2000000, as if it were the largest unsigned number.
TEST_F(Policy, StoredDayDecidesWhetherACheckIsDue) {
  struct Case {
    std::string stored;
    long today;
    bool due;
  } cases[] = {
      {"0", 39814, true},          {"39814", 39815, true},      {"39814", 39814, false},
      {"39844", 39844, false},     {"39844", 39845, true},      {"-1", 39814, false},
      {"-1", 2000000, false},      {"39814abc", 39814, false},  {"39814abc", 39815, true},
      {"abc", 39814, true},        {"  +39813", 39814, true},   {"99999", 39814, false},
      {std::string(300, '9'), 39814, false},
      // Only the low 32 bits count: 2^32 + 5 is day 5.
      {"4294967301", 39814, true},
  };
  for (const Case& c : cases) {
    SetW0(c.stored);
    const CString before = W0();  // as the store keeps it
    SetDay(c.today);
    EXPECT_EQ(Access::ShouldCheck(module), c.due) << c.stored.substr(0, 20) << " on " << c.today;
    // Only a yes writes. After a no the old text stays, even an odd one such as "39814abc".
    EXPECT_EQ(W0(), c.due ? CString(std::to_string(c.today).c_str()) : before) << c.stored.substr(0, 20);
  }
}

// From day 39814 this stores 39814 + 30 = 39844. The stored day must be over before a check is
// due, so 39844 still refuses and 39845 is the first yes.
TEST_F(Policy, RemindLaterPostponesByThirtyDays) {
  Access::RemindLater(module);
  EXPECT_EQ(W0(), "39844");
  for (long day : {39815L, 39830L, 39844L}) {
    SetDay(day);
    EXPECT_FALSE(Access::ShouldCheck(module)) << day;
  }
  SetDay(39845);
  EXPECT_TRUE(Access::ShouldCheck(module));
}

TEST_F(Policy, InstallationSwitchIsOffOnlyForExactlyZero) {
  EXPECT_TRUE(module.GetCheckWebsiteForUpgrade());  // no prog.ini
  struct Case {
    // The value is compared as text once the blanks around it are gone, so "00" leaves the switch
    // on.
    const char* value;
    bool on;
  } cases[] = {{"0", false}, {" 0 ", false}, {"00", true}, {"off", true}, {"false", true}, {"", true}, {"1", true}};
  for (const Case& c : cases) {
    TempTree::WriteFile(ProgIni(), std::string("[Upgrades]\nCheckWebsite=") + c.value + "\n");
    EXPECT_EQ(module.GetCheckWebsiteForUpgrade(), c.on) << c.value;
    EXPECT_EQ(Access::ShouldCheck(module), c.on) << c.value;
    // A yes has just stored today, which would make the next row refuse whatever its switch says,
    // so the day is set back.
    SetW0("0");
  }
  EXPECT_EQ(W0(), "0");  // a switched-off check records nothing
}

TEST_F(Policy, InstallationSwitchIsWrittenAndRemovedInProgIni) {
  module.SetCheckWebsiteForUpgrade(false);  // no prog.ini: nothing to write
  EXPECT_TRUE(module.GetCheckWebsiteForUpgrade());
  EXPECT_FALSE(std::filesystem::exists(ProgIni()));

  TempTree::WriteFile(ProgIni(), "[Other]\nA=1\n");
  module.SetCheckWebsiteForUpgrade(false);
  EXPECT_FALSE(module.GetCheckWebsiteForUpgrade());
  EXPECT_FALSE(Access::ShouldCheck(module));
  TempTree::WriteFile(ProgIni(), TempTree::ReadFile(ProgIni()) + "Extra=1\n");
  module.SetCheckWebsiteForUpgrade(true);
  EXPECT_TRUE(module.GetCheckWebsiteForUpgrade());
  const std::string text = TempTree::ReadFile(ProgIni());
  // Switching on takes the section's name out of the file as well, not just the value.
  EXPECT_EQ(text.find("Upgrades"), std::string::npos) << text;
  EXPECT_NE(text.find("[Other]\r\nA=1\r\n"), std::string::npos) << text;
}

// Two names differ by one letter: GetCheckWebsiteForUpgrade reads prog.ini,
// GetCheckWebsiteForUpgrades the site policy. Once a site file exists, even an empty one, the 0 in
// prog.ini no longer counts.
TEST_F(Policy, SiteSwitchReplacesTheInstallationSwitch) {
  TempTree::WriteFile(ProgIni(), "[Upgrades]\nCheckWebsite=0\n");
  EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), 1);  // not administered
  EXPECT_FALSE(Access::IsDue(module));

  WriteSite("");  // administered, no value supplied
  EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), 1);
  EXPECT_TRUE(Access::IsDue(module));

  // Here the value is read as a number, so "00" and "-0" switch off, unlike in prog.ini. Text that
  // is no number gives the default 1.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {{"0", 0}, {"00", 0}, {" 0 ", 0}, {"-0", 0}, {"2", 2}, {"off", 1}, {"", 1}, {"0x", 1}};
  for (const Case& c : cases) {
    WriteSite(std::string("[Upgrades]\nCheckWebsite=") + c.value + "\n");
    EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), c.expected) << c.value;
    EXPECT_EQ(Access::IsDue(module), c.expected != 0) << c.value;
  }
}

TEST_F(Policy, SiteSwitchIsHandedToTheSitePolicyFile) {
  // The folder has to be there first, because the setter does not create it.
  std::filesystem::create_directories(tree.Path("site"));
  module.SetCheckWebsiteForUpgrades(0);
  EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), 0);
  EXPECT_FALSE(Access::ShouldCheck(module));
  module.ResetCheckWebsiteForUpgrades();
  EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), 1);
  EXPECT_TRUE(Access::ShouldCheck(module));

  // Where the caller may not write, nothing changes and nothing is thrown.
  setenv("KELD_SITE_POLICY", tree.Path("missing-folder/policy.ini").c_str(), 1);
  module.SetCheckWebsiteForUpgrades(0);
  module.ResetCheckWebsiteForUpgrades();
  EXPECT_EQ(module.GetCheckWebsiteForUpgrades(), 1);
  EXPECT_FALSE(std::filesystem::exists(tree.Path("missing-folder")));
}

TEST_F(Policy, PreferenceMeansYesWhenItContainsY) {
  // With nothing stored the two readers disagree: the first says no, the second yes. Once a value
  // is stored they agree.
  EXPECT_FALSE(module.AutoCheckForUpgrade());
  EXPECT_TRUE(module.GetCheckForUpgradeExternal(kApp));
  struct Case {
    const char* value;
    bool yes;
  } cases[] = {{"YES", true}, {"Y", true},   {"yes", true},  {" maybe ", true}, {"okay", true},
               {"NO", false}, {" no ", false}, {"1", false}, {"TRUE", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(module.SetRegistryTHISAPPExternal(kApp, "Check For Upgrade", c.value));
    EXPECT_EQ(module.AutoCheckForUpgrade(), c.yes) << c.value;
    EXPECT_EQ(module.GetCheckForUpgradeExternal(kApp), c.yes) << c.value;
  }
  EXPECT_TRUE(module.SetCheckForUpgrade(true));
  EXPECT_EQ(module.GetRegistryTHISAPPExternal(kApp, "Check For Upgrade"), "YES");
  EXPECT_TRUE(module.SetCheckForUpgradeExternal(false, kApp));
  EXPECT_EQ(module.GetRegistryTHISAPPExternal(kApp, "Check For Upgrade"), "NO");
  EXPECT_FALSE(module.SetCheckForUpgradeExternal(true, "No Such Program"));
  EXPECT_TRUE(module.GetCheckForUpgradeExternal("No Such Program"));
}

}  // namespace
