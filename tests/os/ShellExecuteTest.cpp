#include "platform/os/LastError.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellExecute.h"

#include "FakePrograms.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

using Args = std::vector<std::string>;

// A private tree whose bin/ holds a fake xdg-open, first on PATH, that records its
// arguments and exits with the status in $FAKE_OPEN_STATUS.
class ShellOpen : public ::testing::Test {
protected:
  // PATH must be saved before PutFirstOnPath changes it, or TearDown would restore the altered
  // one. When PATH is unset, m_path keeps its default and TearDown sets that.
  void SetUp() override {
    if (const char* path = std::getenv("PATH")) m_path = path;
    // The shell expands the status when the opener runs, not when the script is written, so a test
    // can change the exit between calls with setenv alone.
    m_opener = WriteArgvRecorder(m_tree.Path("bin/xdg-open"), Record(), "exit ${FAKE_OPEN_STATUS:-0}\n");
    PutFirstOnPath(m_tree.Path("bin"));
    // A status left by an earlier test in this process, such as the "4" of the exit mapping test,
    // would otherwise make the opener fail here. Unset means exit 0.
    unsetenv("FAKE_OPEN_STATUS");
  }
  // The next test of this process starts from the PATH this one found.
  void TearDown() override { setenv("PATH", m_path.c_str(), 1); }
  std::string Record() const { return m_tree.Path("opened"); }
  // What the opener was given after its own name; empty when it did not run.
  Args Opened() const {
    // An empty record is returned as it is, because begin() + 1 of an empty vector is not a valid
    // iterator.
    Args argv = ReadArgv(Record());
    return argv.empty() ? argv : Args(argv.begin() + 1, argv.end());
  }
  // ShellExecuteA returns a number dressed as a handle: above 32 is success, and the SE_ERR codes
  // lie at or below 32. Hence the tests compare integers.
  static std::intptr_t Open(const char* target, const char* verb = "open") {
    return reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, verb, target, nullptr, nullptr, SW_SHOWNORMAL));
  }

  TempTree m_tree;
  // Kept so that a test can overwrite the script in place and still have it found on PATH.
  std::string m_opener;
  std::string m_path = "/usr/bin:/bin";
};

}  // namespace

// One argument, never a shell's words; an address goes escaped as the web check
// sends it, a file's name as it is.
TEST_F(ShellOpen, HandsTheTargetToTheOpenerAsOneArgument) {
  struct Case {
    const char* target;
    const char* opened;
  } cases[] = {
      {"http://h.example/a b?q=$(id);rm -rf ~", "http://h.example/a%20b?q=$(id);rm%20-rf%20~"},
      {"www.h.example/software/Keld Bench/description.asp", "http://www.h.example/software/Keld%20Bench/description.asp"},
      {"http://h.example/\"<tab>\t|\xC3\xA9", "http://h.example/%22%3Ctab%3E%09%7C%C3%A9"},
      {"http://h.example/already%20escaped", "http://h.example/already%20escaped"},
  };
  for (const Case& c : cases) {
    EXPECT_GT(Open(c.target), 32) << c.target;
    EXPECT_EQ(Opened(), (Args{c.opened})) << c.target;
  }
  TempTree::WriteFile(m_tree.Path("a b.txt"), "notes\n");
  EXPECT_GT(Open(m_tree.Path("a b.txt").c_str()), 32);
  EXPECT_EQ(Opened(), (Args{m_tree.Path("a b.txt")}));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ShellOpen, CompletesWwwTargetsAndGuardsOptionLikeNames) {
  EXPECT_GT(Open("www.ostrel.example/page"), 32);
  EXPECT_EQ(Opened(), (Args{"http://www.ostrel.example/page"}));
  EXPECT_GT(Open("WWW.ostrel.example"), 32);
  EXPECT_EQ(Opened(), (Args{"http://WWW.ostrel.example"}));
  EXPECT_GT(Open("--help"), 32);
  EXPECT_EQ(Opened(), (Args{"./--help"}));
  EXPECT_GT(Open("www.x.example", nullptr), 32);  // no verb is "open"
}

