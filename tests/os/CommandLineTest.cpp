// A parameter string built from arguments splits back into exactly them.
#include "platform/os/ProcessSpawn.h"

#include <gtest/gtest.h>

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"plain", "two words", ""},
      {"tab\there", "line\nfeed", "   "},
      {"quote\"inside", "\"", "\\\"", "ends in quote\""},
      {"trailing\\", "C:\\a b\\", "\\\\host\\share", "back\\\\\"q", "\\\\"},
      {"a\"b c\"d", "O'Brien.txt", "%PATH%", "&|<>^ (x)", "$HOME"},
  };
  for (const auto& args : cases) {
    const std::string line = QuoteCommandLine(args);
    EXPECT_EQ(SplitCommandLine(line.c_str()), args) << line;
  }
}

TEST(CommandLine, OnlyArgumentsThatNeedItAreQuoted) {
  EXPECT_EQ(QuoteCommandLine({"a", "C:\\x\\", "b\\c"}), "a C:\\x\\ b\\c");
  EXPECT_EQ(QuoteCommandLine({"a b\\", ""}), "\"a b\\\\\" \"\"");
  EXPECT_EQ(QuoteCommandLine({"say \"hi\""}), "\"say \\\"hi\\\"\"");
}
