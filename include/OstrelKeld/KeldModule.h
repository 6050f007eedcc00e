// CKeldModule: the facade a host program of the family uses. Construct one, call
// KeldInit with the application's catalogue name, use the services, Close, destroy.
// Each section's members are defined in the folder its comment names.
#ifndef OSTRELKELD_KELDMODULE_H
#define OSTRELKELD_KELDMODULE_H

#include <OstrelKeld/Program.h>
#include <OstrelKeld/classlib/StringArray.h>

#include <cstdint>

class CBitmap;
class CWinApp;
class CWnd;

class AFX_EXT_CLASS CKeldModule {
public:
  // Life cycle, identity, catalogue, version and program folder (module/).
  CKeldModule();
  explicit CKeldModule(CBitmap* bitmap);
  virtual ~CKeldModule();
  CKeldModule(const CKeldModule&) = delete;
  CKeldModule& operator=(const CKeldModule&) = delete;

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
  // The running program's folder, ending in "/".
  static CString GetAppDir();

  // Per-application settings, the settings store (module/).
  CString GetRegistryTHISAPPExternal(CString appName, CString key);
  bool SetRegistryTHISAPPExternal(CString appName, CString key, CString value);
  bool CheckKeldFPermissions();

  // Folders (files/); each path ends in "/", the empty string means not available.
  static CString GetAllUsersDir();
  static CString GetKeldFDir();
  static CString GetVornSystemDir();
  static CString GetVornRootDir();
  static CString GetErrorReportingDir();
  static CString GetUserRootDir();
  CString GetDefaultVornSystemDir();
  CString GetUserAppRootDir();
  CString GetUserAppTemporaryDir();
  CString GetUserAppAutosaveDir();
  void CreatePath(CString& path);
  void CheckForOldKeldFFiles(CString newFolder);
  // For an administrator: makes the shared folders of the layout, or gives them
  // back the access every user needs. One line per folder goes to report; the
  // result is the number of folders that are not shared afterwards.
  static int RepairSharedFolders(CStringArray& report);

  // Defaults files (files/).
  static CString GetOstrelDefaultFile();
  static CString GetCorporateDefaultFile();
  static CString GetUserDefaultFile();
  static CString GetOstrelDefaultPath();
  static CString GetCorporateDefaultPath();
  static CString GetUserDefaultPath();

  // Shared files and INI helpers (files/).
  bool CreateAndWritePrivateProfileString(CString section, CString key, CString value, CString file);
  bool CreateAndWritePrivateProfileSection(CString section, CString text, CString file);
  void DeleteFileIfEmpty(CString file);

  // Upgrade check and its policy (upgrade/).
  void CheckForUpgradeExternal(CString appName, CString currentVersion, CString& newVersion);
  CString CheckWebsiteForHelperAppUpgrades(CString webName, CString currentVersion);
  bool AutoCheckForUpgrade();
  bool SetCheckForUpgrade(bool on);
  bool GetCheckForUpgradeExternal(CString appName);
  bool SetCheckForUpgradeExternal(bool on, CString appName);
  bool GetCheckWebsiteForUpgrade();
  void SetCheckWebsiteForUpgrade(bool on);
  int GetCheckWebsiteForUpgrades();
  void SetCheckWebsiteForUpgrades(int value);
  void ResetCheckWebsiteForUpgrades();
  // What the start-up policy would decide now: whether a check is due (nothing is
  // recorded) and the day of the last check ("W0") as it reads it, both of the
  // running application and needing the current entry; and the site policy file
  // when the installation is administered for its site (else empty).
  bool IsUpgradeCheckDue();
  std::uint32_t GetUpgradeCheckDay();
  static CString GetSitePolicyFile();

  // The start-up splash (with the upgrade check in front of it) or the about box
  // (upgrade/).
  void AboutBox(bool splash, CWnd* parent);
  // The same without any check, showing the caller's bitmap, which stays the caller's.
  void AboutBox(CBitmap* bitmap, bool splash, CWnd* parent);

  // Debug trace (diag/).
  static void SpecialDebugMessageBox(CString text);
  static void SpecialDebugLogToFile(CString text);
  CString GetLogFilenameExternal(CString appName);
  void GetLogModesExternal(CString appName, bool& file, bool& popup);
  bool SetLogModesExternal(CString appName, bool file, bool popup);

  // Processes and system information (diag/).
  unsigned long LaunchAppAndWait(const char* file, const char* parameters);
  void wwwOstrel();
  bool IsClientOnTerminalServices();
  void GetOSType(CString& result);
  static CString GetUserNameA();
  static CString GetComputerNameA();

private:
  friend class CKeldModuleApp;

  // Life cycle (module/): the second stage of KeldInit.
  bool KeldInit(unsigned short programID);

  // The settings store (module/): the running application's settings; they need
  // the current entry. appName names the application only when there is none.
  CString GetRegistryTHISAPP(CString key);
  bool SetRegistryTHISAPP(CString key, CString value, CString appName = CString());

  // The start-up upgrade policy of AboutBox (upgrade/); both need the current entry.
  bool ShouldWeCheckforUpgrade();
  void SetCheckForUpgradeRemindMeLater();

  // The about box window (ui/): the about box or splash, modal; a null parent
  // means the thread's main window.
  int ShowAboutBox(UINT mode, CWnd* parent, bool splash, CBitmap* logo);

  // The library state of this object (module/).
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
