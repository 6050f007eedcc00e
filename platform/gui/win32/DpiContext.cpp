/*
 * Switches the calling thread's DPI awareness for the life of a scope and restores the earlier
 * context afterwards. Both system functions are looked up by name, once each, so the program still
 * loads where user32.dll lacks them; the scope then changes nothing.
 */
#include "platform/gui/win32/DpiContext.h"

namespace keld::gui::win32 {

namespace {

using SetThreadContext = HANDLE(WINAPI*)(HANDLE);
using GetWindowContext = HANDLE(WINAPI*)(HWND);

// DPI_AWARENESS_CONTEXT_UNAWARE
const HANDLE kUnaware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1));

template <class Function>
Function User32(const char* name) {
  HMODULE user32 = GetModuleHandleA("user32.dll");
  return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

SetThreadContext SetThread() {
  static const SetThreadContext set = User32<SetThreadContext>("SetThreadDpiAwarenessContext");
  return set;
}

GetWindowContext OfWindow() {
  static const GetWindowContext get = User32<GetWindowContext>("GetWindowDpiAwarenessContext");
  return get;
}

}  // namespace

DesignDpiScope::DesignDpiScope() {
  if (SetThreadContext set = SetThread()) m_previous = set(kUnaware);
}

DesignDpiScope::DesignDpiScope(HWND window) {
  SetThreadContext set = SetThread();
  GetWindowContext get = OfWindow();
  HANDLE own = set && get ? get(window) : nullptr;
  if (own) m_previous = set(own);
}

DesignDpiScope::~DesignDpiScope() {
  // m_previous is set only after SetThread() returned a function, so the pointer needs no second
  // check here.
  if (m_previous) SetThread()(m_previous);
}

}  // namespace keld::gui::win32
