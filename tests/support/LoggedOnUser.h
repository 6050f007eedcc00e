// The name of the user the test runs as, as the system's account database has it,
// and the computer's name as the system gives it to programs.
#ifndef KELD_TESTS_LOGGEDONUSER_H
#define KELD_TESTS_LOGGEDONUSER_H

#include <string>

std::string LoggedOnUser();
std::string ThisComputer();

#endif
