// CLinkControl: what the two link controls share. A static drawn over the
// dialog's picture in the link's colour, lighter while hovered, with a plain and an
// underlined font, underlined always, never or while hovered, and the hand cursor.
#ifndef KELD_UI_LINKCONTROL_H
#define KELD_UI_LINKCONTROL_H

#include "ui/StaticFont.h"

enum UnderlineMode { umOnHover = -1, umNever = 0, umAlways = 1 };

class CLinkControl : public CStatic {
public:
  ~CLinkControl() override;

  COLORREF GetLinkColor() const { return m_clrLink; }
  COLORREF GetHoverColor() const { return m_clrHover; }
  void SetUnderlineMode(UnderlineMode mode);
  UnderlineMode GetUnderlineMode() const { return m_nUnderlineMode; }
  // Takes cursor as the hand, or a copy of the desktop's for null; the one held
  // before is destroyed.
  void SetHandCursor(HCURSOR cursor);
  HCURSOR GetHandCursor() const { return m_hHandCursor; }
  bool IsHovered() const { return m_bHover; }
  // The colour the text is drawn in now.
  virtual COLORREF CurrentTextColor() const;

  CFont m_fontUnderlined;
  CFont m_fontPlain;

protected:
  CLinkControl();

  // Notifies its clicks, makes both fonts from the control's own (the GUI font
  // when it has none), takes the hand and shows the font of the mode at rest.
  void PreSubclassWindow() override;
  // -1 for hover or back is the system's colour.
  void SetColors(COLORREF link, COLORREF hover, COLORREF back);
  // Remakes both fonts from face, points and weight and shows the one of the mode
  // at rest; the control moves to the new plain font before the underlined one it
  // may show goes.
  void SetFontFace(const char* face, int points, int weight);
  // The pointer's first move over the link: hovered, underlined for umOnHover and
  // repainted. False when it was hovered already.
  bool StartHover();

  HBRUSH CtlColor(CDC* dc, UINT ctlColor) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  BOOL OnEraseBkgnd(CDC* dc) override;

  COLORREF m_clrLink;
  COLORREF m_clrHover;
  COLORREF m_clrBack;
  bool m_bHover;
  UnderlineMode m_nUnderlineMode;
  HCURSOR m_hHandCursor;
};

#endif
