// CLinkButton: a label styled as a link for a command. It colours and underlines
// itself while hovered; its click reaches the parent as the control's command,
// and the parent tells it when the pointer has left (MouseLeft).
#ifndef KELD_UI_LINKBUTTON_H
#define KELD_UI_LINKBUTTON_H

#include "ui/LinkCommon.h"

class CLinkButton : public CStatic {
public:
  CLinkButton();
  ~CLinkButton() override;

  void SetLinkColors(COLORREF link, COLORREF hover = static_cast<COLORREF>(-1),
                     COLORREF back = static_cast<COLORREF>(-1));
  COLORREF GetLinkColor() const { return m_clrLink; }
  COLORREF GetHoverColor() const { return m_clrHover; }
  void SetLinkFont(CString face, int points, int weight);
  void SetUnderlineMode(UnderlineMode mode);
  UnderlineMode GetUnderlineMode() const { return m_nUnderlineMode; }
  void SetHandCursor(HCURSOR cursor);
  HCURSOR GetHandCursor() const { return m_hHandCursor; }
  bool IsHovered() const { return m_bHover; }
  COLORREF CurrentTextColor() const { return m_bHover ? m_clrHover : m_clrLink; }
  // Called by the parent from its own mouse moves: the pointer is off the button.
  void MouseLeft(CWnd* parent);

  CFont m_fontUnderlined;
  CFont m_fontPlain;

protected:
  void PreSubclassWindow() override;
  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnEraseBkgnd(CDC* dc) override;

private:
  COLORREF m_clrLink;
  COLORREF m_clrHover;
  COLORREF m_clrBack;
  bool m_bHover;
  UnderlineMode m_nUnderlineMode;
  HCURSOR m_hHandCursor;
};

#endif
