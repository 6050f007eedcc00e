/*
 * Starts a program and waits for it, and prints what the library knows of the user, the computer
 * and the defaults files. The launch command is the only one here that can fail; the others print
 * their lines and return kExitOk, whatever the values are.
 */
#include "ProcessCommands.h"

int RunLaunch(HostContext& context) {
  // The table asks for at least one argument, so args[0] is there. PARAMS may be left out, and
  // then the library gets a null pointer and not an empty string.
  const std::string& file = context.args[0];
  // PARAMS is one string, split by the library as a Windows command line would be.
  const char* parameters = context.args.size() > 1 ? context.args[1].c_str() : nullptr;
  // Only the low byte is handed on at the end, so a status of 259 comes out as 3.
  unsigned long status = 0;
  if (!context.module.LaunchAppAndWait(file.c_str(), parameters, &status))
    return Fail(kExitNotStarted, "%s could not be started", file.c_str());
  // The program's own status, as env and the shells hand it on.
  return static_cast<int>(status & 0xFF);
}

int RunWhoami(HostContext& context) {
  CKeldModule& module = context.module;
  CString osType;
  module.GetOSType(osType);
  std::printf("User:             %s\n", Printable(CKeldModule::GetUserNameA()).c_str());
  std::printf("Computer:         %s\n", Printable(CKeldModule::GetComputerNameA()).c_str());
  std::printf("Remote session:   %s\n", module.IsClientOnTerminalServices() ? "yes" : "no");
  std::printf("OS type:          %s\n", Printable(osType).c_str());
  return kExitOk;
}

int RunDefaults(HostContext&) {
  std::printf("Maker folder:     %s\n", Printable(CKeldModule::GetOstrelDefaultPath()).c_str());
  std::printf("Maker file:       %s\n", Printable(CKeldModule::GetOstrelDefaultFile()).c_str());
  std::printf("Corporate folder: %s\n", Printable(CKeldModule::GetCorporateDefaultPath()).c_str());
  std::printf("Corporate file:   %s\n", Printable(CKeldModule::GetCorporateDefaultFile()).c_str());
  std::printf("User folder:      %s\n", Printable(CKeldModule::GetUserDefaultPath()).c_str());
  std::printf("User file:        %s\n", Printable(CKeldModule::GetUserDefaultFile()).c_str());
  return kExitOk;
}
