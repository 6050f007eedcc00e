// Text of the ANSI code page, as the dialogs hold it, for what takes UTF-8 (the
// window manager's titles, the font renderer).
#ifndef KELD_GUI_CODEPAGE_H
#define KELD_GUI_CODEPAGE_H

#include <string>

namespace keld::gui {

// 8-bit text of the ANSI code page (Windows-1252) as UTF-8; length -1: up to the NUL.
std::string AnsiToUtf8(const char* text, int length);

}  // namespace keld::gui

#endif
