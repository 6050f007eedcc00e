/*
 * Checks CString through its public calls, one family of operations per test, and each test builds
 * its own strings so that their order does not matter. Results are mostly compared with a plain
 * literal. Where NULs lie inside the text, the comparison goes through str() and a counted
 * std::string, because a plain literal would end at its first NUL. Positions count from 0, a
 * search that finds nothing gives -1, and lengths or starts outside the text are clamped rather
 * than treated as errors.
 */
#include <OstrelKeld/classlib/String.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

TEST(CString, ConstructsFromNullAndCountedText) {
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_TRUE(CString("ab", 0).IsEmpty());
  EXPECT_TRUE(CString("ab", -1).IsEmpty());
}

// Counted text keeps its NULs, as hosts building NUL-separated lists rely on, and
// so does every operation that works by length.
TEST(CString, KeepsEmbeddedNuls) {
  // The count leaves out the literal's own terminator: 3 + 1 + 3 + 1 = 8 characters, the last of
  // them a NUL.
  const CString list("a=1\0b=2\0", 8);
  EXPECT_EQ(list.GetLength(), 8);
  EXPECT_EQ(list.str(), std::string("a=1\0b=2\0", 8));
  EXPECT_EQ(list.Left(6).str(), std::string("a=1\0b=", 6));
  EXPECT_EQ(list.Mid(3).str(), std::string("\0b=2\0", 5));
  EXPECT_EQ(list.Mid(2, 3).str(), std::string("1\0b", 3));
  EXPECT_EQ(list.Right(5).str(), std::string("\0b=2\0", 5));
  CString copy = list;
  copy += CString("c=3\0", 4);
  EXPECT_EQ(copy.GetLength(), 12);
  EXPECT_EQ((list + CString("\0", 1)).GetLength(), 9);
  CString buffer;
  // The length is fixed at 5 before the bytes arrive, so no search for a terminator may shorten
  // the text to "x".
  std::memcpy(buffer.GetBufferSetLength(5), "x\0y\0z", 5);
  EXPECT_EQ(buffer.str(), std::string("x\0y\0z", 5));
}

TEST(CString, IndexingOutsideTheTextGivesNul) {
  CString s("ab");
  EXPECT_EQ(s[1], 'b');
  EXPECT_EQ(s.GetAt(2), '\0');
  EXPECT_EQ(s.GetAt(-1), '\0');
}

TEST(CString, ComparesBytewiseAndIgnoringAnsiCase) {
  EXPECT_EQ(CString("Alpha").Compare("Alpha"), 0);
  // Byte order puts 'A' (0x41) before 'a' (0x61), hence a negative result.
  EXPECT_LT(CString("Alpha").Compare("alpha"), 0);
  EXPECT_EQ(CString("ALPHA").CompareNoCase("alpha"), 0);
  EXPECT_EQ(CString("\xC9T\xC9").CompareNoCase("\xE9t\xE9"), 0);  // ÉTÉ / été
  // The two bytes lie 0x20 apart, just like the letter pairs around them, so folding case by a
  // fixed offset would wrongly make them equal.
  EXPECT_NE(CString("\xD7").CompareNoCase("\xF7"), 0);            // × is no letter
  EXPECT_TRUE(CString("a") < CString("b"));
  EXPECT_TRUE(CString("a") != "b");
}

TEST(CString, ChangesCaseInTheAnsiCodePage) {
  CString s("m\xFCller \x9A\x9C\x9E\xFF \xDF\xF7");
  // \xFF becomes \x9F, which is not 0x20 away, while \xDF and \xF7 have no capital in the code
  // page and must stay.
  EXPECT_EQ(CString(s).MakeUpper(), "M\xDCLLER \x8A\x8C\x8E\x9F \xDF\xF7");
  EXPECT_EQ(CString("M\xDCLLER \x8A\x8C\x8E\x9F").MakeLower(), "m\xFCller \x9A\x9C\x9E\xFF");
}

