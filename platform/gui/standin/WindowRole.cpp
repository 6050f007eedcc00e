/*
 * Marks the window's top-level native window as a splash screen, if there is one.
 */
#include "platform/gui/WindowRole.h"

#include "platform/gui/standin/WndInternal.h"

void ShowAsSplashScreen(CWnd& window) {
  HWND top = keld::gui::TopLevelOf(window.m_hWnd);
  if (IsWindow(top) && top->native) keld::gui::CurrentBackend().SetNativeKind(top->native, keld::gui::WindowKind::Splash);
}
