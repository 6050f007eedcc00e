/*
 * Keeps the tree of windows, delivers messages to them and paints them, on top of a backend that
 * supplies native windows, events, time and presentation. Backend events, posted messages and due
 * timers pass through DispatchMsg, which lets the CWnd objects up the parent chain pretranslate
 * them; SendMessageA then calls the CWnd's WindowProc, whose handlers fall back through Default to
 * the class procedure. Windows share one image surface per top-level window, and a change just
 * marks that window dirty until PumpPending or UpdateWindow repaints it. Handles are raw pointers
 * whose validity is membership in g_live, so code that has run a handler looks the handle up again
 * before using it. Positions are in design units and are scaled to device pixels at the backend
 * and the surface.
 */
#include <OstrelKeld/classlib/WinApp.h>
#include "platform/gui/DisplayScale.h"
#include "platform/gui/GdiInternal.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/MonitorPlacement.h"
#include "platform/gui/PointerTracking.h"
#include "platform/gui/WndInternal.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <unordered_set>

using namespace keld::gui;

namespace {

// A handle enters this set before WM_CREATE and leaves it just before its memory is freed. Looking
// a handle up compares pointers without reading through them.
std::unordered_set<HWND> g_live;
// Keyed by lower-case class name; CreateWindowHandle lowers the window's class name too, so an
// exact lookup ignores case.
std::map<std::string, ClassProc> g_classes;
std::deque<MSG> g_posted;
HWND g_capture = nullptr;
// Screen position in design units of the message being handled. GetMessagePos reports it and
// SetCursor uses it to find the window under the pointer.
CPoint g_lastMsgPos;
CWnd* g_mainWnd = nullptr;
// While this is not empty, uncaptured mouse input reaches just the last entry and windows owned by
// it, directly or through other owners, and key presses go to the last entry.
std::vector<HWND> g_modal;  // innermost last

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT period;
  // Absolute time on the backend's millisecond clock, not a remaining delay.
  std::uint64_t due;
};
std::vector<Timer> g_timers;

