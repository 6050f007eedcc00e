// The upgrade policy's suites: a running application, a clock of the test's own
// and a site policy file in a private tree.
#ifndef KELD_TESTS_UPGRADE_POLICYFIXTURE_H
#define KELD_TESTS_UPGRADE_POLICYFIXTURE_H

#include <OstrelKeld/KeldModule.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include "upgrade/UpgradePolicy.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

inline std::time_t g_now = 0;
inline std::time_t Clock() { return g_now; }
// Noon (UTC) of the day with the given number; day 39814 is 1 January 2009.
inline void SetDay(long day) { g_now = static_cast<std::time_t>((day - 25569) * 86400L + 12 * 3600); }

inline constexpr char kApp[] = "Brakvell";

// The policy's steps on the running application's "W0", here written through the
// exported store.
struct Access {
  static upgrade_policy::RecordDay Record(CKeldModule& m) {
    return [&m](const CString& day) { m.SetRegistryTHISAPPExternal(kApp, "W0", day); };
  }
  static bool ShouldCheck(CKeldModule& m) { return upgrade_policy::ShouldCheckNow(m, Record(m)); }
  static bool IsDue(CKeldModule& m) { return upgrade_policy::IsCheckDue(m); }
  static void RemindLater(CKeldModule& m) { upgrade_policy::RemindLater(Record(m)); }
};

struct Policy : ::testing::Test {
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("KELD_SITE_POLICY", tree.Path("site/policy.ini").c_str(), 1);
    AfxSetClock(Clock);
    SetDay(39814);
    ASSERT_TRUE(module.KeldInit(kApp, nullptr));
  }
  void TearDown() override {
    AfxSetClock(nullptr);
    unsetenv("KELD_SITE_POLICY");
  }

  CString W0() { return module.GetRegistryTHISAPPExternal(kApp, "W0"); }
  void SetW0(const std::string& value) { ASSERT_TRUE(module.SetRegistryTHISAPPExternal(kApp, "W0", value.c_str())); }
  std::string ProgIni() { return std::string(CKeldModule::GetVornRootDir().GetString()) + "prog.ini"; }
  void WriteSite(const std::string& text) { TempTree::WriteFile(tree.Path("site/policy.ini"), text); }

  TempTree tree;
  CKeldModule module;
};

#endif
