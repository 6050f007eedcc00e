/*
 * Implements CString on a std::string, with the Windows-1252 case mapping that MakeUpper,
 * MakeLower and CompareNoCase share. Null text arguments are accepted, and positions outside the
 * text are clamped, ignored or answered with a neutral result instead of throwing. Embedded NULs
 * count in the length and in searches for a character, but the methods that go through C string
 * functions stop at the first one. GetBuffer and ReleaseBuffer work as a pair: between them the
 * length may include bytes that are not yet text.
 */
#include <OstrelKeld/classlib/String.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A fixed set, independent of the locale; the non-breaking space 0xA0 is not in it and stays.
const char kWhiteSpace[] = " \t\n\v\f\r";

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

}  // namespace

// Windows-1252 letters outside ASCII: the accented capitals 0xC0-0xDE (but the
// multiplication sign 0xD7) pair with 0xE0-0xFE (but the division sign 0xF7), plus
// S/s, OE/oe, Z/z with caron and Y with diaeresis. 0xDF (sharp s) has no capital.
unsigned char AfxAnsiToUpper(unsigned char ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<unsigned char>(ch - 32);
  // 0xFF is left to the switch because 32 less would be 0xDF, the sharp s; without the 0xF7 test a
  // division sign would become a multiplication sign.
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<unsigned char>(ch - 32);
  switch (ch) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return ch;
  }
}

unsigned char AfxAnsiToLower(unsigned char ch) {
  if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch + 32);
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return static_cast<unsigned char>(ch + 32);
  switch (ch) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return ch;
  }
}

CString::CString(const char* text) : m_text(text ? text : "") {}

// The given length, embedded NULs included: hosts build NUL-separated lists so.
CString::CString(const char* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

// Index GetLength() reads as NUL, so a loop may run up to the terminator as with a C string.
char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) return '\0';
  return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator=(const char* text) {
  m_text = text ? text : "";
  return *this;
}

