// The text of a tool that is supplied on demand, asked of its owner.
#ifndef KELD_GUI_TOOLTIPTEXT_H
#define KELD_GUI_TOOLTIPTEXT_H

#include "platform/gui/ToolTip.h"

namespace keld::gui {

// Sends TTN_NEEDTEXTA for the tool to its owner; empty when the owner gives none.
CString AskToolText(HWND tip, HWND owner, UINT_PTR toolId);

}  // namespace keld::gui

#endif
