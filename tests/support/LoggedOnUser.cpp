#include "LoggedOnUser.h"

#include <pwd.h>
#include <unistd.h>

std::string LoggedOnUser() { return getpwuid(geteuid())->pw_name; }
