// The argument echo program of the Windows suites, told where to write by the
// environment its starter passes on.
#include "ArgvRecorder.h"
#include "RecordedArgv.h"

#include <cstdlib>

std::string ArgvRecorder(const TempTree&, const std::string& record) {
  setenv("KELD_ECHO_FILE", record.c_str(), 1);
  return KELD_ARGUMENT_ECHO;
}

// The echo program writes its arguments only.
std::vector<std::string> RecordedArguments(const std::string& record) { return ReadArgv(record); }

// tests/windows/os/ArgumentEcho.cpp ends with it.
int ArgvRecorderExitCode() { return 7; }
