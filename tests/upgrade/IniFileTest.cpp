// Removing a whole section of prog.ini: sections are found as the profile
// functions find them, every other byte stays, and a removal that finds nothing
// says so in the trace.
#include "upgrade/IniFile.h"

#include "../files/TraceFixture.h"

#include <filesystem>
#include <string>

namespace {

struct IniSection : TracedTree {
  std::string Remove(const std::string& text, const char* section, int expectedCount) {
    const std::string path = tree.Path("prog.ini");
    TempTree::WriteFile(path, text);
    EXPECT_EQ(CIniFile(path.c_str()).DeleteSection(section), expectedCount) << section;
    return TempTree::ReadFile(path);
  }
};

TEST_F(IniSection, RemovesTheSectionUpToTheNextHeaderKeepingEveryOtherByte) {
  const std::string text = "[Upgrades]\nCheckWebsite=0\nExtra=1\n[Other]\nA=1\n";
  EXPECT_EQ(Remove(text, "Upgrades", 2), "[Other]\nA=1\n");
  EXPECT_EQ(Remove("[UPGRADES]\r\nCheckWebsite=0\r\n[Other]\r\nA=1", "Upgrades", 2), "[Other]\r\nA=1");
  EXPECT_EQ(Remove("[First]\nB=2\n[upgrades]\nX=1\n\n[Last]\n", " [Upgrades] ", 3), "[First]\nB=2\n[Last]\n");
  for (const char* name : {"[Upgrades", "Upgrades]", "[Upgrades]"})
    EXPECT_EQ(Remove(text, name, 2), "[Other]\nA=1\n") << name;
  // Every header of the name goes, with its lines.
  EXPECT_EQ(Remove("[Upgrades]\nA=1\n[Keep]\nK=1\n[Upgrades]\nB=2\n", "Upgrades", 2), "[Keep]\nK=1\n");
}

// Headers the reader takes for the section are removed; what the reader sees as
// another section is kept whole.
TEST_F(IniSection, FindsSectionsAsTheReaderDoes) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
    int lines;
  } cases[] = {
      {"indented next section kept", "[Upgrades]\r\nCheckWebsite=0\r\n  [Other]\r\nA=1\r\n", "  [Other]\r\nA=1\r\n", 2},
      {"trailing blank", "[Upgrades] \nCheckWebsite=0\n[Other]\nA=1\n", "[Other]\nA=1\n", 2},
      {"indented header", "  [Upgrades]\nCheckWebsite=0\n", "", 0},
      {"blanks inside the brackets", "[ Upgrades ]\tx\nCheckWebsite=0\n[Other]\n", "[Other]\n", 1},
      {"byte-order mark kept", "\xEF\xBB\xBF[Upgrades]\r\nCheckWebsite=0\r\n[Other]\r\n", "\xEF\xBB\xBF[Other]\r\n", 1},
      {"lone CR line ends", "[Other]\rA=1\r[Upgrades]\rCheckWebsite=0\r", "[Other]\rA=1\r", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Remove(c.before, "Upgrades", c.lines), c.after) << c.name;
}

TEST_F(IniSection, NothingToRemoveLeavesTheFileAndTracesIt) {
  const std::string text = "[Other]\nA=1\n[Upgrade]\n";
  EXPECT_EQ(Remove(text, "Upgrades", 3), text);
  EXPECT_NE(Trace().find("DeleteSection: no section [Upgrades] in " + tree.Path("prog.ini") + ", nothing removed"),
            std::string::npos)
      << Trace();
  ClearTrace();
  EXPECT_EQ(Remove(text, "Other", 1), "[Upgrade]\n");
  EXPECT_FALSE(std::filesystem::exists(TraceFile())) << Trace();
  EXPECT_EQ(Remove("", "Upgrades", 0), "");
}

TEST_F(IniSection, MissingFileGivesMinusOne) {
  EXPECT_EQ(CIniFile(tree.Path("none.ini").c_str()).DeleteSection("Upgrades"), -1);
  EXPECT_EQ(CIniFile("").DeleteSection("Upgrades"), -1);
  EXPECT_FALSE(std::filesystem::exists(tree.Path("none.ini")));
}

}  // namespace
