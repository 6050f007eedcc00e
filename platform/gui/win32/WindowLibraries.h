// What only windows need of the system, loaded when the first window is made, so
// that a program that opens none (keldhost info, a host's start-up) never maps it:
// the common controls, whose classes (the tooltips) are registered then.
#ifndef KELD_GUI_WIN32_WINDOWLIBRARIES_H
#define KELD_GUI_WIN32_WINDOWLIBRARIES_H

namespace keld::gui::win32 {

// Once per process; false when the common controls cannot be used (their windows
// then fail to be made, and the load failure is traced).
bool LoadWindowLibraries();

}  // namespace keld::gui::win32

#endif
