// keldhost launch where the terminal stands in for the message box, and the
// recorder script sees its own path as $0.
#include "ChildProcess.h"
#include "FakePrograms.h"
#include "TempTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

TEST(KeldhostProcessCommands, LaunchStartsTheProgramByItsPathAndShowsWhyOneCannotStart) {
  TempTree tree;
  std::string record = tree.Path("argv");
  std::string program = WriteArgvRecorder(tree.Path("recorder"), record, "exit 9\n");
  ChildOutcome run = RunChild({KELDHOST_FILE, "launch", program, "x"}, tree.Root());
  EXPECT_EQ(run.exitCode, 9) << "the program's own status: " << run.err;
  EXPECT_EQ(ReadArgv(record), (std::vector<std::string>{program, "x"}));

  run = RunChild({KELDHOST_FILE, "launch", tree.Path("missing")}, tree.Root());
  EXPECT_EQ(run.exitCode, 127);
  EXPECT_THAT(run.err, HasSubstr(tree.Path("missing") + " could not be opened."));
  EXPECT_THAT(run.err, HasSubstr("Error code 2"));
}