// Null gives an empty string. The lambda takes unsigned char because tolower is undefined for
// negative values other than EOF.
std::string Lower(const char* s) {
  std::string out = s ? s : "";
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

int BorderOf(HWND hwnd) { return (hwnd->style & WS_BORDER) ? 1 : 0; }

// Makes the surface match the window's size in device pixels. A size change replaces the surface
// and drops its content, so a repaint has to follow; the minimum of 1 by 1 keeps a window of zero
// size paintable.
void EnsureFrame(HWND top) {
  int w = std::max(1, ToDevice(static_cast<int>(top->rect.Width()), top->scale));
  int h = std::max(1, ToDevice(static_cast<int>(top->rect.Height()), top->scale));
  if (top->frame && cairo_image_surface_get_width(top->frame) == w && cairo_image_surface_get_height(top->frame) == h)
    return;
  if (top->frame) cairo_surface_destroy(top->frame);
  top->frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
}

// A window counts as visible when it and its whole parent chain have WS_VISIBLE. Owners are not
// consulted.
bool Visible(HWND hwnd) {
  for (HWND w = hwnd; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

// The deepest visible, enabled window under a point of the parent's client area
// that does not let the point through (HTTRANSPARENT).
HWND ChildFromPoint(HWND parent, CPoint clientPt) {
  // The first match in list order wins, so earlier children lie on top; PaintWindow draws the list
  // backwards to agree with this.
  for (HWND child : parent->children) {
    // Skipping a hidden or disabled child skips its descendants too, and the point falls through
    // to a sibling or the parent.
    if (!(child->style & WS_VISIBLE) || (child->style & WS_DISABLED)) continue;
    if (!CRect(child->rect).PtInRect(clientPt)) continue;
    CPoint screen = ScreenOrigin(parent) + clientPt;
    LRESULT hit = SendMessageA(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit == HTTRANSPARENT) continue;
    // Converts to the child's own client area. With the child at left 10 and a border of 1, x = 25
    // in the parent becomes 25 - 10 - 1 = 14.
    CPoint inner(clientPt.x - child->rect.left - BorderOf(child), clientPt.y - child->rect.top - BorderOf(child));
    HWND deeper = ChildFromPoint(child, inner);
    return deeper ? deeper : child;
  }
  return nullptr;
}

// Follows owners, not parents: a box owned by the modal window still gets input, while the window
// that owns the modal one does not.
bool InputAllowed(HWND top) {
  if (g_modal.empty()) return true;
  HWND modal = g_modal.back();
  for (HWND w = top; w; w = w->owner)
    if (w == modal) return true;
  return false;
}

HWND TopLevelForNative(NativeWindow* native) {
  if (!native) return nullptr;
  for (HWND w : g_live)
    if (w->native == native) return w;
  return nullptr;
}

// The message carries the position twice: client coordinates of the target in lParam, which
// WindowProc unpacks, and screen coordinates in pt, which DispatchMsg stores in g_lastMsgPos.
void SendMouse(HWND target, UINT message, CPoint screen, UINT flags) {
  CPoint client = screen - ScreenOrigin(target);
  MSG msg{target, message, flags, MAKELPARAM(client.x, client.y), 0, {screen.x, screen.y}};
  DispatchMsg(msg);
}

// Paints one window and then its children, so children end up over their parent. The clip is the
// client area cut down to the parent's clip, in design units of the frame; once it is empty the
// whole subtree is skipped.
void PaintWindow(HWND hwnd, HWND top, const CRect& parentClip, cairo_t* cr) {
  if (!(hwnd->style & WS_VISIBLE) || !g_live.count(hwnd)) return;
  CPoint origin = FrameOrigin(hwnd);
  CRect clip(origin.x, origin.y, origin.x + hwnd->rect.Width() - 2 * BorderOf(hwnd),
             origin.y + hwnd->rect.Height() - 2 * BorderOf(hwnd));
  clip.left = std::max(clip.left, parentClip.left);
  clip.top = std::max(clip.top, parentClip.top);
  clip.right = std::min(clip.right, parentClip.right);
  clip.bottom = std::min(clip.bottom, parentClip.bottom);
  if (clip.IsRectEmpty()) return;
  if (BorderOf(hwnd)) {
    cairo_t* cr = cairo_create(top->frame);
    cairo_scale(cr, top->scale, top->scale);
    CPoint o(origin.x - 1, origin.y - 1);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_set_line_width(cr, 1);
    // The origin is the client corner, so the border starts one unit outside it, and the half unit
    // centres the line on whole units. With origin x = 11 and width 100 the path runs from 10.5 to
    // 109.5 and the stroke covers 10 to 110.
    cairo_rectangle(cr, o.x + 0.5, o.y + 0.5, hwnd->rect.Width() - 1, hwnd->rect.Height() - 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
  }
  HDC dc = CreateSurfaceDC(top->frame, origin.x, origin.y, clip, kDesignDpi, top->scale, cr);
  // CPaintDC picks this context up during WM_PAINT instead of making its own. It is valid just for
  // the two sends below and is cleared before the context is deleted.
  hwnd->paintDC = dc;
  SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // The erase handler may have destroyed the window, hence the new lookup here and after painting.
  if (g_live.count(hwnd)) SendMessageA(hwnd, WM_PAINT, 0, 0);
  if (g_live.count(hwnd)) hwnd->paintDC = nullptr;
  DeleteDC(dc);
  if (!g_live.count(hwnd)) return;
  // A copy, because paint handlers may add or remove children while the loop runs.
  std::vector<HWND> children = hwnd->children;
  for (auto it = children.rbegin(); it != children.rend(); ++it) PaintWindow(*it, top, clip, cr);
}

}  // namespace

namespace keld::gui {

// Registering a name again replaces its earlier procedure.
void RegisterClassProc(const char* className, ClassProc proc) { g_classes[Lower(className)] = proc; }

LRESULT DefaultClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The static initialiser runs the registration once, when the first message gets this far, so no
  // start-up call is needed.
  static bool registered = (RegisterStandardClasses(), true);
  (void)registered;
  auto found = g_classes.find(hwnd->className);
  if (found != g_classes.end()) return found->second(hwnd, message, wParam, lParam);
  return BaseWindowProc(hwnd, message, wParam, lParam);
}

// Behaviour shared by windows whose class has no registered procedure. Unknown messages return 0.
LRESULT BaseWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "";
      // A top-level window's text is its title for the window manager.
      if (hwnd->native) CurrentBackend().SetNativeTitle(hwnd->native, AnsiToUtf8(hwnd->text.GetString(), -1).c_str());
      MarkDirty(hwnd);
      return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      auto* out = reinterpret_cast<char*>(lParam);
      // wParam is the buffer size including the terminator. A size of 5 with the text "Caption"
      // copies min(4, 7) = 4 characters, ends them with a zero and returns 4.
      std::size_t n = std::min<std::size_t>(wParam - 1, hwnd->text.GetLength());
      std::memcpy(out, hwnd->text.GetString(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return hwnd->text.GetLength();
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the redraw flag that SetFont passes on.
      if (LOWORD(lParam)) MarkDirty(hwnd);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(hwnd->font);
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETCURSOR:
      // A parent may choose the cursor for its children first.
      if (hwnd->parent && SendMessageA(hwnd->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The question climbs to the top-level window first, which sets the arrow and returns FALSE.
      // An ancestor that answers TRUE stops the descent, and its cursor stays.
      if (!hwnd->parent) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return FALSE;
    case WM_ERASEBKGND: return 0;
    case WM_CLOSE: DestroyWindowHandle(hwnd); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Default colours for a control that chose none: CWnd::OnCtlColor ends up here when the
      // child's own CtlColor returns null.
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return 0;
  }
}

// Builds the handle, links it into the tree, and sends WM_CREATE last, when lookups and m_hWnd
// already work. Child rectangles are relative to the parent's client area, top-level ones to the
// screen. Returns null for a child without a live parent, or when the WM_CREATE handler destroyed
// the window.
HWND CreateWindowHandle(DWORD exStyle, const char* className, const char* text, DWORD style,
                        const CRect& rect, HWND parent, int id, CWnd* wnd) {
  bool child = (style & WS_CHILD) != 0;
  if (child && (!parent || !g_live.count(parent))) return nullptr;
  HWND hwnd = new HWND__;
  hwnd->className = Lower(className);
  hwnd->wnd = wnd;
  hwnd->style = style;
  hwnd->exStyle = exStyle;
  hwnd->text = text ? text : "";
  hwnd->rect = rect;
  hwnd->id = id;
  if (child) {
    hwnd->parent = parent;
    // Added at the end, which puts a new child beneath its older siblings for both painting and
    // hit testing.
    parent->children.push_back(hwnd);
  } else {
    // Without WS_CHILD the given parent becomes an owner instead, raised to its top-level window:
    // the new window is not clipped by it but is destroyed with it.
    hwnd->owner = parent ? TopLevelOf(parent) : nullptr;
    // The first window is what makes the process pay for a display.
    Backend& backend = CurrentBackend();
    hwnd->scale = DisplayScale();
    NativeWindowInfo info;
    info.rect = ToDevice(hwnd->rect, hwnd->scale);
    info.kind = hwnd->className == KELD_TOOLTIP_CLASS  ? WindowKind::Tooltip
                : hwnd->className == KELD_DIALOG_CLASS ? WindowKind::Dialog
                                                       : WindowKind::Normal;
    // WS_CAPTION consists of two bits, one of which is WS_BORDER, so the whole mask is compared. A
    // style with just WS_BORDER gives 0x00800000, not 0x00C00000, and stays frameless.
    info.frameless = (style & WS_CAPTION) != WS_CAPTION;
    info.owner = hwnd->owner ? hwnd->owner->native : nullptr;
    // Held in a local so that the pointer in info stays valid during CreateNative.
    std::string title = AnsiToUtf8(text, -1);
    info.title = title.c_str();
    hwnd->native = backend.CreateNative(info);
    EnsureFrame(hwnd);
  }
  g_live.insert(hwnd);
  // Set before WM_CREATE so that the handler can already use its own window.
  if (wnd) wnd->m_hWnd = hwnd;
  SendMessageA(hwnd, WM_CREATE, 0, 0);
  if (!g_live.count(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    // The last argument is false, as ShowWindow passes for SW_SHOWNA, so a window created visible
    // is shown without being activated.
    if (!child) CurrentBackend().ShowNative(hwnd->native, true, false);
    MarkDirty(hwnd);
  }
  return hwnd;
}

// Tears a window down from the outside in: owned windows, its own WM_DESTROY, children, then
// whatever still refers to the handle, and finally the memory. The destroying flag turns a second
// call from one of the handlers into a no-op.
void DestroyWindowHandle(HWND hwnd) {
  if (!hwnd || !g_live.count(hwnd) || hwnd->destroying) return;
  hwnd->destroying = true;
  // Done while the parent link still leads to the top-level window that has to be repainted.
  MarkDirty(hwnd);
  // Owned top-level windows (tooltips, boxes) go first, as Windows does.
  std::vector<HWND> owned;
  // Collected first, since destroying a window erases it from g_live and would disturb this loop.
  for (HWND w : g_live)
    if (w->owner == hwnd) owned.push_back(w);
  for (HWND w : owned) DestroyWindowHandle(w);
  // Sent before the children go, so the handler can still read its controls.
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // A copy, because each child removes itself from the parent's list below.
  std::vector<HWND> children = hwnd->children;
  for (HWND c : children) DestroyWindowHandle(c);
  // Timers, capture and posted messages hold bare handles. They are dropped here so that none of
  // them outlives the window.
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 g_timers.end());
  if (g_capture == hwnd) ReleaseCapture();
  g_posted.erase(std::remove_if(g_posted.begin(), g_posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                 g_posted.end());
  if (hwnd->parent) {
    auto& sib = hwnd->parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), hwnd), sib.end());
  }
  FocusWindowGone(hwnd);
  if (hwnd->native) CurrentBackend().DestroyNative(hwnd->native);
  if (hwnd->frame) cairo_surface_destroy(hwnd->frame);
  if (hwnd->freeExtra) hwnd->freeExtra(hwnd);
  // From here on IsWindow is false for this handle. The temporary wrapper, which is freed with the
  // handle, therefore finds nothing left to destroy in its destructor.
  g_live.erase(hwnd);
  CWnd* wnd = hwnd->wnd;
  if (wnd) {
    // Cleared first so that a PostNcDestroy that deletes its own object does not start the
    // destruction again from ~CWnd. The object is not touched after that call.
    wnd->m_hWnd = nullptr;
    wnd->PostNcDestroy();
  }
  delete hwnd;
}

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && hwnd->parent) hwnd = hwnd->parent;
  return hwnd;
}

// Client origin within the top-level window's surface; that window's own screen position is left
// out. A top-level window with a border gives (1, 1), and a borderless child at (10, 20) in it
// gives (11, 21).
CPoint FrameOrigin(HWND hwnd) {
  if (!hwnd->parent) return CPoint(BorderOf(hwnd), BorderOf(hwnd));
  CPoint p = FrameOrigin(hwnd->parent);
  return CPoint(p.x + hwnd->rect.left + BorderOf(hwnd), p.y + hwnd->rect.top + BorderOf(hwnd));
}

// Adds the top-level position to the frame origin: with that window at (100, 50), a frame origin
// of (11, 21) becomes (111, 71).
CPoint ScreenOrigin(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  CPoint f = FrameOrigin(hwnd);
  return CPoint(top->rect.left + f.x, top->rect.top + f.y);
}

// Paints nothing itself. Many changes between two pump rounds thus cost one repaint.
void MarkDirty(HWND hwnd) {
  HWND top = TopLevelOf(hwnd);
  if (top) top->needsPaint = true;
}

void PaintTopLevel(HWND top) {
  if (!top || !g_live.count(top)) return;
  // Cleared before painting so that a handler that invalidates the window gets another repaint. A
  // hidden window loses the flag too, and ShowWindow sets it again.
  top->needsPaint = false;
  if (!(top->style & WS_VISIBLE)) return;
  EnsureFrame(top);
  cairo_t* cr = cairo_create(top->frame);
  PaintWindow(top, top, CRect(0, 0, top->rect.Width(), top->rect.Height()), cr);
  if (g_live.count(top)) PaintFocusRect(top, cr);
  cairo_destroy(cr);
  if (g_live.count(top)) {
    // cairo may hold back drawing, so the surface is flushed before the backend is given it.
    cairo_surface_flush(top->frame);
    CurrentBackend().Present(top->native, top->frame);
  }
}

cairo_surface_t* FrameOf(HWND top) { return top ? top->frame : nullptr; }

// Route for input, timers and posted messages. SendMessageA called directly skips the pretranslate
// step and leaves g_lastMsgPos alone.
void DispatchMsg(const MSG& msg) {
  if (!g_live.count(msg.hwnd)) return;
  g_lastMsgPos = CPoint(msg.pt.x, msg.pt.y);
  // The pretranslate walk, from the window up to its top-level window.
  MSG copy = msg;
  for (HWND w = msg.hwnd; w && g_live.count(w); w = w->parent) {
    if (CWnd* wnd = w->wnd) {
      // TRUE means the message was consumed and the target does not see it. Edits made to the copy
      // are visible to ancestors further up but not to the target, which gets the original.
      if (wnd->PreTranslateMessage(&copy)) return;
    }
  }
  if (g_live.count(msg.hwnd)) SendMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Turns one backend event into window state or a message. Repaint and move events just update the
// top-level window, key presses go to a top-level or modal window, and the rest is mouse input,
// which goes to the capturing window or else to the deepest one under the pointer.
void HandleEvent(const Event& event) {
  HWND top = TopLevelForNative(event.window);
  if (event.type == EventType::Repaint) {
    if (top) top->needsPaint = true;
    return;
  }
  if (event.type == EventType::Moved) {
    // The window manager placed the window: input maps from where it is now.
    CPoint at = ToDesign(CPoint(event.screenX, event.screenY), top ? top->scale : 1.0);
    // Keeps the size and marks nothing dirty, since the surface content does not depend on the
    // window's place on the screen.
    if (top) top->rect.MoveToXY(at.x, at.y);
    return;
  }
  CPoint screen = ToDesign(CPoint(event.screenX, event.screenY), DisplayScale());
  if (event.type == EventType::KeyDown) {
    // The innermost modal window takes keys first, then the window that reported the event, then
    // the top-level window of the focus.
    HWND target = !g_modal.empty() ? g_modal.back() : top ? top : TopLevelOf(GetFocus());
    // Stored before the dispatch so that it is current when a key handler runs.
    SetShiftHeld(event.shift);
    if (target) {
      MSG msg{target, WM_KEYDOWN, event.key, 0, 0, {screen.x, screen.y}};
      DispatchMsg(msg);
    }
    return;
  }
  // With the mouse captured, leaving the window does not end the interaction, so the event is
  // dropped.
  if (event.type == EventType::Leave && g_capture) return;
  // A capturing window gets the mouse without a hit test and without the modal check below.
  HWND target = g_capture;
  if (!target) {
    // The pointer may be over another of our windows than the one reporting.
    if (!top || !CRect(top->rect).PtInRect(screen) || top->className == KELD_TOOLTIP_CLASS) {
      // Looks through the visible top-level windows by their stored rectangles. Tooltips are left
      // out, so the window beneath one still gets the mouse.
      top = nullptr;
      for (HWND w : g_live)
        if (!w->parent && (w->style & WS_VISIBLE) && w->className != KELD_TOOLTIP_CLASS &&
            CRect(w->rect).PtInRect(screen))
          top = w;
    }
    if (!top || event.type == EventType::Leave) {
      // Off our windows: whatever was under the pointer is left.
      if (!top) PointerOver(nullptr);
      return;
    }
    if (!InputAllowed(top)) return;
    CPoint client = screen - ScreenOrigin(top);
    target = ChildFromPoint(top, client);
    if (!target) target = top;
    PointerOver(target);
    // Handlers may run while the hover changes and may destroy the target.
    if (!g_live.count(target)) return;
  }
  UINT message = WM_MOUSEMOVE;
  UINT flags = 0;
  if (event.type == EventType::ButtonDown)
    message = event.button == 3 ? WM_RBUTTONDOWN : LeftPressMessage(target, screen, CurrentBackend().NowMs());
  if (event.type == EventType::ButtonUp) message = event.button == 3 ? WM_RBUTTONUP : WM_LBUTTONUP;
  if (event.type == EventType::ButtonDown && event.button != 1 && event.button != 3) return;
  if (event.type == EventType::ButtonUp && event.button != 1 && event.button != 3) return;
  if (!g_capture) {
    // SetCursor locates the window through this position, and DispatchMsg would not update it
    // until the mouse message itself is sent below.
    g_lastMsgPos = screen;
    // The low word is the hit-test result and the high word the mouse message: a move gives
    // 0x02000001, which OnSetCursor receives as 1 and 0x0200.
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, message));
    if (!g_live.count(target)) return;
  }
  SendMouse(target, message, screen, flags);
}

