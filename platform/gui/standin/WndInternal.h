// The window tree behind HWND, the message queue, timers and the paint cycle.
#ifndef KELD_GUI_WNDINTERNAL_H
#define KELD_GUI_WNDINTERNAL_H

#include "platform/gui/standin/Backend.h"
#include "platform/gui/Wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// A host's own window (KeldHwndFromX11Window) as the host has it now: its place
// and whether it is shown. Nothing for our own windows.
void FollowForeignWindow(HWND hwnd);

struct HWND__ {
  std::string className;
  CWnd* wnd = nullptr;                 // attached object, if any
  std::unique_ptr<CWnd> temporary;     // FromHandle's wrapper when none is attached
  HWND parent = nullptr;               // child windows
  HWND owner = nullptr;                // top-level windows owned by another
  std::vector<HWND> children;          // creation order; the first is on top
  CRect rect;                          // in the parent's client area; screen for top-level
  DWORD style = 0;
  DWORD exStyle = 0;
  CString text;
  HFONT font = nullptr;
  int id = 0;
  // UISF_ flags: which keyboard cues are hidden. A child starts with its
  // parent's; a top-level window with all hidden, until the keyboard is used.
  unsigned uiState = 0;
  int accessibleRole = 0;               // an AccessibleRole
  bool destroying = false;
  void* extra = nullptr;               // per-class data (buttons, tooltips)
  std::function<void(HWND)> freeExtra;
  // Top-level windows only.
  keld::gui::NativeWindow* native = nullptr;
  double scale = 1.0;  // device pixels of the frame per design unit
  keld::gui::Surface* frame = nullptr;  // the drawing backend's image of the window
  bool needsPaint = false;
  HDC paintDC = nullptr;  // the DC of the paint cycle in progress
};

namespace keld::gui {

// Per-class default processing ("STATIC", "BUTTON", the dialog class, ...).
using ClassProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
void RegisterClassProc(const char* className, ClassProc proc);
LRESULT DefaultClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The classes every process has: "static", "button", the dialog class and
// tooltips.
void RegisterStandardClasses();
LRESULT StaticClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ButtonClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TooltipClassProc(HWND, UINT, WPARAM, LPARAM);
#define KELD_DIALOG_CLASS "#32770"
#define KELD_TOOLTIP_CLASS "tooltips_class32"
// What every class does with the messages it leaves alone.
LRESULT BaseWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

HWND CreateWindowHandle(DWORD exStyle, const char* className, const char* text, DWORD style,
                        const CRect& rect, HWND parent, int id, CWnd* wnd);
void DestroyWindowHandle(HWND hwnd);
HWND TopLevelOf(HWND hwnd);
// Where a window's client area starts in its top-level frame, and in screen.
CPoint FrameOrigin(HWND hwnd);
CPoint ScreenOrigin(HWND hwnd);
void MarkDirty(HWND hwnd);
// Every window that exists; a handle not in it is stale.
extern std::unordered_set<HWND> g_live;
// The one-unit border of WS_BORDER windows, inside their rectangle.
inline int BorderOf(HWND hwnd) { return (hwnd->style & WS_BORDER) ? 1 : 0; }

// Paints a top-level window's tree into its frame and shows it.
void PaintTopLevel(HWND top);
// Gives a top-level window a frame of its size in device pixels (a new one when
// the size changed); ReleaseFrame frees it.
void EnsureFrame(HWND top);
void ReleaseFrame(HWND top);

// Delivers a message as the loop does: the pretranslate walk, then the window.
void DispatchMsg(const MSG& msg);
// Turns a backend event into messages.
void HandleEvent(const Event& event);
// One round of the loop: events (waiting up to timeoutMs), posted messages, due
// timers, paints. False when nothing was done.
bool PumpOnce(int timeoutMs);
// Posted messages, then timers, then paints, without waiting.
void PumpPending();
// Runs until done() is true or the backend has no display.
void RunModalLoop(HWND modal, const std::function<bool()>& done);
// Milliseconds to the next timer, or -1.
int NextTimerDelay();
// Fires the timers due at the backend's clock.
bool FireDueTimers();
UINT_PTR SetWindowTimer(HWND hwnd, UINT_PTR id, UINT elapse);
BOOL KillWindowTimer(HWND hwnd, UINT_PTR id);
// A window going away takes its timers and posted messages with it.
void ForgetTimers(HWND hwnd);
void ForgetPostedMessages(HWND hwnd);
// The innermost window of a modal loop, or null.
HWND ModalWindow();
// Where the message being handled happened, in screen design units.
CPoint LastMessagePos();
void SetLastMessagePos(CPoint pos);

}  // namespace keld::gui

#endif
