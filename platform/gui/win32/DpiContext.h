// The library's windows are laid out in 96-dpi units, as a program that declares
// no resolution: on a scaled screen Windows (10 1607 on) stretches them whole, so
// every text keeps its place on the picture. Older systems have no such contexts
// and both scopes do nothing there.
#ifndef KELD_GUI_WIN32_DPICONTEXT_H
#define KELD_GUI_WIN32_DPICONTEXT_H

#include <windows.h>

namespace keld::gui::win32 {

// While alive, the windows this thread creates, and what it measures, are in
// 96-dpi units.
class DesignDpiScope {
public:
  DesignDpiScope();
  ~DesignDpiScope();
  DesignDpiScope(const DesignDpiScope&) = delete;
  DesignDpiScope& operator=(const DesignDpiScope&) = delete;

protected:
  explicit DesignDpiScope(HWND window);

private:
  HANDLE m_previous = nullptr;
};

// While a window handles a message the thread measures in the window's own units,
// whoever's loop dispatched it (Windows switches at dispatch; Wine does not).
class WindowDpiScope : public DesignDpiScope {
public:
  explicit WindowDpiScope(HWND window) : DesignDpiScope(window) {}
};

}  // namespace keld::gui::win32

#endif
