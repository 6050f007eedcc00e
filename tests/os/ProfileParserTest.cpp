// The INI parser alone, over the texts the profile functions are held to: what a
// reader gets and what a write makes of a text, with no file layer under it.
#include "platform/os/ProfileParser.h"

#include "ProfileTextCases.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// What the profile functions hand a caller: the value as a C string, or the default.
std::string Read(const std::string& text, const char* section, const char* key) {
  std::string_view value;
  if (!ProfileFindValue(text, section, key, value)) return "dflt";
  return std::string(value).c_str();
}

// One write as WriteProfileString makes it: a null value removes the key, a null
// key the section.
std::string Write(std::string text, const WriteCase& c) {
  if (!c.key)
    ProfileRemoveSection(text, c.section);
  else if (!c.value)
    ProfileRemoveKey(text, c.section, c.key);
  else
    ProfileSetValue(text, c.section, c.key, c.value);
  return text;
}

// Names as a visitor gets them, each followed by '|'.
struct Joined {
  std::string names;
  ProfileNameVisitor Visitor() {
    return [this](std::string_view name) {
      names.append(name).append("|");
      return true;
    };
  }
};

}  // namespace

TEST(ProfileParser, ReadsTextsAsTheProfileFunctionsDo) {
  for (const ReadCase& c : ProfileReadCases()) EXPECT_EQ(Read(c.text, c.section, c.key), c.expected) << c.name;
}

TEST(ProfileParser, EditsTextsAsTheProfileFunctionsDo) {
  for (const WriteCase& c : ProfileWriteCases()) EXPECT_EQ(Write(c.before, c), c.after) << c.name;
}

TEST(ProfileParser, ListsSectionsAndTheKeysOfTheFirstSectionOfAName) {
  const std::string text = "[One]\r\nA=1\r\n;c=0\r\nB=2\r\n[Two]\r\nC=3\r\n[one]\r\nD=4\r\n";
  Joined sections, keys, none;
  ProfileSectionNames(text, sections.Visitor());
  EXPECT_EQ(sections.names, "One|Two|one|");
  ASSERT_TRUE(ProfileKeyNames(text, "ONE", keys.Visitor()));
  EXPECT_EQ(keys.names, "A|B|");
  EXPECT_FALSE(ProfileKeyNames(text, "missing", none.Visitor()));
  EXPECT_EQ(none.names, "");
}

TEST(ProfileParser, ReplacesTheEntriesOfASectionAndKeepsItsComments) {
  std::string text = "[A]\r\n;note\r\nx=1\r\nloose\r\ny=2\r\n\r\n[B]\r\nz=3\r\n";
  ASSERT_TRUE(ProfileReplaceSection(text, "a", {"p=1", "q = 2"}));
  EXPECT_EQ(text, "[A]\r\n;note\r\np=1\r\nq = 2\r\n\r\n[B]\r\nz=3\r\n");
  ASSERT_TRUE(ProfileReplaceSection(text, "C", {"r=9"}));
  EXPECT_EQ(Read(text, "C", "r"), "9");
}
