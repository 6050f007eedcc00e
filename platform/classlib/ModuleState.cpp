/*
 * Keeps one current module state per thread and answers the handle and application queries from
 * it. A null thread pointer stands for the application's state, so a new thread needs no setup.
 * AFX_MAINTAIN_STATE2 objects switch the pointer and put it back, so nested ones must end in
 * reverse order, on the thread that made them.
 */
#include <OstrelKeld/classlib/ModuleState.h>
#include <OstrelKeld/classlib/WinApp.h>

#include "platform/classlib/ModuleInstance.h"

namespace {

// An address inside this library, by which its module is found.
const char kLibraryAnchor = 0;

thread_local AFX_MODULE_STATE* t_current = nullptr;

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
  static AFX_MODULE_STATE appState;  // null handle: the host executable
  return &appState;
}

AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE libraryState{nullptr, ModuleInstanceOf(&kLibraryAnchor), ModuleInstanceOf(&kLibraryAnchor)};
  return &libraryState;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState)
    : m_pPrevState(AfxGetModuleState()) {
  t_current = newState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { t_current = m_pPrevState; }

// Registers with the state current at construction and remembers it, so the destructor clears that
// same state even if another is current by then.
CWinApp::CWinApp(const char* appName) : m_pszAppName(appName), m_pModuleState(AfxGetModuleState()) {
  m_hInstance = m_pModuleState->m_hCurrentInstanceHandle;
  m_pModuleState->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
  if (m_pModuleState->m_pCurrentWinApp == this) m_pModuleState->m_pCurrentWinApp = nullptr;
}
