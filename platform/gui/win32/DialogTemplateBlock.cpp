/*
 * Serialises a dialog description as a run of 16-bit words: the header, the font fields if the
 * style asks for them, then the items. Writer collects the words and hands them over as DWORDs at
 * the end. Fields carry no tags, so one word too many or too few would shift the meaning of
 * everything after it.
 */
#include "platform/gui/win32/DialogTemplateBlock.h"

#include <cstring>

namespace keld::gui::win32 {

namespace {

// Writes WORD by WORD; items start on DWORD boundaries.
class Writer {
public:
  void Word(WORD w) { m_words.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const char* text) {
    if (text && *text) {
      // A source length of -1 makes the count include the closing zero, which therefore lands in
      // the block as the text's end.
      int length = MultiByteToWideChar(1252, 0, text, -1, nullptr, 0);
      std::vector<wchar_t> wide(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
      if (length > 0) MultiByteToWideChar(1252, 0, text, -1, wide.data(), length);
      for (wchar_t c : wide) Word(static_cast<WORD>(c));
    } else {
      Word(0);
    }
  }
  void Align() {
    // An odd count means the next word would start off a DWORD boundary: 33 words are padded to
    // 34.
    if (m_words.size() % 2) Word(0);
  }
  std::vector<DWORD> Take() {
    Align();
    std::vector<DWORD> out(m_words.size() / 2);
    std::memcpy(out.data(), m_words.data(), m_words.size() * sizeof(WORD));
    return out;
  }

private:
  std::vector<WORD> m_words;
};

}  // namespace

std::vector<DWORD> BuildDialogTemplate(const DLGTEMPLATE_K& t) {
  Writer w;
  w.Word(1);       // version of the extended form
  w.Word(0xFFFF);  // its signature
  w.Dword(0);      // help id
  w.Dword(t.exStyle);
  w.Dword(t.style);
  // Without an item array the count is zero whatever itemCount says, keeping the header and the
  // loop below in step.
  int count = t.items ? t.itemCount : 0;
  w.Word(static_cast<WORD>(count));
  w.Word(static_cast<WORD>(t.x));
  w.Word(static_cast<WORD>(t.y));
  w.Word(static_cast<WORD>(t.cx));
  w.Word(static_cast<WORD>(t.cy));
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.Text(t.caption);
  // The reader expects these fields only when DS_SETFONT is set.
  if (t.style & DS_SETFONT) {
    w.Word(t.pointSize ? t.pointSize : 8);
    w.Word(t.weight ? t.weight : FW_NORMAL);
    w.Word(0);  // not italic, ANSI character set
    w.Text(t.faceName ? t.faceName : "MS Shell Dlg");
  }
  for (int i = 0; i < count; ++i) {
    const DLGITEMTEMPLATE_K& item = t.items[i];
    w.Align();
    w.Dword(0);  // help id
    w.Dword(item.exStyle);
    w.Dword(item.style | WS_CHILD);
    w.Word(static_cast<WORD>(item.x));
    w.Word(static_cast<WORD>(item.y));
    w.Word(static_cast<WORD>(item.cx));
    w.Word(static_cast<WORD>(item.cy));
    w.Dword(item.id);
    w.Text(item.className);
    w.Text(item.text);
    w.Word(0);  // no creation data
  }
  return w.Take();
}

}  // namespace keld::gui::win32
