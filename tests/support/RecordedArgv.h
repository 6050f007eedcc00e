// The record a test's recorder program writes: each argument ended by a NUL.
#ifndef KELD_TESTS_RECORDEDARGV_H
#define KELD_TESTS_RECORDEDARGV_H

#include "TempTree.h"

#include <string>
#include <vector>

// What a recorder wrote, in order. Empty when it never ran.
inline std::vector<std::string> ReadArgv(const std::string& record) {
  std::string text = TempTree::ReadFile(record);
  std::vector<std::string> argv;
  std::string::size_type start = 0, end;
  while ((end = text.find('\0', start)) != std::string::npos) {
    argv.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return argv;
}

#endif
