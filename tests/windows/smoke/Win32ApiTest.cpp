// The Win32 calls the Windows backends will rest on, checked under this Wine.
// Each test records what the system gave (RecordProperty shows in the XML output,
// and the values are printed for the log).
#include "LoopbackServers.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// RecordProperty ties the value to the test that is running; the same key used twice in one test
// keeps only the later value.
void Report(const std::string& key, const std::string& value)
{
    ::testing::Test::RecordProperty(key, value);
    std::printf("%s = %s\n", key.c_str(), value.c_str());
}

std::string ReadAll(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are stored; text mode would fold them to LF and hide
    // the line ends that the profile test looks for. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& text)
{
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the next system call opens it. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own under the prefix's temp folder, removed afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
        // The temp path already ends in a backslash, so the name follows directly. Process id and
        // test name together keep concurrent runs, and tests within one run, out of each other's
        // folders.
        m_dir = std::string(temp) + "keld-smoke-" + std::to_string(GetCurrentProcessId()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Fails if the folder already exists, so a test does not start among leftovers.
        ASSERT_TRUE(CreateDirectoryA(m_dir.c_str(), nullptr)) << GetLastError();
    }
    // Tests close their file handles before this runs, because an open handle that does not share
    // deletion would keep its file from being removed.
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Path(const char* name) const { return m_dir + "\\" + name; }

    std::string m_dir;
};

TEST(ShellFolders, CommonFoldersExistAfterCreateFlag)
{
    struct Case { int csidl; const char* name; } cases[] = {
        {CSIDL_COMMON_APPDATA, "CSIDL_COMMON_APPDATA"},
        {CSIDL_PROGRAM_FILES_COMMON, "CSIDL_PROGRAM_FILES_COMMON"},
        {CSIDL_PERSONAL, "CSIDL_PERSONAL"},
    };
    for (const Case& c : cases) {
        char path[MAX_PATH] = "";
        // The create flag makes a missing folder instead of failing, so the attribute checks below
        // can expect a real directory.
        ASSERT_EQ(SHGetFolderPathA(nullptr, c.csidl | CSIDL_FLAG_CREATE, nullptr,
                                   SHGFP_TYPE_CURRENT, path), S_OK) << c.name;
        Report(c.name, path);
        // Skips the drive letter: "C:\ProgramData" gives ":\" here, while a network or relative
        // path would not.
        EXPECT_EQ(std::string(path).substr(1, 2), ":\\") << c.name;
        DWORD attributes = GetFileAttributesA(path);
        // INVALID_FILE_ATTRIBUTES has every bit set, so the directory check below would also pass
        // for a missing path; this check rules that out.
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES) << c.name;
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY) << c.name;
    }
}

using Profile = TempFolder;

TEST_F(Profile, WrittenValueReadsBackCaseInsensitively)
{
    const std::string file = Path("settings.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Update", "LastCheck", "W0", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Update", "Url", "\"http://x/\"", file.c_str()));
    char value[64] = "";
    // Section and key differ in case from what was written. The result counts the characters
    // copied without the ending null, so "W0" gives 2.
    EXPECT_EQ(GetPrivateProfileStringA("UPDATE", "lastcheck", "none", value, sizeof value,
                                       file.c_str()), 2u);
    EXPECT_STREQ(value, "W0");
    // The value was written with quotes around it; the read strips that outer pair.
    GetPrivateProfileStringA("Update", "Url", "", value, sizeof value, file.c_str());
    Report("quoted value read back", value);
    EXPECT_STREQ(value, "http://x/");
    GetPrivateProfileStringA("Update", "Missing", "fallback", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "fallback");

    std::string bytes = ReadAll(file);
    std::string shown;
    // Spells out CR and LF so that the report shows the line ends on a single line.
    for (char ch : bytes)
        shown += ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
    Report("file bytes", shown);
    EXPECT_NE(bytes.find("[Update]\r\n"), std::string::npos);
}

TEST_F(Profile, ReadsAFileWithUnixLineEnds)
{
    const std::string file = Path("unix.ini");
    // The blanks around "=" and at the end of the value are there to be trimmed; the one inside
    // "spaced value" must survive.
    WriteAll(file, "[Main]\nKey = spaced value \nOther=2\n");
    char value[64] = "";
    GetPrivateProfileStringA("Main", "Key", "", value, sizeof value, file.c_str());
    EXPECT_STREQ(value, "spaced value");
    // The default is 0, so a 2 can only come from the file.
    EXPECT_EQ(GetPrivateProfileIntA("Main", "Other", 0, file.c_str()), 2u);
}

using Files = TempFolder;

