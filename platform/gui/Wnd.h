// CWnd: the class library's window object. Messages reach virtual handlers
// (OnPaint, OnMouseMove, ...); what a handler does not take goes to the default
// behaviour of the window's class ("STATIC", "BUTTON", the dialog class), as
// Default() does in the class library.
#ifndef KELD_GUI_WND_H
#define KELD_GUI_WND_H

#include "platform/gui/Gdi.h"
#include "platform/gui/WinUser.h"

#include <OstrelKeld/classlib/Object.h>
#include <OstrelKeld/classlib/String.h>

class CWnd : public CObject {
public:
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  // The object attached to a window, else a temporary wrapper of it.
  static CWnd* FromHandle(HWND hwnd);
  // The object attached to a window; null when there is none.
  static CWnd* FromHandlePermanent(HWND hwnd);

  virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id);
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  BOOL Attach(HWND hwnd);
  HWND Detach();

  virtual void PreSubclassWindow() {}
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual void PostNcDestroy() {}
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being handled.
  LRESULT Default();

  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  void SetWindowText(const char* text);
  void GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;

  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // Screen coordinates.
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;

  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unusedCallback = nullptr);
  BOOL KillTimer(UINT_PTR id);
  CWnd* SetCapture();
  static CWnd* GetCapture();
  // The keyboard focus (Tab moves it between a dialog's WS_TABSTOP controls).
  CWnd* SetFocus();
  static CWnd* GetFocus();

  CDC* GetDC();
  int ReleaseDC(CDC* dc);

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  HWND m_hWnd = nullptr;

protected:
  // Message handlers; each does the default processing unless overridden.
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  // The pointer has left the window (onto another, or off ours).
  virtual void OnMouseLeave();
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnTimer(UINT_PTR id);
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual void OnClose();
  virtual void OnDestroy();
  virtual void OnKeyDown(UINT key, UINT repeat, UINT flags);
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  // WM_COMMAND; the default first offers a control's notification to the control
  // itself (reflection).
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);

public:
  // A notification the parent reflects back to the control that sent it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
  // Reflected WM_CTLCOLOR: a control that colours itself returns its brush; null
  // leaves it to the parent.
  virtual HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  // Reflected WM_COMMAND notification (STN_CLICKED, ...); TRUE when handled here.
  virtual BOOL OnControlReflect(UINT notifyCode);

private:
  const MSG* m_pCurrentMsg = nullptr;
  friend struct WndAccess;
};

// The calling thread's main window, if the host has set one.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);

#endif
