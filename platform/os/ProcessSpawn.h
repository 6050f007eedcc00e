// Starting other programs without a shell: the argument vector is given (or split
// from a Windows-style parameter string) and reaches the program as it stands
// (posix_spawnp; on Windows a command line quoted so that the program's runtime
// splits it back), so nothing in it is ever expanded, globbed or run as a command.
#ifndef KELD_OS_PROCESSSPAWN_H
#define KELD_OS_PROCESSSPAWN_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>
#include <vector>

// Splits a parameter string into arguments as the Windows C runtime (UCRT) splits
// a program's command line, so a program gets what it would get there. Blanks and
// tabs outside quotes separate arguments; a line feed does not. '"' starts or ends
// quoting and may adjoin plain text (a"b c"d is one argument, ab cd); "" is an
// empty argument, and "" inside quotes gives a literal '"' with the quoting going
// on. Backslashes are literal unless a '"' follows them: 2n backslashes then give
// n and the quote acts, 2n+1 give n and a literal '"'. '\'' is an ordinary
// character (O'Brien.txt stays whole). An unclosed quote runs to the end. A null
// or blank string gives no arguments.
std::vector<std::string> SplitCommandLine(const char* parameters);

// The parameter string that SplitCommandLine (and so a Windows program's runtime)
// splits back into exactly args: an argument with a blank, a tab, a line break or
// a '"' in it, or an empty one, is quoted, and backslashes are doubled only where
// a '"' follows them.
std::string QuoteCommandLine(const std::vector<std::string>& args);

// Starts program (a path, or a bare name looked up on PATH) with args after
// argv[0], in directory when that is not null or empty. Signals the host ignores
// or blocks are reset for the child. Returns ERROR_SUCCESS and the process id, or
// the Windows code of why it could not be started (also left as the last error).
// A started program must be waited for with WaitForProgram.
DWORD StartProgram(const char* program, const std::vector<std::string>& args,
                   const char* directory, DWORD* processId);

// Blocks until a program from StartProgram has ended and reaps it, whatever its
// exit status. exitCode (may be null) receives its exit status, or 128 + the
// signal that ended it. False when the process is not a child of this one (or
// was reaped elsewhere); exitCode is then 0.
bool WaitForProgram(DWORD processId, DWORD* exitCode);

// Starts a program and, with wait, blocks until it ends. Without wait the program
// runs detached (a grandchild handed to the system), so no zombie is left behind
// and nobody has to wait for it; exitCode is then 0. Returns as StartProgram.
DWORD RunProgram(const char* program, const std::vector<std::string>& args, bool wait,
                 DWORD* exitCode = nullptr);

// Starts a program detached, as RunProgram without wait, and waits at most limitMs
// for it to end. When it ends in time *ended is true and exitCode (may be null)
// gets its exit code; otherwise it runs on, nobody's child here, and *ended is false.
// Returns as StartProgram.
DWORD RunProgramFor(const char* program, const std::vector<std::string>& args, const char* directory,
                    DWORD limitMs, bool* ended, DWORD* exitCode = nullptr);

#endif
