// Writing a block of text to a file with one write call, so that writers who share
// the file never interleave inside a block: an appended block lands whole at the
// file's end, wherever other threads or programs append theirs at the same time.
#ifndef KELD_OS_WHOLEWRITE_H
#define KELD_OS_WHOLEWRITE_H

#include <OstrelKeld/classlib/WinTypes.h>

#include <string>

// Appends bytes to path, creating the file when missing. FALSE with the reason in
// GetLastError when the file cannot be opened or written.
BOOL AppendWholeBlock(const char* path, const std::string& bytes);

// Creates path, or empties it, and writes bytes as its only content.
BOOL ReplaceWithWholeBlock(const char* path, const std::string& bytes);

#endif
