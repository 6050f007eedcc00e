/*
 * Runs LaunchAppAndWait and wwwOstrel against real child processes: small shell scripts written
 * into a private tree. The scripts leave evidence behind, either a marker file that shows they ran
 * to their end or a record of their arguments, and the tests read it once the call has returned. A
 * non-zero result means that something was started, whatever its exit code; zero goes with an
 * error text on stderr, which the fixture captures. Documents and mail addresses take another
 * path, through the fake xdg-open that SetUp puts on PATH.
 */
#include <OstrelKeld/OstrelKeld.h>

#include "FakePrograms.h"
#include "TempTree.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Args = std::vector<std::string>;
using ::testing::HasSubstr;

// A private tree with a fake xdg-open first on PATH that records what it opens.
// Standard input is /dev/null, so that a message box never waits for Enter.
class Launch : public ::testing::Test {
protected:
  void SetUp() override {
    int null = open("/dev/null", O_RDONLY);
    // Descriptor 0 becomes a copy of the null device, so the first descriptor can be closed
    // straight away.
    dup2(null, STDIN_FILENO);
    close(null);
    // The fake opener succeeds unless FAKE_OPEN_STATUS holds another exit status.
    WriteArgvRecorder(m_tree.Path("bin/xdg-open"), Opened(), "exit ${FAKE_OPEN_STATUS:-0}\n");
    PutFirstOnPath(m_tree.Path("bin"));
  }

  std::string Opened() const { return m_tree.Path("opened"); }

  // Runs LaunchAppAndWait and returns what it wrote to the terminal.
  std::string LaunchCapturing(const std::string& file, const char* parameters, unsigned long* result) {
    ::testing::internal::CaptureStderr();
    *result = m_module.LaunchAppAndWait(file.c_str(), parameters);
    // This also ends the capture. Googletest allows one stderr capture at a time, so every start
    // needs its matching end before the next launch.
    return ::testing::internal::GetCapturedStderr();
  }

  TempTree m_tree;
  CKeldModule m_module;
};

}  // namespace