// Milliseconds until the next timer, 0 if one is overdue, or -1 without timers. At time 1000 with
// timers due at 1250 and 1100 it returns 100.
int NextTimerDelay() {
  if (g_timers.empty()) return -1;
  std::uint64_t now = CurrentBackend().NowMs();
  std::uint64_t earliest = UINT64_MAX;
  for (auto& t : g_timers) earliest = std::min(earliest, t.due);
  // The comparison comes first because the subtraction is unsigned and would wrap for an overdue
  // timer.
  return earliest <= now ? 0 : static_cast<int>(earliest - now);
}

// Works from a copy of the due timers, earliest first, because handlers may set or kill timers and
// so change g_timers. Returns whether something was due, even if a handler then cancelled it.
bool FireDueTimers() {
  std::uint64_t now = CurrentBackend().NowMs();
  std::vector<Timer> due;
  for (auto& t : g_timers)
    if (t.due <= now) due.push_back(t);
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (auto& t : due) {
    // Still there? A handler of an earlier one may have killed it.
    auto it = std::find_if(g_timers.begin(), g_timers.end(),
                           [&](const Timer& x) { return x.hwnd == t.hwnd && x.id == t.id; });
    // Skips a timer that was killed, or restarted with a later due time, by a handler earlier in
    // this round.
    if (it == g_timers.end() || it->due > now) continue;
    // Counted from now rather than from the missed time, so a late timer does not catch up in a
    // burst. With a period of 100, due at 1000 and handled at 1350, it fires once and is next due
    // at 1450. This happens before the dispatch, since the handler may invalidate the iterator.
    it->due = now + std::max<UINT>(it->period, 1);
    CPoint pos = DesignPointerPos();
    MSG msg{t.hwnd, WM_TIMER, t.id, 0, static_cast<DWORD>(now), {pos.x, pos.y}};
    DispatchMsg(msg);
  }
  return !due.empty();
}

