/*
 * Writes a script that records its arguments and then exits with 9, and reads that record back
 * without the leading $0.
 */
#include "ArgvRecorder.h"

#include "FakePrograms.h"

// A shell script, which also records its $0.
std::string ArgvRecorder(const TempTree& tree, const std::string& record) {
  return WriteArgvRecorder(tree.Path("recorder"), record, "exit " + std::to_string(ArgvRecorderExitCode()) + "\n");
}

std::vector<std::string> RecordedArguments(const std::string& record) {
  std::vector<std::string> argv = ReadArgv(record);
  // Erasing begin() of an empty vector is undefined behaviour.
  if (!argv.empty()) argv.erase(argv.begin());
  return argv;
}

int ArgvRecorderExitCode() { return 9; }
