// CKeldModule: the facade a host program of the family uses. Construct one, call
// KeldInit with the application's catalogue name, use the services, Close, destroy.
#ifndef OSTRELKELD_KELDMODULE_H
#define OSTRELKELD_KELDMODULE_H

#include <OstrelKeld/Program.h>
#include <OstrelKeld/classlib/StringArray.h>

#include <cstdint>

class CBitmap;
class CWinApp;

class AFX_EXT_CLASS CKeldModule {
public:
  CKeldModule();
  explicit CKeldModule(CBitmap* bitmap);
  virtual ~CKeldModule();
  CKeldModule(const CKeldModule&) = delete;
  CKeldModule& operator=(const CKeldModule&) = delete;

  // Life cycle and identity.
  bool KeldInit(CString appName, CWinApp* app);
  void Close();
  bool IsErrorCondition();
  CStringArray& GetErrorArray();
  std::int64_t GetErrorCode();
  CProgram* GetProgramInfo();
  CString GetStoreName(CString appName);
  unsigned int GetAppNum(CString appName);
  CString GetAppNameFromID(int id);
  int GetHighestApplicationID();
  // A new bitmap of the running application's logo, the caller's to delete.
  CBitmap* GetAppBitMap();
  CString GetVersion();
  static CString GetVersion(CString fileName);
  static CString GetAppName();

  // Folders.
  static CString GetAppDir();

private:
  bool KeldInit(unsigned short programID);

  CWinApp* m_pHostApp;
  CString m_strAppDir;
  CStringArray m_errors;
  std::int64_t m_nErrorCode;
  bool m_bInitOK;
  CProgramArray* m_pPrograms;
  CProgram* m_pProgram;
  CBitmap* m_pBitmap;
};

#endif
