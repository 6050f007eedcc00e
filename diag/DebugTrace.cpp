#include "module/KeldModuleApp.h"

// The trace reads its switch from the settings store, which this build does not
// have yet: the mode stays off and no trace file is started.
void CKeldModuleApp::LoadDebugMode() { m_debugMode = dmOff; }

void CKeldModuleApp::StartDebugLogFile() {}

CString CKeldModuleApp::GetDebugLogFilename() { return CString(); }
