// The trace's message boxes on the stand-in's terminal, and two forked programs writing at once.
#include "DebugTraceFixture.h"

#include <sys/wait.h>
#include <unistd.h>

TEST_F(DebugTrace, PopupModesShowTheTextOnTheTerminal) {
  StartWith("POPUP");
  testing::internal::CaptureStderr();
  CKeldModule::SpecialDebugMessageBox("look at this");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("look at this\n"), std::string::npos);
  CKeldModule::SpecialDebugLogToFile("no file");
  EXPECT_FALSE(fs::exists(TraceFile()));

  // Capture begins before the start because the start itself writes to the terminal: KeldInit
  // reads "DEBUG" while the POPUP mode of the first start still runs.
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

TEST_F(DebugTrace, EntriesOfTwoProgramsWritingAtOnceStayWhole) {
  StartWith("FILE");
  constexpr int kPrograms = 2, kEach = 200;
  // The pipe serves as a starting gate. Nothing is ever written to it; read returns once the last
  // write end is closed, so both children wait until the parent has forked them and let go of its
  // own end.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> programs;
  for (int p = 0; p < kPrograms; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Without this the child would hold a write end itself and its read would never see the end
      // of the pipe.
      close(gate[1]);
      char go;
      (void)!read(gate[0], &go, 1);  // both start together
      const std::string entry = EntryOf(p);
      for (int i = 0; i < kEach; ++i) CKeldModule::SpecialDebugLogToFile(entry.c_str());
      // _exit skips destructors and exit handlers, so the child's copy of the fixture does not
      // tear down the tree that the parent still uses.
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
  // Two writers of 200 entries give exactly A=200 and B=200. A torn entry would add a '?' key, and
  // a lost one would lower a count.
  EXPECT_EQ(WholeEntries(TempTree::ReadFile(TraceFile())), (std::map<char, int>{{'A', kEach}, {'B', kEach}}));
}
