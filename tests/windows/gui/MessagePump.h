// Runs the thread's message loop until a condition holds, with an upper bound so
// that a message that never comes fails the test instead of hanging it.
#ifndef KELD_TESTS_WINDOWS_GUI_MESSAGEPUMP_H
#define KELD_TESTS_WINDOWS_GUI_MESSAGEPUMP_H

#include <windows.h>

#include <functional>

inline bool PumpUntil(const std::function<bool()>& done, DWORD boundMs = 8000) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > boundMs) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}

#endif
