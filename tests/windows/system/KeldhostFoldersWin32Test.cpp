// The folders keldhost.exe prints on Windows are the system's paths: "\" between
// every level, whether a folder comes from the shell or from the program's own,
// and the shared folders are made below the drive's root.
#include "ChildProcess.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

std::string Native(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

TEST(KeldhostFolders, EveryPathUsesTheSystemsSeparator) {
  TempTree tree;
  // The tree's folders as the shell would give them, with "\" only.
  const std::string common = Native(tree.Path("common"));
  setenv("KELD_COMMON_APPDATA", Native(tree.Path("appdata")).c_str(), 1);
  setenv("KELD_COMMON_FILES", common.c_str(), 1);
  setenv("KELD_DOCUMENTS", Native(tree.Path("documents")).c_str(), 1);
  const std::string host = Native(KELDHOST_FILE);
  const std::string programFolder = host.substr(0, host.rfind('\\') + 1);

  std::string out;
  for (const char* command : {"folders", "defaults"}) {
    ChildOutcome run = RunChild({KELDHOST_FILE, "--app", "Brakvell", command}, tree.Root());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    out += run.out;
  }
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.find('/'), std::string::npos) << line;
  for (const std::string& line : {
           "Default system folder: " + common + "\\VORN Ostrel Redevizedo Inc\\VornSys\\\n",
           "Maker folder:     " + programFolder + "VornSys\\\n",
           "Maker file:       " + programFolder + "VornSys\\Brakvell_Ostrel.def\n",
           "Corporate folder: " + programFolder + "Corporate\\\n",
           // Made from the drive root down.
           "Family root:           " + Native(tree.Path("appdata")) + "\\VORN Ostrel Redevizedo Inc\\\n",
           "User folder:      " + Native(tree.Path("appdata")) + "\\VORN Ostrel Redevizedo Inc\\\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("appdata/VORN Ostrel Redevizedo Inc")));
}

}  // namespace
