#include "ui/SecSplashDlg.h"

#include "ui/LineFit.h"

#include "platform/gui/WindowRole.h"

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/KeldModule.h>

#include <OstrelKeld/classlib/ModuleState.h>

#include "res/ResourceIds.h"

#include "KeldBuildSettings.h"

#include <cstring>
#include <initializer_list>

namespace {

const UINT_PTR kCloseTimerId = 1;
const UINT kSplashMs = 5000;

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kGreen = RGB(91, 158, 98);
const COLORREF kLabel = RGB(127, 171, 157);
// The site link on the light panel, read as a link: underlined, in the family's
// green, its followed green and its hover gold, each darkened to 4.6:1 or more
// against the panel's darkest shade (the lighter originals reach 2.6:1 at best).
const COLORREF kLink = RGB(65, 113, 70);
const COLORREF kLinkFollowed = RGB(83, 110, 83);
const COLORREF kLinkHover = RGB(124, 100, 38);

// Design coordinates of the three buttons' top-left corners.
const double kButtonX = 23;
const double kTechLibraryY = 115;
const double kTrainingY = 139;
const double kSupportY = 164;
// Design coordinates of the light panel's text block: its left edge and the top
// of its first line.
const double kTextBlockX = 165;
const double kTextBlockY = 75;
// A button's label starts this far inside the button.
const double kLabelInsetX = 26;
const double kLabelInsetY = 2;

int DesignX(const CRect& client, double x) {
  return static_cast<int>(client.Width() * (x / CBMPDialogHelper::m_dBMPWidth));
}

int DesignY(const CRect& client, double y) {
  return static_cast<int>(client.Height() * (y / CBMPDialogHelper::m_dBMPHeight));
}

}  // namespace

CSecSplashDlg::CSecSplashDlg(CKeldModule* module, CWnd* parent, bool splash, CBitmap* logo)
    : CBitmapDialog(IDD_ABOUTBOX, parent, logo), m_pModule(module), m_bSplash(splash), m_nCloseTimer(0) {
  m_rcTechLibrary.SetRectEmpty();
  m_rcTraining.SetRectEmpty();
  m_rcSupport.SetRectEmpty();
}

CSecSplashDlg::~CSecSplashDlg() {
  // The controls go with the window; the hover picture is ours.
  if (m_hWnd) DestroyWindow();
  if (m_hButtonHover) DeleteObject(m_hButtonHover);
}

CString CSecSplashDlg::TechLibraryPage() { return CString(KELD_SETTING_WEB_HOST) + "/aboutus/techlibrary.asp"; }
CString CSecSplashDlg::TrainingPage() { return CString(KELD_SETTING_WEB_HOST) + "/courses/index.asp"; }
CString CSecSplashDlg::SupportPage() { return CString(KELD_SETTING_WEB_HOST) + "/software/support.asp"; }

// As the loader knows the library: its SONAME, or the DLL's name.
CString CSecSplashDlg::LibraryFileName() { return KELD_SETTING_LIBRARY_FILE; }

CString CSecSplashDlg::ToolTipText(int controlId) {
  switch (controlId) {
    case IDC_ABOUT_TECHLIBRARY: return "Technical Library Website";
    case IDC_ABOUT_TRAINING: return "Software and Engineering Courses Website";
    case IDC_ABOUT_SUPPORT: return "Software Support Website";
    default: return CString();
  }
}

void CSecSplashDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ABOUT_MODULE_VERSION, m_stcModuleVersion);
  DDX_Control(dx, IDC_ABOUT_VERSION, m_stcVersion);
  DDX_Control(dx, IDC_ABOUT_COPYRIGHT, m_stcCopyright);
  DDX_Control(dx, IDC_ABOUT_RIGHTS, m_stcRights);
  DDX_Control(dx, IDC_ABOUT_WEB, m_lnkWeb);
  DDX_Control(dx, IDC_ABOUT_TECHLIBRARY, m_stcTechLibrary);
  DDX_Control(dx, IDC_ABOUT_TRAINING, m_stcTraining);
  DDX_Control(dx, IDC_ABOUT_SUPPORT, m_stcSupport);
  DDX_Control(dx, IDC_ABOUT_CLOSE, m_stcClose);
}

