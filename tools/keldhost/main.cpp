// keldhost: the demo host of the library. It starts up as a family application
// does (construct, KeldInit, Close) and runs one command in between.
#include "HostCommand.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

const char kDefaultApp[] = "Keld Test Bench";

void PrintHelp() {
  std::printf("Usage: keldhost [--app NAME] COMMAND [ARGS]\n");
  std::printf("       keldhost help COMMAND | COMMAND --help | --version\n\n");
  std::printf("Runs COMMAND as the family application NAME (default \"%s\"; \"keldhost\n", kDefaultApp);
  std::printf("catalogue\" lists the names).\n\n");
  std::printf("Commands:\n");
  for (const HostCommand& c : CommandTable()) {
    std::string head = std::string(c.name) + (*c.usage ? std::string(" ") + c.usage : "");
    std::printf("  %-36s %s\n", head.c_str(), c.summary);
  }
  std::printf("\nExit codes: 0 done, 1 failed, 2 usage error or a refused name or value;\n");
  std::printf("check and check-helper also 3, 4 and 5 (keldhost help check). See keldhost(1).\n");
}

void PrintCommandHelp(const HostCommand& c) {
  std::printf("Usage: keldhost [--app NAME] %s%s%s\n\n", c.name, *c.usage ? " " : "", c.usage);
  std::printf("%c%s.\n", c.summary[0] >= 'a' && c.summary[0] <= 'z' ? c.summary[0] - 'a' + 'A' : c.summary[0],
              c.summary + 1);
  if (*c.details) std::printf("\n%s", c.details);
}

void PrintVersion() {
  std::printf("keldhost %s\n", KELDHOST_VERSION);
  std::printf("library %s %s\n", KELDHOST_LIBRARY_FILE,
              Printable(CKeldModule::GetVersion(KELDHOST_LIBRARY_FILE)).c_str());
}

bool IsHelpOption(const char* arg) { return !std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"); }

// The match is exact and case-sensitive. The result points into the static table, so the caller
// may keep it; null means there is no such command.
const HostCommand* FindCommand(const char* name) {
  for (const HostCommand& c : CommandTable())
    if (std::strcmp(c.name, name) == 0) return &c;
  return nullptr;
}

}  // namespace

int Fail(int exitCode, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  std::fprintf(stderr, "keldhost: %s\n", Printable(line.c_str()).c_str());
  return exitCode;
}

bool IsCatalogueName(const std::string& name) { return CProgramArray().GetProgram(name.c_str()) != nullptr; }

int RefuseUnknownApplication(const std::string& name) {
  return Fail(kExitUsage, "unknown application \"%s\" (keldhost catalogue lists the names)", name.c_str());
}

namespace {

int RunKeldhost(int argc, char** argv) {
  std::string appName = kDefaultApp;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (IsHelpOption(argv[i])) {
      PrintHelp();
      return kExitOk;
    }
    if (!std::strcmp(argv[i], "--version")) {
      PrintVersion();
      return kExitOk;
    }
    if (!std::strcmp(argv[i], "--app")) {
      if (++i == argc) return Fail(kExitUsage, "--app needs an application name");
      appName = argv[i];
      continue;
    }
    return Fail(kExitUsage, "unknown option %s (try --help)", argv[i]);
  }
  if (i == argc) return Fail(kExitUsage, "no command given (try --help)");

  if (!std::strcmp(argv[i], "help")) {
    if (i + 1 == argc) {
      PrintHelp();
      return kExitOk;
    }
    if (i + 2 < argc) return Fail(kExitUsage, "usage: keldhost help [COMMAND]");
    const HostCommand* command = FindCommand(argv[i + 1]);
    if (!command) return Fail(kExitUsage, "unknown command %s (try --help)", argv[i + 1]);
    PrintCommandHelp(*command);
    return kExitOk;
  }
  const HostCommand* command = FindCommand(argv[i]);
  if (!command) return Fail(kExitUsage, "unknown command %s (try --help)", argv[i]);
  if (i + 1 < argc && IsHelpOption(argv[i + 1])) {
    PrintCommandHelp(*command);
    return kExitOk;
  }
  std::vector<std::string> args(argv + i + 1, argv + argc);
  const int count = static_cast<int>(args.size());
  if (count < command->minArgs || (command->maxArgs >= 0 && count > command->maxArgs))
    return Fail(kExitUsage, "usage: keldhost %s%s%s", command->name, *command->usage ? " " : "",
                command->usage);
  // KeldInit would run an unknown name as the placeholder, silently.
  if (!IsCatalogueName(appName)) return RefuseUnknownApplication(appName);

  CKeldModule module;
  if (!command->startsApplication) {
    HostContext context{module, appName, std::move(args)};
    return command->run(context);
  }
  if (!module.KeldInit(appName.c_str(), nullptr)) {
    for (INT_PTR e = 0; e < module.GetErrorArray().GetSize(); ++e)
      Fail(kExitFailure, "%s", module.GetErrorArray()[e].GetString());
    return kExitFailure;
  }
  HostContext context{module, appName, std::move(args)};
  int result = command->run(context);
  module.Close();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int result = RunKeldhost(argc, argv);
  // Output that did not arrive (a full disk, a reader gone) is a failure too.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    Fail(kExitFailure, "cannot write to standard output%s%s", error ? ": " : "", error ? std::strerror(error) : "");
    return result == kExitOk ? kExitFailure : result;
  }
  return result;
}
