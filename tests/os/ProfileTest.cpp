// The profile functions as a caller sees them: what comes back from a file's text,
// and what a write leaves in the file. The same on every system.
#include "platform/os/LastError.h"
#include "platform/os/Profile.h"
#include "platform/os/ProfileStorage.h"

#include "ProfileTextCases.h"

#include "TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

// Extends a file to size with NULs, leaving a hole where the file system can.
void GrowTo(const std::string& path, std::uintmax_t size) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(size - 1));
  file.put('\0');
  ASSERT_TRUE(file.good()) << "could not grow the file to " << size;
}

class ProfileTest : public ::testing::Test {
protected:
  std::string File() const { return m_tree.Path("appdata/app.ini"); }
  void Put(const std::string& text) const { TempTree::WriteFile(File(), text); }
  std::string Text() const { return TempTree::ReadFile(File()); }
  std::string Get(const char* section, const char* key, const char* def = "", DWORD size = 260) const {
    std::string buffer(size, '\x7f');
    DWORD n = KeldGetPrivateProfileString(section, key, def, buffer.data(), size, File().c_str());
    EXPECT_EQ(buffer[n], '\0');
    return buffer.substr(0, n);
  }
  // A null-section or null-key listing, with its NULs shown as '|'.
  std::string List(const char* section, DWORD size = 260) const {
    std::string buffer(size, '\x7f');
    DWORD n = KeldGetPrivateProfileString(section, nullptr, "", buffer.data(), size, File().c_str());
    std::string out = buffer.substr(0, n + 1);
    for (char& c : out)
      if (c == '\0') c = '|';
    return out;
  }

  TempTree m_tree;
};

TEST_F(ProfileTest, ReadsFromTextAsThePlatformDoes) {
  for (const ReadCase& c : ProfileReadCases()) {
    Put(c.text);
    EXPECT_EQ(Get(c.section, c.key, "dflt"), c.expected) << c.name;
  }
}

TEST_F(ProfileTest, FindsKeysWhereverTheirLinesFallInTheText) {
  // Lines of every length up to 40, in each line-end style, so that line starts,
  // CRLF pairs and the wanted key fall at every offset of the text.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    std::string text = std::string("[S]") + end;
    for (int length = 1; length <= 40; ++length) {
      text += "K" + std::string(static_cast<size_t>(length), 'x') + "=" + std::to_string(length) + end;
      Put(text + "K=" + std::to_string(length) + end + "[T]" + end + "K=later" + end);
      EXPECT_EQ(Get("S", "k"), std::to_string(length)) << length;
      EXPECT_EQ(Get("S", ("K" + std::string(static_cast<size_t>(length), 'X')).c_str()), std::to_string(length))
          << length;
      EXPECT_EQ(Get("T", "K"), "later") << length;
    }
  }
}

TEST_F(ProfileTest, ReadsLongLinesAndLargeFiles) {
  // A 100 000-character line in each role, and a key only found after them.
  std::string huge(100000, 'h');
  Put("[" + huge + "]\r\n" + huge + "=" + huge + "\r\n[S]\r\nL=" + huge + "\r\n" + huge + "\r\nK=after\r\n");
  EXPECT_EQ(Get(huge.c_str(), huge.c_str(), "", 200000), huge);
  EXPECT_EQ(Get("S", "L"), std::string(259, 'h'));
  EXPECT_EQ(Get("S", "K"), "after");

  // A file near the size cap: many sections with the same keys, the wanted one
  // last, with NUL bytes and bare CRs sprinkled through.
  std::string big;
  // Rewritten with CRLF it grows by a tenth, and must still fit.
  for (int i = 0; big.size() < kMaxProfileFileSize / 10 * 8; ++i)
    big += "[Sec" + std::to_string(i) + "]\r\nK=" + std::to_string(i) + std::string("\0\r", 2) + "J=x\n";
  big += "[Sec5]\r\nK=duplicate\r\n[Last]\r\nK=found";
  ASSERT_LE(big.size(), static_cast<size_t>(kMaxProfileFileSize));
  Put(big);
  EXPECT_EQ(Get("Last", "K"), "found");
  EXPECT_EQ(Get("sec5", "K"), "5");
  EXPECT_EQ(Get("Sec12345", "J"), "x");

  // A write keeps it all and only changes the one line.
  ASSERT_TRUE(KeldWritePrivateProfileString("Last", "K", "changed", File().c_str()));
  EXPECT_EQ(Get("Last", "K"), "changed");
  EXPECT_EQ(Get("Sec12345", "K"), "12345");
}