BOOL CSecSplashDlg::PreTranslateMessage(MSG* msg) {
  if (m_tipCtrl.m_hWnd) m_tipCtrl.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

BOOL CSecSplashDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_bSplash) m_nCloseTimer = SetTimer(kCloseTimerId, kSplashMs);

  m_hBackground = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(m_bSplash ? IDB_SPLASH_BACKGROUND : IDB_ABOUT_BACKGROUND));
  if (!m_bSplash) m_hButtonHover = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_ABOUT_BUTTON_HOVER));
  if (m_hBackground) {
    BITMAP bm{};
    GetObjectA(m_hBackground, sizeof(bm), &bm);
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER);
  }

  InitTexts();

  m_lnkTraining.SetTarget(TrainingPage());
  m_lnkTechLibrary.SetTarget(TechLibraryPage());
  m_lnkSupport.SetTarget(SupportPage());

  m_tipCtrl.Create(this);
  m_tipCtrl.Activate(TRUE);
  m_tipCtrl.AddTool(&m_stcTechLibrary, LPSTR_TEXTCALLBACK);
  m_tipCtrl.AddTool(&m_stcTraining, LPSTR_TEXTCALLBACK);
  m_tipCtrl.AddTool(&m_stcSupport, LPSTR_TEXTCALLBACK);

  // The keyboard reaches the three buttons (by their labels), the web link and
  // the close mark; the about box starts on the first button.
  for (CWnd* control : std::initializer_list<CWnd*>{&m_lnkWeb, &m_stcClose, &m_stcTechLibrary, &m_stcTraining,
                                                    &m_stcSupport})
    control->ModifyStyle(0, WS_TABSTOP);
  if (m_bSplash) SetFocus();
  else m_stcTechLibrary.SetFocus();

  // What the window manager and task switchers call the window.
  CProgram* program = m_pModule ? m_pModule->GetProgramInfo() : nullptr;
  CString name = program ? program->GetName() : CString();
  if (m_bSplash) {
    ShowAsSplashScreen(*this);
    SetWindowText(name);
  } else {
    SetWindowText(name.IsEmpty() ? CString("About") : "About " + name);
  }
  return TRUE;
}

void CSecSplashDlg::InitTexts() {
  CProgram* program = m_pModule ? m_pModule->GetProgramInfo() : nullptr;

  CBMPDialogHelper::SetTextAndFont(&m_stcModuleVersion, CKeldModule::GetVersion(LibraryFileName()) + "  ", "Arial",
                                   7, FW_BOLD, kWhite, true);

  CString name = program ? program->GetName() : CString();
  CString version = m_pModule ? m_pModule->GetVersion() : CString();
  CString line;
  // 0x99 is the trade-mark sign of the code page the dialogs draw in.
  line.Format("V.O.R.N. %s\x99 Version %s", name.GetString(), version.GetString());
  CBMPDialogHelper::SetTextAndFont(&m_stcVersion, line, "Verdana", 7, FW_NORMAL, kGreen, true);
  // The year comes from the clock now, not from anything stored.
  CBMPDialogHelper::SetTextAndFont(&m_stcCopyright, program ? program->GetCopyRight() : CString(), "Verdana", 7,
                                   FW_NORMAL, kGreen, true);
  CBMPDialogHelper::SetTextAndFont(&m_stcRights, "All rights reserved.", "Verdana", 7, FW_NORMAL, kGreen, true);

  CBMPDialogHelper::SetTextAndFont(&m_stcClose, "[X]", "Verdana", 7, FW_BOLD, kWhite, false);
  CBMPDialogHelper::SetTextAndFont(&m_stcTechLibrary, "Technical Library", "Verdana", 7, FW_NORMAL, kLabel, true);
  CBMPDialogHelper::SetTextAndFont(&m_stcTraining, "Training", "Verdana", 7, FW_NORMAL, kLabel, true);
  CBMPDialogHelper::SetTextAndFont(&m_stcSupport, "Support", "Verdana", 7, FW_NORMAL, kLabel, true);

  // The link shows the site's domain name from the template and opens its host.
  m_lnkWeb.SetTarget(KELD_SETTING_WEB_HOST);
  m_lnkWeb.SetLinkColors(kLink, kLinkFollowed, kLinkHover, static_cast<COLORREF>(-1));
  m_lnkWeb.SetLinkFont(7);
  m_lnkWeb.SetUnderlineMode(umAlways);
}