TEST(CString, TrimsWhiteSpaceAndGivenCharacters) {
  struct Case {
    const char* text;
    CString (*trim)(CString);
    const char* expected;
  } cases[] = {
      {" \t\r\n a b \v\f", [](CString s) { return s.Trim(); }, "a b"},
      {"  a  ", [](CString s) { return s.TrimLeft(); }, "a  "},
      {"  a  ", [](CString s) { return s.TrimRight(); }, "  a"},
      {"xxaxx", [](CString s) { return s.Trim('x'); }, "a"},
      {"\\\\a\\/", [](CString s) { return s.TrimRight("\\/"); }, "\\\\a"},
      {"   ", [](CString s) { return s.Trim(); }, ""},
      {"", [](CString s) { return s.Trim(); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.trim(c.text), c.expected) << c.text;
}

TEST(CString, ReplacesAndRemoves) {
  CString s("Ze$de32 32");
  // Both "32" go but the space between them stays, which leaves "Ze$de ".
  EXPECT_EQ(s.Replace("32", ""), 2);
  EXPECT_EQ(s, "Ze$de ");
  EXPECT_EQ(s.Replace('$', 's'), 1);
  EXPECT_EQ(s, "Zesde ");
  EXPECT_EQ(s.Replace("", "x"), 0);
  CString t("aaa");
  EXPECT_EQ(t.Replace("a", "aa"), 3);  // no re-scan of what was put in
  EXPECT_EQ(t, "aaaaaa");
  EXPECT_EQ(t.Remove('a'), 6);
  EXPECT_TRUE(t.IsEmpty());
}

TEST(CString, FindsFromAPosition) {
  CString s("a/b\\c/d");
  EXPECT_EQ(s.Find('/'), 1);
  // The slashes are at 1 and 5, so a search from 2 gives 5, and one from 6 sees only the final
  // "d".
  EXPECT_EQ(s.Find('/', 2), 5);
  EXPECT_EQ(s.Find('/', 6), -1);
  EXPECT_EQ(s.Find('/', 99), -1);
  EXPECT_EQ(s.Find("c/"), 4);
  EXPECT_EQ(s.ReverseFind('/'), 5);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  EXPECT_EQ(s.FindOneOf("\\/"), 1);
}

TEST(CString, ExtractsClampedPieces) {
  CString s("abcdef");
  EXPECT_EQ(s.Left(2), "ab");
  EXPECT_EQ(s.Left(99), "abcdef");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Mid(4), "ef");
  EXPECT_EQ(s.Mid(1, 2), "bc");
  EXPECT_EQ(s.Mid(5, 9), "f");
  EXPECT_EQ(s.Mid(9), "");
  // A negative start moves to 0 but the count stays 3; shortening the count by the two missing
  // places would give "a".
  EXPECT_EQ(s.Mid(-2, 3), "abc");
  EXPECT_EQ(s.Right(2), "ef");
  EXPECT_EQ(s.Right(99), "abcdef");
}

TEST(CString, FormatsWithPrintfSemantics) {
  CString s;
  s.Format("Copyright %4d - %d", 0, 2026);
  EXPECT_EQ(s, "Copyright    0 - 2026");
  s.Format("%04x%04x", 0x409, 0x4b0);
  EXPECT_EQ(s, "040904b0");
  s.Format("%s=%ld", "W0", 46000L);
  s.AppendFormat(" [%s]", "x");
  EXPECT_EQ(s, "W0=46000 [x]");
  s.Format("%s", std::string(5000, 'q').c_str());
  EXPECT_EQ(s.GetLength(), 5000);
  // C99 sizes, which the format check of a mingw host accepts as the DLL does.
  s.Format("%zu of %lld", sizeof(std::uint32_t), 1LL << 40);
  EXPECT_EQ(s, "4 of 1099511627776");
}

TEST(CString, ConcatenatesWithTextAndCharacters) {
  CString a("dir");
  EXPECT_EQ(a + "/" + CString("file") + '.' + "ini", "dir/file.ini");
  EXPECT_EQ('[' + a, "[dir");
  a += '/';
  a += "x";
  EXPECT_EQ(a, "dir/x");
}

TEST(CString, BufferTakesBackWhatAnApiWrote) {
  CString s;
  char* buffer = s.GetBuffer(16);
  std::snprintf(buffer, 16, "%s", "value");
  // Without an argument the length is taken from the terminator, so it is 5 and not the 16 that
  // were reserved.
  s.ReleaseBuffer();
  EXPECT_EQ(s, "value");
  EXPECT_EQ(s.GetLength(), 5);
}

TEST(CString, TokenizesSkippingEmptyTokens) {
  CString s(";a;;b;");
  int pos = 0;
  // pos carries the state between calls. The first call skips the leading separator, the second
  // skips two in a row, and the third finds only separators left, returning empty text and setting
  // pos to -1.
  EXPECT_EQ(s.Tokenize(";", pos), "a");
  EXPECT_EQ(s.Tokenize(";", pos), "b");
  EXPECT_EQ(s.Tokenize(";", pos), "");
  EXPECT_EQ(pos, -1);
}
