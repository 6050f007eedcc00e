// Libraries loaded by name on demand: a missing library or function is reported
// with the loader's reason, once, and the table is then never offered.
#include "platform/classlib/LibraryLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because the handler is a plain function with no context argument; it keeps the reports in
// the order they came.
std::vector<std::string> g_reports;
void Record(const char* library, const char* reason) { g_reports.push_back(std::string(library) + " | " + reason); }

// Records the reports of one test, and gives back the handler it replaced.
struct LoadFailures : ::testing::Test {
  void SetUp() override {
    // The list outlives each test, so reports of an earlier one would spoil the counts.
    g_reports.clear();
    m_previous = keld::SetLibraryLoadFailureHandler(Record);
  }
  void TearDown() override { keld::SetLibraryLoadFailureHandler(m_previous); }
  keld::LibraryLoadFailureHandler m_previous = nullptr;
};

// The second entry names a function the maths library does not have, so a filler that asks for it
// cannot complete the table.
struct MathTable {
  double (*cos)(double) = nullptr;
  double (*keld_no_such_function)(double) = nullptr;
};
MathTable g_math;
void FillCos(keld::ProcFinder& find) { find(g_math.cos, "cos"); }
void FillCosAndMissing(keld::ProcFinder& find) {
  find(g_math.cos, "cos");
  find(g_math.keld_no_such_function, "keld_no_such_function");
}

}  // namespace

TEST(LibraryLoader, LoadsByNameAndFindsFunctions) {
  std::string error;
  keld::LoadedLibrary* library = keld::LoadLibraryByName("libm.so.6", error);
  ASSERT_NE(library, nullptr) << error;
  auto* cosine = reinterpret_cast<double (*)(double)>(keld::GetLibraryProc(library, "cos", error));
  ASSERT_NE(cosine, nullptr) << error;
  // Calling through the pointer shows that the right function was found, not just some address.
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(keld::GetLibraryProc(library, "keld_no_such_function", error), nullptr);
  EXPECT_NE(error.find("keld_no_such_function"), std::string::npos) << error;
  keld::FreeLoadedLibrary(library);
}

TEST(LibraryLoader, AMissingLibraryGivesTheLoadersReason) {
  std::string error;
  EXPECT_EQ(keld::LoadLibraryByName("libkeld-absent.so.7", error), nullptr);
  EXPECT_NE(error.find("libkeld-absent.so.7"), std::string::npos) << error;
  // A null library, as a failed load returns, gives a null function instead of a crash.
  EXPECT_EQ(keld::GetLibraryProc(nullptr, "cos", error), nullptr);
}

TEST_F(LoadFailures, AMissingLibraryIsReportedOnceAndStaysUnusable) {
  keld::OnDemandLibrary absent("libkeld-absent.so.7", FillCos);
  EXPECT_FALSE(absent.Load());
  // The second call fails as well but adds no report, so the count below stays at one.
  EXPECT_FALSE(absent.Load());
  ASSERT_EQ(g_reports.size(), 1u);
  // rfind from position 0 can match only at the start, so the report must begin with the library's
  // name.
  EXPECT_EQ(g_reports[0].rfind("libkeld-absent.so.7 | ", 0), 0u) << g_reports[0];
  EXPECT_NE(g_reports[0].find("cannot open shared object file"), std::string::npos) << g_reports[0];
}

// cos is found, yet one absent function is enough to make Load fail for the whole table.
TEST_F(LoadFailures, ALibraryLackingAFunctionOfTheTableIsNotUsed) {
  keld::OnDemandLibrary old("libm.so.6", FillCosAndMissing);
  EXPECT_FALSE(old.Load());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_NE(g_reports[0].find("keld_no_such_function"), std::string::npos) << g_reports[0];

  // The earlier failure belongs to its own object: a new one for the same library, asking only for
  // cos, loads and fills g_math.
  keld::OnDemandLibrary math("libm.so.6", FillCos);
  ASSERT_TRUE(math.Load());
  EXPECT_DOUBLE_EQ(g_math.cos(0.0), 1.0);
  // A successful load reports nothing, so only the failure above is counted.
  EXPECT_EQ(g_reports.size(), 1u);
}