// Posted messages, then timers, then painting, so that the repaint shows what the handlers
// changed.
void PumpPending() {
  // Handlers may post further messages, which are handled in the same round. The limit keeps a
  // handler that posts without end from blocking timers and painting; the remainder waits for the
  // next round.
  for (int guard = 0; guard < 10000 && !g_posted.empty(); ++guard) {
    MSG msg = g_posted.front();
    g_posted.pop_front();
    CPoint pos = DesignPointerPos();
    // Posted messages are queued without a position and get the pointer's position at delivery.
    msg.pt = {pos.x, pos.y};
    DispatchMsg(msg);
  }
  FireDueTimers();
  std::vector<HWND> dirty;
  for (HWND w : g_live)
    if (!w->parent && w->needsPaint) dirty.push_back(w);
  for (HWND w : dirty) PaintTopLevel(w);
}

// Runs one round and waits at most timeoutMs for an event, a negative value setting no limit.
// Returns true if an event or posted message was there; a round that just fired timers or painted
// returns false.
bool PumpOnce(int timeoutMs) {
  Backend& backend = CurrentBackend();
  bool did = false;
  Event event;
  int wait = g_posted.empty() ? timeoutMs : 0;
  int timer = NextTimerDelay();
  // The nearest timer shortens the wait: a limit of -1 with a timer due in 40 ms gives 40, while a
  // limit of 10 stays 10.
  if (timer >= 0 && (wait < 0 || timer < wait)) wait = timer;
  bool paintPending = std::any_of(g_live.begin(), g_live.end(), [](HWND w) { return !w->parent && w->needsPaint; });
  // Waiting would hold back a repaint that is already due.
  if (paintPending) wait = 0;
  if (backend.NextEvent(wait, event)) {
    HandleEvent(event);
    did = true;
    // Take what else is already waiting before painting.
    while (backend.NextEvent(0, event)) HandleEvent(event);
  }
  // Checked before PumpPending empties the queue.
  did = did || !g_posted.empty();
  PumpPending();
  return did;
}

