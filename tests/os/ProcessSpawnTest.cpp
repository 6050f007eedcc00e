#include "platform/os/LastError.h"
#include "platform/os/ProcessSpawn.h"

#include "FakePrograms.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Args expected;
};

// Blocks until path exists or a generous deadline passes; for a program that
// runs detached, which the test cannot wait for.
bool AppearsWithin(const std::string& path, std::chrono::seconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

// As the Windows C runtime splits a command line for a program's argv.
TEST(SplitCommandLine, FollowsTheWindowsRuntimeRules) {
  const SplitCase cases[] = {
      {"", {}},
      {" \t ", {}},
      {"a  b\tc", {"a", "b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\" x \"\"", {"", "x", ""}},
      {R"("say \"hi\"")", {"say \"hi\""}},
      {R"("C:\Prog\x" C:\Prog\y)", {"C:\\Prog\\x", "C:\\Prog\\y"}},
      // The apostrophe is an ordinary character.
      {"-in O'Brien.dat -out D'Arcy.dat", {"-in", "O'Brien.dat", "-out", "D'Arcy.dat"}},
      {R"('say "hi"' "it's")", {"'say", "hi'", "it's"}},
      {"'c d'", {"'c", "d'"}},
      // Backslashes are literal unless a quote follows them.
      {R"("\\server\share\file name.txt")", {R"(\\server\share\file name.txt)"}},
      {R"(\\server\share a\\)", {R"(\\server\share)", R"(a\\)"}},
      // 2n backslashes and a quote: n backslashes, and the quote groups.
      {R"("a\\" b)", {"a\\", "b"}},
      {R"(a\\\\"b c")", {R"(a\\b c)"}},
      // 2n+1 backslashes and a quote: n backslashes and a literal quote.
      {R"(a\"b c)", {"a\"b", "c"}},
      {R"(a\\\"b)", {R"(a\"b)"}},
      {R"('no \" escape')", {"'no", "\"", "escape'"}},
      // "" inside quotes is a literal quote, and the quoting goes on.
      {R"("a""b c" d)", {"a\"b c", "d"}},
      {R"("""")", {"\""}},
      // Only blanks and tabs separate; an unclosed quote runs to the end.
      {"one\ntwo", {"one\ntwo"}},
      {"one\r\ntwo three", {"one\r\ntwo", "three"}},
      {"\"open end", {"open end"}},
      {R"("tail\)", {"tail\\"}},
      {"; rm -rf ~", {";", "rm", "-rf", "~"}},
      {"$(id) `id` $HOME * ~ a|b>c", {"$(id)", "`id`", "$HOME", "*", "~", "a|b>c"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.expected) << c.text;
  EXPECT_TRUE(SplitCommandLine(nullptr).empty());
}

TEST(StartProgram, ReportsWhyAProgramCannotStart) {
  TempTree tree;
  std::string plain = tree.Path("plain");
  WriteScript(plain, "exit 0\n", 0644);
  DWORD pid = 1;
  EXPECT_EQ(StartProgram(tree.Path("missing").c_str(), {}, nullptr, &pid), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(pid, 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(StartProgram(plain.c_str(), {}, nullptr, &pid), ERROR_ACCESS_DENIED);
  EXPECT_EQ(StartProgram("keld-no-such-program-on-path", {}, nullptr, &pid), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(StartProgram("", {}, nullptr, &pid), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(NoChildLeft());
}

TEST(StartProgram, AUserOutOfProcessesGetsNoProcSlots) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as a user with a process limit";
  // Root is exempt from the limit: the child becomes an ordinary user allowed none.
  const pid_t child = fork();
  if (child == 0) {
    const rlimit none{0, 0};
    if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0 ||
        setrlimit(RLIMIT_NPROC, &none) != 0)
      _exit(2);
    DWORD pid = 0;
    bool ended = false;
    const bool spawned = StartProgram("/bin/true", {}, nullptr, &pid) == ERROR_NO_PROC_SLOTS;
    const bool detached = RunProgramFor("/bin/true", {}, nullptr, 0, &ended) == ERROR_NO_PROC_SLOTS;
    _exit(spawned && detached && GetLastError() == ERROR_NO_PROC_SLOTS ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(FormatSystemMessage(ERROR_NO_PROC_SLOTS), "The system cannot start another process at this time.\r\n");
}

TEST(RunProgram, PassesHostileArgumentsVerbatimAndWaits) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = WriteArgvRecorder(tree.Path("recorder"), record, "exit 3\n");
  Args args = {"; rm -rf ~", "$(id)", "`id`", "$HOME", "*", "a\nb", "", "'\"\\"};
  DWORD exitCode = 0;
  ASSERT_EQ(RunProgram(program.c_str(), args, true, &exitCode), ERROR_SUCCESS);
  EXPECT_EQ(exitCode, 3u);
  Args expected = {program};
  expected.insert(expected.end(), args.begin(), args.end());
  EXPECT_EQ(ReadArgv(record), expected);
  EXPECT_TRUE(NoChildLeft());
}

TEST(RunProgram, FindsBareNamesOnPathAndStartsInTheGivenFolder) {
  TempTree tree;
  std::string record = tree.Path("argv");
  WriteArgvRecorder(tree.Path("bin/keld-recorder"), record, "pwd > '" + tree.Path("pwd") + "'\n");
  PutFirstOnPath(tree.Path("bin"));
  std::filesystem::create_directories(tree.Path("work"));
  DWORD pid = 0, exitCode = 1;
  ASSERT_EQ(StartProgram("keld-recorder", {"x"}, tree.Path("work").c_str(), &pid), ERROR_SUCCESS);
  ASSERT_NE(pid, 0u);
  EXPECT_TRUE(WaitForProgram(pid, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  // The kernel hands the script to its interpreter by the path PATH led to.
  EXPECT_EQ(ReadArgv(record), (Args{tree.Path("bin/keld-recorder"), "x"}));
  EXPECT_EQ(TempTree::ReadFile(tree.Path("pwd")), std::filesystem::canonical(tree.Path("work")).string() + "\n");
  // Reaped once: a second wait finds no such child.
  EXPECT_FALSE(WaitForProgram(pid, &exitCode));
  EXPECT_TRUE(NoChildLeft());
}

// Root in a folder anyone may write must not run another user's keldtool there.
TEST(StartProgram, ABareNameIsSoughtOnPathOnlyNeverInTheCurrentFolder) {
  TempTree tree;
  const std::string planted = tree.Path("planted-ran");
  WriteScript(tree.Path("work/keldtool"), "touch '" + planted + "'\n");
  WriteScript(tree.Path("bin/keldtool-on-path"), "touch '" + tree.Path("path-ran") + "'\n");
  const std::filesystem::path before = std::filesystem::current_path();
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  std::filesystem::current_path(tree.Path("work"));
  const struct {
    const char* path;  // nullptr: unset
    DWORD expected;
  } cases[] = {
      {"/usr/bin:/bin", ERROR_FILE_NOT_FOUND},
      {":/usr/bin", ERROR_FILE_NOT_FOUND},       // an empty entry first
      {"/usr/bin::/bin", ERROR_FILE_NOT_FOUND},  // between
      {"/usr/bin:", ERROR_FILE_NOT_FOUND},       // last
      {"", ERROR_FILE_NOT_FOUND},
      {nullptr, ERROR_FILE_NOT_FOUND},
      {".:/usr/bin", ERROR_SUCCESS},  // the user's own choice
  };
  for (const auto& c : cases) {
    if (c.path)
      setenv("PATH", c.path, 1);
    else
      unsetenv("PATH");
    DWORD pid = 0, exitCode = 1;
    const DWORD result = StartProgram("keldtool", {}, nullptr, &pid);
    EXPECT_EQ(result, c.expected) << (c.path ? c.path : "(unset)");
    if (result == ERROR_SUCCESS) {
      EXPECT_TRUE(WaitForProgram(pid, &exitCode));
      EXPECT_TRUE(std::filesystem::exists(planted));
      std::filesystem::remove(planted);
    } else {
      EXPECT_FALSE(std::filesystem::exists(planted)) << (c.path ? c.path : "(unset)");
    }
  }
  // A name on PATH runs, from any folder, also with a relative PATH entry.
  setenv("PATH", "../bin:/usr/bin:/bin", 1);
  DWORD pid = 0, exitCode = 1;
  EXPECT_EQ(StartProgram("keldtool-on-path", {}, tree.Path("bin").c_str(), &pid), ERROR_SUCCESS);
  EXPECT_TRUE(WaitForProgram(pid, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(std::filesystem::exists(tree.Path("path-ran")));
  setenv("PATH", savedPath.c_str(), 1);
  std::filesystem::current_path(before);
  EXPECT_TRUE(NoChildLeft());
}

TEST(RunProgram, ResetsSignalsTheHostIgnores) {
  TempTree tree;
  // A non-interactive shell keeps a signal that was ignored when it started; with
  // the defaults restored it dies of its own SIGINT.
  std::string program = WriteScript(tree.Path("self-interrupt"), "kill -INT $$\nexit 0\n");
  std::signal(SIGINT, SIG_IGN);
  DWORD exitCode = 0;
  ASSERT_EQ(RunProgram(program.c_str(), {}, true, &exitCode), ERROR_SUCCESS);
  std::signal(SIGINT, SIG_DFL);
  EXPECT_EQ(exitCode, 128u + SIGINT);
}

TEST(RunProgram, DetachedProgramsLeaveNoChildBehind) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = WriteArgvRecorder(tree.Path("recorder"), record + ".tmp",
                                          "mv '" + record + ".tmp' '" + record + "'\n");
  ASSERT_EQ(RunProgram(program.c_str(), {"$(id)"}, false), ERROR_SUCCESS);
  EXPECT_TRUE(NoChildLeft());
  ASSERT_TRUE(AppearsWithin(record, std::chrono::seconds(20)));
  EXPECT_EQ(ReadArgv(record), (Args{program, "$(id)"}));

  EXPECT_EQ(RunProgram(tree.Path("missing").c_str(), {}, false), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(NoChildLeft());
}
