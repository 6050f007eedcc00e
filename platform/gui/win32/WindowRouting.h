// How real windows reach their CWnd objects: a map from handle to object, with the
// window procedure each window had before we subclassed it, which Default() calls.
#ifndef KELD_GUI_WIN32_WINDOWROUTING_H
#define KELD_GUI_WIN32_WINDOWROUTING_H

#include "platform/gui/Wnd.h"

namespace keld::gui::win32 {

// The procedure every subclassed window gets; it hands messages to the object.
LRESULT CALLBACK RoutingWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Routes a window's messages to wnd from now on. False when the window has
// another object or is gone.
bool SubclassToObject(HWND hwnd, CWnd* wnd);
// Gives the window its own procedure back and forgets its object.
void RestoreProcedure(HWND hwnd);
// Records the object of a window without routing its messages (Attach).
bool MapToObject(HWND hwnd, CWnd* wnd);
CWnd* PermanentObject(HWND hwnd);
// A wrapper for a window without an object, kept until the window is gone.
CWnd* TemporaryObject(HWND hwnd);
// The procedure the window had before ours; null when it was not subclassed.
WNDPROC SuperProcedure(HWND hwnd);

// While alive, the next window this thread creates is subclassed to wnd before
// its first message (a CBT hook), so creation messages reach the object too.
class CreationScope {
public:
  explicit CreationScope(CWnd* wnd);
  ~CreationScope();
  CreationScope(const CreationScope&) = delete;
  CreationScope& operator=(const CreationScope&) = delete;

private:
  HHOOK m_hook;
  CWnd* m_previous;
};

// The instance of the module this code is linked into (the DLL's in the DLL).
HINSTANCE OwnInstance();

// A static's answer to WM_GETOBJECT (Accessibility.cpp); false for every other
// message and window.
bool AnswerGetObject(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
void ForgetAccessibleRole(HWND hwnd);

}  // namespace keld::gui::win32

#endif
