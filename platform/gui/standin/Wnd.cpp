// CWnd over the stand-in's window tree: its attachment, style, text, place and
// timers.
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/MonitorPlacement.h"
#include "platform/gui/standin/Accessibility.h"
#include "platform/gui/standin/WndInternal.h"

#include <algorithm>

using namespace keld::gui;

CWnd::~CWnd() {
  if (m_hWnd && g_live.count(m_hWnd)) {
    HWND h = m_hWnd;
    // A FromHandle wrapper doesn't own its window, so the window lives on. The slot gives up its
    // pointer so that the handle won't delete the wrapper a second time.
    if (h->temporary.get() == this) {
      (void)h->temporary.release();
    } else if (h->wnd == this) {
      // What is left of the object can no longer handle messages; the window's
      // class does the rest of its destruction.
      h->wnd = nullptr;
      // DestroyWindowHandle clears m_hWnd only through an attached object, and that link was just
      // cut.
      m_hWnd = nullptr;
      DestroyWindowHandle(h);
    }
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd || !g_live.count(m_hWnd)) return 0;
  // Goes straight to the class procedure; SendMessageA would call WindowProc again and recurse.
  return DefaultClassProc(m_hWnd, message, wParam, lParam);
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return IsWindow(hwnd) ? hwnd->wnd : nullptr; }

// An attached object comes first, then a wrapper made once and kept by the handle. The wrapper
// belongs to the handle: callers must not delete it, and it is gone once an object is attached or
// the window is destroyed.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (hwnd->wnd) return hwnd->wnd;
  if (!hwnd->temporary) {
    hwnd->temporary = std::make_unique<CWnd>();
    hwnd->temporary->m_hWnd = hwnd;
  }
  return hwnd->temporary.get();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  // One object holds one window at a time; it must be destroyed or detached before another is
  // created.
  if (m_hWnd) return FALSE;
  HWND hwnd = CreateWindowHandle(exStyle, className, windowName, style, CRect(rect),
                                 parent ? parent->m_hWnd : nullptr, static_cast<int>(id), this);
  return hwnd != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  DestroyWindowHandle(m_hWnd);
  return TRUE;
}

BOOL CWnd::Attach(HWND hwnd) {
  // Refuses a window attached to another object, and an object that already has a window.
  if (!IsWindow(hwnd) || m_hWnd || (hwnd->wnd && hwnd->wnd != this)) return FALSE;
  if (hwnd->temporary) {
    // Cleared before the reset so that the wrapper's destructor finds no window and leaves this
    // one alone.
    hwnd->temporary->m_hWnd = nullptr;
    hwnd->temporary.reset();
  }
  hwnd->wnd = this;
  m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // The window itself stays alive; from now on its messages go directly to the class procedure.
  if (h && g_live.count(h) && h->wnd == this) h->wnd = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

DWORD CWnd::GetStyle() const { return IsWindow(m_hWnd) ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return IsWindow(m_hWnd) ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD before = m_hWnd->style;
  // Removal comes before addition, so a bit named in both ends up set. With style 6, removing 2
  // and adding 1 gives 5. Only the stored bits change: nothing is repainted or passed to the
  // native window.
  m_hWnd->style = (before & ~remove) | add;
  return before != m_hWnd->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD before = m_hWnd->exStyle;
  m_hWnd->exStyle = (before & ~remove) | add;
  return before != m_hWnd->exStyle;
}

void CWnd::GetWindowText(CString& text) const {
  text = IsWindow(m_hWnd) ? m_hWnd->text : CString();
}

int CWnd::GetWindowTextLength() const { return IsWindow(m_hWnd) ? m_hWnd->text.GetLength() : 0; }

int CWnd::SetDlgCtrlID(int id) {
  if (!IsWindow(m_hWnd)) return 0;
  int old = m_hWnd->id;
  m_hWnd->id = id;
  return old;
}

CWnd* CWnd::GetOwner() const { return IsWindow(m_hWnd) ? FromHandle(m_hWnd->owner) : nullptr; }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(TopLevelOf(m_hWnd)); }

