// CString: the class library's 8-bit string, passed by value. Text is bytes in the
// ANSI code page (Windows-1252); nothing here decodes or validates it.
#ifndef KELD_CLASSLIB_STRING_H
#define KELD_CLASSLIB_STRING_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

#include <cstdarg>
#include <string>

class AFX_EXT_CLASS CString {
public:
  CString() = default;
  CString(const char* text);
  // length characters of text, NULs included.
  CString(const char* text, int length);
  CString(char ch, int repeat = 1);
  CString(const std::string& text) : m_text(text) {}

  const char* GetString() const { return m_text.c_str(); }
  operator const char*() const { return m_text.c_str(); }
  const std::string& str() const { return m_text; }

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }

  char GetAt(int index) const;
  char operator[](int index) const { return GetAt(index); }
  void SetAt(int index, char ch);

  CString& operator=(const char* text);
  CString& operator=(char ch);
  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);

  // Byte-wise comparisons; CompareNoCase folds letters as the ANSI code page does.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  // White space is what the C library calls so: blank, \t, \n, \v, \f, \r.
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);

  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* chars) const;
  CString SpanExcluding(const char* chars) const;
  CString Tokenize(const char* delimiters, int& start) const;

  // C printf semantics; pass GetString() for a CString argument.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormatV(const char* format, va_list args);

  // A writable buffer of at least minLength characters, for APIs that fill one;
  // ReleaseBuffer takes the length back (-1: up to the first NUL).
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

private:
  std::string m_text;
};

AFX_EXT_API CString operator+(const CString& a, const CString& b);
AFX_EXT_API CString operator+(const CString& a, const char* b);
AFX_EXT_API CString operator+(const char* a, const CString& b);
AFX_EXT_API CString operator+(const CString& a, char b);
AFX_EXT_API CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const char* b) { return !(a == b); }
inline bool operator!=(const char* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
inline bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }

// The ANSI (Windows-1252) case mapping of one byte, shared by everything that folds.
AFX_EXT_API unsigned char AfxAnsiToUpper(unsigned char ch);
AFX_EXT_API unsigned char AfxAnsiToLower(unsigned char ch);

#endif
