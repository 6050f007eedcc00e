#include "platform/os/ProcessSpawn.h"

namespace {

// Only blanks and tabs separate arguments; a line feed is part of one.
bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(const std::string& arg) {
  return arg.empty() || arg.find_first_of(" \t\n\v\r\"") != std::string::npos;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const char* parameters) {
  std::vector<std::string> args;
  if (!parameters) return args;
  const char* p = parameters;
  for (;;) {
    while (IsSeparator(*p)) ++p;
    if (!*p) break;
    std::string current;
    bool quoted = false;
    for (;;) {
      std::size_t backslashes = 0;
      while (*p == '\\') {
        ++p;
        ++backslashes;
      }
      bool literal = true;
      if (*p == '"') {
        if (backslashes % 2 == 0) {
          if (quoted && p[1] == '"')
            ++p;  // "" inside quotes is one literal quote, and the quoting goes on
          else {
            literal = false;
            quoted = !quoted;
          }
        }
        backslashes /= 2;
      }
      current.append(backslashes, '\\');
      if (!*p || (!quoted && IsSeparator(*p))) break;
      if (literal) current += *p;
      ++p;
    }
    args.push_back(std::move(current));
  }
  return args;
}

std::string QuoteCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += ' ';
    if (!NeedsQuotes(arg)) {
      line += arg;
      continue;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
      if (c == '\\') {
        ++backslashes;
        continue;
      }
      // Backslashes before a quote are doubled, and the quote escaped.
      line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
      backslashes = 0;
      line += c;
    }
    // Before the closing quote they are doubled too.
    line.append(2 * backslashes, '\\');
    line += '"';
  }
  return line;
}
