// Module file names, the user, the computer and the session, as the system has them.
#include <OstrelKeld/classlib/ModuleState.h>

#include "platform/os/ModuleFileName.h"
#include "platform/os/SystemInfo.h"
#include "platform/os/WholeWrite.h"

#include "WinTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Only its address matters: it lies inside the running program's image without being the module's
// handle.
const char kAnchor = 0;

// A cap no test here reaches.
constexpr std::size_t kRoomy = std::size_t(1) << 30;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TEST(WindowsModuleFileName, HostModulesAndAddressesInsideThemNameTheirFiles) {
  char system[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, system, sizeof system), 0u);
  const std::string exe = GetModuleFilePath(nullptr).str();
  EXPECT_EQ(exe, system);
  EXPECT_EQ(Lower(exe.substr(exe.size() - 4)), ".exe");
  // The library's resource context is an address inside it; here the library is
  // linked into the program.
  EXPECT_EQ(GetModuleFilePath(reinterpret_cast<HMODULE>(const_cast<char*>(&kAnchor))).str(), exe);
  // Its own handle, as resource lookups need it: the program's, which it is linked into.
  EXPECT_EQ(AfxGetStaticModuleState()->m_hCurrentInstanceHandle, GetModuleHandleA(nullptr));
  EXPECT_EQ(AfxGetStaticModuleState()->m_hCurrentResourceHandle, GetModuleHandleA(nullptr));
  // The folder keeps its trailing backslash: "C:\t\a.exe" gives "C:\t\".
  EXPECT_EQ(GetModuleFolderA(nullptr).str(), exe.substr(0, exe.find_last_of('\\') + 1));

  HMODULE library = LoadLibraryA(KELDVI_MULTI);
  ASSERT_NE(library, nullptr);
  // An exported function's address lies somewhere inside the library and is not its base, so the
  // lookup has to find the module that contains it.
  FARPROC inside = GetProcAddress(library, "keld_version_fixture");
  ASSERT_NE(inside, nullptr);
  const std::string dll = GetModuleFilePath(reinterpret_cast<HMODULE>(inside)).str();
  EXPECT_EQ(Lower(dll.substr(dll.find_last_of('\\') + 1)), "libkeldvi_multi.dll");
  EXPECT_EQ(GetModuleFilePath(library).str(), dll);
  // Released only after the last lookup, since an address can be traced to its file only while the
  // library is mapped.
  FreeLibrary(library);

  // Windows maps no module this low in the address space, so the lookup fails with an empty name
  // and an error code.
  EXPECT_EQ(GetModuleFilePath(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x10))).str(), "");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(WindowsSystemInfo, UserAndComputerAreTheSessions) {
  char user[UNLEN + 1] = {};
  DWORD size = sizeof user;
  ASSERT_TRUE(GetUserNameA(user, &size));
  EXPECT_EQ(Lower(user), Lower(EnvOr("USERNAME", "unset")));
  char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  // Set again because GetUserNameA has replaced the buffer size with the length of the user's
  // name.
  size = sizeof computer;
  ASSERT_TRUE(GetComputerNameA(computer, &size));
  EXPECT_EQ(Lower(computer), Lower(EnvOr("COMPUTERNAME", "unset")));
  EXPECT_FALSE(IsRemoteSession()) << "a local session";
}

TEST(WindowsWholeWrite, BlocksAppendedAtOnceStayWhole) {
  WinTempFolder temp;
  const std::string file = temp.Path("trace.txt");
  ASSERT_TRUE(ReplaceWithWholeBlock(file.c_str(), "banner\n"));
  // Four writers at once, each block a line of its own letter.
  std::vector<std::thread> writers;
  for (char letter : {'a', 'b', 'c', 'd'})
    writers.emplace_back([&file, letter] {
      const std::string block = std::string(5000, letter) + "\n";
      for (int i = 0; i < 150; ++i) AppendWholeBlock(file.c_str(), block, kRoomy);
    });
  for (std::thread& writer : writers) writer.join();
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "banner");
  int lines = 0;
  while (std::getline(in, line)) {
    EXPECT_TRUE(line.size() == 5000 && line.find_first_not_of(line[0]) == std::string::npos)
        << "a block split at " << line.find_first_not_of(line[0]);
    ++lines;
  }
  EXPECT_EQ(lines, 600);
  ASSERT_TRUE(ReplaceWithWholeBlock(file.c_str(), "new"));
  std::ifstream again(file, std::ios::binary);
  std::stringstream all;
  all << again.rdbuf();
  EXPECT_EQ(all.str(), "new");
  EXPECT_FALSE(AppendWholeBlock(temp.Path("missing\\folder\\x.txt").c_str(), "x", kRoomy));
}

TEST(WindowsWholeWrite, NothingButAPlainFileWithOneNameIsWritten) {
  WinTempFolder temp;
  const std::string target = temp.Path("secret.txt");
  ASSERT_TRUE(ReplaceWithWholeBlock(target.c_str(), "secret"));
  // A second name of the file and a device are refused; the file stays as it was.
  // (Wine shows a Unix link to a file as the file itself, so a planted link can
  // only be shown refused on Windows.)
  ASSERT_TRUE(CreateHardLinkA(temp.Path("second.txt").c_str(), target.c_str(), nullptr));
  EXPECT_FALSE(AppendWholeBlock(temp.Path("second.txt").c_str(), "planted", kRoomy));
  EXPECT_FALSE(ReplaceWithWholeBlock(temp.Path("second.txt").c_str(), "planted"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(DeleteFileA(temp.Path("second.txt").c_str()));
  EXPECT_FALSE(AppendWholeBlock(temp.Path("NUL").c_str(), "x", kRoomy));
  EXPECT_EQ(ReadAll(target), "secret");
  // The file itself, once it has one name again, is written.
  EXPECT_TRUE(AppendWholeBlock(target.c_str(), "!", kRoomy));
  EXPECT_EQ(ReadAll(target), "secret!");
}

TEST(WindowsWholeWrite, AFilePastItsCapKeepsItsNewestLines) {
  WinTempFolder temp;
  const std::string file = temp.Path("trace.txt");
  constexpr std::size_t kCap = 64 * 1024;
  const std::string pad(40, '.');
  for (int i = 0; i < 3000; ++i)
    ASSERT_TRUE(AppendWholeBlock(file.c_str(), "line " + pad + std::to_string(i) + "\r\n", kCap));
  const std::string text = ReadAll(file);
  EXPECT_LE(text.size(), kCap);
  EXPECT_GE(text.size(), kCap / 4);
  EXPECT_EQ(text.rfind("line ", 0), 0u) << "starts with a whole line";
  EXPECT_EQ(text.substr(text.size() - 6), "2999\r\n");
}
