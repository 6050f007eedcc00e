// The debug trace as a host sees it: switched by the application's "DEBUG"
// setting at initialisation, a trace file in the documents, message boxes on the
// terminal.
#include "DebugTraceFixture.h"

TEST_F(DebugTrace, OffLeavesNoFileAndNoBox) {
  // Mode names match by case: "popup" and "file" switch nothing on, though "POPUP" and "FILE" do.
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
  // A lone "\n" inside an entry is written as "\r\n", and the entry is closed by "\r\n\r\n". So
  // "two\nlines" ends up as "two\r\nlines\r\n\r\n".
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
  // Asking for the setting and for the file name adds no entry, which is why the file still equals
  // the bare banner on the next line.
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

TEST_F(DebugTrace, ModesAreStoredAndReadPerApplication) {
  // Both start as true so that the false values checked below must have been written by the call.
  bool file = true, popup = true;
  module.GetLogModesExternal("Brakvell", file, popup);
  EXPECT_FALSE(file);
  EXPECT_FALSE(popup);
  struct Case {
    bool file, popup;
    const char* stored;
  } cases[] = {{true, true, "POPUPPLUSFILE"}, {true, false, "FILE"}, {false, true, "POPUP"}, {false, false, ""}};
  // The name is spelled three ways on purpose: stored as "brakvell", read back as "Brakvell" and
  // "BRAKVELL". They reach the same setting, so application names ignore case. The row with both
  // modes off must stay last, because the store is inspected after the loop for having no "DEBUG"
  // left.
  for (const Case& c : cases) {
    EXPECT_TRUE(module.SetLogModesExternal("brakvell", c.file, c.popup));
    EXPECT_EQ(module.GetRegistryTHISAPPExternal("Brakvell", "DEBUG"), c.stored);
    module.GetLogModesExternal("BRAKVELL", file, popup);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(popup, c.popup);
  }
  std::string store = TempTree::ReadFile(tree.Path("appdata/WinVornSys/BRK.keldf"));
  EXPECT_EQ(store.find("DEBUG"), std::string::npos);  // removed, not stored empty

  // An unknown application reads as both modes off, and storing modes for it is refused with
  // false.
  module.GetLogModesExternal("No Such Program", file, popup);
  EXPECT_FALSE(file || popup);
  EXPECT_FALSE(module.SetLogModesExternal("No Such Program", true, true));
}

TEST_F(DebugTrace, TheRunningModeChangesOnlyAtTheNextStart) {
  StartWith("FILE");
  // Storing the modes changes the setting but not the mode already running. The write is therefore
  // traced itself, which is where the "Os Version is 9" entry ahead of "still traced" comes from.
  EXPECT_TRUE(module.SetLogModesExternal("Brakvell", false, false));
  CKeldModule::SpecialDebugLogToFile("still traced");
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), std::string(kBanner) + "Os Version is 9\r\n\r\nstill traced\r\n\r\n");
}

TEST_F(DebugTrace, FileNames) {
  EXPECT_EQ(module.GetLogFilenameExternal("Brakvell"), TraceFile().c_str());
  EXPECT_EQ(module.GetLogFilenameExternal(""), tree.Path("documents/SpecialDebug_.txt").c_str());
  // A relative documents folder is not accepted, and the name comes back empty instead of being
  // resolved against the current directory.
  setenv("KELD_DOCUMENTS", "relative", 1);
  EXPECT_EQ(module.GetLogFilenameExternal("Brakvell"), "");
}

TEST_F(DebugTrace, AnUnwritableTraceLosesTheEntrySilently) {
  StartWith("FILE");
  // Documents the shell cannot provide: the trace resolves nothing and writes nothing.
  TempTree::WriteFile(tree.Path("blocker"), "file");
  // "blocker" is a regular file, so no folder can be created beneath it, whatever rights the test
  // runs with.
  setenv("KELD_DOCUMENTS", tree.Path("blocker/docs").c_str(), 1);
  CKeldModule::SpecialDebugLogToFile("lost");
  // TraceFile() is built from the tree and not from KELD_DOCUMENTS, so this still looks at the
  // file the start created and shows that "lost" did not reach it.
  EXPECT_EQ(TempTree::ReadFile(TraceFile()), kBanner);
  // The trace file itself cannot be opened.
  setenv("KELD_DOCUMENTS", tree.Path("documents").c_str(), 1);
  fs::remove(TraceFile());
  // A directory in the file's place makes opening it for writing fail even for a privileged user,
  // which removing write permission would not.
  fs::create_directory(TraceFile());
  CKeldModule::SpecialDebugLogToFile("lost too");
  EXPECT_TRUE(fs::is_directory(TraceFile()));
}

TEST_F(DebugTrace, EntriesOfThreadsWritingAtOnceStayWhole) {
  StartWith("FILE");
  // Eight threads with 50 entries of 5000 bytes make 400 entries competing for one file. An entry
  // is larger than a stdio buffer, so writing it without keeping other threads out could
  // interleave its pieces.
  constexpr int kThreads = 8, kEach = 50;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      const std::string entry = EntryOf(t);
      for (int i = 0; i < kEach; ++i) CKeldModule::SpecialDebugLogToFile(entry.c_str());
    });
  // The file is read after the joins, when no entry can still be under way.
  for (std::thread& w : writers) w.join();
  // Expects exactly the keys 'A' to 'H' with 50 each; comparing whole maps also rejects a '?' key
  // left by a torn entry.
  std::map<char, int> expected;
  for (int t = 0; t < kThreads; ++t) expected[static_cast<char>('A' + t)] = kEach;
  EXPECT_EQ(WholeEntries(TempTree::ReadFile(TraceFile())), expected);
}

