// The INI texts the engine is held to, with what a reader gets from them and what
// a write makes of them: run through the files (ProfileTest) and through the parser
// alone (ProfileParserTest, which needs no file layer).
#ifndef KELD_TESTS_OS_PROFILETEXTCASES_H
#define KELD_TESTS_OS_PROFILETEXTCASES_H

#include <string>
#include <vector>

// Holds two tables of INI texts with exact expected results, so that the parser and the file
// functions are checked against the same rows. A read row pairs a text and a lookup with the value
// expected; a write row pairs the text before one edit with the whole text after it. Each accessor
// builds its table on the first call and returns a reference to that one constant vector. The
// tests loop over all rows and print a row's name when it fails.
struct ReadCase {
  const char* name;
  // A std::string, because some texts hold NUL bytes. A bare literal would be cut at the first
  // NUL, so those rows pass a length: "[S]\r\nK=ab\0cd\r\n" is 14 bytes, of which the reader must
  // get only "ab".
  std::string text;
  const char* section;
  const char* key;
  // The tests pass "dflt" as the default, which keeps two outcomes apart: "K=" is present but
  // empty and expects "", while a section without K expects "dflt".
  const char* expected;
};

// A missing value reads as "dflt".
inline const std::vector<ReadCase>& ProfileReadCases() {
  // A local static is built when first used, so no test depends on the initialization order of
  // other source files.
  static const std::vector<ReadCase> cases = {
      {"plain", "[RootKey]\r\nW0=39814\r\n", "RootKey", "W0", "39814"},
      {"section and key ignore case", "[rootkey]\r\nDeBuG=FILE\r\n", "ROOTKEY", "debug", "FILE"},
      {"ANSI letters fold too", "[\xC4pfel]\r\nK=1\r\n", "\xE4PFEL", "k", "1"},
      {"value trimmed", "[S]\r\nK =  \t padded value \t \r\n", "S", "K", "padded value"},
      {"names trimmed", "  [  S  ]  \r\n  K  = v\r\n", "S", "K", "v"},
      {"lookup names trimmed", "[S]\r\nK=v\r\n", " S ", " K ", "v"},
      {"first key wins", "[S]\r\nK=first\r\nk=second\r\n", "S", "K", "first"},
      {"first section wins", "[S]\r\nA=1\r\n[s]\r\nK=later\r\n", "S", "K", "dflt"},
      {"other section not seen", "[T]\r\nK=t\r\n[S]\r\nJ=1\r\n", "S", "K", "dflt"},
      {"missing key gives default", "[S]\r\nJ=1\r\n", "S", "K", "dflt"},
      {"empty value", "[S]\r\nK=\r\n", "S", "K", ""},
      {"value keeps later '='", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
      {"comment is no key", "[S]\r\n;K=hidden\r\n", "S", "K", "dflt"},
      {"LF line ends", "[S]\nA=1\nK=lf\n", "S", "K", "lf"},
      {"CR-only line ends", "[S]\rA=1\rK=cr\r", "S", "K", "cr"},
      {"no final line end", "[S]\r\nK=last", "S", "K", "last"},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF[RootKey]\r\nK=bom\r\n", "RootKey", "K", "bom"},
      {"lines before any section", "K=orphan\r\n[S]\r\nK=inside\r\n", "S", "K", "inside"},
      {"orphans belong to no section", "K=orphan\r\n", "", "K", "dflt"},
      {"'=' without a key", "[S]\r\n=nokey\r\nK=v\r\n", "S", "K", "v"},
      {"header without ']'", "[S\r\nK=v\r\n", "S", "K", "v"},
      {"8-bit value", "[S]\r\nK=\xA9 \x99 \xE9t\xE9\r\n", "S", "K", "\xA9 \x99 \xE9t\xE9"},
      {"NUL inside a value ends it", std::string("[S]\r\nK=ab\0cd\r\n", 14), "S", "K", "ab"},
      {"NUL in another line", std::string("[S]\r\nX\0=1\r\nK=v\r\n", 17), "S", "K", "v"},
      {"double quotes removed", "[S]\r\nK = \"NO\"\r\n", "S", "K", "NO"},
      {"single quotes removed", "[S]\r\nK='0'\r\n", "S", "K", "0"},
      {"blanks inside quotes kept", "[S]\r\nK= \" a b \" \r\n", "S", "K", " a b "},
      {"only one pair removed", "[S]\r\nK=\"\"x\"\"\r\n", "S", "K", "\"x\""},
      {"empty quotes give empty", "[S]\r\nK=\"\"\r\n", "S", "K", ""},
      {"unmatched quotes kept", "[S]\r\nK=\"x'\r\n", "S", "K", "\"x'"},
      {"a lone quote kept", "[S]\r\nK=\"\r\n", "S", "K", "\""},
      {"quote at one end only kept", "[S]\r\nK=\"open\r\n", "S", "K", "\"open"},
      {"key's first bytes in the other case", "[S]\r\nkEy=v\r\n", "S", "KeY", "v"},
      {"ANSI letters fold in keys", "[S]\r\n\xC4\x8A=v\r\n", "S", "\xE4\x9A", "v"},
      {"longer names sharing the key's start", "[S]\r\nKEYS=no\r\nKEY x=no\r\nKEY\t=yes\r\n", "S", "key", "yes"},
      {"one-byte key", "[S]\r\nKK=no\r\n\tK\f=yes\r\n", "S", "k", "yes"},
      {"a key written as a comment is none", "[S]\r\n;K=hidden\r\n", "S", ";K", "dflt"},
      {"a key holding '=' is none", "[S]\r\nK=v=w\r\n", "S", "K=v", "dflt"},
  };
  return cases;
}

struct WriteCase {
  const char* name;
  // ProfileTest takes an empty text to mean that no file exists: it removes the file instead of
  // writing an empty one.
  std::string before;
  const char* section;
  // Tested before value by the parser test, so a row with both null removes the section and never
  // reaches the key removal.
  const char* key;
  const char* value;  // null removes the key; a null key removes the section
  // Compared byte for byte, line ends included. Setting a value turns every line end into CRLF and
  // ends the last line: "[S]\rK=1\rJ=2" with J set to 3 becomes "[S]\r\nK=1\r\nJ=3\r\n". Removing
  // a section leaves the other bytes alone, so "  [T]\rJ=2\n" keeps its CR and LF.
  std::string after;
};

inline const std::vector<WriteCase>& ProfileWriteCases() {
  // Setting a key changes only its first match, the one a reader gets, but removal must take every
  // copy in the section: with K=1 gone and k=3 left, a reader would find 3 instead of the default.
  static const std::vector<WriteCase> cases = {
      {"creates file and section", "", "RootKey", "W0", "39814", "[RootKey]\r\nW0=39814\r\n"},
      {"adds section at the end", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
      {"replaces the first match, keeps the stored name", "[S]\r\nKey=old\r\nkey=dup\r\n", "s", "KEY", "new",
       "[S]\r\nKey=new\r\nkey=dup\r\n"},
      {"new key after the section's last line", "[S]\r\na=1\r\n\r\n[T]\r\n", "S", "b", "2",
       "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\n"},
      {"value written unchanged", "", "S", "K", "  spaced  ", "[S]\r\nK=  spaced  \r\n"},
      {"comments, blanks and odd lines kept; LF becomes CRLF", "; top\n\n[S]\nodd line\n;c\nK=1\n", "S", "K", "2",
       "; top\r\n\r\n[S]\r\nodd line\r\n;c\r\nK=2\r\n"},
      {"CR-only file rewritten with CRLF", "[S]\rK=1\rJ=2", "S", "J", "3", "[S]\r\nK=1\r\nJ=3\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nK=1\r\n", "S", "K", "2", "\xEF\xBB\xBF[S]\r\nK=2\r\n"},
      {"null value removes the key, every copy in the section", "[S]\r\nK=1\r\nJ=2\r\nk=3\r\n[T]\r\nK=t\r\n", "S",
       "K", nullptr, "[S]\r\nJ=2\r\n[T]\r\nK=t\r\n"},
      {"null key removes the section, every copy", "[S]\r\nK=1\r\n;c\r\n[T]\r\nJ=2\r\n[s]\r\nL=3\r\n", "S",
       nullptr, nullptr, "[T]\r\nJ=2\r\n"},
      {"removing a section keeps every other byte", "\xEF\xBB\xBF; top\n[S]\nK=1\n  [T]\rJ=2\n[s] \nL=3", "S",
       nullptr, nullptr, "\xEF\xBB\xBF; top\n  [T]\rJ=2\n"},
      {"removing what is not there changes nothing", "[S]\nK=1", "S", "none", nullptr, "[S]\nK=1"},
  };
  return cases;
}

#endif
