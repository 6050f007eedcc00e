// CSecSplashDlg: the family's about box and start-up splash, one borderless window
// painted from a background bitmap with the program's logo, its name and version,
// the library's version, the copyright, a link to the web site and "[X]". The
// about box also has three buttons drawn in its bitmap that open pages of the
// site; the splash closes itself after 5 seconds.
#ifndef KELD_UI_SECSPLASHDLG_H
#define KELD_UI_SECSPLASHDLG_H

#include "ui/BitmapDialog.h"
#include "ui/HyperLink.h"
#include "ui/TextStatic.h"

#include "platform/gui/ToolTip.h"

class CKeldModule;

class CSecSplashDlg : public CBitmapDialog {
public:
  // Neither the module nor the logo is owned; the logo may be null.
  CSecSplashDlg(CKeldModule* module, CWnd* parent, bool splash, CBitmap* logo);
  ~CSecSplashDlg() override;

  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;

  // The pages of the three buttons: the site's host name and a path, no scheme.
  static CString TechLibraryPage();
  static CString TrainingPage();
  static CString SupportPage();
  // The library's own file as the version lookup names it (its SONAME here).
  static CString LibraryFileName();
  // The tooltip of a button label, by control ID; empty for anything else.
  static CString ToolTipText(int controlId);

  CKeldModule* m_pModule;
  bool m_bSplash;
  UINT_PTR m_nCloseTimer;
  CTextStatic m_stcModuleVersion;
  CTextStatic m_stcVersion;
  CTextStatic m_stcCopyright;
  CTextStatic m_stcRights;
  CHyperLink m_lnkWeb;
  CTextStatic m_stcClose;
  CTextStatic m_stcTechLibrary;
  CTextStatic m_stcTraining;
  CTextStatic m_stcSupport;
  CHyperLink m_lnkTechLibrary;
  CHyperLink m_lnkTraining;
  CHyperLink m_lnkSupport;
  CToolTipCtrl m_tipCtrl;
  CRect m_rcTechLibrary;
  CRect m_rcTraining;
  CRect m_rcSupport;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void LayOutControls(CDC* dc, CRect client) override;
  CPoint LogoPosition(CDC& dc, const CRect& client) override;
  void PaintOver(CDC& dc) override;
  void OnTimer(UINT_PTR id) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnLButtonDblClk(UINT flags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  void InitTexts();
  bool InButton(CPoint point) const;

  // The button (0, 1, 2) at a client point, -1 for none; always -1 in the splash.
  int ButtonAt(CPoint point) const;
  void PaintButtonHover(CDC& dc);

  // The press being released was the second of a double click on a button.
  bool m_bSecondPress = false;
  // The button under the pointer, drawn lighter, and its picture.
  int m_nHoverButton = -1;
  HBITMAP m_hButtonHover = nullptr;
};

#endif
