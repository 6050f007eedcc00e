// CDialog's part that is the same on every window system: data exchange, the
// initialisation and the OK/Cancel commands that end it.
#include "platform/gui/Dialog.h"

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // A control already attached is skipped, so running the exchange again, as OnOK does through
  // UpdateData(TRUE), does not subclass it twice.
  if (!dx || !dx->m_pDlgWnd || control.m_hWnd) return;
  HWND item = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (item) control.SubclassWindow(item);
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Data is exchanged before the dialog ends, while its controls still exist.
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The result tells CreateFromTemplate whether to set the default focus.
  if (message == WM_INITDIALOG) return OnInitDialog();
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // The high word is the notification code; a button click has 0, so other notifications from the
  // OK or Cancel button don't end the dialog.
  if (HIWORD(wParam) != 0) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    OnOK();
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}
