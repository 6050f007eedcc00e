// The folder of the running test program, as the library reports a program folder:
// with the system's separator at the end.
#ifndef KELD_TESTS_PROGRAMFOLDER_H
#define KELD_TESTS_PROGRAMFOLDER_H

#include <string>

std::string ProgramFolder();

#endif
