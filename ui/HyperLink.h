// CHyperLink: a static that shows a link in three colours, underlines always,
// never or while hovered, fits itself to its text, shows its target as a tooltip,
// and opens the target on a click. Also used without a window, purely to open.
#ifndef KELD_UI_HYPERLINK_H
#define KELD_UI_HYPERLINK_H

#include "ui/LinkCommon.h"

#include "platform/gui/ToolTip.h"

class CHyperLink : public CStatic {
public:
  CHyperLink();
  ~CHyperLink() override;

  void SetTarget(CString target);
  CString GetTarget() const { return m_strTarget; }
  void SetLinkColors(COLORREF link, COLORREF followed, COLORREF hover = static_cast<COLORREF>(-1),
                     COLORREF back = static_cast<COLORREF>(-1));
  COLORREF GetLinkColor() const { return m_clrLink; }
  COLORREF GetFollowedColor() const { return m_clrFollowed; }
  COLORREF GetHoverColor() const { return m_clrHover; }
  COLORREF GetBackColor() const { return m_clrBack; }
  void SetFollowed(bool followed);
  bool IsFollowed() const { return m_bFollowed; }
  bool IsHovered() const { return m_bHover; }
  void SetHandCursor(HCURSOR cursor);
  HCURSOR GetHandCursor() const { return m_hHandCursor; }
  void SetUnderlineMode(UnderlineMode mode);
  UnderlineMode GetUnderlineMode() const { return m_nUnderlineMode; }
  void SetFitToText(bool fit);
  bool GetFitToText() const { return m_bFitToText; }
  void SetLinkFont(int points);
  // The colour the text is drawn in now.
  COLORREF CurrentTextColor() const;

  void FollowLink();
  static INT_PTR OpenTarget(CString target, int showCommand);
  static void ShowOpenError(int code);
  // The message of ShowOpenError for a code.
  static CString OpenErrorText(int code);
  // The command line of the registered browser for a target: cut at the "%1"
  // placeholder (quoted or not), then a blank and the target.
  static CString BrowserCommandLine(const CString& registered, const CString& target);

  BOOL DestroyWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  CToolTipCtrl m_tipCtrl;
  CFont m_fontUnderlined;
  CFont m_fontPlain;

protected:
  void PreSubclassWindow() override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnControlReflect(UINT notifyCode) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  void Fit();

  COLORREF m_clrLink;
  COLORREF m_clrFollowed;
  COLORREF m_clrHover;
  COLORREF m_clrBack;
  bool m_bHover;
  bool m_bFollowed;
  UnderlineMode m_nUnderlineMode;
  bool m_bFitToText;
  CString m_strTarget;
  HCURSOR m_hHandCursor;
  UINT m_nHoverTimerId;
};

#endif