void CSecSplashDlg::LayOutControls(CDC* dc, CRect client) {
  int sx32 = 0, sy32 = 0, sx4 = 0, sy4 = 0, sx16 = 0, sy16 = 0;
  CBMPDialogHelper::GetXYSpacing(dc, sx32, sy32, 32);
  CBMPDialogHelper::GetXYSpacing(dc, sx4, sy4, 4);
  CBMPDialogHelper::GetXYSpacing(dc, sx16, sy16, 16);
  const double w = client.Width();
  const double h = client.Height();

  MoveToTopRight(m_stcClose, client, sx32, sy32);

  CRect r;
  m_stcModuleVersion.GetClientRect(&r);
  MoveKeepingSize(m_stcModuleVersion, client.left + sx4 - sx16, client.bottom - r.Height() - sy16 - sy32);

  const int blockLeft = static_cast<int>(w * (kTextBlockX / CBMPDialogHelper::m_dBMPWidth) + client.left + sx4);
  int rowTop = static_cast<int>(h * (kTextBlockY / CBMPDialogHelper::m_dBMPHeight));
  CBMPDialogHelper::MoveLeftEdgeControl(&m_stcVersion, blockLeft, rowTop, sy32);
  CBMPDialogHelper::MoveLeftEdgeControl(&m_stcCopyright, blockLeft, rowTop, sy32);
  CBMPDialogHelper::MoveLeftEdgeControl(&m_stcRights, blockLeft, rowTop, sy32);
  CBMPDialogHelper::MoveLeftEdgeControl(&m_lnkWeb, blockLeft, rowTop, sy32);
  // A long program name or version stays whole on the light panel.
  const int panelLeft = static_cast<int>(w * (kTextBlockX / CBMPDialogHelper::m_dBMPWidth)) + sx32;
  for (CTextStatic* line : {&m_stcVersion, &m_stcCopyright}) KeepLineWhole(*line, panelLeft, client.right - sx32);

  CBMPDialogHelper::SetButtonRect(m_rcTechLibrary, client, kButtonX, kTechLibraryY);
  CBMPDialogHelper::SetButtonRect(m_rcTraining, client, kButtonX, kTrainingY);
  CBMPDialogHelper::SetButtonRect(m_rcSupport, client, kButtonX, kSupportY);

  struct Label {
    CTextStatic& control;
    const CRect& button;
    UINT id;
  } labels[] = {{m_stcTechLibrary, m_rcTechLibrary, IDC_ABOUT_TECHLIBRARY},
                {m_stcTraining, m_rcTraining, IDC_ABOUT_TRAINING},
                {m_stcSupport, m_rcSupport, IDC_ABOUT_SUPPORT}};
  for (Label& label : labels) {
    if (m_bSplash) {
      label.control.ShowWindow(SW_HIDE);
    } else {
      label.control.MoveWindow(label.button.left + DesignX(client, kLabelInsetX),
                               label.button.top + DesignY(client, kLabelInsetY),
                               label.button.Width(), label.button.Height(), TRUE);
      // The label starts inside its button and runs past it; the tip belongs
      // where a click opens the page, so its tool becomes the button's rectangle.
      if (m_tipCtrl.m_hWnd) {
        m_tipCtrl.DelTool(&label.control);
        m_tipCtrl.AddTool(this, LPSTR_TEXTCALLBACK, &label.button, label.id);
      }
    }
  }
}

CPoint CSecSplashDlg::LogoPosition(CDC&, const CRect& client) {
  return CPoint(DesignX(client, 21), DesignY(client, m_bSplash ? 101 : 40));
}

void CSecSplashDlg::PaintOver(CDC& dc) {
  PaintButtonHover(dc);
}

int CSecSplashDlg::ButtonAt(CPoint point) const {
  if (m_bSplash) return -1;
  if (m_rcTechLibrary.PtInRect(point)) return 0;
  if (m_rcTraining.PtInRect(point)) return 1;
  if (m_rcSupport.PtInRect(point)) return 2;
  return -1;
}

