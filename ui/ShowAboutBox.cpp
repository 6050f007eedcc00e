#include <OstrelKeld/KeldModule.h>

#include <OstrelKeld/classlib/ModuleState.h>

#include "ui/SecSplashDlg.h"

int CKeldModule::ShowAboutBox(UINT, CWnd* parent, bool splash, CBitmap* logo) {
  // The template and the backgrounds are the library's own resources.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!parent) parent = AfxGetMainWnd();
  CSecSplashDlg dialog(this, parent, splash, logo);
  return static_cast<int>(dialog.DoModal());
}
