// The first frame of a window written to a folder, for a machine without a
// display that still wants to see what would have been shown.
#ifndef KELD_GUI_FRAMESNAPSHOT_H
#define KELD_GUI_FRAMESNAPSHOT_H

#include "platform/gui/WinUser.h"

namespace keld::gui {

// Writes a top-level window's frame as <dir>/<name>-<n>.png, n the first number
// no file has yet (a file already there, or a link, is never written through).
bool WriteFrameSnapshot(HWND top, const char* dir, const char* name);

}  // namespace keld::gui

#endif
