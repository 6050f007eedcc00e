// A string of a Windows resource script: quotes doubled and backslashes escaped,
// as the resource compiler reads them.
#ifndef KELD_RES_TOOLS_SCRIPTSTRING_H
#define KELD_RES_TOOLS_SCRIPTSTRING_H

#include <optional>
#include <string>

// Control characters never belong in a script string. Text outside ASCII would
// depend on the compiler's code page, so texts (not file names) refuse it too.
inline std::optional<std::string> ScriptString(const std::string& text, bool asciiOnly) {
  std::string out = "\"";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || (asciiOnly && c > 0x7F)) return std::nullopt;
    if (c == '"') out += '"';
    if (c == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

#endif
