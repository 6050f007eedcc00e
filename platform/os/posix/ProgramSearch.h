// Which file a program name starts, looked up as the shell's PATH search does,
// except that the current folder is searched only when PATH names it.
#ifndef KELD_OS_POSIX_PROGRAMSEARCH_H
#define KELD_OS_POSIX_PROGRAMSEARCH_H

#include <string>

// A name with a slash is the file it names. A bare name is the first executable
// regular file of that name in the folders of PATH (the system's default path when
// PATH is unset); an empty entry is skipped, never taken as the current folder,
// and a relative folder is made absolute here. 0 and the file in path, or ENOENT,
// or EACCES when only files that may not be run were found.
int FindProgram(const char* name, std::string& path);

#endif
