#include "HostCommand.h"

#include <cstddef>

namespace {

// The length of the UTF-8 sequence at text that shows as a printable character,
// or 0: a C0 or C1 control, DEL, or bytes that are not UTF-8 at all.
std::size_t PrintableSequence(const unsigned char* text) {
  const unsigned char lead = text[0];
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (!length) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((text[i] & 0xC0) != 0x80) return 0;
  const unsigned char second = text[1];
  if (lead == 0xC2 && second < 0xA0) return 0;                           // C1 controls
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xF0 && second < 0x90)) return 0;  // overlong
  if ((lead == 0xED && second >= 0xA0) || (lead == 0xF4 && second >= 0x90)) return 0;  // surrogates, past U+10FFFF
  return length;
}

}  // namespace

std::string Printable(const char* text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    if (std::size_t n = PrintableSequence(p)) {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
      continue;
    }
    out += "\\x";
    out += kHex[*p >> 4];
    out += kHex[*p & 0x0F];
    ++p;
  }
  return out;
}
