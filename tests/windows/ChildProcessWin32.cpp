// RunChild over CreateProcessA for the suites that drive a program as a user does.
#include "ChildProcess.h"
#include "TempTree.h"

#include <windows.h>

namespace {

// One argument as the runtime's command-line parser reads it back.
std::string Quoted(const std::string& arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

HANDLE OpenForChild(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The child's C runtime writes text with CRLF; the suites compare lines.
std::string AsLines(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& folder) {
  const std::string outPath = folder + "/stdout", errPath = folder + "/stderr";
  ChildOutcome run;
  std::string commandLine;
  for (const std::string& arg : argv) commandLine += (commandLine.empty() ? "" : " ") + Quoted(arg);
  HANDLE in = OpenForChild("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = OpenForChild(outPath, GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = OpenForChild(errPath, GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION info{};
  // Wine on a busy machine now and then loses a new process before it runs
  // (ERROR_INTERNAL_ERROR); that start is made again. A program that cannot start
  // fails every time, with another code.
  BOOL started = FALSE;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
  }
  for (HANDLE h : {in, out, err})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!started) return run;
  // A bound on a hung child, far above any run's length.
  if (WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    if (GetExitCodeProcess(info.hProcess, &code)) run.exitCode = static_cast<int>(code);
  } else {
    TerminateProcess(info.hProcess, 1);
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  run.out = AsLines(TempTree::ReadFile(outPath));
  run.err = AsLines(TempTree::ReadFile(errPath));
  return run;
}