// Blocks until done() is true or the modal window is destroyed, pumping events meanwhile. Calls
// may nest; the innermost one restricts the input. Without a display no event could end the loop,
// so it returns at once without asking done().
void RunModalLoop(HWND modal, const std::function<bool()>& done) {
  if (!CurrentBackend().HasDisplay()) return;
  g_modal.push_back(modal);
  while (!done() && g_live.count(modal)) PumpOnce(-1);
  g_modal.erase(std::remove(g_modal.begin(), g_modal.end(), modal), g_modal.end());
}

}  // namespace keld::gui

// ---- The window functions by handle ----

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null or destroyed handle yields 0, the same value many messages use as a normal answer.
  if (!hwnd || !g_live.count(hwnd)) return 0;
  // A window with an attached CWnd is handled by that object. Temporary wrappers from FromHandle
  // are not stored in wnd and so receive no messages.
  if (CWnd* wnd = hwnd->wnd) return wnd->WindowProc(message, wParam, lParam);
  return DefaultClassProc(hwnd, message, wParam, lParam);
}

// Queues the message for PumpPending. Destroying the window removes its queued messages, so
// delivery is not guaranteed.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd || !g_live.count(hwnd)) return FALSE;
  g_posted.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return hwnd && g_live.count(hwnd) ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) { return IsWindow(hwnd) && Visible(hwnd); }
// Falls back to the owner for a top-level window, whereas CWnd::GetOwner reports just the owner.
HWND GetParent(HWND hwnd) { return IsWindow(hwnd) ? (hwnd->parent ? hwnd->parent : hwnd->owner) : nullptr; }

