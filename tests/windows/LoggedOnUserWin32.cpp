#include "LoggedOnUser.h"

#include <cstdlib>

namespace {

std::string FromLogon(const char* variable) {
  const char* value = std::getenv(variable);
  return value ? value : "";
}

}  // namespace

// The logon sets them; the library asks the system, so the two are held apart.
std::string LoggedOnUser() { return FromLogon("USERNAME"); }
std::string ThisComputer() { return FromLogon("COMPUTERNAME"); }