void CSecSplashDlg::PaintButtonHover(CDC& dc) {
  const CRect* buttons[] = {&m_rcTechLibrary, &m_rcTraining, &m_rcSupport};
  if (m_nHoverButton < 0 || !m_hButtonHover) return;
  const CRect& r = *buttons[m_nHoverButton];
  BITMAP bm{};
  GetObjectA(m_hButtonHover, sizeof(bm), &bm);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(m_hButtonHover));
  dc.TransparentBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight,
                    KELD_LOGO_KEY_COLOR);
  memory.SelectObject(old);
}

void CSecSplashDlg::OnMouseLeave() {
  if (m_nHoverButton >= 0) {
    m_nHoverButton = -1;
    Invalidate();
  }
  CDialog::OnMouseLeave();
}

BOOL CSecSplashDlg::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Over a button, the hand, as over the links.
  CPoint p(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
  ScreenToClient(&p);
  if (ButtonAt(p) >= 0) {
    ::SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  }
  return CDialog::OnSetCursor(wnd, hitTest, message);
}

bool CSecSplashDlg::InButton(CPoint point) const {
  return m_rcTechLibrary.PtInRect(point) || m_rcTraining.PtInRect(point) || m_rcSupport.PtInRect(point);
}

void CSecSplashDlg::OnLButtonDown(UINT flags, CPoint point) {
  // A press on a button waits for its release; anywhere else it starts a drag.
  if (!m_bSplash && InButton(point)) return;
  CBitmapDialog::OnLButtonDown(flags, point);
}

void CSecSplashDlg::OnMouseMove(UINT flags, CPoint point) {
  int hover = m_bDragging ? -1 : ButtonAt(point);
  if (hover != m_nHoverButton) {
    m_nHoverButton = hover;
    Invalidate();
  }
  CBitmapDialog::OnMouseMove(flags, point);
}

void CSecSplashDlg::OnLButtonDblClk(UINT flags, CPoint point) {
  // A double click on a button opens its page once, on the first release.
  if (!m_bSplash && InButton(point)) {
    m_bSecondPress = true;
    return;
  }
  OnLButtonDown(flags, point);
}

void CSecSplashDlg::OnLButtonUp(UINT flags, CPoint point) {
  bool second = m_bSecondPress;
  m_bSecondPress = false;
  if (!m_bSplash && !second) {
    // Only the release is tested, so a press on one button and a release on
    // another opens the second one's page.
    if (m_rcTechLibrary.PtInRect(point)) m_lnkTechLibrary.FollowLink();
    else if (m_rcTraining.PtInRect(point)) m_lnkTraining.FollowLink();
    else if (m_rcSupport.PtInRect(point)) m_lnkSupport.FollowLink();
  }
  CBitmapDialog::OnLButtonUp(flags, point);
}

void CSecSplashDlg::OnTimer(UINT_PTR) {
  Default();
  KillTimer(m_nCloseTimer);
  OnCancel();
}

BOOL CSecSplashDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CDialog::OnCommand(wParam, lParam)) return TRUE;
  if (LOWORD(wParam) == IDC_ABOUT_CLOSE && HIWORD(wParam) == STN_CLICKED) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  // A button label activated from the keyboard opens the button's page.
  if (!m_bSplash && HIWORD(wParam) == STN_CLICKED) {
    switch (LOWORD(wParam)) {
      case IDC_ABOUT_TECHLIBRARY: m_lnkTechLibrary.FollowLink(); return TRUE;
      case IDC_ABOUT_TRAINING: m_lnkTraining.FollowLink(); return TRUE;
      case IDC_ABOUT_SUPPORT: m_lnkSupport.FollowLink(); return TRUE;
      default: break;
    }
  }
  return FALSE;
}

BOOL CSecSplashDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header || header->code != TTN_NEEDTEXTA) return CDialog::OnNotify(wParam, lParam, result);
  // A tool given by its window has the window's handle as its ID; a button's
  // rectangle has the label's control ID.
  HWND tool = reinterpret_cast<HWND>(header->idFrom);
  int id = ::IsWindow(tool) ? ::GetDlgCtrlID(tool) : static_cast<int>(header->idFrom);
  CString text = ToolTipText(id);
  auto* info = reinterpret_cast<TOOLTIPTEXTA*>(lParam);
  std::strncpy(info->szText, text.GetString(), sizeof(info->szText) - 1);
  info->szText[sizeof(info->szText) - 1] = '\0';
  if (result) *result = 0;
  return TRUE;
}
