/*
 * Starts another program, or reports on the user, the machine and the defaults files. Each handler
 * passes the work to CKeldModule and prints what comes back; only launch can fail.
 */
#include "ProcessCommands.h"

// The table demands at least one argument, so args[0] exists. An omitted PARAMS reaches the
// library as null, an empty one as an empty string.
int RunLaunch(HostContext& context) {
  const std::string& file = context.args[0];
  // PARAMS is one string, split by the library as a Windows command line would be.
  const char* parameters = context.args.size() > 1 ? context.args[1].c_str() : nullptr;
  if (!context.module.LaunchAppAndWait(file.c_str(), parameters))
    return Fail(kExitFailure, "%s could not be started", file.c_str());
  return kExitOk;
}

// The whoami system test compares the whole output, so the labels, their padding and the line
// order are fixed.
int RunWhoami(HostContext& context) {
  CKeldModule& module = context.module;
  CString osType;
  module.GetOSType(osType);
  std::printf("User:             %s\n", CKeldModule::GetUserNameA().GetString());
  std::printf("Computer:         %s\n", CKeldModule::GetComputerNameA().GetString());
  std::printf("Remote session:   %s\n", module.IsClientOnTerminalServices() ? "yes" : "no");
  std::printf("OS type:          %s\n", osType.GetString());
  return kExitOk;
}

int RunDefaults(HostContext&) {
  std::printf("Maker folder:     %s\n", CKeldModule::GetOstrelDefaultPath().GetString());
  std::printf("Maker file:       %s\n", CKeldModule::GetOstrelDefaultFile().GetString());
  std::printf("Corporate folder: %s\n", CKeldModule::GetCorporateDefaultPath().GetString());
  std::printf("Corporate file:   %s\n", CKeldModule::GetCorporateDefaultFile().GetString());
  std::printf("User folder:      %s\n", CKeldModule::GetUserDefaultPath().GetString());
  std::printf("User file:        %s\n", CKeldModule::GetUserDefaultFile().GetString());
  return kExitOk;
}
