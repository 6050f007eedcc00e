// The debug trace as a host sees it, on a fixed clock in a private tree.
#ifndef KELD_TESTS_DIAG_DEBUGTRACEFIXTURE_H
#define KELD_TESTS_DIAG_DEBUGTRACEFIXTURE_H

#include "LocalTime.h"
#include "TempTree.h"

#include <OstrelKeld/OstrelKeld.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

inline std::time_t FixedClock() { return LocalTime(2009, 1, 1, 10, 20, 30); }

const char kBanner[] =
    "**********\r\n**********\r\nJanuary 01, 2009 10:20:30\r\n**********\r\n**********\r\n\r\n\r\n";

class DebugTrace : public ::testing::Test {
protected:
  void SetUp() override {
    AfxSetClock(FixedClock);
    // A message box must not wait for Enter in a test.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
  }
  void TearDown() override {
    AfxSetClock(nullptr);
    // Leaves tracing off for whatever runs after.
    module.SetLogModesExternal("Brakvell", false, false);
    module.KeldInit("Brakvell", nullptr);
  }
  // Starts Brakvell with this "DEBUG" value.
  void StartWith(const char* value) {
    ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "DEBUG", value));
    ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  }
  std::string TraceFile() const { return tree.Path("documents/SpecialDebug_Brakvell.txt"); }

  TempTree tree;
  CKeldModule module;
};

// Entries bigger than a stdio buffer (4 KiB), which used to go out in two writes.
constexpr std::size_t kEntryBytes = 5000;

// The entry the writer with this index writes: one letter repeated.
inline std::string EntryOf(int writer) { return std::string(kEntryBytes, static_cast<char>('A' + writer)); }

// How many whole entries of each writer the file holds after its banner; a torn
// entry counts under '?'.
inline std::map<char, int> WholeEntries(const std::string& text) {
  std::map<char, int> count;
  EXPECT_EQ(text.rfind(kBanner, 0), 0u);
  for (std::size_t at = sizeof kBanner - 1; at < text.size();) {
    std::size_t end = text.find("\r\n\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string entry = text.substr(at, end - at);
    const bool whole = entry.size() == kEntryBytes && entry.find_first_not_of(entry[0]) == std::string::npos;
    ++count[whole ? entry[0] : '?'];
    at = end + 4;
  }
  return count;
}

#endif