TEST_F(ShellOpen, MapsTheOpenersExitToTheShellsCodes) {
  // For xdg-open, 2 means a missing file and 3 a missing tool. Statuses 1 and 4 are expected to
  // share one shell code.
  const struct {
    const char* status;
    std::intptr_t result;
  } cases[] = {{"1", SE_ERR_ASSOCINCOMPLETE}, {"2", SE_ERR_FNF}, {"3", SE_ERR_NOASSOC}, {"4", SE_ERR_ASSOCINCOMPLETE}};
  for (const auto& c : cases) {
    setenv("FAKE_OPEN_STATUS", c.status, 1);
    EXPECT_EQ(Open("/no/such/document.pdf"), c.result) << "exit " << c.status;
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ShellOpen, RefusesWhatItCannotOpen) {
  EXPECT_EQ(Open("http://h.example/", "print"), SE_ERR_NOASSOC);
  EXPECT_EQ(Open(""), SE_ERR_FNF);
  EXPECT_EQ(Open(nullptr), SE_ERR_FNF);
  // One check covers the three calls above: each must be refused before the opener is started.
  EXPECT_TRUE(Opened().empty());
  // No opener on PATH at all.
  setenv("PATH", m_tree.Path("empty").c_str(), 1);
  EXPECT_EQ(Open("http://h.example/"), SE_ERR_NOASSOC);
}

TEST_F(ShellOpen, DoesNotHangOnAnOpenerThatKeepsRunning) {
  // Without a desktop, xdg-open runs the browser in the foreground.
  std::string pidFile = m_tree.Path("opener.pid");
  // exec keeps the shell's process ID, so the number written by echo $$ is also that of the sleep,
  // which the end of the test can signal.
  WriteScript(m_opener, "echo $$ > '" + pidFile + "'\nexec sleep 60\n");
  EXPECT_GT(Open("http://h.example/"), 32);
  pid_t opener = 0;
  std::ifstream(pidFile) >> opener;
  // The ID stays 0 when the file is missing or empty. Stopping here matters because kill with 0
  // would signal the test's own process group.
  ASSERT_GT(opener, 0);
  // Signal 0 delivers nothing and only asks whether the process exists.
  EXPECT_EQ(kill(opener, 0), 0) << "the opener is still at work";
  EXPECT_TRUE(NoChildLeft());
  kill(opener, SIGTERM);
}

TEST_F(ShellOpen, MissingWorkingFolderIsAPathError) {
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", "http://h.example/", nullptr,
                                                          m_tree.Path("gone").c_str(), SW_SHOW)),
            SE_ERR_PNF);
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ShellOpen, DefaultActionRunsProgramsAndOpensDocuments) {
  std::string document = m_tree.Path("report.txt");
  TempTree::WriteFile(document, "figures\n");
  // Starts at 1 so that the 0 expected below can only have been written by the call.
  DWORD pid = 1;
  ASSERT_TRUE(ShellExecuteDefaultA(document.c_str(), "ignored", &pid));
  EXPECT_EQ(pid, 0u);  // the opener has already done its work
  EXPECT_EQ(Opened(), (Args{document}));

  std::string record = m_tree.Path("argv");
  // The program lies in bin/, which is first on PATH, so its full path and its bare name must both
  // start it, with the full path as argv[0].
  std::string program = WriteArgvRecorder(m_tree.Path("bin/keld-tool"), record);
  for (const char* name : {program.c_str(), "keld-tool"}) {
    ASSERT_TRUE(ShellExecuteDefaultA(name, "-x \"two words\"", &pid)) << name;
    ASSERT_NE(pid, 0u);
    // The record is complete only once the program has ended, so the wait comes before the read.
    EXPECT_TRUE(WaitForProgram(pid, nullptr));
    EXPECT_EQ(ReadArgv(record), (Args{program, "-x", "two words"}));
  }

  setenv("FAKE_OPEN_STATUS", "3", 1);
  EXPECT_FALSE(ShellExecuteDefaultA(document.c_str(), nullptr, &pid));
  EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
  EXPECT_TRUE(NoChildLeft());
}

