/*
 * Asks the system for the effective user's name and the host name.
 */
#include "LoggedOnUser.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>

std::string LoggedOnUser() { return getpwuid(geteuid())->pw_name; }

std::string ThisComputer() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, so a name cut short is still terminated.
  gethostname(name, sizeof name - 1);
  return name;
}
