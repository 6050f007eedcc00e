// The commands of keldhost. Each command lives with its group; the table that
// names them all is in CommandTable.cpp.
#ifndef KELDHOST_HOSTCOMMAND_H
#define KELDHOST_HOSTCOMMAND_H

#include <OstrelKeld/OstrelKeld.h>

#include <cstdio>
#include <string>
#include <vector>

struct HostContext {
  CKeldModule& module;
  std::string appName;
  std::vector<std::string> args;  // after the command's name
};

// Exit codes of keldhost (the manual page lists them).
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;  // also a name or value that is refused
// check and check-helper: what the site answered when no newer version is shown.
constexpr int kExitNoNewerVersion = 3;
constexpr int kExitSiteNotAsked = 4;
constexpr int kExitNoVersionPublished = 5;
// launch: the program could not be started (otherwise its own exit status).
constexpr int kExitNotStarted = 127;

struct HostCommand {
  const char* name;
  const char* usage;  // the arguments, for --help and usage errors
  const char* summary;
  int minArgs;
  int maxArgs;  // -1: any number
  int (*run)(HostContext& context);
  // false: an administrator's command, run without initialising as the application
  // (which would make folders before the command looks at them).
  bool startsApplication = true;
  // More for "keldhost help COMMAND": what is refused, what the exit codes say.
  const char* details = "";
};

const std::vector<HostCommand>& CommandTable();

// Whether name is an application of the catalogue (ignoring case), as KeldInit
// would find it; KeldInit runs any other name as the placeholder.
bool IsCatalogueName(const std::string& name);
// Refuses a name that is not in the catalogue: one line and kExitUsage.
int RefuseUnknownApplication(const std::string& name);

// Text from outside keldhost (settings, the web site, files, names and paths from
// the system, the command line) as it prints it: control bytes and bytes that are
// not UTF-8 shown as \xNN, so that nothing printed can drive the terminal.
std::string Printable(const char* text);

// One line to stderr, prefixed "keldhost: ", and the given exit code. The line
// passes through Printable whole.
int Fail(int exitCode, const char* format, ...) __attribute__((format(printf, 2, 3)));

#endif
