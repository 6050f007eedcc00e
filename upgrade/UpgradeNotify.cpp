/*
 * Runs the window that announces a newer version. Initialisation binds the controls, sizes the
 * window to its background and sets the texts; the layout methods then place everything in
 * proportion to the client area. A click either cancels at once or posts a close, and the reminder
 * choice stays in m_bRemindMeLater for the caller to read after DoModal returns.
 */
#include "upgrade/UpgradeNotify.h"

#include "ui/LineFit.h"

#include <OstrelKeld/BMPDialogHelper.h>
#include <OstrelKeld/KeldModule.h>

#include <OstrelKeld/classlib/ModuleState.h>

#include "res/ResourceIds.h"

#include "KeldBuildSettings.h"

#include <initializer_list>

CUpgradeNotify::CUpgradeNotify(CKeldModule* module, CString newVersion, CBitmap* appBitmap, CWnd* parent)
    : CBitmapDialog(IDD_UPGRADE_NOTIFY, parent, appBitmap),
      m_pModule(module),
      m_strNewVersion(newVersion),
      m_bRemindMeLater(false) {}

CUpgradeNotify::~CUpgradeNotify() {
  // The controls go with the window.
  if (m_hWnd) DestroyWindow();
}

void CUpgradeNotify::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_UPGRADE_MESSAGE, m_stcMessage);
  DDX_Control(dx, IDC_UPGRADE_CLOSE, m_stcClose);
  DDX_Control(dx, IDC_UPGRADE_REMIND, m_btnRemindLater);
  DDX_Control(dx, IDC_UPGRADE_DOWNLOAD, m_btnDownload);
}

BOOL CUpgradeNotify::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hBackground = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDB_SPLASH_BACKGROUND));
  if (m_hBackground) {
    BITMAP bm{};
    GetObjectA(m_hBackground, sizeof(bm), &bm);
    // The window takes the picture's pixel size; if the picture fails to load, it keeps the size
    // it already has.
    SetWindowPos(nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOZORDER | SWP_NOMOVE);
  }

  CString message;
  message.Format("A new version (%s) is available.", m_strNewVersion.GetString());
  CBMPDialogHelper::SetTextAndFont(&m_stcMessage, message, "Verdana", 10, FW_BOLD, RGB(0, 125, 195), true);
  CBMPDialogHelper::SetTextAndFont(&m_stcClose, "[X]", "Verdana", 7, FW_BOLD, RGB(255, 255, 255), true);

  for (CLinkButton* button : {&m_btnRemindLater, &m_btnDownload}) {
    button->SetLinkColors(RGB(128, 128, 128), RGB(128, 0, 0), static_cast<COLORREF>(-1));
    button->SetLinkFont("Verdana", 9, FW_NORMAL);
    button->SetUnderlineMode(umOnHover);
  }
  // The keyboard reaches the two links and the close mark, from the first link.
  for (CWnd* control : std::initializer_list<CWnd*>{&m_btnRemindLater, &m_btnDownload, &m_stcClose})
    control->ModifyStyle(0, WS_TABSTOP);
  m_btnRemindLater.SetFocus();

  // What the window manager and task switchers call the window.
  CProgram* program = m_pModule ? m_pModule->GetProgramInfo() : nullptr;
  // With no module or no program the title falls back to the plain form.
  SetWindowText(program ? "New version of " + program->GetName() : CString("New version"));
  return TRUE;
}

CString CUpgradeNotify::DownloadPage() const {
  CProgram* program = m_pModule ? m_pModule->GetProgramInfo() : nullptr;
  CString page;
  // Without a program the middle of the path is empty, so OnCommand checks for one before it
  // follows the link.
  page.Format("%s/software/%s/description.asp", KELD_SETTING_WEB_HOST,
              program ? program->GetWebProgramName().GetString() : "");
  return page;
}

namespace {
// The program logos are this wide; the logo's left edge is four spacing units in.
const int kLogoWidth = 125;
// LayOutControls and LogoPosition share this so that the message avoids the place where the logo
// is drawn. With h32 = 10 the logo spans 40 to 165 and the message's left limit is 175.
int LogoLeft(int h32) { return 4 * h32; }
}  // namespace

void CUpgradeNotify::LayOutControls(CDC* dc, CRect client) {
  int h32 = 0, v32 = 0, h4 = 0, v4 = 0;
  CBMPDialogHelper::GetXYSpacing(dc, h32, v32, 32);
  CBMPDialogHelper::GetXYSpacing(dc, h4, v4, 4);
  const double w = client.Width();
  const double h = client.Height();

  MoveToTopRight(m_stcClose, client, h32, v32);

  // The offset of 165 scales with the client width relative to m_dBMPWidth; h4 is added unscaled.
  int msgX = client.left + h4 + static_cast<int>(w * (165 / CBMPDialogHelper::m_dBMPWidth));
  int msgY = static_cast<int>(h * 0.38);
  CBMPDialogHelper::MoveLeftEdgeControl(&m_stcMessage, msgX, msgY, v32);
  // A long version keeps the whole line in the window, clear of the logo.
  msgX = KeepLineWhole(m_stcMessage, LogoLeft(h32) + kLogoWidth + h32, client.right - h32);

  const int linkY = static_cast<int>(h * 0.55);
  // This uses the msgX that KeepLineWhole returned, so it has to follow that call for the link to
  // line up with the message.
  MoveKeepingSize(m_btnRemindLater, msgX, linkY);
  CRect r;
  m_btnDownload.GetClientRect(&r);
  // Aligned by its right edge: a client right of 400, a link 90 wide and h4 = 4 put its left edge
  // at 306.
  MoveKeepingSize(m_btnDownload, client.right - r.Width() - h4, linkY);
}

CPoint CUpgradeNotify::LogoPosition(CDC& dc, const CRect& client) {
  int h32 = 0, v32 = 0;
  // The divisor must stay the same 32 as in LayOutControls, or the logo and the message's left
  // limit would drift apart.
  CBMPDialogHelper::GetXYSpacing(&dc, h32, v32, 32);
  return CPoint(LogoLeft(h32), static_cast<int>(client.Height() * (101 / CBMPDialogHelper::m_dBMPHeight)));
}

void CUpgradeNotify::OnMouseMove(UINT flags, CPoint point) {
  // A move the window itself sees is off both links.
  m_btnRemindLater.MouseLeft(this);
  m_btnDownload.MouseLeft(this);
  CBitmapDialog::OnMouseMove(flags, point);
}

BOOL CUpgradeNotify::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CDialog::OnCommand(wParam, lParam)) return TRUE;
  // STN_CLICKED is 0, the same value as BN_CLICKED, so clicks on buttons pass this test too.
  if (HIWORD(wParam) != STN_CLICKED) return FALSE;
  switch (LOWORD(wParam)) {
    case IDC_UPGRADE_CLOSE: OnCancel(); return TRUE;
    case IDC_UPGRADE_REMIND:
      // Set before the close is queued, because CKeldModule::AboutBox reads it once the dialog has
      // ended and then moves the next check.
      m_bRemindMeLater = true;
      // Posting lets this handler return before the window handles the close.
      PostMessage(WM_CLOSE);
      return TRUE;
    case IDC_UPGRADE_DOWNLOAD:
      // Without a program there is no page to go to; the window closes all the same.
      if (m_pModule && m_pModule->GetProgramInfo()) {
        m_lnkDownload.SetTarget(DownloadPage());
        m_lnkDownload.FollowLink();
      }
      // The reminder flag stays false here, so the day already recorded for this check stands.
      PostMessage(WM_CLOSE);
      return TRUE;
    default: return FALSE;
  }
}
