#include "platform/os/ShellExecute.h"

#include "platform/os/LastError.h"
#include "platform/os/posix/ErrnoMapping.h"
#include "platform/os/ProcessSpawn.h"

#include <OstrelKeld/classlib/HttpRequestRules.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

namespace {

const char kOpener[] = "xdg-open";

// Exit codes of xdg-open.
constexpr DWORD kOpenSyntax = 1;
constexpr DWORD kOpenNoFile = 2;
constexpr DWORD kOpenNoTool = 3;

HINSTANCE Result(DWORD code) { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(code)); }

bool StartsWithNoCase(const char* text, const char* prefix) {
  return strncasecmp(text, prefix, std::char_traits<char>::length(prefix)) == 0;
}

// A URI by its scheme: a letter, then letters, digits, "+", "-" or ".", then ":" and
// something after it ("mailto:support@...", "http://..."). One letter before the
// colon is a drive ("C:\\Prog"), not a scheme.
bool HasUriScheme(const char* target) {
  const char* p = target;
  if (!std::isalpha(static_cast<unsigned char>(*p))) return false;
  ++p;
  while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '+' || *p == '-' || *p == '.') ++p;
  return p[0] == ':' && p - target >= 2 && p[1] != '\0';
}

// Something for the desktop's opener rather than a file: a URI of any scheme (the
// opener says when it knows none) or a bare "www." host. A file of that very name
// is still the file: names with a colon are ordinary here.
bool IsAddressForTheOpener(const char* target) {
  if (!StartsWithNoCase(target, "www.") && !HasUriScheme(target)) return false;
  struct stat info {};
  return lstat(target, &info) != 0;
}

// The argument the opener gets: web addresses completed as the shell completes
// them and escaped as the internet session sends them (a blank would end the
// address for the browser), and a name that would read as an option made a plain
// relative path.
std::string OpenerArgument(const char* target) {
  if (StartsWithNoCase(target, "www.")) return keld::internet::CanonicalizeUrl(("http://" + std::string(target)).c_str());
  if (IsAddressForTheOpener(target)) return keld::internet::CanonicalizeUrl(target);
  if (target[0] == '-') return std::string("./") + target;
  return target;
}

// How long a page or document open waits for the opener's verdict. Without a
// desktop, xdg-open runs the browser itself and returns only when it closes; the
// caller's window must not hang for that long, and an opener still at work by then
// has found something to open with.
constexpr DWORD kOpenerVerdictMs = 3000;

// Runs the opener on target and waits for it to end. False when it could not be
// started (startError then holds the Windows code), else its exit status in
// exitCode.
bool RunOpener(const char* target, DWORD* exitCode, DWORD* startError) {
  DWORD processId = 0;
  *startError = StartProgram(kOpener, {OpenerArgument(target)}, nullptr, &processId);
  if (*startError) return false;
  WaitForProgram(processId, exitCode);
  return true;
}

bool IsVerbOpen(const char* operation) {
  return !operation || !*operation || strcasecmp(operation, "open") == 0 ||
         strcasecmp(operation, "explore") == 0;
}

// Whether a file we may not execute is nonetheless a program: an ELF image or a
// script with an interpreter line. Those fail as access denied, as an executable
// without the right to run it does; other files are documents.
bool LooksLikeProgram(const char* path, bool* readable) {
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  *readable = fd >= 0;
  if (fd < 0) return false;
  char head[4] = {};
  ssize_t n = read(fd, head, sizeof head);
  close(fd);
  if (n >= 2 && head[0] == '#' && head[1] == '!') return true;
  return n == 4 && head[0] == 0x7f && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
}

// Something the opener shows rather than a program: a folder, or a readable file
// that neither may be run nor looks like a program.
bool IsDocumentOrFolder(const char* path) {
  struct stat info {};
  if (stat(path, &info) != 0) return false;
  if (S_ISDIR(info.st_mode)) return true;
  bool readable = false;
  return S_ISREG(info.st_mode) && access(path, X_OK) != 0 && !LooksLikeProgram(path, &readable) && readable;
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

BOOL OpenDocument(const char* target) {
  DWORD exitCode = 0, startError = 0;
  if (!RunOpener(target, &exitCode, &startError))
    return Fail(startError == ERROR_FILE_NOT_FOUND ? ERROR_NO_ASSOCIATION : startError);
  if (exitCode == 0) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  return Fail(exitCode == kOpenNoFile ? ERROR_FILE_NOT_FOUND : ERROR_NO_ASSOCIATION);
}

BOOL StartOrOpen(const char* path, const char* argv0, const char* parameters, DWORD* processId) {
  struct stat info {};
  if (stat(path, &info) != 0) return Fail(Win32ErrorFromErrno(errno));
  if (S_ISDIR(info.st_mode)) return OpenDocument(path);
  if (!S_ISREG(info.st_mode)) return Fail(ERROR_ACCESS_DENIED);
  if (access(path, X_OK) == 0) {
    if (DWORD error = StartProgram(argv0, SplitCommandLine(parameters), nullptr, processId))
      return Fail(error);
    return TRUE;
  }
  bool readable = false;
  if (LooksLikeProgram(path, &readable) || !readable) return Fail(ERROR_ACCESS_DENIED);
  return OpenDocument(path);
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char*,
                        const char* directory, int) {
  if (!IsVerbOpen(operation)) return Result(SE_ERR_NOASSOC);
  if (!file || !*file) return Result(SE_ERR_FNF);
  struct stat folder {};
  if (directory && *directory && (stat(directory, &folder) != 0 || !S_ISDIR(folder.st_mode)))
    return Result(SE_ERR_PNF);
  DWORD exitCode = 0;
  bool ended = false;
  if (DWORD startError = RunProgramFor(kOpener, {OpenerArgument(file)}, directory, kOpenerVerdictMs, &ended,
                                       &exitCode)) {
    switch (startError) {
      case ERROR_NOT_ENOUGH_MEMORY:
      case ERROR_NO_PROC_SLOTS: return Result(SE_ERR_OOM);
      case ERROR_ACCESS_DENIED: return Result(SE_ERR_ACCESSDENIED);
      default: return Result(SE_ERR_NOASSOC);  // no opener on PATH
    }
  }
  if (!ended) return Result(42);
  switch (exitCode) {
    case 0: return Result(42);  // what the shell answers on success
    case kOpenNoFile: return Result(SE_ERR_FNF);
    case kOpenNoTool: return Result(SE_ERR_NOASSOC);
    case kOpenSyntax:
    default: return Result(SE_ERR_ASSOCINCOMPLETE);
  }
}

BOOL ShellExecuteDefaultA(const char* file, const char* parameters, DWORD* processId) {
  DWORD unused = 0;
  if (!processId) processId = &unused;
  *processId = 0;
  if (!file || !*file) return Fail(ERROR_FILE_NOT_FOUND);
  if (IsAddressForTheOpener(file)) return OpenDocument(file);
  if (std::string(file).find('/') != std::string::npos) return StartOrOpen(file, file, parameters, processId);

  // A bare name is a program on PATH, and only there: a program of that name in
  // the current folder, which anyone may have put there, is not started. A
  // document or folder there is still opened, as the shell opens it.
  DWORD error = StartProgram(file, SplitCommandLine(parameters), nullptr, processId);
  if (error == ERROR_SUCCESS) return TRUE;
  const std::string local = std::string("./") + file;
  if (error == ERROR_FILE_NOT_FOUND && IsDocumentOrFolder(local.c_str())) return OpenDocument(local.c_str());
  return Fail(error);
}
