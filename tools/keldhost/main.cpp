// keldhost: the demo host of the library. It starts up as a family application
// does (construct, KeldInit, Close) and runs one command in between.
#include "HostCommand.h"

#include <cstdarg>
#include <cstring>

namespace {

const char kDefaultApp[] = "Keld Test Bench";

void PrintHelp() {
  std::printf("Usage: keldhost [--app NAME] COMMAND [ARGS]\n\n");
  std::printf("Runs COMMAND as the family application NAME (default \"%s\").\n\n", kDefaultApp);
  std::printf("Commands:\n");
  for (const HostCommand& c : CommandTable()) {
    std::string head = std::string(c.name) + (*c.usage ? std::string(" ") + c.usage : "");
    std::printf("  %-36s %s\n", head.c_str(), c.summary);
  }
}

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

int main(int argc, char** argv) {
  std::string appName = kDefaultApp;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintHelp();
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

  const HostCommand* command = FindCommand(argv[i]);
  if (!command) return Fail(kExitUsage, "unknown command %s (try --help)", argv[i]);
  std::vector<std::string> args(argv + i + 1, argv + argc);
  const int count = static_cast<int>(args.size());
  if (count < command->minArgs || (command->maxArgs >= 0 && count > command->maxArgs))
    return Fail(kExitUsage, "usage: keldhost %s%s%s", command->name, *command->usage ? " " : "",
                command->usage);

  CKeldModule module;
  if (!command->startsApplication) {
    HostContext context{module, appName, std::move(args)};
    int result = command->run(context);
    std::fflush(stdout);
    return result;
  }
  if (!module.KeldInit(appName.c_str(), nullptr)) {
    for (INT_PTR e = 0; e < module.GetErrorArray().GetSize(); ++e)
      Fail(kExitFailure, "%s", module.GetErrorArray()[e].GetString());
    return kExitFailure;
  }
  HostContext context{module, appName, std::move(args)};
  int result = command->run(context);
  module.Close();
  std::fflush(stdout);
  return result;
}
