// The debug trace as a host sees it: switched by the application's "DEBUG"
// setting at initialisation, a trace file in the documents, message boxes on the
// terminal.
#include "LocalTime.h"
#include "TempTree.h"

#include <OstrelKeld/OstrelKeld.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::time_t FixedClock() { return LocalTime(2009, 1, 1, 10, 20, 30); }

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

}  // namespace

TEST_F(DebugTrace, OffLeavesNoFileAndNoBox) {
  for (const char* value : {"", "NO", "popup", "file", "PopupPlusFile"}) {
    StartWith(value);
    testing::internal::CaptureStderr();
    CKeldModule::SpecialDebugLogToFile("entry");
    CKeldModule::SpecialDebugMessageBox("box");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << value;
    EXPECT_FALSE(fs::exists(TraceFile())) << value;
  }
}

TEST_F(DebugTrace, FileModeStartsTheFileWithABannerAndAppendsEntries) {
  StartWith("FILE");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), kBanner);
  CKeldModule::SpecialDebugLogToFile("first");
  CKeldModule::SpecialDebugLogToFile("two\nlines");
  testing::internal::CaptureStderr();
  CKeldModule::SpecialDebugMessageBox("not shown");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), std::string(kBanner) + "first\r\n\r\ntwo\r\nlines\r\n\r\n");

  // A second start empties the file.
  ASSERT_TRUE(module.KeldInit("Brakvell", nullptr));
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), kBanner);
}

TEST_F(DebugTrace, TheSettingsTraceThemselvesWhileOn) {
  StartWith("XFILEX");  // a substring is enough
  // Once the folders exist a read attempts no folder creation, which would trace.
  EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "DEBUG"), "XFILEX");
  EXPECT_EQ(module.GetLogFilenameExternal("Brakvell"), TraceFile().c_str());
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), kBanner);
  // The exported write shows no value; the shared-file creation under it traces.
  ASSERT_TRUE(module.SetRegistryTHISAPPExternal("Brakvell", "W0", "1"));
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), std::string(kBanner) + "Os Version is 9\r\n\r\n");
  // Creating a folder traces its steps.
  CString path = tree.Path("new/folder").c_str();
  module.CreatePath(path);
  std::string text = TempTree::ReadFile(TraceFile());
  EXPECT_NE(text.find("Path " + tree.Path("new/folder") + " Does Not Exists - Creating\r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("Os Version is 9\r\n\r\nCreate Directory Init = 0, Dacl = 0, Group = 0, Sacl = 0\r\n\r\n"),
            std::string::npos);
}

TEST_F(DebugTrace, PopupModesShowTheTextOnTheTerminal) {
  StartWith("POPUP");
  testing::internal::CaptureStderr();
  CKeldModule::SpecialDebugMessageBox("look at this");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("look at this\n"), std::string::npos);
  CKeldModule::SpecialDebugLogToFile("no file");
  EXPECT_FALSE(fs::exists(TraceFile()));

  testing::internal::CaptureStderr();
  StartWith("POPUPPLUSFILE");
  std::string shown = testing::internal::GetCapturedStderr();
  // The initialisation reads "DEBUG" under the earlier mode, which shows it.
  EXPECT_NE(shown.find("GetRegistryTHISAPP: \nDEBUG = POPUPPLUSFILE"), std::string::npos) << shown;
  testing::internal::CaptureStderr();
  CKeldModule::SpecialDebugMessageBox("both");
  CKeldModule::SpecialDebugLogToFile("both");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("both\n"), std::string::npos);
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), std::string(kBanner) + "both\r\n\r\n");
}