// Searches direct children; the first one in creation order wins if ids repeat.
HWND GetDlgItem(HWND dialog, int id) {
  if (!IsWindow(dialog)) return nullptr;
  for (HWND c : dialog->children)
    if (c->id == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return IsWindow(hwnd) ? hwnd->id : 0; }
HWND GetCapture() { return g_capture; }

HWND SetCapture(HWND hwnd) {
  HWND old = g_capture;
  // An invalid handle leaves the current capture in place; ReleaseCapture is what ends it.
  if (!IsWindow(hwnd)) return old;
  g_capture = hwnd;
  CurrentBackend().GrabPointer(TopLevelOf(hwnd)->native);
  return old;
}

BOOL ReleaseCapture() {
  if (g_capture) {
    g_capture = nullptr;
    CurrentBackend().UngrabPointer();
  }
  return TRUE;
}

// The context is made on the shared surface of the top-level window, shifted to this window's
// client origin. ReleaseDC deletes it.
HDC GetDC(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  HWND top = TopLevelOf(hwnd);
  EnsureFrame(top);
  CPoint o = FrameOrigin(hwnd);
  CRect clip(o.x, o.y, o.x + hwnd->rect.Width(), o.y + hwnd->rect.Height());
  return CreateSurfaceDC(top->frame, o.x, o.y, clip, kDesignDpi, top->scale);
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

DWORD GetMessagePos() {
  // Coordinates are cut to 16 bits. A negative x such as -5 is stored as 0xFFFB and comes back as
  // -5 through GET_X_LPARAM.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(g_lastMsgPos.x), static_cast<WORD>(g_lastMsgPos.y)));
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  CPoint p = DesignPointerPos();
  *point = p;
  return TRUE;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return DesignScreenSize().cx;
  if (index == SM_CYSCREEN) return DesignScreenSize().cy;
  return 0;
}

BOOL MessageBeep(UINT) {
  CurrentBackend().Beep();
  return TRUE;
}

// ---- Cursors ----

struct HCURSOR__ {
  PointerShape shape;
  // Marks the static cursors below, which DestroyCursor must not delete.
  bool stock;
};

namespace {
HCURSOR__ g_arrow{PointerShape::Arrow, true};
HCURSOR__ g_hand{PointerShape::Hand, true};
HCURSOR g_cursor = &g_arrow;
}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, UINT cursorId) {
  if (instance) return nullptr;  // no module carries cursor resources here
  if (cursorId == IDC_HAND) return &g_hand;
  if (cursorId == IDC_ARROW) return &g_arrow;
  return nullptr;
}

// Null is accepted and shows the arrow. The cursor is remembered even if no window lies under the
// last message position.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  HWND top = nullptr;
  // Where the message being handled happened; asking the server would cost a
  // round trip on every mouse move.
  CPoint p = g_lastMsgPos;
  for (HWND w : g_live)
    if (!w->parent && (w->style & WS_VISIBLE) && CRect(w->rect).PtInRect(p)) top = w;
  if (top) CurrentBackend().SetPointerShape(top->native, cursor ? cursor->shape : PointerShape::Arrow);
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

HICON CopyIcon(HICON icon) {
  if (!icon) return nullptr;
  // Not stock, so the caller owns the copy and frees it with DestroyCursor.
  return new HCURSOR__{icon->shape, false};
}

BOOL DestroyCursor(HCURSOR cursor) {
  if (!cursor || cursor->stock) return FALSE;
  // Keeps g_cursor from pointing at the deleted object.
  if (g_cursor == cursor) g_cursor = &g_arrow;
  delete cursor;
  return TRUE;
}

// ---- CWnd ----

CWnd::CWnd() = default;

// A permanent object takes its window down with it. A temporary wrapper leaves the window alone
// and gives up the handle's ownership of it, so it is not deleted twice.
CWnd::~CWnd() {
  if (m_hWnd && g_live.count(m_hWnd)) {
    HWND h = m_hWnd;
    if (h->temporary.get() == this) {
      (void)h->temporary.release();
    } else if (h->wnd == this) {
      // What is left of the object can no longer handle messages; the window's
      // class does the rest of its destruction.
      h->wnd = nullptr;
      // With both links cut, DestroyWindowHandle does not call back into this half-destroyed
      // object, not even PostNcDestroy.
      m_hWnd = nullptr;
      DestroyWindowHandle(h);
    }
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) { return IsWindow(hwnd) ? hwnd->wnd : nullptr; }

// Returns the attached object, or else a wrapper made on first use and owned by the handle.
// Callers must not delete that wrapper or keep it: it goes away with the window or when another
// object is attached. FromHandlePermanent returns null in that case.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (hwnd->wnd) return hwnd->wnd;
  if (!hwnd->temporary) {
    hwnd->temporary = std::make_unique<CWnd>();
    hwnd->temporary->m_hWnd = hwnd;
  }
  return hwnd->temporary.get();
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
  return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
  // One object stands for one window at a time, so a second create fails while the first window
  // exists.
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

// Fails if this object already has a window or the handle belongs to another object. A temporary
// wrapper is dropped first, and pointers to it from FromHandle become invalid.
BOOL CWnd::Attach(HWND hwnd) {
  if (!IsWindow(hwnd) || m_hWnd || (hwnd->wnd && hwnd->wnd != this)) return FALSE;
  if (hwnd->temporary) {
    hwnd->temporary->m_hWnd = nullptr;
    hwnd->temporary.reset();
  }
  hwnd->wnd = this;
  m_hWnd = hwnd;
  return TRUE;
}

// The window lives on, and its messages go straight to the class procedure.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h && g_live.count(h) && h->wnd == this) h->wnd = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  // Runs with m_hWnd already set, so an override can query and change the window.
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd || !g_live.count(m_hWnd)) return 0;
  return DefaultClassProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message being handled with its original parameters, whatever values the handler
// was called with. Returns 0 outside of a message.
LRESULT CWnd::Default() {
  if (!m_pCurrentMsg) return 0;
  return DefWindowProc(m_pCurrentMsg->message, m_pCurrentMsg->wParam, m_pCurrentMsg->lParam);
}

// Calls the handler for the message and keeps the message in m_pCurrentMsg meanwhile, which is
// what Default relies on. Nested sends to the same object save and restore the outer message
// through Restore.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  MSG current{m_hWnd, message, wParam, lParam, 0, {0, 0}};
  const MSG* previous = m_pCurrentMsg;
  m_pCurrentMsg = &current;
  struct Restore {
    CWnd* self;
    HWND hwnd;
    const MSG* prev;
    ~Restore() {
      // The object may have been destroyed with its window by a handler.
      if (IsWindow(hwnd) && hwnd->wnd == self) self->m_pCurrentMsg = prev;
    }
  } restore{this, m_hWnd, previous};
  // The casts to short keep the sign: a low word of 0xFFF6 becomes -10, as happens when a captured
  // pointer lies left of the window. The point has meaning just for mouse messages.
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: {
      CDC dc;
      // The context is borrowed from the sender, so it is taken out of the wrapper again before dc
      // goes out of scope.
      dc.m_hDC = reinterpret_cast<HDC>(wParam);
      BOOL r = OnEraseBkgnd(&dc);
      dc.m_hDC = nullptr;
      return r;
    }
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), pt); return 0;
    case WM_MOUSELEAVE: OnMouseLeave(); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), pt); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), pt); return 0;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_SETCURSOR: return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_CLOSE: OnClose(); return 0;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_COMMAND:
      // An unhandled command or notification continues to the class procedure at the end.
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_NOTIFY: {
      LRESULT result = 0;
      if (OnNotify(wParam, lParam, &result)) return result;
      break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: {
      CDC dc;
      dc.m_hDC = reinterpret_cast<HDC>(wParam);
      UINT kind = message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC
                  : message == WM_CTLCOLORBTN  ? CTLCOLOR_BTN
                                               : CTLCOLOR_DLG;
      HBRUSH brush = OnCtlColor(&dc, FromHandle(reinterpret_cast<HWND>(lParam)), kind);
      dc.m_hDC = nullptr;
      return reinterpret_cast<LRESULT>(brush);
    }
    default: break;
  }
  return DefWindowProc(message, wParam, lParam);
}

