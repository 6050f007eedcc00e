// A dialog template in the binary form the dialog manager reads (DLGTEMPLATEEX and
// its items), made from the class library's description of one.
#ifndef KELD_GUI_WIN32_DIALOGTEMPLATEBLOCK_H
#define KELD_GUI_WIN32_DIALOGTEMPLATEBLOCK_H

#include "platform/gui/DialogTemplate.h"

#include <windows.h>

#include <vector>

namespace keld::gui::win32 {

// Texts are the library's 8-bit Windows-1252. The block is DWORD-aligned.
std::vector<DWORD> BuildDialogTemplate(const DLGTEMPLATE_K& dialogTemplate);

}  // namespace keld::gui::win32

#endif
