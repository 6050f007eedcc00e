// keldhost copied into a folder deeper than a Windows path buffer, as the POSIX
// build lays it out (a copy of the program alone, "/" between the folders).
#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string SecondLine(const std::string& text) {
  const size_t start = text.find('\n') + 1;
  return text.substr(start, text.find('\n', start) - start);
}

// Past the 260 characters of a Windows path buffer, the program folder and the
// files in it are still the host's own, never an ancestor's.
TEST(Keldhost, AHostInADeepFolderGetsItsOwnFolder) {
  TempTree tree;
  std::string folder = tree.Root();
  while (folder.size() < 300) folder += "/a-rather-long-folder-name-of-forty-chars";
  std::filesystem::create_directories(folder);
  const std::string host = folder + "/keldhost";
  std::filesystem::copy_file(KELDHOST_FILE, host);  // a real file: a link would be resolved to the original
  ChildOutcome run = RunChild({host, "defaults"}, tree.Root());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SecondLine(run.out), "Maker file:       " + folder + "/VornSys/Keld Test Bench_Ostrel.def") << run.out;
  run = RunChild({host, "folders"}, tree.Root());
  EXPECT_NE(run.out.find("\nProgram folder:        " + folder + "/\n"), std::string::npos) << run.out;
}

}  // namespace