// The base handlers forward to the class procedure through Default. An override that does not call
// its base therefore replaces the class's behaviour for that message.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }

// Runs in the parent and offers the choice to the control first: OnChildNotify calls the control's
// CtlColor, and a brush from there wins. Otherwise the class procedure supplies the colours and
// brush.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  if (wnd && wnd != this) {
    if (CWnd* child = FromHandlePermanent(wnd->m_hWnd)) {
      LRESULT result = 0;
      if (child->OnChildNotify(m_pCurrentMsg ? m_pCurrentMsg->message : WM_CTLCOLORSTATIC,
                               reinterpret_cast<WPARAM>(dc->m_hDC), reinterpret_cast<LPARAM>(wnd->m_hWnd), &result))
        return reinterpret_cast<HBRUSH>(result);
    }
  }
  return reinterpret_cast<HBRUSH>(Default());
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND control = reinterpret_cast<HWND>(lParam);
  // A zero lParam means that no control sent the command. A control with an attached object may
  // handle its own notification here before the parent's class sees it.
  if (control && control != m_hWnd) {
    if (CWnd* child = FromHandlePermanent(control)) {
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
    CDC dc;
    dc.m_hDC = reinterpret_cast<HDC>(wParam);
    HBRUSH brush = CtlColor(&dc, message == WM_CTLCOLORSTATIC ? CTLCOLOR_STATIC : CTLCOLOR_BTN);
    dc.m_hDC = nullptr;
    // A null brush means the control has no preference, and the parent carries on with its
    // defaults.
    if (!brush) return FALSE;
    if (result) *result = reinterpret_cast<LRESULT>(brush);
    return TRUE;
  }
  // The high word is the notification code: wParam 0x00010005 is code 1 from control 5.
  if (message == WM_COMMAND) return OnControlReflect(HIWORD(wParam));
  return FALSE;
}

HBRUSH CWnd::CtlColor(CDC*, UINT) { return nullptr; }
BOOL CWnd::OnControlReflect(UINT) { return FALSE; }

DWORD CWnd::GetStyle() const { return IsWindow(m_hWnd) ? m_hWnd->style : 0; }
DWORD CWnd::GetExStyle() const { return IsWindow(m_hWnd) ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD before = m_hWnd->style;
  // Removal comes first, so a bit in both masks ends up set. Style 0x0102 with SS_TYPEMASK removed
  // and SS_CENTER added becomes 0x0101. No repaint is requested.
  m_hWnd->style = (before & ~remove) | add;
  return before != m_hWnd->style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD before = m_hWnd->exStyle;
  m_hWnd->exStyle = (before & ~remove) | add;
  return before != m_hWnd->exStyle;
}

