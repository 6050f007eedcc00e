// Programs started on Windows get their arguments as given: the command line is
// quoted so that the program's runtime splits it back, and no shell reads it.
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellExecute.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The echo file holds a NUL after each argument, so an empty argument is a lone NUL and still
// counts: "two", NUL, NUL gives {"two", ""}. Bytes after the last NUL are dropped, and a file that
// cannot be opened gives an empty list.
std::vector<std::string> Echoed(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<std::string> args;
  std::string text = bytes.str(), current;
  for (char c : text) {
    if (c) {
      current += c;
    } else {
      args.push_back(current);
      current.clear();
    }
  }
  return args;
}

class Launch : public testing::Test {
protected:
  // These three members depend on their order. The folder must exist before a path in it is named,
  // and the path before the setting points to it. Destruction runs the other way, so the setting
  // is restored before the folder is removed.
  WinTempFolder m_temp;
  std::string m_echoFile = m_temp.Path("echo.bin");
  ScopedEnv m_echo{"KELD_ECHO_FILE", m_echoFile.c_str()};
};

// Backslashes are special to the runtime's splitting only before a quote. "C:\a b\" needs quotes
// for its space, so its last backslash has to be doubled, or it would escape the closing quote.
// The empty and the all-blank argument vanish if they are not quoted.
const std::vector<std::string> kHardArguments = {
    "plain",        "two words",     "",          "tab\there",       "quote\"inside",     "trailing\\",
    "C:\\a b\\",    "\\\\host\\share", "back\\\\\"q", "a\"b c\"d",      "O'Brien.txt",       "%PATH%",
    "&|<>^ (x)",    "\"",            "\\\"",      "line\nfeed",      "ends in quote\"",   "   "};

}  // namespace

TEST_F(Launch, AStartedProgramGetsItsArgumentsUnchanged) {
  DWORD processId = 0;
  ASSERT_EQ(StartProgram(KELD_ARGUMENT_ECHO, kHardArguments, nullptr, &processId), ERROR_SUCCESS);
  ASSERT_NE(processId, 0u);
  DWORD exitCode = 0;
  ASSERT_TRUE(WaitForProgram(processId, &exitCode));
  // The echo program ends with 7, which differs from the 0 set above, so the code must really have
  // come from the process.
  EXPECT_EQ(exitCode, 7u);
  EXPECT_EQ(Echoed(m_echoFile), kHardArguments);
  EXPECT_FALSE(WaitForProgram(processId, &exitCode)) << "waited for once";
}

TEST_F(Launch, ABareNameIsFoundOnThePath) {
  std::string program = KELD_ARGUMENT_ECHO;
  const std::string folder = program.substr(0, program.find_last_of("/\\"));
  // The program's folder goes in front of the old PATH, which comes back when the test ends. The
  // cut above accepts either slash, as the path may be written with both.
  ScopedEnv path("PATH", (folder + ";" + EnvOr("PATH")).c_str());
  DWORD exitCode = 0;
  ASSERT_EQ(RunProgram("keld_argument_echo", {"found by name"}, true, &exitCode), ERROR_SUCCESS);
  EXPECT_EQ(exitCode, 7u);
  EXPECT_EQ(Echoed(m_echoFile), std::vector<std::string>{"found by name"});
}

TEST_F(Launch, ABoundedRunTellsWhetherTheProgramEnded) {
  // Both results start at values the checks below reject, so the call has to write them.
  bool ended = false;
  DWORD exitCode = 0;
  ASSERT_EQ(RunProgramFor(KELD_ARGUMENT_ECHO, {"x y"}, m_temp.Root().c_str(), 20000, &ended, &exitCode),
            ERROR_SUCCESS);
  EXPECT_TRUE(ended);
  EXPECT_EQ(exitCode, 7u);
  EXPECT_EQ(Echoed(m_echoFile), std::vector<std::string>{"x y"});
}

TEST_F(Launch, AMissingProgramOrAStrangeIdFails) {
  // Starts at 1 so that the 0 expected below shows that a failed start clears the id.
  DWORD processId = 1;
  EXPECT_EQ(StartProgram(m_temp.Path("missing.exe").c_str(), {}, nullptr, &processId),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(processId, 0u);
  EXPECT_EQ(StartProgram("", {}, nullptr, &processId), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A quote would end the program's quoting and start arguments of its own.
  const std::string smuggled = std::string(KELD_ARGUMENT_ECHO) + "\" \"extra";
  EXPECT_EQ(StartProgram(smuggled.c_str(), {}, nullptr, &processId), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_FALSE(Exists(m_echoFile)) << "nothing started";
  EXPECT_FALSE(WaitForProgram(GetCurrentProcessId(), nullptr)) << "not a child";
}

TEST_F(Launch, TheShellGivesAProgramItsParametersAsTheRuntimeSplitsThem) {
  const char* parameters = "one \"two three\" C:\\path\\ \"with \\\"quote\\\"\" %TEMP%";
  DWORD processId = 0;
  ASSERT_TRUE(ShellExecuteDefaultA(KELD_ARGUMENT_ECHO, parameters, &processId)) << GetLastError();
  ASSERT_NE(processId, 0u);
  DWORD exitCode = 0;
  ASSERT_TRUE(WaitForProgram(processId, &exitCode));
  EXPECT_EQ(exitCode, 7u);
  // Compared with the library's own splitter and then with a written list, so that a mistake
  // shared by the splitter and the launch still shows.
  EXPECT_EQ(Echoed(m_echoFile), SplitCommandLine(parameters));
  EXPECT_EQ(Echoed(m_echoFile),
            (std::vector<std::string>{"one", "two three", "C:\\path\\", "with \"quote\"", "%TEMP%"}));

  EXPECT_FALSE(ShellExecuteDefaultA(m_temp.Path("missing.txt").c_str(), nullptr, &processId));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
