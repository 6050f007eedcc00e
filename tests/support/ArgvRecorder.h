// A program that records the arguments it is started with, for the suites that
// start it through the library on either system.
#ifndef KELD_TESTS_ARGVRECORDER_H
#define KELD_TESTS_ARGVRECORDER_H

#include "TempTree.h"

#include <string>
#include <vector>

// The program's path; each run writes its arguments to record.
std::string ArgvRecorder(const TempTree& tree, const std::string& record);
// The exit status it ends with (not 0, so a caller can tell it was handed on).
int ArgvRecorderExitCode();

// The arguments the last run received, without the program's own name; empty when
// it never ran.
std::vector<std::string> RecordedArguments(const std::string& record);

#endif
