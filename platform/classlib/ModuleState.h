/// @file
/// Module state: which module's resources and instance handle are current. The
/// host program runs in the application's state; the library switches to its own for
/// the calls that load its resources, with AFX_MANAGE_STATE, restored on return.
/// The current state is per thread; the states themselves are process-wide.
#ifndef KELD_CLASSLIB_MODULESTATE_H
#define KELD_CLASSLIB_MODULESTATE_H

#include <OstrelKeld/classlib/AfxExport.h>
#include <OstrelKeld/classlib/WinTypes.h>

class CWinApp;

/// One module's state.
struct AFX_MODULE_STATE {
  CWinApp* m_pCurrentWinApp = nullptr;          ///< Its application object (not owned), or null.
  HINSTANCE m_hCurrentInstanceHandle = nullptr;  ///< Its module (null: the host's executable).
  HINSTANCE m_hCurrentResourceHandle = nullptr;  ///< The module its resources come from.
};

/// The state current on this thread (the application's unless switched); never null.
AFX_EXT_API AFX_MODULE_STATE* AfxGetModuleState();
/// The application's (host program's) state; never null.
AFX_EXT_API AFX_MODULE_STATE* AfxGetAppModuleState();
/// The state of the module this code is linked into: the library's own; never null.
AFX_EXT_API AFX_MODULE_STATE* AfxGetStaticModuleState();

/// The current state's module handle.
AFX_EXT_API HINSTANCE AfxGetInstanceHandle();
/// The current state's resource module.
AFX_EXT_API HINSTANCE AfxGetResourceHandle();
/// The current state's application object, or null; not the caller's to delete.
AFX_EXT_API CWinApp* AfxGetApp();

/// Makes a module state current on this thread for its lifetime.
class AFX_EXT_CLASS AFX_MAINTAIN_STATE2 {
public:
  /// Makes newState current, remembering the state before.
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* newState);
  /// Restores the state that was current before.
  ~AFX_MAINTAIN_STATE2();
  /// Not copyable.
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  /// Not copyable.
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
  AFX_MODULE_STATE* m_pPrevState;
};

/// Makes state p current until the end of the enclosing block.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

#endif
