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

// Exit codes of keldhost.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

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
};

const std::vector<HostCommand>& CommandTable();

// Text from outside keldhost (settings, the web site, files, names and paths from
// the system, the command line) as it prints it: control bytes and bytes that are
// not UTF-8 shown as \xNN, so that nothing printed can drive the terminal.
std::string Printable(const char* text);

// One line to stderr, prefixed "keldhost: ", and the given exit code. The line
// passes through Printable whole.
int Fail(int exitCode, const char* format, ...) __attribute__((format(printf, 2, 3)));

#endif
