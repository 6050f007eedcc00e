/// @file
/// CString: the class library's 8-bit string, passed by value. Text is bytes in the
/// ANSI code page (Windows-1252); nothing here decodes or validates it.
#ifndef KELD_CLASSLIB_STRING_H
#define KELD_CLASSLIB_STRING_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

#include <cstdarg>
#include <string>

// The library's strings are libstdc++'s C++11 std::string; a host built with the
// old string ABI would link and then crash.
#if defined(_GLIBCXX_USE_CXX11_ABI) && !_GLIBCXX_USE_CXX11_ABI
#  error "OstrelKeld needs the C++11 string ABI of libstdc++: build without -D_GLIBCXX_USE_CXX11_ABI=0"
#endif

#if defined(__MINGW32__)
/// Checks a printf format as the library formats it. The DLL formats with mingw's
/// C99 printf (%zu, %lld) whatever the host's own stdio, so hosts are checked against that.
#  define KELD_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((__format__(gnu_printf, formatIndex, firstArgument)))
#else
/// Checks a printf format as the library formats it (the C library's printf).
#  define KELD_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((__format__(printf, formatIndex, firstArgument)))
#endif

/// The class library's string: bytes, passed by value, that never fail and never
/// throw for an index or count out of range (they are clamped or ignored). Any
/// thread may use a string it does not share; no KeldInit needed.
class AFX_EXT_CLASS CString {
public:
  /// The empty string.
  CString() = default;
  /// A copy of text; null gives the empty string.
  CString(const char* text);
  /// length characters of text, NULs included (null or length below 1: empty).
  CString(const char* text, int length);
  /// ch repeat times; empty for repeat below 1.
  CString(char ch, int repeat = 1);
  /// A copy of text, NULs included.
  CString(const std::string& text) : m_text(text) {}

  /// The text, NUL-terminated; valid until the string changes or goes. Pass this through `...`.
  const char* GetString() const { return m_text.c_str(); }
  /// The same as GetString().
  operator const char*() const { return m_text.c_str(); }
  /// The bytes, NULs included.
  const std::string& str() const { return m_text; }

  /// The number of bytes.
  int GetLength() const { return static_cast<int>(m_text.size()); }
  /// True when there are no bytes.
  bool IsEmpty() const { return m_text.empty(); }
  /// Makes the string empty.
  void Empty() { m_text.clear(); }

  /// The byte at index; NUL outside the string.
  char GetAt(int index) const;
  /// The same as GetAt.
  char operator[](int index) const { return GetAt(index); }
  /// Replaces the byte at index; ignored outside the string.
  void SetAt(int index, char ch);

  /// Assigns a copy of text (null: empty).
  CString& operator=(const char* text);
  /// Assigns the one character ch.
  CString& operator=(char ch);
  /// Appends text.
  CString& operator+=(const CString& text);
  /// Appends text (null: nothing).
  CString& operator+=(const char* text);
  /// Appends ch.
  CString& operator+=(char ch);

  /// Byte-wise: below 0, 0 or above 0 as this sorts before, with or after text.
  int Compare(const char* text) const;
  /// The same with letters folded as the ANSI code page folds them.
  int CompareNoCase(const char* text) const;

  /// To capitals in the ANSI code page; returns this string.
  CString& MakeUpper();
  /// To small letters in the ANSI code page; returns this string.
  CString& MakeLower();
  /// Reverses the bytes; returns this string.
  CString& MakeReverse();

  // White space is what the C library calls so: blank, \t, \n, \v, \f, \r.
  /// Removes white space at both ends; returns this string.
  CString& Trim();
  /// Removes target at both ends.
  CString& Trim(char target);
  /// Removes any of targets at both ends.
  CString& Trim(const char* targets);
  /// Removes white space at the start.
  CString& TrimLeft();
  /// Removes target at the start.
  CString& TrimLeft(char target);
  /// Removes any of targets at the start.
  CString& TrimLeft(const char* targets);
  /// Removes white space at the end.
  CString& TrimRight();
  /// Removes target at the end.
  CString& TrimRight(char target);
  /// Removes any of targets at the end.
  CString& TrimRight(const char* targets);

  /// Replaces every oldChar with newChar; returns how many.
  int Replace(char oldChar, char newChar);
  /// Replaces every oldText with newText (null: removes it); returns how many; 0 for an empty or null oldText.
  int Replace(const char* oldText, const char* newText);
  /// Removes every ch; returns how many.
  int Remove(char ch);
  /// Inserts ch before index (clamped to the string); returns the new length.
  int Insert(int index, char ch);
  /// Inserts text before index (clamped); returns the new length.
  int Insert(int index, const char* text);
  /// Removes count bytes from index; returns the new length.
  int Delete(int index, int count = 1);

  /// Index of the first ch from start; -1 when none (or start is outside).
  int Find(char ch, int start = 0) const;
  /// Index of the first text from start; -1 when none.
  int Find(const char* text, int start = 0) const;
  /// Index of the last ch; -1 when none.
  int ReverseFind(char ch) const;
  /// Index of the first byte that is one of chars; -1 when none.
  int FindOneOf(const char* chars) const;

  /// The first count bytes (clamped to the string).
  CString Left(int count) const;
  /// The bytes from first on (clamped).
  CString Mid(int first) const;
  /// count bytes from first (both clamped).
  CString Mid(int first, int count) const;
  /// The last count bytes (clamped).
  CString Right(int count) const;
  /// The leading bytes that are all among chars.
  CString SpanIncluding(const char* chars) const;
  /// The leading bytes that are none of chars.
  CString SpanExcluding(const char* chars) const;
  /// The next token from start, skipping delimiters; start moves past it, and becomes -1 (with an empty result) when there is none left.
  CString Tokenize(const char* delimiters, int& start) const;

  /// Replaces the text with format filled as C printf does; pass GetString()
  /// for a CString argument.
  void Format(const char* format, ...) KELD_PRINTF_FORMAT(2, 3);
  /// Appends format filled as C printf does.
  void AppendFormat(const char* format, ...) KELD_PRINTF_FORMAT(2, 3);
  /// Format with a va_list.
  void FormatV(const char* format, va_list args);
  /// AppendFormat with a va_list.
  void AppendFormatV(const char* format, va_list args);

  /// A writable buffer of at least minLength characters, for APIs that fill one;
  /// valid until ReleaseBuffer, which takes the length back.
  char* GetBuffer(int minLength = 0);
  /// A writable buffer of exactly length characters, the string's new length.
  char* GetBufferSetLength(int length);
  /// Ends a GetBuffer: the string keeps newLength bytes, or (-1) those up to the first NUL.
  void ReleaseBuffer(int newLength = -1);

private:
  std::string m_text;
};

/// @name Concatenation and comparison
//@{
/// a followed by b; the comparisons are byte-wise, as Compare.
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
//@}

/// The capital of one byte in the ANSI (Windows-1252) code page; other bytes unchanged.
AFX_EXT_API unsigned char AfxAnsiToUpper(unsigned char ch);
/// The small letter of one byte in the ANSI code page; other bytes unchanged.
AFX_EXT_API unsigned char AfxAnsiToLower(unsigned char ch);

#endif