// Locks belong to the handle, not to the process, so two handles in one thread are enough to show
// a conflict.
TEST_F(Files, SecondHandleCannotTakeAHeldLock)
{
    const std::string file = Path("locked.ini");
    // Both opens share reading and writing, so the second one succeeds and any later refusal comes
    // from the lock itself.
    auto open = [&] {
        return CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    HANDLE first = open(), second = open();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    // A zeroed OVERLAPPED starts the range at offset 0, and the two MAXDWORD halves of the length
    // stretch it over any file size. The file is empty here, which is fine, as a lock may reach
    // past the end.
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(first, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole));
    OVERLAPPED again{};
    // Without LOCKFILE_FAIL_IMMEDIATELY this call would wait for ever, since the thread that would
    // wait is the one that has to release the first lock.
    EXPECT_FALSE(LockFileEx(second, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                            MAXDWORD, MAXDWORD, &again));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
    // The range must be exactly the one that was locked. The same request on the second handle
    // then succeeds, which shows that the held lock was the only obstacle.
    ASSERT_TRUE(UnlockFileEx(first, 0, MAXDWORD, MAXDWORD, &whole));
    EXPECT_TRUE(LockFileEx(second, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                           MAXDWORD, MAXDWORD, &again));
    UnlockFileEx(second, 0, MAXDWORD, MAXDWORD, &again);
    CloseHandle(first);
    CloseHandle(second);
}

TEST_F(Files, ReplaceFilePublishesTheNewContentAndConsumesTheTemporary)
{
    const std::string target = Path("target.ini"), temporary = Path("target.ini.tmp");
    WriteAll(target, "old");
    // CREATE_NEW refuses a leftover temporary, and share mode 0 keeps everyone else out while it
    // is being written.
    HANDLE out = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(out, "new", 3, &written, nullptr));
    // The content is flushed before the swap, so the target's name does not come to stand for data
    // that is still only in the cache.
    EXPECT_TRUE(FlushFileBuffers(out));
    // Must come before ReplaceFileA: the handle shares nothing, so the temporary could not be
    // opened while it is held.
    CloseHandle(out);

    // No backup name is given, so the old content is not kept.
    ASSERT_TRUE(ReplaceFileA(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) << GetLastError();
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(GetFileAttributesA(temporary.c_str()), INVALID_FILE_ATTRIBUTES);

    // Where the target does not exist yet, ReplaceFile refuses and MoveFileEx publishes.
    const std::string fresh = Path("fresh.ini");
    // The replacement above used up the temporary, so it is written again under the same name.
    WriteAll(temporary, "first");
    EXPECT_FALSE(ReplaceFileA(fresh.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr));
    Report("ReplaceFileA on a missing target, error", std::to_string(GetLastError()));
    // MOVEFILE_WRITE_THROUGH holds the return until the move has reached the disk.
    ASSERT_TRUE(MoveFileExA(temporary.c_str(), fresh.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    EXPECT_EQ(ReadAll(fresh), "first");
}

using Security = TempFolder;

// Wine 8 keeps no access list of its own: it turns the one given into Unix mode bits
// (here 0777) and reads back one made from them, where Everyone shows read and
// execute only. So under Wine this can only show that Everyone is in the list.
TEST_F(Security, FolderCreatedForEveryoneListsEveryone)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Everyone: full control, inherited by files and subfolders.
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
        "D:(A;OICI;GA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const std::string shared = Path("Shared");
    ASSERT_TRUE(CreateDirectoryA(shared.c_str(), &attributes)) << GetLastError();
    // The descriptor comes from LocalAlloc and is needed only while the folder is being created.
    LocalFree(descriptor);

    PSECURITY_DESCRIPTOR readBack = nullptr;
    // Points into readBack's memory, so it is not freed on its own and is valid only until
    // readBack is.
    PACL dacl = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoA(shared.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr, &readBack),
              static_cast<DWORD>(ERROR_SUCCESS));
    char* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(
        readBack, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr));
    Report("DACL read back", text);
    // Matches the end of an entry whose trustee is Everyone (WD), whatever flags and rights stand
    // before it.
    EXPECT_NE(std::string(text).find(";;;WD)"), std::string::npos);
    LocalFree(text);
    LocalFree(readBack);
}

TEST(System, VersionUserComputerAndSession)
{
    OSVERSIONINFOA version{};
    // The call reads this size to tell which form of the structure it was given, so it must be set
    // first.
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ASSERT_TRUE(GetVersionExA(&version));
#pragma GCC diagnostic pop
    Report("GetVersionExA", std::to_string(version.dwMajorVersion) + "." +
                                std::to_string(version.dwMinorVersion) + "." +
                                std::to_string(version.dwBuildNumber));
    EXPECT_GE(version.dwMajorVersion, 6u);

    char user[256] = "", computer[MAX_COMPUTERNAME_LENGTH + 1] = "";
    // In and out: each goes in as the buffer's capacity and comes back as the length of the name.
    DWORD userSize = sizeof user, computerSize = sizeof computer;
    ASSERT_TRUE(GetUserNameA(user, &userSize));
    ASSERT_TRUE(GetComputerNameA(computer, &computerSize));
    Report("GetUserNameA", user);
    Report("GetComputerNameA", computer);
    // GetUserNameA counts the ending null and GetComputerNameA does not, so a name that is not
    // empty means more than 1 here and more than 0 below.
    EXPECT_GT(userSize, 1u);
    EXPECT_GT(computerSize, 0u);
    // Reported without an expectation, as it depends on the session the tests run in.
    Report("SM_REMOTESESSION", std::to_string(GetSystemMetrics(SM_REMOTESESSION)));
}