TEST_F(Launch, ReturnsOnlyAfterTheProgramHasEnded) {
  std::string marker = m_tree.Path("ended");
  // The marker appears only after the two-second sleep, so finding it right after the call proves
  // the wait. Exiting with 1 shows that the result is not simply a success flag of the program.
  std::string program = WriteScript(m_tree.Path("slow"), "sleep 2\n: > '" + marker + "'\nexit 1\n");
  unsigned long result = 0;
  EXPECT_EQ(LaunchCapturing(program, nullptr, &result), "");
  EXPECT_NE(result, 0u);
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, AnyExitCodeEndsTheWaitAndIsHandedOn) {
  // 259 is STILL_ACTIVE on Windows; a shell truncates it, the wait must not care.
  for (const char* code : {"0", "42", "259"}) {
    std::string marker = m_tree.Path(std::string("ended-") + code);
    std::string program =
        WriteScript(m_tree.Path(std::string("exit-") + code), ": > '" + marker + "'\nexit " + code + "\n");
    unsigned long result = 0;
    EXPECT_EQ(LaunchCapturing(program, "", &result), "") << code;
    EXPECT_NE(result, 0u) << code;
    EXPECT_TRUE(std::filesystem::exists(marker)) << code;
    // No exit status can be 1000, so a launch that forgot to fill in the status would be noticed.
    unsigned long status = 1000;
    EXPECT_NE(m_module.LaunchAppAndWait(program.c_str(), "", &status), 0u) << code;
    // Only the low byte of an exit code survives: 259 & 0xFF is 3, while 0 and 42 stay as they
    // are.
    EXPECT_EQ(status, std::stoul(code) & 0xFF) << code;
  }
  unsigned long status = 1000;
  // The script sends SIGTERM to its own shell, so it ends without an exit code. The status then
  // follows the shell convention of 128 plus the signal number, 128 + 15 = 143.
  EXPECT_NE(m_module.LaunchAppAndWait(WriteScript(m_tree.Path("killed"), "kill -TERM $$\n").c_str(), "", &status), 0u);
  EXPECT_EQ(status, 128u + SIGTERM);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, ParametersReachTheProgramVerbatim) {
  std::string record = m_tree.Path("argv");
  std::string program = WriteArgvRecorder(m_tree.Path("bin/keld-recorder"), record);
  // The raw string needs its p delimiter because the text contains a parenthesis followed by a
  // double quote, which would end a plain raw literal.
  const char* parameters = R"p(; rm -rf ~ "$(id)" '`id`' $HOME * "say \"hi\"" C:\Prog\ | > out && x O'Brien D'Arcy)p";
  // Only double quotes group; apostrophes are characters like any other.
  const Args expected = {program, ";",   "rm",  "-rf", "~",  "$(id)", "'`id`'",    "$HOME",    "*",
                         "say \"hi\"", "C:\\Prog\\", "|", ">",   "out", "&&", "x",      "O'Brien", "D'Arcy"};
  // By path and by a bare name found on PATH.
  for (const std::string& file : {program, std::string("keld-recorder")}) {
    unsigned long result = 0;
    EXPECT_EQ(LaunchCapturing(file, parameters, &result), "");
    EXPECT_NE(result, 0u);
    // Even when started by its bare name, the recorder must see its full path first, since it was
    // found in the bin folder that SetUp put on PATH.
    EXPECT_EQ(ReadArgv(record), expected) << file;
  }
  EXPECT_FALSE(std::filesystem::exists(m_tree.Path("out")));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, ProgramsThatCannotStartShowTheErrorAndReturnZero) {
  // Mode 0644 leaves out the execute permission, which is what leads to error 5.
  std::string script = WriteScript(m_tree.Path("no-exec.sh"), "exit 0\n", 0644);
  // Made executable first and then overwritten with text that has no interpreter line, so the
  // launch fails on the file's format and not on its permissions.
  std::string garbage = WriteScript(m_tree.Path("garbage"), "", 0755);
  TempTree::WriteFile(garbage, "neither an image nor a script\n");
  // A program that is being written cannot be started.
  std::string busy = WriteScript(m_tree.Path("busy.sh"), "exit 0\n");
  // While this descriptor is open for writing, Linux refuses to execute the file. It has to stay
  // open until the cases have run, and O_CLOEXEC keeps it out of the children started meanwhile.
  const int writer = open(busy.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // One argument longer than the system takes (128 KiB).
  const std::string tooLong(200000, 'x');
  // The script without execute permission appears twice: with an oversized argument it must still
  // report error 5, so the permission problem takes precedence over the length.
  const struct {
    std::string file;
    std::string parameters;
    std::string code;
  } cases[] = {
      {m_tree.Path("missing"), "x", "Error code 2: The system cannot find the file specified."},
      {"keld-no-such-program", "x", "Error code 2"},
      {script, "x", "Error code 5: Access is denied."},
      {script, tooLong, "Error code 5: Access is denied."},
      {"/bin/true", tooLong, "Error code 206: The filename or extension is too long."},
      {garbage, "x", "Error code 193: " + garbage + " is not a valid Win32 application."},
      {busy, "x",
       "Error code 32: The process cannot access the file because it is being used by another process."},
  };
  for (const auto& c : cases) {
    unsigned long result = 1;
    std::string shown = LaunchCapturing(c.file, c.parameters.c_str(), &result);
    EXPECT_EQ(result, 0u) << c.file;
    EXPECT_THAT(shown, HasSubstr(c.file + " could not be opened.")) << c.file;
    EXPECT_THAT(shown, HasSubstr(c.code)) << c.file;
  }
  close(writer);
  // No failed start may fall back to the document opener, not even for the script that lacks
  // execute permission.
  EXPECT_FALSE(std::filesystem::exists(Opened()));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, DocumentsGoToTheOpenerWhichIsWaitedFor) {
  std::string document = m_tree.Path("notes.txt");
  TempTree::WriteFile(document, "not a program\n");
  // The recorder writes only after a pause, so the record proves the wait.
  std::string marker = m_tree.Path("opener-ended");
  // Replaces the recorder from SetUp with a slower one that also leaves a marker.
  WriteArgvRecorder(m_tree.Path("bin/xdg-open"), Opened(), "sleep 1\n: > '" + marker + "'\n");
  unsigned long result = 0;
  EXPECT_EQ(LaunchCapturing(document, "-p", &result), "");
  EXPECT_NE(result, 0u);
  EXPECT_TRUE(std::filesystem::exists(marker));
  // The "-p" is absent: parameters are meant for programs, and the opener is given the document
  // alone.
  EXPECT_EQ(ReadArgv(Opened()), (Args{m_tree.Path("bin/xdg-open"), document}));

  // A document nothing opens is reported like a program that cannot start.
  setenv("PATH", m_tree.Path("nothing").c_str(), 1);
  std::string shown = LaunchCapturing(document, nullptr, &result);
  EXPECT_EQ(result, 0u);
  EXPECT_THAT(shown, HasSubstr("could not be opened"));
  EXPECT_THAT(shown, HasSubstr("Error code 1155"));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, MailAddressesGoToTheOpener) {
  unsigned long result = 0;
  EXPECT_EQ(LaunchCapturing("mailto:support@ostrelkeld.example", nullptr, &result), "");
  EXPECT_NE(result, 0u);
  // The address reaches the opener whole, as a single argument, scheme included.
  EXPECT_EQ(ReadArgv(Opened()), (Args{m_tree.Path("bin/xdg-open"), "mailto:support@ostrelkeld.example"}));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(Launch, HomePageOpensSilently) {
  ::testing::internal::CaptureStderr();
  m_module.wwwOstrel();
  EXPECT_EQ(ReadArgv(Opened()), (Args{m_tree.Path("bin/xdg-open"), KELD_TEST_HOME_PAGE_URL}));
  setenv("PATH", m_tree.Path("nothing").c_str(), 1);
  // The capture spans both calls, so a missing opener must be passed over as quietly as a
  // successful one, unlike in LaunchAppAndWait.
  m_module.wwwOstrel();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(NoChildLeft());
}