// Sent as a message so that the class procedure sees the change; reading the text back takes it
// straight from the handle.
void CWnd::SetWindowText(const char* text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

void CWnd::GetWindowText(CString& text) const {
  text = IsWindow(m_hWnd) ? m_hWnd->text : CString();
}

int CWnd::GetWindowTextLength() const { return IsWindow(m_hWnd) ? m_hWnd->text.GetLength() : 0; }

void CWnd::SetFont(CFont* font, BOOL redraw) {
  // The window stores just the font handle, so the font has to outlive its use there.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  HFONT f = reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT));
  return f ? CFont::FromHandle(f) : nullptr;
}

int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

int CWnd::SetDlgCtrlID(int id) {
  if (!IsWindow(m_hWnd)) return 0;
  int old = m_hWnd->id;
  m_hWnd->id = id;
  return old;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetOwner() const { return IsWindow(m_hWnd) ? FromHandle(m_hWnd->owner) : nullptr; }
CWnd* CWnd::GetTopLevelParent() const { return FromHandle(TopLevelOf(m_hWnd)); }

// Returns the earlier visibility, not success. The native window is touched just when the
// visibility of a top-level window changes.
BOOL CWnd::ShowWindow(int command) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL wasVisible = (m_hWnd->style & WS_VISIBLE) != 0;
  bool show = command != SW_HIDE;
  if (show) m_hWnd->style |= WS_VISIBLE;
  else m_hWnd->style &= ~WS_VISIBLE;
  if (!m_hWnd->parent && (wasVisible != 0) != show)
    CurrentBackend().ShowNative(m_hWnd->native, show, show && command != SW_SHOWNA);
  MarkDirty(m_hWnd);
  return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

// Returns whether the window was disabled before. The flag takes effect in ChildFromPoint, which
// passes over disabled children.
BOOL CWnd::EnableWindow(BOOL enable) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL wasDisabled = (m_hWnd->style & WS_DISABLED) != 0;
  if (enable) m_hWnd->style &= ~WS_DISABLED;
  else m_hWnd->style |= WS_DISABLED;
  MarkDirty(m_hWnd);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsWindow(m_hWnd) && !(m_hWnd->style & WS_DISABLED); }

// Changes position and size as the flags allow; the insert-after window is ignored and the
// stacking order stays.
BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  CRect r = m_hWnd->rect;
  if (!(flags & SWP_NOMOVE)) r.MoveToXY(x, y);
  if (!(flags & SWP_NOSIZE)) {
    // Measured from the left edge after a move, and negative sizes become 0.
    r.right = r.left + std::max(cx, 0);
    r.bottom = r.top + std::max(cy, 0);
  }
  bool changed = r != m_hWnd->rect;
  m_hWnd->rect = r;
  if (!m_hWnd->parent) {
    if (changed) CurrentBackend().MoveNative(m_hWnd->native, ToDevice(r, m_hWnd->scale));
    EnsureFrame(m_hWnd);
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  // SWP_NOREDRAW is honoured for children alone, because a top-level window may just have received
  // a new, empty surface.
  if (!(flags & SWP_NOREDRAW) || !m_hWnd->parent) MarkDirty(m_hWnd);
  return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// A child is centred in its parent's client area, in the coordinates its rectangle uses. A
// top-level window is centred over a visible owner or, without one, on the monitor.
void CWnd::CenterWindow(CWnd* alternateOwner) {
  if (!IsWindow(m_hWnd)) return;
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  CRect area;
  if (m_hWnd->parent) {
    GetParent()->GetClientRect(&area);
  } else if (owner && owner->IsWindowVisible()) {
    owner->GetWindowRect(&area);
  }
  CRect mine = m_hWnd->rect;
  if (!m_hWnd->parent) {
    // Over the owner, but whole on the monitor that holds it (or the pointer).
    CRect monitor = MonitorForPlacement(area);
    if (area.IsRectEmpty()) area = monitor;
    CRect placed = CenteredOn(mine.Size(), area, monitor);
    SetWindowPos(nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  // With a client area 300 wide and a child 100 wide, x is (300 - 100) / 2 = 100.
  int x = area.left + (area.Width() - mine.Width()) / 2;
  int y = area.top + (area.Height() - mine.Height()) / 2;
  SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Leaves the output untouched if there is no window. A child's rectangle is relative to its
// parent's client area and is shifted to the screen; a top-level one is stored in screen
// coordinates already.
void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
  CRect r = m_hWnd->rect;
  if (m_hWnd->parent) {
    CPoint o = ScreenOrigin(m_hWnd->parent);
    r.OffsetRect(o);
  }
  *rect = r;
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect || !IsWindow(m_hWnd)) return;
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
  // Paints at once rather than in the next pump round, but just when something was marked dirty.
  if (IsWindow(top) && top->needsPaint) PaintTopLevel(top);
}

// Setting an id that already runs on this window restarts it with the new period instead of adding
// a second timer. The callback argument is ignored; the timer arrives as WM_TIMER.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (!IsWindow(m_hWnd)) return 0;
  // A period of 0 counts as 1 ms, as it does when the timer is rearmed.
  std::uint64_t due = CurrentBackend().NowMs() + std::max<UINT>(elapse, 1);
  for (auto& t : g_timers) {
    if (t.hwnd == m_hWnd && t.id == id) {
      t.period = elapse;
      t.due = due;
      return id;
    }
  }
  g_timers.push_back(Timer{m_hWnd, id, elapse, due});
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  auto before = g_timers.size();
  g_timers.erase(std::remove_if(g_timers.begin(), g_timers.end(),
                                [&](const Timer& t) { return t.hwnd == m_hWnd && t.id == id; }),
                 g_timers.end());
  return before != g_timers.size();
}

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

// The caller owns the wrapper and hands it back through ReleaseDC, which deletes both the context
// and the wrapper.
CDC* CWnd::GetDC() {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return nullptr;
  CDC* wrapper = new CDC;
  wrapper->m_hDC = dc;
  return wrapper;
}

int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  ::ReleaseDC(m_hWnd, dc->m_hDC);
  dc->m_hDC = nullptr;
  delete dc;
  return 1;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageA(m_hWnd, message, wParam, lParam);
}

// The host's main window: one set here, else its application object's, whatever
// module state is current (the library's own application has no window).
CWnd* AfxGetMainWnd() {
  if (g_mainWnd) return g_mainWnd;
  CWinApp* app = AfxGetAppModuleState()->m_pCurrentWinApp;
  return app ? app->m_pMainWnd : nullptr;
}
void AfxSetMainWnd(CWnd* wnd) { g_mainWnd = wnd; }

// ---- Device contexts of windows ----

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
  // Within a paint cycle the context from PaintWindow is used, with its origin and clip already
  // set. Outside of one, a fresh context is made.
  if (IsWindow(m_hWnd) && m_hWnd->paintDC) {
    m_hDC = m_hWnd->paintDC;  // the paint cycle owns it
  } else {
    HDC dc = ::GetDC(m_hWnd);
    m_hDC = dc;
    m_hWnd = nullptr;  // ours to release
  }
}

CPaintDC::~CPaintDC() {
  // A null m_hWnd is the mark for a context made here; the paint cycle's own is left for
  // PaintWindow to delete.
  if (!m_hWnd && m_hDC) ::DeleteDC(m_hDC);
  m_hDC = nullptr;
}

// A null window gives a null context, because GetDC refuses an invalid handle.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}