CString& CString::operator=(char ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(const char* text) {
  if (text) m_text += text;
  return *this;
}

CString& CString::operator+=(char ch) {
  m_text += ch;
  return *this;
}

// Reduces strcmp's result to -1, 0 or 1. Text after an embedded NUL is not compared here, whereas
// == between two CStrings compares every byte.
int CString::Compare(const char* text) const {
  int r = std::strcmp(m_text.c_str(), text ? text : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Bytes are read as unsigned because plain char may be signed. Both sides fold to lower case,
// which also sets the order: '_' (0x5F) sorts before 'A', compared as 0x61. A shorter string that
// is a prefix of the other sorts first, since its NUL is the lowest byte.
int CString::CompareNoCase(const char* text) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
  for (;; ++a, ++b) {
    unsigned char ca = AfxAnsiToLower(*a), cb = AfxAnsiToLower(*b);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString& CString::MakeUpper() {
  for (char& c : m_text) c = static_cast<char>(AfxAnsiToUpper(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_text) c = static_cast<char>(AfxAnsiToLower(static_cast<unsigned char>(c)));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_text.begin(), m_text.end());
  return *this;
}

// Trimming the right end first leaves fewer bytes to move when the front is erased; the result is
// the same either way.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char target) { return TrimRight(target).TrimLeft(target); }
CString& CString::Trim(const char* targets) { return TrimRight(targets).TrimLeft(targets); }
CString& CString::TrimLeft() { return TrimLeft(kWhiteSpace); }
CString& CString::TrimRight() { return TrimRight(kWhiteSpace); }

// A NUL target makes an empty set, so nothing is trimmed.
CString& CString::TrimLeft(char target) {
  const char set[2] = {target, '\0'};
  return TrimLeft(set);
}

CString& CString::TrimRight(char target) {
  const char set[2] = {target, '\0'};
  return TrimRight(set);
}

CString& CString::TrimLeft(const char* targets) {
  if (!targets || !*targets) return *this;
  // When every character is in the set the search gives npos, which min turns into the size, and
  // the whole text goes.
  m_text.erase(0, std::min(m_text.find_first_not_of(targets), m_text.size()));
  return *this;
}

CString& CString::TrimRight(const char* targets) {
  if (!targets || !*targets) return *this;
  size_t last = m_text.find_last_not_of(targets);
  m_text.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(char oldChar, char newChar) {
  int count = 0;
  for (char& c : m_text) {
    if (c == oldChar) {
      c = newChar;
      ++count;
    }
  }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  if (!oldText || !*oldText) return 0;
  const std::string from(oldText), to(newText ? newText : "");
  std::string out;
  int count = 0;
  size_t pos = 0;
  // The search resumes after the match in the old text, so inserted text is never searched again:
  // replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
  for (size_t hit; (hit = m_text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(m_text, pos, hit - pos).append(to);
    ++count;
  }
  if (count) {
    out.append(m_text, pos, std::string::npos);
    m_text.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  size_t before = m_text.size();
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char ch) {
  // Clamping keeps std::string from throwing: a negative index inserts at the front, one past the
  // end appends.
  m_text.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  if (text) m_text.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = std::max(index, 0);
  // erase cuts a count that runs past the end. A negative index has become 0 without reducing the
  // count, so Delete(-2, 3) removes the first three characters.
  if (count > 0 && index < GetLength()) m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t hit = m_text.find(ch, static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(const char* text, int start) const {
  // Unlike the search for a character, start may equal the length; only an empty text is found
  // there.
  if (!text || start < 0 || start > GetLength()) return -1;
  size_t hit = m_text.find(text, static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const {
  size_t hit = m_text.rfind(ch);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(const char* chars) const {
  if (!chars) return -1;
  size_t hit = m_text.find_first_of(chars);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

CString CString::Left(int count) const {
  return CString(m_text.substr(0, static_cast<size_t>(Clamp(count, 0, GetLength()))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = Clamp(first, 0, GetLength());
  // Needs first clamped already, or the upper limit could be negative. Mid(4, 5) of "abcdef" gets
  // count 2 and returns "ef".
  count = Clamp(count, 0, GetLength() - first);
  return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = Clamp(count, 0, GetLength());
  return CString(m_text.substr(m_text.size() - static_cast<size_t>(count)));
}

// Null chars act as an empty set: this returns an empty string, while SpanExcluding returns the
// text up to its first NUL.
CString CString::SpanIncluding(const char* chars) const {
  return Left(static_cast<int>(std::strspn(m_text.c_str(), chars ? chars : "")));
}

CString CString::SpanExcluding(const char* chars) const {
  return Left(static_cast<int>(std::strcspn(m_text.c_str(), chars ? chars : "")));
}

// start is the caller's cursor: begin at 0 and repeat until it is -1. Runs of delimiters are
// skipped, so a token is never empty. With "a,,b" and ",", the first call returns "a" and sets
// start to 2, the second returns "b" and sets it to 5, and the third sets -1.
CString CString::Tokenize(const char* delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  const std::string delims(delimiters ? delimiters : "");
  size_t from = m_text.find_first_not_of(delims, static_cast<size_t>(start));
  if (from == std::string::npos) {
    start = -1;
    return CString();
  }
  size_t to = m_text.find_first_of(delims, from);
  if (to == std::string::npos) to = m_text.size();
  start = static_cast<int>(std::min(to + 1, m_text.size() + 1));
  return CString(m_text.substr(from, to - from));
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

// The old text is cleared first, so no argument may point into this string.
void CString::FormatV(const char* format, va_list args) {
  m_text.clear();
  AppendFormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (!format) return;
  // vsnprintf uses up a va_list, so the measuring pass runs on a copy and args is kept for the
  // writing pass.
  va_list probe;
  va_copy(probe, args);
  int needed = std::vsnprintf(nullptr, 0, format, probe);
  va_end(probe);
  if (needed <= 0) return;
  size_t old = m_text.size();
  // One extra byte holds the NUL that vsnprintf writes, then is dropped. Appending "%d" with 42 to
  // "n=" sizes the text to 5, then 4. The resize may move the text, so arguments must not point
  // into it.
  m_text.resize(old + static_cast<size_t>(needed) + 1);
  std::vsnprintf(&m_text[old], static_cast<size_t>(needed) + 1, format, args);
  m_text.resize(old + static_cast<size_t>(needed));
}

char* CString::GetBuffer(int minLength) {
  // Grows the length itself, because only bytes within the size may be written. After
  // GetBuffer(260) GetLength() is 260 until ReleaseBuffer cuts it back.
  if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength));
  return m_text.data();
}

char* CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(std::max(length, 0)));
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) newLength = static_cast<int>(strnlen(m_text.c_str(), m_text.size()));
  // Can only shorten: a newLength beyond the current length leaves the text as it is.
  m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) { return CString(a.str() + b.str()); }
CString operator+(const CString& a, const char* b) { return CString(a.str() + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.str()); }
CString operator+(const CString& a, char b) { return CString(a.str() + b); }
CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.str()); }
