#include <OstrelKeld/classlib/HttpRequestRules.h>

#include <cstring>

namespace keld::internet {

namespace {

// Every byte of text that keep does not take as it is, as %XX.
template <typename Keep>
std::string PercentEscaped(std::string_view text, Keep keep) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const unsigned char ch = static_cast<unsigned char>(c);
    if (keep(ch)) {
      out += c;
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 0x0F];
    }
  }
  return out;
}

}  // namespace

// Names of the family's programs hold blanks, so their version files depend on this.
std::string CanonicalizeUrl(const char* url) {
  return PercentEscaped(url, [](unsigned char ch) {
    return ch > 0x20 && ch < 0x7F && !std::strchr("\"<>\\^`{|}", ch);
  });
}

std::string EscapePathSegment(std::string_view name) {
  return PercentEscaped(name, [](unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           (ch && std::strchr("-._~!$&'()*+,;=:@", ch));
  });
}

std::vector<std::string> ExtraHeaderLines(const char* headers, DWORD length) {
  std::vector<std::string> lines;
  if (!headers || !*headers) return lines;
  const std::string all = length == static_cast<DWORD>(-1) ? std::string(headers) : std::string(headers, length);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find("\r\n", start);
    if (end == std::string::npos) end = all.size();
    std::string one = all.substr(start, end - start);
    // A bare CR or LF would end the line early and let the rest pose as a header.
    if (!one.empty() && one.find_first_of("\r\n") == std::string::npos) lines.push_back(std::move(one));
    start = end + 2;
  }
  return lines;
}

void KeepWholeLines(std::string& cutBody) {
  const std::size_t lastEnd = cutBody.find_last_of("\r\n");
  cutBody.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
}

}  // namespace keld::internet