TEST_F(DebugTrace, ModesAreStoredAndReadPerApplication) {
  bool file = true, popup = true;
  module.GetLogModesExternal("Brakvell", file, popup);
  EXPECT_FALSE(file);
  EXPECT_FALSE(popup);
  struct Case {
    bool file, popup;
    const char* stored;
  } cases[] = {{true, true, "POPUPPLUSFILE"}, {true, false, "FILE"}, {false, true, "POPUP"}, {false, false, ""}};
  for (const Case& c : cases) {
    EXPECT_TRUE(module.SetLogModesExternal("brakvell", c.file, c.popup));
    EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "DEBUG"), c.stored);
    module.GetLogModesExternal("BRAKVELL", file, popup);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(popup, c.popup);
  }
  std::string store = TempTree::ReadFile(tree.Path("appdata/WinVornSys/BRK.keldf"));
  EXPECT_EQ(store.find("DEBUG"), std::string::npos);  // removed, not stored empty

  module.GetLogModesExternal("No Such Program", file, popup);
  EXPECT_FALSE(file || popup);
  EXPECT_FALSE(module.SetLogModesExternal("No Such Program", true, true));
}

TEST_F(DebugTrace, TheRunningModeChangesOnlyAtTheNextStart) {
  StartWith("FILE");
  EXPECT_TRUE(module.SetLogModesExternal("Brakvell", false, false));
  CKeldModule::SpecialDebugLogToFile("still traced");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), std::string(kBanner) + "Os Version is 9\r\n\r\nstill traced\r\n\r\n");
}

TEST_F(DebugTrace, FileNames) {
  EXPECT_EQ(module.GetLogFilenameExternal("Brakvell"), TraceFile().c_str());
  EXPECT_EQ(module.GetLogFilenameExternal(""), tree.Path("documents/SpecialDebug_.txt").c_str());
  setenv("KELD_DOCUMENTS", "relative", 1);
  EXPECT_EQ(module.GetLogFilenameExternal("Brakvell"), "");
}

TEST_F(DebugTrace, AnUnwritableTraceLosesTheEntrySilently) {
  StartWith("FILE");
  // Documents the shell cannot provide: the trace resolves nothing and writes nothing.
  TempTree::WriteFile(tree.Path("blocker"), "file");
  setenv("KELD_DOCUMENTS", tree.Path("blocker/docs").c_str(), 1);
  CKeldModule::SpecialDebugLogToFile("lost");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), kBanner);
  // The trace file itself cannot be opened.
  setenv("KELD_DOCUMENTS", tree.Path("documents").c_str(), 1);
  fs::remove(TraceFile());
  fs::create_directory(TraceFile());
  CKeldModule::SpecialDebugLogToFile("lost too");
  EXPECT_TRUE(fs::is_directory(TraceFile()));
}

namespace {

// Entries bigger than a stdio buffer (4 KiB), which used to go out in two writes.
constexpr std::size_t kEntryBytes = 5000;

// The entry the writer with this index writes: one letter repeated.
std::string EntryOf(int writer) { return std::string(kEntryBytes, static_cast<char>('A' + writer)); }

// How many whole entries of each writer the file holds after its banner; a torn
// entry counts under '?'.
std::map<char, int> WholeEntries(const std::string& text) {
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

}  // namespace

TEST_F(DebugTrace, EntriesOfThreadsWritingAtOnceStayWhole) {
  StartWith("FILE");
  constexpr int kThreads = 8, kEach = 50;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      const std::string entry = EntryOf(t);
      for (int i = 0; i < kEach; ++i) CKeldModule::SpecialDebugLogToFile(entry.c_str());
    });
  for (std::thread& w : writers) w.join();
  std::map<char, int> expected;
  for (int t = 0; t < kThreads; ++t) expected[static_cast<char>('A' + t)] = kEach;
  EXPECT_EQ(WholeEntries(TempTree::ReadFile(TraceFile())), expected);
}

TEST_F(DebugTrace, EntriesOfTwoProgramsWritingAtOnceStayWhole) {
  StartWith("FILE");
  constexpr int kPrograms = 2, kEach = 200;
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> programs;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      char go;
      (void)!read(gate[0], &go, 1);  // both start together
      const std::string entry = EntryOf(p);
      for (int i = 0; i < kEach; ++i) CKeldModule::SpecialDebugLogToFile(entry.c_str());
      _exit(0);
    }
    programs.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);
  for (pid_t pid : programs) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(WholeEntries(TempTree::ReadFile(TraceFile())), (std::map<char, int>{{'A', kEach}, {'B', kEach}}));
}
