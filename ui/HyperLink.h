// CHyperLink: a static that shows a link in three colours, underlines always,
// never or while hovered, fits itself to its text, shows its target as a tooltip,
// and opens the target on a click. Also used without a window, purely to open.
#ifndef KELD_UI_HYPERLINK_H
#define KELD_UI_HYPERLINK_H

#include "ui/LinkControl.h"

#include "platform/gui/ToolTip.h"

class CHyperLink : public CLinkControl {
public:
  CHyperLink();
  ~CHyperLink() override;

  void SetTarget(CString target);
  CString GetTarget() const { return m_strTarget; }
  void SetLinkColors(COLORREF link, COLORREF followed, COLORREF hover = static_cast<COLORREF>(-1),
                     COLORREF back = static_cast<COLORREF>(-1));
  COLORREF GetFollowedColor() const { return m_clrFollowed; }
  COLORREF GetBackColor() const { return m_clrBack; }
  void SetFollowed(bool followed);
  bool IsFollowed() const { return m_bFollowed; }
  void SetFitToText(bool fit);
  bool GetFitToText() const { return m_bFitToText; }
  void SetLinkFont(int points);
  COLORREF CurrentTextColor() const override;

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

protected:
  void PreSubclassWindow() override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnControlReflect(UINT notifyCode) override;

private:
  void Fit();

  COLORREF m_clrFollowed;
  bool m_bFollowed;
  bool m_bFitToText;
  CString m_strTarget;
  UINT m_nHoverTimerId;
};

#endif
