#include "module/KeldModuleApp.h"

namespace {

// Constructed in the library's own module state, so that AfxGetApp inside the
// library resource context is this object, as for an extension library's app.
CKeldModuleApp& CreateLibraryApp() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  static CKeldModuleApp app;
  return app;
}

// Created when the library loads.
[[maybe_unused]] CKeldModuleApp& g_theApp = KeldApp();

}  // namespace

CKeldModuleApp::CKeldModuleApp() : CWinApp("OstrelKeld") {}

CKeldModuleApp& KeldApp() {
  static CKeldModuleApp& app = CreateLibraryApp();
  return app;
}
