// Module state: which module's resources and instance handle are current. The
// host program runs in the application's state; the library switches to its own for
// the calls that load its resources, with AFX_MANAGE_STATE, restored on return.
#ifndef KELD_CLASSLIB_MODULESTATE_H
#define KELD_CLASSLIB_MODULESTATE_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

class CWinApp;

struct AFX_MODULE_STATE {
  CWinApp* m_pCurrentWinApp = nullptr;
  HINSTANCE m_hCurrentInstanceHandle = nullptr;
  HINSTANCE m_hCurrentResourceHandle = nullptr;
};

// The state current on this thread (the application's unless switched).
AFX_EXT_API AFX_MODULE_STATE* AfxGetModuleState();
// The application's (host program's) state.
AFX_EXT_API AFX_MODULE_STATE* AfxGetAppModuleState();
// The state of the module this code is linked into: the library's own.
AFX_EXT_API AFX_MODULE_STATE* AfxGetStaticModuleState();

AFX_EXT_API HINSTANCE AfxGetInstanceHandle();
AFX_EXT_API HINSTANCE AfxGetResourceHandle();
AFX_EXT_API CWinApp* AfxGetApp();

// Makes a module state current for its lifetime.
class AFX_EXT_CLASS AFX_MAINTAIN_STATE2 {
public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState);
  ~AFX_MAINTAIN_STATE2();
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
  AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

#endif