// Returns the window's own earlier WS_VISIBLE bit, whatever its ancestors' state. The backend and
// accessibility are told only when a top-level window really changes, and SW_SHOWNA shows it
// without activation.
BOOL CWnd::ShowWindow(int command) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL wasVisible = (m_hWnd->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  if (show) m_hWnd->style |= WS_VISIBLE;
  else m_hWnd->style &= ~WS_VISIBLE;
  if (!m_hWnd->parent && (wasVisible != 0) != show)
    CurrentBackend().ShowNative(m_hWnd->native, show, show && command != SW_SHOWNA);
  MarkDirty(m_hWnd);
  if (!m_hWnd->parent && (wasVisible != 0) != show) AccessibleWindowShown(m_hWnd, show);
  return wasVisible;
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL enable) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL wasDisabled = (m_hWnd->style & WS_DISABLED) != 0;
  if (enable) m_hWnd->style &= ~WS_DISABLED;
  else m_hWnd->style |= WS_DISABLED;
  MarkDirty(m_hWnd);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsWindow(m_hWnd) && !(m_hWnd->style & WS_DISABLED); }

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  CRect r = m_hWnd->rect;
  // The move comes first, since the new size is measured from the moved corner. A rectangle
  // (10,10,110,60) placed at (50,50) with size 200 by -5 becomes (50,50,250,50): negative sizes
  // count as zero.
  if (!(flags & SWP_NOMOVE)) r.MoveToXY(x, y);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  bool changed = r != m_hWnd->rect;
  m_hWnd->rect = r;
  if (!m_hWnd->parent) {
    if (changed) CurrentBackend().MoveNative(m_hWnd->native, ToDevice(r, m_hWnd->scale));
    // The frame has to match the window's size in device pixels before the next paint.
    EnsureFrame(m_hWnd);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  // SWP_NOREDRAW is honoured for children only; a top-level window is repainted in either case.
  if (!(flags & SWP_NOREDRAW) || !m_hWnd->parent) MarkDirty(m_hWnd);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (!IsWindow(m_hWnd)) return;
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  CRect area;
  // A child is centred in its parent's client area, the same coordinates its own rect uses. A
  // top-level window works in screen coordinates.
  if (m_hWnd->parent) {
    GetParent()->GetClientRect(&area);
  } else if (owner && owner->IsWindowVisible()) {
    owner->GetWindowRect(&area);
  }
  CRect mine = m_hWnd->rect;
  if (!m_hWnd->parent) {
    // Over the owner, but whole on the monitor that holds it (or the pointer).
    CRect monitor = MonitorForPlacement(area);
    // Without a visible owner the area is still empty, and the window is centred on the monitor
    // instead.
    if (area.IsRectEmpty()) area = monitor;
    CRect placed = CenteredOn(mine.Size(), area, monitor);
    SetWindowPos(nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  // An area 300 wide starting at 0 puts a child 100 wide at x 100. A child larger than its parent
  // gets a negative offset and sticks out evenly on both sides.
  int x = area.left + (area.Width() - mine.Width()) / 2;
  int y = area.top + (area.Height() - mine.Height()) / 2;
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
  // Brings a host's window up to date first, since the host may have moved it.
  FollowForeignWindow(m_hWnd);
  CRect r = m_hWnd->rect;
  if (m_hWnd->parent) {
    // The rect is relative to the parent's client area, so the parent's origin is added, not the
    // window's own, which would count its position twice.
    CPoint o = ScreenOrigin(m_hWnd->parent);
    r.OffsetRect(o);
  }
  *rect = r;
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
  // The border lies inside the rectangle on both sides: a bordered window of 100 by 50 has a
  // client area of 98 by 48.
  int b = BorderOf(m_hWnd);
  *rect = CRect(0, 0, m_hWnd->rect.Width() - 2 * b, m_hWnd->rect.Height() - 2 * b);
}

void CWnd::ClientToScreen(LPPOINT point) const {
  if (!point || !IsWindow(m_hWnd)) return;
  CPoint o = ScreenOrigin(m_hWnd);
  point->x += o.x;
  point->y += o.y;
}

void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
  CPoint o = ScreenOrigin(m_hWnd);
  CRect(*rect).OffsetRect(0, 0);
  // All four edges move by the same origin, so the size is kept.
  rect->left += o.x;
  rect->right += o.x;
  rect->top += o.y;
  rect->bottom += o.y;
}

void CWnd::ScreenToClient(LPPOINT point) const {
  if (!point || !IsWindow(m_hWnd)) return;
  CPoint o = ScreenOrigin(m_hWnd);
  point->x -= o.x;
  point->y -= o.y;
}

void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
  CPoint o = ScreenOrigin(m_hWnd);
  rect->left -= o.x;
  rect->right -= o.x;
  rect->top -= o.y;
  rect->bottom -= o.y;
}

// Every repaint redraws the whole top-level window, parents under children, so a
// transparent control always shows a fresh background.
void CWnd::Invalidate(BOOL) {
  if (IsWindow(m_hWnd)) MarkDirty(m_hWnd);
}
void CWnd::InvalidateRect(LPCRECT, BOOL) {
  if (IsWindow(m_hWnd)) MarkDirty(m_hWnd);
}

void CWnd::UpdateWindow() {
  HWND top = TopLevelOf(m_hWnd);
  // Paints at once, but only when something was marked dirty; a child's call paints its whole
  // top-level window.
  if (IsWindow(top) && top->needsPaint) PaintTopLevel(top);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (!IsWindow(m_hWnd)) return 0;
  return SetWindowTimer(m_hWnd, id, elapse);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  return KillWindowTimer(m_hWnd, id);
}

