#include <OstrelKeld/KeldModule.h>

#include "diag/Trace.h"
#include "module/CatalogueLookups.h"
#include "module/KeldModuleApp.h"
#include "platform/gui/Gdi.h"
#include "platform/os/ModuleFileName.h"

namespace {

constexpr std::int64_t kErrorBadProgramID = 0x8000;

}  // namespace

CKeldModule::CKeldModule() : CKeldModule(nullptr) {}

CKeldModule::CKeldModule(CBitmap* bitmap)
    : m_pHostApp(AfxGetApp()),
      m_nErrorCode(0),
      m_bInitOK(false),
      m_pPrograms(new CProgramArray),
      m_pProgram(nullptr),
      m_pBitmap(bitmap) {
  m_strAppDir = GetModuleFolderA(AfxGetInstanceHandle());
  KeldApp().SetAppDir(m_strAppDir);
}

// Deleting the array deletes its rows too, so pointers obtained from GetProgramInfo end with this
// object. The bitmap passed to the constructor is not deleted here.
CKeldModule::~CKeldModule() { delete m_pPrograms; }

bool CKeldModule::KeldInit(CString appName, CWinApp* app) {
  CProgram* row = m_pPrograms->GetProgram(appName);
  if (!row) row = m_pPrograms->GetProgram(0);  // unknown names run as the placeholder
  m_pHostApp = app;
  // Row 0 has ID 0, so an unknown name still initialises and returns true with no error recorded.
  return KeldInit(row->GetID());
}

bool CKeldModule::KeldInit(unsigned short programID) {
  m_bInitOK = true;
  m_errors.RemoveAll();
  m_nErrorCode = 0;

  m_pProgram = m_pPrograms->GetProgram(programID);
  if (!m_pProgram) {
    CString error;
    error.Format("The Program ID specified is NOT valid %d", programID);
    bool known = false;
    for (INT_PTR i = 0; i < m_errors.GetSize(); ++i) known = known || m_errors[i] == error;
    if (!known) m_errors.Add(error);
    m_nErrorCode |= kErrorBadProgramID;
    m_bInitOK = false;
    return false;
  }

  const DebugMode mode = DebugModeFromSetting(GetRegistryTHISAPP("DEBUG"));
  {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    keld::SetTraceTarget(m_pProgram->GetName(), mode);
    keld::StartTraceFile();
    KeldApp().SetInitialised(m_pProgram->GetName(), m_strAppDir);
  }
  return m_bInitOK;
}

void CKeldModule::Close() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Nothing to release: the catalogue goes with the object.
}

bool CKeldModule::IsErrorCondition() { return m_nErrorCode != 0; }

CStringArray& CKeldModule::GetErrorArray() { return m_errors; }

std::int64_t CKeldModule::GetErrorCode() { return m_nErrorCode; }

CProgram* CKeldModule::GetProgramInfo() { return m_pProgram; }

CString CKeldModule::GetStoreName(CString appName) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CProgram* row = m_pPrograms->GetProgram(appName);
  // The settings functions treat the empty string as an unknown program and stop.
  return row ? row->GetStoreName() : CString();
}

unsigned int CKeldModule::GetAppNum(CString appName) { return AppNumOf(*m_pPrograms, appName); }

CString CKeldModule::GetAppNameFromID(int id) {
  CProgram* row = m_pPrograms->GetProgram(id);
  return row ? row->GetName() : CString();
}

int CKeldModule::GetHighestApplicationID() { return HighestApplicationID(*m_pPrograms); }

// Each successful call creates a new bitmap that the caller must delete.
CBitmap* CKeldModule::GetAppBitMap() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!m_pProgram) return nullptr;
  CBitmap* bitmap = new CBitmap;
  if (!bitmap->LoadBitmap(m_pProgram->GetAppLogoResource())) {
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

CString CKeldModule::GetAppName() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return KeldApp().GetRunning().appName;
}