TEST(System, ModuleFileNameAndVersionResourceOfASystemDll)
{
    char self[MAX_PATH] = "";
    // A null module means the running program itself.
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    Report("GetModuleFileNameA", self);
    EXPECT_NE(std::string(self).find("smoke_win32_api.exe"), std::string::npos);

    char kernel[MAX_PATH] = "";
    ASSERT_GT(GetModuleFileNameA(GetModuleHandleA("kernel32.dll"), kernel, MAX_PATH), 0u);
    DWORD ignored = 0, size = GetFileVersionInfoSizeA(kernel, &ignored);
    ASSERT_GT(size, 0u);
    // VerQueryValueA returns a pointer into this block rather than a copy, so block must outlive
    // fixed.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(kernel, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The query "\" asks for the root, the language-independent VS_FIXEDFILEINFO.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // Four 16-bit parts packed in two DWORDs: an MS value of 0x000A0001 would print as "10.1",
    // followed by the two LS parts.
    Report("kernel32 file version", std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                        std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                        std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
                                        std::to_string(LOWORD(fixed->dwFileVersionLS)));
}

// Closes its handle at the end of the scope. Locals are destroyed in reverse order, so declaring
// session, connection and request in that order closes children before their parents.
struct Internet {
    explicit Internet(HINTERNET h) : handle(h) {}
    ~Internet() { if (handle) InternetCloseHandle(handle); }
    HINTERNET handle;
};

// The option takes a DWORD by address. A failed ASSERT returns from this helper only; the test is
// marked as failed but carries on.
void SetTimeout(HINTERNET session, DWORD option, DWORD ms)
{
    ASSERT_TRUE(InternetSetOptionA(session, option, &ms, sizeof ms)) << option;
}

TEST(WinInet, ReadsABodyFromALoopbackServer)
{
    LoopbackHttpServer server;
    server.Serve("/version.txt", 200, "5.2.1");
    server.Start();
    // Direct access skips any configured proxy, so the request goes straight to the loopback
    // address.
    Internet session(InternetOpenA("KeldSmoke/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr,
                                   nullptr, 0));
    ASSERT_NE(session.handle, nullptr);
    // The two flags keep the cache out of it: the body must come from the server, and nothing is
    // left behind for a later run.
    Internet request(InternetOpenUrlA(session.handle, (server.BaseURL() + "/version.txt").c_str(),
                                      nullptr, 0,
                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    ASSERT_NE(request.handle, nullptr) << GetLastError();
    DWORD status = 0, length = sizeof status;
    // With HTTP_QUERY_FLAG_NUMBER the status arrives as a DWORD instead of text, which is why its
    // address and size are passed.
    ASSERT_TRUE(HttpQueryInfoA(request.handle, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                               &status, &length, nullptr));
    EXPECT_EQ(status, 200u);
    char body[64] = "";
    DWORD read = 0;
    ASSERT_TRUE(InternetReadFile(request.handle, body, sizeof body - 1, &read));
    // The text is built from the count read, so it does not rely on an ending null.
    EXPECT_EQ(std::string(body, read), "5.2.1");
}

// Under Wine 8 a receive timeout set on the InternetOpen handle does not reach a
// request made by InternetOpenUrlA (on a server that never answers it was still
// waiting after a minute, and closing a handle from another thread did not wake it);
// set on the request handle it ends the wait.
TEST(WinInet, ReceiveTimeoutOnTheRequestEndsASilentServersRequest)
{
    LoopbackSocket silent(true);
    Internet session(InternetOpenA("KeldSmoke/1.0", INTERNET_OPEN_TYPE_DIRECT, nullptr,
                                   nullptr, 0));
    ASSERT_NE(session.handle, nullptr);
    SetTimeout(session.handle, INTERNET_OPTION_CONNECT_TIMEOUT, 3000);
    // Connecting and opening the request as separate steps gives a request handle before anything
    // is sent, so the timeout can be set on it in time.
    Internet connection(InternetConnectA(session.handle, "127.0.0.1", silent.Port(), nullptr,
                                         nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    ASSERT_NE(connection.handle, nullptr);
    Internet request(HttpOpenRequestA(connection.handle, "GET", "/", nullptr, nullptr, nullptr,
                                      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
    ASSERT_NE(request.handle, nullptr);
    SetTimeout(request.handle, INTERNET_OPTION_RECEIVE_TIMEOUT, 1000);

    const auto start = std::chrono::steady_clock::now();
    const BOOL sent = HttpSendRequestA(request.handle, nullptr, 0, nullptr, 0);
    // Taken straight after the call, before the clock or the reports can overwrite the thread's
    // last error.
    const DWORD error = GetLastError();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start).count();
    Report("silent server: ended after ms", std::to_string(ms));
    Report("silent server: error", std::to_string(error));
    EXPECT_FALSE(sent);
    // Either code counts as ending the wait; which one came is in the report.
    EXPECT_TRUE(error == ERROR_INTERNET_TIMEOUT || error == ERROR_INTERNET_CONNECTION_ABORTED)
        << error;
    // Safety bound only: the point is that it ends at all.
    EXPECT_LT(ms, 20000);
}

} // namespace
