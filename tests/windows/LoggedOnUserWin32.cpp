#include "LoggedOnUser.h"

#include <cstdlib>

// The logon sets it; the library asks the system, so the two are held apart.
std::string LoggedOnUser() {
  const char* name = std::getenv("USERNAME");
  return name ? name : "";
}
