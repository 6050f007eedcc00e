// CBitmapDialog: what the library's borderless bitmap dialogs share. The
// background bitmap is stretched over the client area with the program's logo on
// it, its key colour let through; the controls are laid out once, on the first
// paint, when the screen's spacing is known; a press anywhere else than on a
// control drags the window, and a right click closes it.
#ifndef KELD_UI_BITMAPDIALOG_H
#define KELD_UI_BITMAPDIALOG_H

#include "platform/gui/Dialog.h"
#include "platform/gui/Gdi.h"

// The colour of a logo's background, which is not drawn.
#define KELD_LOGO_KEY_COLOR RGB(255, 128, 255)

class CBitmapDialog : public CDialog {
public:
  ~CBitmapDialog() override;

  // Loaded by the dialog when it opens, deleted with it.
  HBITMAP m_hBackground;
  // The program's logo, not owned; may be null.
  CBitmap* m_pAppBitmap;
  bool m_bDragging;
  CPoint m_ptDragOffset;
  bool m_bLaidOut;

protected:
  CBitmapDialog(UINT templateId, CWnd* parent, CBitmap* logo);

  // Places the controls in client, once, on the first paint.
  virtual void LayOutControls(CDC* dc, CRect client) = 0;
  // Where the logo's top-left corner goes.
  virtual CPoint LogoPosition(CDC& dc, const CRect& client) = 0;
  // What is drawn over the background and the logo.
  virtual void PaintOver(CDC& dc);

  // None of these windows has a default button: Enter with nothing focused
  // closes the window as Esc does, and chooses nothing.
  void OnOK() override;

  void OnPaint() override;
  void OnRButtonUp(UINT flags, CPoint point) override;
  // A press starts a drag, moves carry the window along, the release ends it.
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;

  // Moves a control to (x, y) keeping its size, and repaints it.
  static void MoveKeepingSize(CWnd& control, int x, int y);
  // The close mark's place: dx from the right edge of client, dy below its top.
  static void MoveToTopRight(CWnd& control, const CRect& client, int dx, int dy);

private:
  void PaintBackgroundAndLogo(CDC& dc, const CRect& client, CPoint logoAt);
};

#endif