// A file past the cap (a sparse 64 GiB one takes no disk, and any user may make one
// in the shared folder) reads as missing and is never rewritten; a write that
// would take a file past the cap is refused too.
TEST_F(ProfileTest, FilesPastTheSizeCapReadAsMissingAndRefuseWrites) {
  const std::uintmax_t sizes[] = {kMaxProfileFileSize + 1, 100 << 20, 64ULL << 30};
  for (std::uintmax_t size : sizes) {
    SCOPED_TRACE(size);
    Put("[S]\r\nK=1\r\n");
    GrowTo(File(), size);  // the rest reads as NULs
    EXPECT_EQ(Get("S", "K", "dflt"), "dflt");
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    EXPECT_EQ(List(nullptr), "|");
    EXPECT_FALSE(KeldWritePrivateProfileString("S", "K", "2", File().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    EXPECT_FALSE(KeldWritePrivateProfileSection("S", "a=1\0", File().c_str()));
    EXPECT_EQ(fs::file_size(File()), size) << "left as it was";
  }
  // Megabytes of bare line feeds: refused at once, not parsed.
  Put(std::string(8 << 20, '\n'));
  EXPECT_FALSE(KeldWritePrivateProfileString("S", "K", "2", File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);

  Put("[S]\r\nK=1\r\n");
  const std::string huge(kMaxProfileFileSize, 'v');
  EXPECT_FALSE(KeldWritePrivateProfileString("S", "Big", huge.c_str(), File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
  EXPECT_EQ(Text(), "[S]\r\nK=1\r\n");
}

// Whatever an editor throws (out of memory above all) ends as a failed write with
// its code; the lock is free again and the file as it was.
TEST_F(ProfileTest, NoExceptionLeavesTheEngine) {
  Put("[S]\r\nK=1\r\n");
  struct Throw {
    const char* what;
    std::function<void()> raise;
    DWORD expected;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, ERROR_NOT_ENOUGH_MEMORY},
      {"length_error", [] { throw std::length_error("too long"); }, ERROR_GEN_FAILURE},
      {"not a std::exception", [] { throw 42; }, ERROR_GEN_FAILURE},
  };
  for (const Throw& c : cases) {
    EXPECT_FALSE(RewriteProfileFile(File().c_str(), [&](std::string&) -> bool {
      c.raise();
      return true;
    })) << c.what;
    EXPECT_EQ(GetLastError(), c.expected) << c.what;
    EXPECT_TRUE(KeldWritePrivateProfileString("S", "K", c.what, File().c_str())) << c.what;
  }
  EXPECT_EQ(Get("S", "K"), "not a std::exception");
}

// A second name of a file elsewhere, and a file nobody may write: refused, untouched.
TEST_F(ProfileTest, HardLinkedAndReadOnlyFilesRefuseWrites) {
  const std::string other = m_tree.Path("home/other.ini");
  TempTree::WriteFile(other, "[S]\r\nK=1\r\n");
  fs::create_hard_link(other, File());
  EXPECT_FALSE(KeldWritePrivateProfileString("S", "K", "2", File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(TempTree::ReadFile(other), "[S]\r\nK=1\r\n");
  std::ofstream(other, std::ios::binary | std::ios::app) << "J=2\r\n";
  EXPECT_EQ(Text(), "[S]\r\nK=1\r\nJ=2\r\n") << "still one file under two names";
  ASSERT_TRUE(fs::remove(File()));

  // No write bit at all is the read-only attribute: refused even for root.
  Put("[S]\r\nK=1\r\n");
  const fs::perms writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(File(), writeBits, fs::perm_options::remove);
  EXPECT_FALSE(KeldWritePrivateProfileString("S", "K", "2", File().c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(fs::status(File()).permissions() & writeBits, fs::perms::none);
  EXPECT_EQ(Text(), "[S]\r\nK=1\r\n");
  fs::permissions(File(), fs::perms::owner_write, fs::perm_options::add);
}

TEST_F(ProfileTest, MissingFileGivesTheDefaultTrimmedOfTrailingBlanks) {
  EXPECT_EQ(Get("S", "K", "  def  "), "  def");
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Get("S", "K", nullptr), "");
  EXPECT_FALSE(fs::exists(File())) << "reading creates nothing";
}

TEST_F(ProfileTest, CutsToTheBufferAsTheApiDoes) {
  Put("[S]\r\nK=" + std::string(300, 'x') + "\r\n");
  EXPECT_EQ(Get("S", "K", "", 260), std::string(259, 'x'));
  EXPECT_EQ(Get("S", "K", "", 1), "");
  EXPECT_EQ(Get("S", "K", "long default", 5), "xxxx") << "the value, not the default, is cut";
  EXPECT_EQ(Get("S", "none", "long default", 5), "long");
  char untouched = 'z';
  EXPECT_EQ(KeldGetPrivateProfileString("S", "K", "", &untouched, 0, File().c_str()), 0u);
  EXPECT_EQ(untouched, 'z');
}

TEST_F(ProfileTest, ListsSectionsAndKeysDoubleNulTerminated) {
  Put("[One]\r\nA=1\r\n;c=0\r\nB=2\r\n[Two]\r\nC=3\r\n[one]\r\nD=4\r\n");
  EXPECT_EQ(List(nullptr), "One|Two|one||");
  EXPECT_EQ(List("ONE"), "A|B||");
  EXPECT_EQ(List("missing"), "|");
  // Cut to the buffer: the last name is cut, two NULs end it, size-2 comes back.
  std::string buffer(6, '\x7f');
  EXPECT_EQ(KeldGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), 6, File().c_str()), 4u);
  EXPECT_EQ(buffer, std::string("One\0T\0", 6).substr(0, 4) + std::string(2, '\0'));

  // Names that fill all but the last byte, then one more: nothing is written past
  // the buffer, and the list still ends in two NULs.
  Put("[ab]\r\n[cd]\r\n[e]\r\n");
  std::string guarded(7 + 16, '\x7f');
  EXPECT_EQ(KeldGetPrivateProfileString(nullptr, nullptr, "", guarded.data(), 7, File().c_str()), 5u);
  EXPECT_EQ(guarded, std::string("ab\0cd\0\0", 7) + std::string(16, '\x7f'));
}

// A list that fills the buffer to its last byte counts as cut, as the platform
// counts it: size-2 comes back, and the list ends in two NULs.
TEST_F(ProfileTest, ListsThatExactlyFillTheBufferCountAsCut) {
  Put("[ab]\r\nx=1\r\ncd=2\r\n[cd]\r\n");
  struct Case {
    const char* what;
    const char* section;
    DWORD size;
    DWORD returned;
    std::string buffer;
  } cases[] = {
      {"section names, exactly filling", nullptr, 7, 5, std::string("ab\0cd\0\0", 7)},
      {"section names, one byte to spare", nullptr, 8, 6, std::string("ab\0cd\0\0", 7)},
      {"key names, exactly filling", "ab", 6, 4, std::string("x\0cd\0\0", 6)},
      {"key names, one byte to spare", "ab", 7, 5, std::string("x\0cd\0\0", 6)},
  };
  for (const Case& c : cases) {
    std::string guarded(c.size + 8, '\x7f');
    EXPECT_EQ(KeldGetPrivateProfileString(c.section, nullptr, "", guarded.data(), c.size, File().c_str()), c.returned)
        << c.what;
    EXPECT_EQ(guarded.substr(0, c.buffer.size()), c.buffer) << c.what;
    EXPECT_EQ(guarded.substr(c.size), std::string(8, '\x7f')) << c.what << ": nothing past the buffer";
  }
}

// A missing file has no names: one NUL, and the byte after it left as it was.
TEST_F(ProfileTest, NamesOfAMissingFileAreOneNul) {
  for (const char* section : {static_cast<const char*>(nullptr), "S"}) {
    std::string buffer(8, '\x7f');
    EXPECT_EQ(KeldGetPrivateProfileString(section, nullptr, "", buffer.data(), 8, File().c_str()), 0u);
    EXPECT_EQ(buffer, std::string("\0", 1) + std::string(7, '\x7f')) << (section ? "key names" : "section names");
  }
  EXPECT_FALSE(fs::exists(File()));
}

// The platform's codes for writes it cannot make: no section is no file to write,
// and an empty name is its Windows folder, a folder and no file.
TEST_F(ProfileTest, WritesWithoutASectionOrAFileNameFailWithThePlatformsCodes) {
  const std::string file = File();
  struct Case {
    const char* what;
    std::function<BOOL()> write;
    DWORD expected;
  } cases[] = {
      {"value, no section", [&] { return KeldWritePrivateProfileString(nullptr, "K", "v", file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"removal, no section", [&] { return KeldWritePrivateProfileString(nullptr, "K", nullptr, file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"section, no section", [&] { return KeldWritePrivateProfileSection(nullptr, "a=1\0", file.c_str()); },
       ERROR_FILE_NOT_FOUND},
      {"value, empty file name", [] { return KeldWritePrivateProfileString("S", "K", "v", ""); },
       ERROR_ACCESS_DENIED},
      {"removal, empty file name", [] { return KeldWritePrivateProfileString("S", nullptr, nullptr, ""); },
       ERROR_ACCESS_DENIED},
      {"section, empty file name", [] { return KeldWritePrivateProfileSection("S", "a=1\0", ""); },
       ERROR_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.write()) << c.what;
    EXPECT_EQ(GetLastError(), c.expected) << c.what;
  }
  EXPECT_FALSE(fs::exists(file));
}

// Removing from a file that does not exist leaves it existing and empty, as the
// platform's removals do; an existing file without what is removed stays as it was.
TEST_F(ProfileTest, RemovalsFromAMissingFileLeaveAnEmptyFile) {
  const std::string file = File();
  struct Case {
    const char* what;
    std::function<BOOL()> remove;
  } cases[] = {
      {"a key", [&] { return KeldWritePrivateProfileString("S", "K", nullptr, file.c_str()); }},
      {"a section", [&] { return KeldWritePrivateProfileString("S", nullptr, nullptr, file.c_str()); }},
      {"a section's entries", [&] { return KeldWritePrivateProfileSection("S", nullptr, file.c_str()); }},
  };
  for (const Case& c : cases) {
    fs::remove(file);
    EXPECT_TRUE(c.remove()) << c.what;
    ASSERT_TRUE(fs::exists(file)) << c.what;
    EXPECT_EQ(Text(), "") << c.what;
    Put("[T]\nJ=1");
    EXPECT_TRUE(c.remove()) << c.what;
    EXPECT_EQ(Text(), "[T]\nJ=1") << c.what;
  }
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFileAndUseCrLf) {
  for (const WriteCase& c : ProfileWriteCases()) {
    if (c.before.empty())
      fs::remove(File());
    else
      Put(c.before);
    EXPECT_TRUE(KeldWritePrivateProfileString(c.section, c.key, c.value, File().c_str())) << c.name;
    EXPECT_EQ(Text(), c.after) << c.name;
  }
}

TEST_F(ProfileTest, RemovedKeyReadsAsBeforeItWasWritten) {
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", "1", File().c_str()));
  ASSERT_TRUE(KeldWritePrivateProfileString("RootKey", "W0", nullptr, File().c_str()));
  EXPECT_EQ(Get("RootKey", "W0", "none"), "none");
  EXPECT_EQ(Text(), "[RootKey]\r\n");
}

TEST_F(ProfileTest, ReplacesASection) {
  Put("[A]\r\n;note\r\nx=1\r\nloose\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
  const char entries[] = "p=1\0q = 2\0";
  ASSERT_TRUE(KeldWritePrivateProfileSection("a", entries, File().c_str()));
  EXPECT_EQ(Text(), "[A]\r\n;note\r\np=1\r\nq = 2\r\n\r\n[B]\r\nz=3\r\n");
  EXPECT_EQ(Get("A", "q"), "2");
  EXPECT_EQ(Get("A", "x", "gone"), "gone");

  ASSERT_TRUE(KeldWritePrivateProfileSection("C", "r=9\0", File().c_str()));
  EXPECT_EQ(Get("C", "r"), "9");
  ASSERT_TRUE(KeldWritePrivateProfileSection("B", "\0", File().c_str()));
  EXPECT_EQ(List("B"), "|");
  ASSERT_TRUE(KeldWritePrivateProfileSection("A", nullptr, File().c_str()));
  EXPECT_EQ(List(nullptr), "B|C||");
}

TEST_F(ProfileTest, RefusesTextThatWouldAddLines) {
  Put("[RootKey]\r\nW0=1\r\n");
  const char* bad[][3] = {{"RootKey", "W0", "1\r\nDEBUG=POPUP"},
                          {"RootKey", "K\nDEBUG", "x"},
                          {"Root]\n[Key", "K", "x"}};
  for (auto& b : bad) {
    EXPECT_FALSE(KeldWritePrivateProfileString(b[0], b[1], b[2], File().c_str()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  EXPECT_FALSE(KeldWritePrivateProfileSection("RootKey", "a=1\0b=2\nDEBUG=FILE\0", File().c_str()));
  EXPECT_EQ(Text(), "[RootKey]\r\nW0=1\r\n");
}

}  // namespace
