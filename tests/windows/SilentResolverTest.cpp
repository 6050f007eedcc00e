// The web check against a name server that takes every query and answers none.
// Run by silent-resolver.sh in a private mount and network namespace where that
// server is the only one; WinInet's own lookup there holds a caller ~20 s.
#include <OstrelKeld/classlib/InternetSession.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

TEST(SilentResolver, DISABLED_AHungNameLookupTimesOut) {
  ASSERT_TRUE(std::getenv("KELD_TEST_SILENT_RESOLVER")) << "run through silent-resolver.sh";
  const auto start = std::chrono::steady_clock::now();
  CInternetSession session("KeldTest/1");
  DWORD error = 0;
  try {
    delete session.OpenURL("http://versions.keld-test.example.org/SW/x.txt");
  } catch (CInternetException* e) {
    error = e->m_dwError;
    e->Delete();
  }
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INTERNET_TIMEOUT));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
}

}  // namespace
