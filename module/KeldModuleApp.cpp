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

CKeldModuleApp::Running CKeldModuleApp::GetRunning() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_running;
}

void CKeldModuleApp::SetAppDir(const CString& appDir) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_running.appDir = appDir;
}

void CKeldModuleApp::SetInitialised(const CString& appName, const CString& appDir) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_running = Running{appDir, appName, true};
}

CKeldModuleApp& KeldApp() {
  static CKeldModuleApp& app = CreateLibraryApp();
  return app;
}
