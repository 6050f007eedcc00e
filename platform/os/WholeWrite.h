// Writing a block of text to a file with one write call, so that writers who share
// the file never interleave inside a block: an appended block lands whole at the
// file's end, wherever other threads or programs append theirs at the same time.
//
// The file lies in a folder other users may add to, so nothing planted there is
// written through: a link, a pipe, a device, a file with a second name or (on
// Linux) another user's file is refused with ERROR_ACCESS_DENIED, untouched, and
// opening one never blocks. A file grown past capBytes keeps its newest half.
#ifndef KELD_OS_WHOLEWRITE_H
#define KELD_OS_WHOLEWRITE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <cstddef>
#include <string>

// Appends bytes to path, creating the file when missing; when the file is then
// larger than capBytes, only its newest lines up to half of capBytes are kept.
// FALSE with the reason in GetLastError when the file cannot be opened or written.
BOOL AppendWholeBlock(const char* path, const std::string& bytes, std::size_t capBytes);

// Creates path, or empties it, and writes bytes as its only content.
BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes);

// Where the kept part of an over-size file begins in its last bytes: at the first
// line with text after a line end, so that the file starts with a whole entry's
// line (0 when no line ends).
inline std::size_t FirstWholeLine(const std::string& tail) {
  std::size_t at = tail.find('\n');
  if (at == std::string::npos) return 0;
  for (++at; at < tail.size() && (tail[at] == '\n' || tail[at] == '\r'); ++at) {
  }
  return at;
}

#endif
