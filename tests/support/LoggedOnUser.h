// The name of the user the test runs as, as the system's account database has it.
#ifndef KELD_TESTS_LOGGEDONUSER_H
#define KELD_TESTS_LOGGEDONUSER_H

#include <string>

std::string LoggedOnUser();

#endif