// A URI of any scheme is the opener's, which knows what handles it; a drive letter
// or a file with a colon in its name is not a URI.
TEST_F(ShellOpen, DefaultActionHandsUrisToTheOpener) {
  const std::string uris[] = {
      "mailto:support@ostrelkeld.example",
      "MAILTO:support@ostrelkeld.example?subject=Keld%20licence",
      "http://h.example/x",
      "news:comp.lang.c++",
      "web+keld.v2-x:item",
      "urn:isbn:0-00-000000-0",
  };
  for (const std::string& uri : uris) {
    DWORD pid = 1;
    EXPECT_TRUE(ShellExecuteDefaultA(uri.c_str(), "ignored", &pid)) << uri;
    EXPECT_EQ(pid, 0u);
    EXPECT_EQ(Opened(), (Args{uri})) << uri;
    // Without this, a URI that never reached the opener could pass on the record of the one
    // before. After the last pass it also lets the empty check below speak for the file names
    // alone.
    std::filesystem::remove(Record());
  }
  // None of these counts as a URI: a one-letter scheme reads as a drive, "mailto:" has nothing
  // after its colon, and a scheme cannot begin with a digit or a dash.
  for (const char* file : {"C:\\Keld\\missing.exe", "c:x", "mailto:", "1tool:x", "-x:y"}) {
    DWORD pid = 1;
    EXPECT_FALSE(ShellExecuteDefaultA(file, nullptr, &pid)) << file;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << file;
  }
  EXPECT_TRUE(Opened().empty());

  // A scheme no handler takes.
  setenv("FAKE_OPEN_STATUS", "3", 1);
  EXPECT_FALSE(ShellExecuteDefaultA("keld-unknown:thing", nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_NO_ASSOCIATION);
  unsetenv("FAKE_OPEN_STATUS");

  // A file of the current folder named like a URI is that file.
  const std::filesystem::path before = std::filesystem::current_path();
  // The name must be relative to be mistaken for a URI, so the test moves into the tree and moves
  // back before it checks the result. The added "./" keeps the opener from reading "notes" as a
  // scheme.
  std::filesystem::current_path(m_tree.Root());
  TempTree::WriteFile(m_tree.Path("notes:2024.txt"), "figures\n");
  EXPECT_TRUE(ShellExecuteDefaultA("notes:2024.txt", nullptr, nullptr));
  std::filesystem::current_path(before);
  EXPECT_EQ(Opened(), (Args{"./notes:2024.txt"}));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ShellOpen, DefaultActionReportsFilesItCannotStart) {
  // Mode 0644 has no execute bit, so the file is found but may not be started.
  std::string script = WriteScript(m_tree.Path("script"), "exit 0\n", 0644);
  std::string elf = m_tree.Path("image");
  // The literal is split after \x7f because the E of ELF is a hex digit and would be read as part
  // of the escape.
  TempTree::WriteFile(elf, std::string("\x7f" "ELF\2\1\1", 7));
  const struct {
    std::string file;
    DWORD error;
  } cases[] = {
      {m_tree.Path("missing.exe"), ERROR_FILE_NOT_FOUND},
      {"keld-no-such-program", ERROR_FILE_NOT_FOUND},
      {m_tree.Path("missing/dir/prog"), ERROR_FILE_NOT_FOUND},
      {script, ERROR_ACCESS_DENIED},
      {elf, ERROR_ACCESS_DENIED},
      {"", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    DWORD pid = 1;
    EXPECT_FALSE(ShellExecuteDefaultA(c.file.c_str(), nullptr, &pid)) << c.file;
    EXPECT_EQ(GetLastError(), c.error) << c.file;
    EXPECT_EQ(pid, 0u);
  }
  EXPECT_TRUE(Opened().empty());
  EXPECT_TRUE(NoChildLeft());
}

// The default action of a bare name finds programs on PATH only: a program of the
// current folder is not started (not even through an empty PATH entry), while a
// document there is still opened.
TEST_F(ShellOpen, DefaultActionStartsNoProgramOfTheCurrentFolder) {
  const std::string planted = m_tree.Path("planted-ran");
  WriteScript(m_tree.Path("work/keldtool"), "touch '" + planted + "'\n");
  TempTree::WriteFile(m_tree.Path("work/notes.txt"), "figures\n");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(m_tree.Path("work"));
  for (const std::string& path : {m_tree.Path("bin") + ":/usr/bin", m_tree.Path("bin") + "::/usr/bin"}) {
    setenv("PATH", path.c_str(), 1);
    DWORD pid = 1;
    EXPECT_FALSE(ShellExecuteDefaultA("keldtool", nullptr, &pid)) << path;
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << path;
    EXPECT_EQ(pid, 0u);
  }
  EXPECT_TRUE(ShellExecuteDefaultA("notes.txt", nullptr, nullptr));
  std::filesystem::current_path(before);
  EXPECT_EQ(Opened(), (Args{"./notes.txt"}));
  EXPECT_FALSE(std::filesystem::exists(planted));
  EXPECT_TRUE(NoChildLeft());
}
