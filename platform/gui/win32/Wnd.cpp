// CWnd over real windows: creation, subclassing, style, text, place and timers
// through USER32.
#include "platform/gui/MonitorPlacement.h"
#include "platform/gui/win32/WindowRouting.h"

#include <algorithm>
#include <vector>

using namespace keld::gui::win32;

namespace {

// A class the system does not know (a popup of the class library's own) is
// registered once with the default procedure; ours is put in front of it.
bool EnsureClass(const char* className) {
  if (!className || !*className) return false;
  WNDCLASSEXA info{};
  info.cbSize = sizeof(info);
  if (GetClassInfoExA(nullptr, className, &info) || GetClassInfoExA(OwnInstance(), className, &info)) return true;
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = DefWindowProcA;
  info.hInstance = OwnInstance();
  info.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  info.lpszClassName = className;
  return RegisterClassExA(&info) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

CWnd::~CWnd() {
  if (!m_hWnd) return;
  HWND h = m_hWnd;
  if (PermanentObject(h) != this) return;  // a temporary wrapper, or let go already
  // What is left of the object can no longer handle messages; the window's class
  // does the rest of its destruction.
  RestoreProcedure(h);
  m_hWnd = nullptr;
  ::DestroyWindow(h);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  WNDPROC super = SuperProcedure(m_hWnd);
  return super ? CallWindowProcA(super, m_hWnd, message, wParam, lParam)
               : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return PermanentObject(hwnd); }
CWnd* CWnd::FromHandle(HWND hwnd) { return TemporaryObject(hwnd); }

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  // First the scope, which registers the common controls' classes, so that one of
  // them is never taken for a class of our own.
  CreationScope scope(this);
  if (!EnsureClass(className)) return FALSE;
  HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  HWND hwnd = CreateWindowExA(exStyle, className, windowName ? windowName : "", style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parentHwnd, menu, OwnInstance(), this);
  // A hook of the host's that does not pass the call on keeps ours from seeing
  // the creation: route from here on rather than lose the window.
  if (hwnd && m_hWnd != hwnd && !SubclassToObject(hwnd, this)) {
    ::DestroyWindow(hwnd);
    return FALSE;
  }
  return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND hwnd) {
  if (m_hWnd) return FALSE;
  return MapToObject(hwnd, this) ? TRUE : FALSE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // Our procedure would have nobody to route to: the window gets its own back.
  if (h && PermanentObject(h) == this) RestoreProcedure(h);
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (m_hWnd || !SubclassToObject(hwnd, this)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

DWORD CWnd::GetStyle() const { return m_hWnd ? static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)) : 0; }
DWORD CWnd::GetExStyle() const { return m_hWnd ? static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)) : 0; }

namespace {

BOOL ChangeLong(HWND hwnd, int index, DWORD remove, DWORD add, UINT flags) {
  if (!IsWindow(hwnd)) return FALSE;
  DWORD before = static_cast<DWORD>(GetWindowLongA(hwnd, index));
  DWORD after = (before & ~remove) | add;
  if (after == before) return FALSE;
  SetWindowLongA(hwnd, index, static_cast<LONG>(after));
  if (flags) SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
  return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) { return ChangeLong(m_hWnd, GWL_STYLE, remove, add, flags); }
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
  return ChangeLong(m_hWnd, GWL_EXSTYLE, remove, add, flags);
}

void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLength();
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
  if (m_hWnd) ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
  text = buffer.data();
}

int CWnd::GetWindowTextLength() const { return m_hWnd ? ::GetWindowTextLengthA(m_hWnd) : 0; }

int CWnd::SetDlgCtrlID(int id) {
  if (!m_hWnd) return 0;
  return static_cast<int>(SetWindowLongPtrA(m_hWnd, GWLP_ID, id));
}

CWnd* CWnd::GetOwner() const { return m_hWnd ? FromHandle(GetWindow(m_hWnd, GW_OWNER)) : nullptr; }
CWnd* CWnd::GetTopLevelParent() const { return m_hWnd ? FromHandle(GetAncestor(m_hWnd, GA_ROOT)) : nullptr; }

BOOL CWnd::ShowWindow(int command) { return m_hWnd ? ::ShowWindow(m_hWnd, command) : FALSE; }

BOOL CWnd::EnableWindow(BOOL enable) { return m_hWnd ? ::EnableWindow(m_hWnd, enable) : FALSE; }
BOOL CWnd::IsWindowEnabled() const { return m_hWnd ? ::IsWindowEnabled(m_hWnd) : FALSE; }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!m_hWnd) return FALSE;
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, std::max(cx, 0), std::max(cy, 0),
                        flags);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (!m_hWnd) return;
  CRect mine;
  ::GetWindowRect(m_hWnd, &mine);
  if (GetStyle() & WS_CHILD) {
    HWND parent = ::GetParent(m_hWnd);
    CRect area;
    ::GetClientRect(parent, &area);
    CPoint corner(area.left + (area.Width() - mine.Width()) / 2, area.top + (area.Height() - mine.Height()) / 2);
    ::SetWindowPos(m_hWnd, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  CRect area;
  if (owner && owner->IsWindowVisible()) owner->GetWindowRect(&area);
  // Over the owner, but whole on the monitor that holds it (or the pointer).
  CRect monitor = keld::gui::MonitorForPlacement(area);
  if (area.IsRectEmpty()) area = monitor;
  CRect placed = keld::gui::CenteredOn(mine.Size(), area, monitor);
  ::SetWindowPos(m_hWnd, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (rect && m_hWnd) ::GetWindowRect(m_hWnd, rect);
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (rect && m_hWnd) ::GetClientRect(m_hWnd, rect);
}

void CWnd::ClientToScreen(LPPOINT point) const {
  if (point && m_hWnd) ::ClientToScreen(m_hWnd, point);
}

void CWnd::ClientToScreen(LPRECT rect) const {
  if (rect && m_hWnd) MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ScreenToClient(LPPOINT point) const {
  if (point && m_hWnd) ::ScreenToClient(m_hWnd, point);
}

void CWnd::ScreenToClient(LPRECT rect) const {
  if (rect && m_hWnd) MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

namespace {

// A child may be drawn over its parent's picture (a transparent text over a
// bitmap): the parent redraws what lies under it first, as every repaint does over
// the stand-in, so no trace of what the child showed before is left.
void InvalidateWithParent(HWND hwnd, LPCRECT rect, BOOL erase) {
  HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr;
  if (!parent) {
    ::InvalidateRect(hwnd, rect, erase);
    return;
  }
  CRect area;
  if (rect) area = *rect;
  else ::GetClientRect(hwnd, &area);
  MapWindowPoints(hwnd, parent, reinterpret_cast<LPPOINT>(&area), 2);
  RedrawWindow(parent, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (erase ? RDW_ERASE : 0));
}

}  // namespace

void CWnd::Invalidate(BOOL erase) {
  if (m_hWnd) InvalidateWithParent(m_hWnd, nullptr, erase);
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  if (m_hWnd) InvalidateWithParent(m_hWnd, rect, erase);
}

void CWnd::UpdateWindow() {
  if (m_hWnd) ::UpdateWindow(m_hWnd);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  return m_hWnd ? ::SetTimer(m_hWnd, id, elapse, nullptr) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd ? ::KillTimer(m_hWnd, id) : FALSE; }
