#include <OstrelKeld/OstrelKeld.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

namespace {

std::time_t g_now = 0;
std::time_t FixedClock() { return g_now; }

}  // namespace

TEST(Catalogue, HoldsTheRowsInTheirFixedOrder) {
  CProgramArray programs;
  ASSERT_EQ(programs.GetSize(), 23);
  const unsigned short expected[] = {0, 999, 17, 1, 9, 4, 5, 14, 22, 15, 20, 21,
                                     18, 11, 8, 19, 16, 13, 10, 6, 23, 24, 25};
  for (INT_PTR i = 0; i < 23; ++i) EXPECT_EQ(programs[i]->GetID(), expected[i]) << "row " << i;
}

TEST(Catalogue, NamesStoreNamesAndLogosFollowTheRules) {
  CProgramArray programs;
  std::set<std::string> names, stores;
  std::multiset<unsigned int> logos;
  bool blank = false, thirtyTwo = false, dollar = false;
  for (INT_PTR i = 0; i < programs.GetSize(); ++i) {
    const CProgram* row = programs[i];
    names.insert(CString(row->GetName()).MakeLower().GetString());
    logos.insert(row->GetAppLogoResource());
    EXPECT_GE(row->GetAppLogoResource(), 1207u);
    EXPECT_LE(row->GetAppLogoResource(), 1222u);
    // The placeholder row is exempt from the store and year rules, which leaves 22 store names for
    // 23 rows.
    if (row->GetID() == 0) continue;
    stores.insert(row->GetStoreName().GetString());
    EXPECT_GE(row->GetStoreName().GetLength(), 2);
    EXPECT_LE(row->GetStoreName().GetLength(), 5);
    EXPECT_FALSE(row->GetExeName().IsEmpty());
    if (row->GetID() == 999) continue;
    EXPECT_GE(row->GetFirstYear(), 1983);
    EXPECT_LE(row->GetFirstYear(), 2008);
    blank |= row->GetName().Find(' ') >= 0;
    thirtyTwo |= row->GetName().Right(2) == "32";
    dollar |= row->GetName().Find('$') >= 0;
  }
  EXPECT_EQ(names.size(), 23u) << "names are unique ignoring case";
  EXPECT_EQ(stores.size(), 22u);
  EXPECT_TRUE(blank && thirtyTwo && dollar);
  EXPECT_EQ(logos.count(1220), 8u);  // the placeholder and seven applications
  EXPECT_EQ(logos.count(1222), 1u);  // the test row
  // The IDs 1207 to 1222 without 1220 are 15 logos used once; with the 8 uses of 1220 they make up
  // the 23 rows.
  for (unsigned int id = 1207; id <= 1222; ++id)
    if (id != 1220) {
      EXPECT_EQ(logos.count(id), 1u) << id;
    }
}

TEST(Catalogue, LooksUpByIdAndByNameIgnoringCase) {
  CProgramArray programs;
  ASSERT_NE(programs.GetProgram(0), nullptr);
  EXPECT_EQ(programs.GetProgram(0)->GetName(), "<Select Software>");
  EXPECT_EQ(programs.GetProgram("<select software>"), programs.GetProgram(0));
  EXPECT_EQ(programs.GetProgram(-1), nullptr);
  EXPECT_EQ(programs.GetProgram(2), nullptr);
  // Cut to 16 bits this would be 25, a real row, so the ID must be compared at full width.
  EXPECT_EQ(programs.GetProgram(65536 + 25), nullptr);
  EXPECT_EQ(programs.GetProgram("ZE$DE32")->GetID(), 9);
  EXPECT_EQ(programs.GetProgram(""), nullptr);
}

TEST(Catalogue, DerivesWebNamesAndAddresses) {
  struct Case {
    const char* name;
    const char* web;
    const char* page;
    const char* mail;
  } cases[] = {
      {"Ze$de32", "ZESDE", "vorn_Zesdefeatures.asp", "zesde@ostrelkeld.example"},
      {"A32B", "AB", "vorn_ABfeatures.asp", "ab@ostrelkeld.example"},
      {"Quilveth Pro", "QUILVETH PRO", "vorn_Quilveth Profeatures.asp", "quilveth pro@ostrelkeld.example"},
      {"Plinth$et", "PLINTHSET", "vorn_Plinthsetfeatures.asp", "plinthset@ostrelkeld.example"},
  };
  // A dollar sign becomes an S, digits drop out and blanks stay. The web name is in upper case and
  // the mail address in lower case, while the page keeps the name's own case.
  for (const Case& c : cases) {
    CProgram row(1, c.name, "X", "x", 1990, 1220);
    EXPECT_EQ(row.GetWebProgramName(), c.web);
    EXPECT_EQ(row.GetWebFeaturesPage(), c.page);
    EXPECT_EQ(row.GetEmailAddress(), c.mail);
  }
}

TEST(Catalogue, CopyrightRunsFromTheFirstYearToThisYearOfTheLocalClock) {
  const char* zone = std::getenv("TZ");
  // Copied, because the setenv calls below may invalidate the pointer from getenv.
  const std::string savedZone = zone ? zone : "";
  g_now = 1924990200;  // 31 December 2030, 23:30 UTC
  AfxSetClock(FixedClock);
  CProgramArray programs;
  setenv("TZ", "UTC0", 1);
  tzset();
  EXPECT_EQ(programs.GetProgram(0)->GetCopyRight(), "Copyright    0 - 2030");
  // Two hours east the new year has begun.
  setenv("TZ", "XYZ-2", 1);
  // In a POSIX zone string a minus means east of Greenwich, so 23:30 UTC is 01:30 on 1 January
  // 2031. The tzset call makes the changed variable take effect.
  tzset();
  EXPECT_EQ(programs.GetProgram(0)->GetCopyRight(), "Copyright    0 - 2031");
  EXPECT_EQ(programs.GetProgram(1)->GetCopyRight(), "Copyright 1983 - 2031");
  AfxSetClock(nullptr);
  if (zone) setenv("TZ", savedZone.c_str(), 1); else unsetenv("TZ");
  tzset();
}
