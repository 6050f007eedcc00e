/*
 * Turns the bytes of an extended dialog template into a ReadDialog, taking the fields in the order
 * in which they are stored. One cursor carries the position through the header, the optional font
 * part and then each control. Values that are not kept must still be read, or everything after
 * them would shift. The reads are chained with ||, which runs left to right and stops at the first
 * failure, and a failure anywhere makes the whole result null.
 */
#include "tests/windows/res/DialogTemplateReader.h"

#include <cstring>

namespace {

// A cursor over the template that fails, rather than reads past the end.
class Cursor {
 public:
  Cursor(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  template <typename T>
  bool Read(T& value) {
    // at_ never passes size_, so the subtraction cannot wrap. The bytes are copied because a value
    // may lie at an address unsuited to its type.
    if (size_ - at_ < sizeof(T)) return false;
    std::memcpy(&value, data_ + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }

  // Items start on a DWORD boundary of the template.
  bool AlignToDword() {
    // Rounds up to a multiple of 4, counted from the start of the template: 5 becomes 8, and 8
    // stays 8.
    std::size_t next = (at_ + 3) & ~std::size_t{3};
    if (next > size_) return false;
    at_ = next;
    return true;
  }

  bool String(std::string& out) {
    std::wstring wide;
    for (WCHAR c;;) {
      // A string without its terminating zero runs into the end and fails.
      if (!Read(c)) return false;
      if (c == 0) break;
      wide += c;
    }
    out.clear();
    // WideCharToMultiByte rejects a length of 0, so an empty string is done here. Otherwise the
    // first call below measures and the second one fills.
    if (wide.empty()) return true;
    int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    out.resize(static_cast<std::size_t>(n));
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return true;
  }

  // A name or an ordinal: 0 for none, 0xFFFF and a number, or a string.
  bool NameOrOrdinal(std::string& out, bool predefinedClass) {
    WORD first;
    if (!Read(first)) return false;
    if (first == 0) {
      out.clear();
      return true;
    }
    if (first == 0xFFFF) {
      WORD ordinal;
      if (!Read(ordinal)) return false;
      static const char* const kClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
      // Only these six ordinals have names: 0x82 gives index 2, "STATIC". Another number, or one
      // read for a text or menu, is kept as "#" and its decimal value.
      if (predefinedClass && ordinal >= 0x80 && ordinal <= 0x85)
        out = kClasses[ordinal - 0x80];
      else
        out = "#" + std::to_string(ordinal);
      return true;
    }
    // The word was neither 0 nor the marker, so it is the string's first character and has to be
    // read again.
    at_ -= sizeof(WORD);
    return String(out);
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool ReadItem(Cursor& c, ReadDialogItem& item) {
  DWORD helpId;
  WORD extraBytes;
  // Controls vary in length with their texts, so each one first skips the padding before it. The
  // extended style comes ahead of the style.
  if (!c.AlignToDword() || !c.Read(helpId) || !c.Read(item.exStyle) || !c.Read(item.style) || !c.Read(item.x) ||
      !c.Read(item.y) || !c.Read(item.cx) || !c.Read(item.cy) || !c.Read(item.id) ||
      !c.NameOrOrdinal(item.className, true) || !c.NameOrOrdinal(item.text, false) || !c.Read(extraBytes))
    return false;
  // Creation data is not kept, but the cursor has to pass it to reach the next control.
  for (BYTE skipped; extraBytes > 0; --extraBytes)
    if (!c.Read(skipped)) return false;
  return true;
}

}  // namespace

std::optional<ReadDialog> ReadDialogTemplateEx(const void* data, std::size_t size) {
  Cursor c(static_cast<const unsigned char*>(data), size);
  WORD version, signature, count;
  DWORD helpId;
  ReadDialog d;
  if (!c.Read(version) || !c.Read(signature) || version != 1 || signature != 0xFFFF || !c.Read(helpId) ||
      !c.Read(d.exStyle) || !c.Read(d.style) || !c.Read(count) || !c.Read(d.x) || !c.Read(d.y) || !c.Read(d.cx) ||
      !c.Read(d.cy) || !c.NameOrOrdinal(d.menu, false) || !c.NameOrOrdinal(d.windowClass, false) ||
      !c.String(d.caption))
    return std::nullopt;
  // The font part is there only with DS_SETFONT. Without the flag these bytes already belong to
  // the controls, and the font fields keep their defaults.
  if ((d.style & DS_SETFONT) &&
      (!c.Read(d.pointSize) || !c.Read(d.weight) || !c.Read(d.italic) || !c.Read(d.charset) || !c.String(d.faceName)))
    return std::nullopt;
  d.items.resize(count);
  for (ReadDialogItem& item : d.items)
    if (!ReadItem(c, item)) return std::nullopt;
  return d;
}
