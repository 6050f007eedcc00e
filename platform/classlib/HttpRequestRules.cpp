#include <OstrelKeld/classlib/HttpRequestRules.h>

#include <cstring>

namespace keld::internet {

// Names of the family's programs hold blanks, so their version files depend on this.
std::string CanonicalizeUrl(const char* url) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) {
    if (*p <= 0x20 || *p >= 0x7F || std::strchr("\"<>\\^`{|}", *p)) {
      out += '%';
      out += kHex[*p >> 4];
      out += kHex[*p & 0x0F];
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out;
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
