#include "platform/os/ProcessSpawn.h"

#include "platform/os/LastError.h"
#include "platform/os/win32/ChildProcesses.h"

#include <cstring>

namespace {

DWORD Failed(DWORD error) {
  SetLastError(error);
  return error;
}

// The program and its arguments as one command line. The runtime reads the program
// name up to its closing quote, without backslash rules (a path holds no '"').
std::string CommandLineOf(const char* program, const std::vector<std::string>& args) {
  std::string line = std::string("\"") + program + "\"";
  if (!args.empty()) line += " " + QuoteCommandLine(args);
  return line;
}

// A started program's process handle; null with the reason when it could not start.
HANDLE Start(const char* program, const std::vector<std::string>& args, const char* directory, DWORD* error) {
  *error = ERROR_SUCCESS;
  if (!program || !*program) {
    *error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  // No file name holds a '"'; one in the program would end its quoting and turn
  // the rest into arguments.
  if (std::strchr(program, '"')) {
    *error = ERROR_INVALID_NAME;
    return nullptr;
  }
  std::string line = CommandLineOf(program, args);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // No application name: a bare name is looked up as the system looks up programs.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      directory && *directory ? directory : nullptr, &startup, &started)) {
    *error = GetLastError();
    return nullptr;
  }
  CloseHandle(started.hThread);
  return started.hProcess;
}

DWORD ExitCodeOf(HANDLE process) {
  DWORD code = 0;
  return GetExitCodeProcess(process, &code) ? code : 0;
}

}  // namespace

DWORD StartProgram(const char* program, const std::vector<std::string>& args, const char* directory,
                   DWORD* processId) {
  if (processId) *processId = 0;
  DWORD error = ERROR_SUCCESS;
  HANDLE process = Start(program, args, directory, &error);
  if (!process) return Failed(error);
  DWORD id = KeepChildProcess(process);
  if (processId) *processId = id;
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}

bool WaitForProgram(DWORD processId, DWORD* exitCode) {
  if (exitCode) *exitCode = 0;
  HANDLE process = processId ? TakeChildProcess(processId) : nullptr;
  if (!process) return false;
  WaitForSingleObject(process, INFINITE);
  if (exitCode) *exitCode = ExitCodeOf(process);
  CloseHandle(process);
  return true;
}

DWORD RunProgram(const char* program, const std::vector<std::string>& args, bool wait, DWORD* exitCode) {
  bool ended = false;
  return RunProgramFor(program, args, nullptr, wait ? INFINITE : 0, &ended, exitCode);
}

DWORD RunProgramFor(const char* program, const std::vector<std::string>& args, const char* directory,
                    DWORD limitMs, bool* ended, DWORD* exitCode) {
  *ended = false;
  if (exitCode) *exitCode = 0;
  DWORD error = ERROR_SUCCESS;
  HANDLE process = Start(program, args, directory, &error);
  if (!process) return Failed(error);
  // A program still running goes on by itself: Windows leaves no zombie to reap.
  if (WaitForSingleObject(process, limitMs) == WAIT_OBJECT_0) {
    *ended = true;
    if (exitCode) *exitCode = ExitCodeOf(process);
  }
  CloseHandle(process);
  SetLastError(ERROR_SUCCESS);
  return ERROR_SUCCESS;
}
