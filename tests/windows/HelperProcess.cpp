/*
 * Runs a helper program with its output sent to a temporary file, and plants symbolic links. The
 * constructor starts the process and keeps its handle, which Wait, Kill and the destructor share;
 * a failed start leaves it null. Output reads the file afresh at each call, so it is complete only
 * once the helper has ended.
 */
#include "HelperProcess.h"
#include "UnixPath.h"

#include <fstream>
#include <sstream>

namespace {

// Nothing is escaped: arg must hold no quote and must not end in a backslash.
std::string Quoted(const std::string& arg) { return "\"" + arg + "\""; }

// Finds the directory entry itself, so a link whose target is missing still counts.
bool Exists(const std::string& path) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

}  // namespace

CHelperProcess::CHelperProcess(const std::string& helper, const std::vector<std::string>& args) {
  static LONG serial = 0;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The process id separates concurrent test programs, the serial the helpers within one.
  m_outputPath = std::string(temp) + "keld-helper-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(InterlockedIncrement(&serial)) + ".out";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileA(m_outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string commandLine = Quoted(ProgramFolder() + helper);
  for (const std::string& arg : args) commandLine += " " + Quoted(arg);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  // A helper runs the one case its filter names: a shard of the suite that starts
  // it would pass it on and skip that case.
  SetEnvironmentVariableA("GTEST_TOTAL_SHARDS", nullptr);
  // Cleared in this process, since the child inherits its environment.
  SetEnvironmentVariableA("GTEST_SHARD_INDEX", nullptr);
  PROCESS_INFORMATION info{};
  if (out != INVALID_HANDLE_VALUE &&
      CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
    CloseHandle(info.hThread);
    m_process = info.hProcess;
  }
  // The child holds its own inherited handle.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
}

// Kills first: the file cannot be deleted while the helper holds it open.
CHelperProcess::~CHelperProcess() {
  if (m_process) {
    Kill();
    CloseHandle(m_process);
  }
  DeleteFileA(m_outputPath.c_str());
}

int CHelperProcess::Wait(DWORD timeoutMs) {
  if (!m_process) return -1;
  if (WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0) {
    Kill();
    return -1;
  }
  DWORD code = 0;
  return GetExitCodeProcess(m_process, &code) ? static_cast<int>(code) : -1;
}

void CHelperProcess::Kill() {
  if (m_process && WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) {
    TerminateProcess(m_process, 137);
    // Termination is asynchronous, so wait until the process has really ended.
    WaitForSingleObject(m_process, 10000);
  }
}

std::string CHelperProcess::Output() const {
  std::ifstream in(m_outputPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The helpers print in text mode.
  std::string out = text.str();
  std::erase(out, '\r');
  return out;
}

bool PlantSymbolicLink(const std::string& target, const std::string& link) {
  // Windows distinguishes folder links from file links; a missing target gets a file link.
  const DWORD attributes = GetFileAttributesA(target.c_str());
  const DWORD flags = (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                          ? SYMBOLIC_LINK_FLAG_DIRECTORY
                          : 0;
  if (CreateSymbolicLinkA(link.c_str(), target.c_str(), flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      Exists(link))
    return true;
  if (!StartUnixLink(target, link)) return false;
  // Wine cannot wait for a Unix program: look for its result instead.
  for (int i = 0; i < 500 && !Exists(link); ++i) Sleep(10);
  // Reached after at most 500 sleeps of 10 ms, about five seconds.
  return Exists(link);
}
