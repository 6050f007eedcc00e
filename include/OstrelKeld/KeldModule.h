/// @file
/// CKeldModule: the facade a host program of the family uses. Construct one, call
/// KeldInit with the application's catalogue name, use the services, Close, destroy.
/// Each section's members are defined in the folder its comment names.
#ifndef OSTRELKELD_KELDMODULE_H
#define OSTRELKELD_KELDMODULE_H

#include <OstrelKeld/Program.h>
#include <OstrelKeld/classlib/StringArray.h>

#include <cstdint>

class CBitmap;
class CWinApp;
class CWnd;

/// The library's services for one host program.
///
/// Contract of every member, unless its own text says otherwise:
/// - Threads: each thread may make an object of its own, call KeldInit and use
///   the catalogue, settings, folder and trace members while other threads do
///   the same; GetAppName, GetAppDir and the trace read the process-wide state
///   (the running application's name and folder, the trace switches) whole, and
///   the latest KeldInit of any thread wins. One object is not to be used by two
///   threads at once; the windows (AboutBox, the message boxes) are shown from
///   the thread that runs the host's user interface.
/// - Failure is a result (false, an empty string, a null pointer, a sentinel
///   number); no exception leaves a member. A call that documents last-error
///   codes leaves one of them for GetLastError (`<OstrelKeld/LastError.h>`) when it
///   fails; other calls leave no defined code.
/// - "Needs KeldInit": the member concerns the running application, so before a
///   KeldInit of this object it gives its failure result. Static members and
///   those that take an application name work at any time.
/// - Paths use the system's separator ("/" on Linux, "\" on Windows); a folder
///   path ends in one, except GetAllUsersDir's. An empty path means the folder is
///   not available.
/// - The settings writes (SetRegistryTHISAPPExternal, SetCheckForUpgrade,
///   SetCheckForUpgradeExternal, SetLogModesExternal, CheckKeldFPermissions,
///   CreateAndWritePrivateProfileString and ...Section) fail with these codes: 32 ERROR_SHARING_VIOLATION (another writer held the
///   file's lock for 2 seconds), 223 ERROR_FILE_TOO_LARGE (the file is over
///   1 MiB), 5 ERROR_ACCESS_DENIED (the file or folder may not be written, is
///   read-only, has a second hard link or is not a plain file), 87
///   ERROR_INVALID_PARAMETER (the application has no settings file: not in the
///   catalogue, or the placeholder), or the code of the settings folder's
///   creation (3 ERROR_PATH_NOT_FOUND when there is no all-users folder).
class AFX_EXT_CLASS CKeldModule {
public:
  // Life cycle, identity, catalogue, version and program folder (module/).

  /// The same as CKeldModule(nullptr).
  CKeldModule();
  /// Builds this object's catalogue and records the program folder of the module
  /// whose state is current (the host's executable, for a host) in the library
  /// state. bitmap is kept, not owned and never drawn; it may be null. Never fails.
  explicit CKeldModule(CBitmap* bitmap);
  /// Destroys the catalogue: rows from GetProgramInfo become invalid. The library
  /// state keeps what the latest KeldInit set.
  virtual ~CKeldModule();
  /// Not copyable: the object owns its catalogue.
  CKeldModule(const CKeldModule&) = delete;
  /// Not copyable.
  CKeldModule& operator=(const CKeldModule&) = delete;

  /// Makes the catalogue row named appName (compared ignoring case) the current
  /// entry, reads its "DEBUG" setting, starts its trace file when that asks for
  /// one, and makes it the running application of the library state. An unknown
  /// name runs as the placeholder row (ID 0, "<Select Software>"), which has no
  /// settings file. app is stored, not owned, and may be null. Returns true; it
  /// may be called again and starts over.
  bool KeldInit(CString appName, CWinApp* app);
  /// The host's last call before it destroys the object; releases nothing and
  /// may be called any number of times, also without KeldInit.
  void Close();
  /// True when the latest KeldInit of this object found an error (GetErrorCode
  /// is not 0).
  bool IsErrorCondition();
  /// The texts of the errors the latest KeldInit found, each once; the array is
  /// this object's and lives as long as it.
  CStringArray& GetErrorArray();
  /// The error bits of the latest KeldInit: 0 for none, 0x8000 for a program ID
  /// without a catalogue row.
  std::int64_t GetErrorCode();
  /// The current entry, owned by this object and valid until it is destroyed or
  /// initialised again; null before KeldInit.
  CProgram* GetProgramInfo();
  /// The store name (settings file and web version file name) of the row named
  /// appName, ignoring case; empty when no row has that name.
  CString GetStoreName(CString appName);
  /// The ID of the row named appName, compared with case; 32600 when none is.
  unsigned int GetAppNum(CString appName);
  /// The name of the row with this ID; empty when there is none.
  CString GetAppNameFromID(int id);
  /// The ID of the last catalogue row that is not the test row 999 (the
  /// catalogue keeps its highest product last); -32600 when there is none.
  int GetHighestApplicationID();
  /// A new bitmap of the running application's logo, the caller's to delete;
  /// null when it cannot be loaded. Needs KeldInit (null before).
  CBitmap* GetAppBitMap();
  /// The product version of the running program's executable (its catalogue
  /// name, with ".exe" added when it has no "."; on Linux the bare name when no
  /// ".exe" file exists), as the static GetVersion gives it. Needs KeldInit
  /// ("Not Found" before).
  CString GetVersion();
  /// The "ProductVersion" of the named file's version information (on Linux the
  /// version note of an ELF file); a bare name is found as the system finds
  /// modules, the host's folder first (on Linux then the library path and PATH). "Not Found" when the file or its
  /// version is missing. No KeldInit needed.
  static CString GetVersion(CString fileName);
  /// The running application's name after a successful KeldInit in this process
  /// (the latest one's, also after its object is gone); empty before.
  static CString GetAppName();
  /// The running program's folder, ending in a separator: before the first
  /// KeldInit of the process the library's own folder; after it the folder the
  /// latest construction or KeldInit recorded (a host's executable's folder).
  static CString GetAppDir();

  // Per-application settings, the settings store (module/).

  /// The value of key in the settings of the application named appName (any
  /// catalogue name, ignoring case), trimmed, at most 259 characters. Empty for a
  /// missing key or file, an unknown application or an unreadable or over-size
  /// file. Reading creates no file. No KeldInit needed.
  CString GetRegistryTHISAPPExternal(CString appName, CString key);
  /// Stores value under key in the application's settings file, creating the
  /// settings folder and file with shared access when missing; an empty value
  /// removes the key. True when stored; false with a settings-write code (see the
  /// class) when not. No KeldInit needed.
  bool SetRegistryTHISAPPExternal(CString appName, CString key, CString value);
  /// Whether this user may write the running application's settings: writes and
  /// removes a "Test" key. False with a settings-write code when not (87 before
  /// KeldInit or for the placeholder). Needs KeldInit.
  bool CheckKeldFPermissions();

  // Folders (files/); each path ends in a separator except GetAllUsersDir's, the
  // empty string means not available.

  /// The all-users application data folder ($KELD_COMMON_APPDATA, else /var/lib;
  /// on Windows CSIDL_COMMON_APPDATA), created when missing, WITHOUT a trailing
  /// separator. Empty when it is not available.
  static CString GetAllUsersDir();
  /// The settings folder, "WinVornSys" in the all-users folder, created with
  /// shared access; a former "KeldF" folder's files are moved into it first.
  /// Empty when it cannot be made.
  static CString GetKeldFDir();
  /// The shared system folder "VORN Ostrel Redevizedo Inc/VornSys" in the common
  /// program files ($KELD_COMMON_FILES, else /opt), created with shared access.
  /// Empty when unavailable or refused.
  static CString GetVornSystemDir();
  /// The family root folder "VORN Ostrel Redevizedo Inc" in the all-users folder
  /// (prog.ini, the users' defaults files), created with shared access. Empty when
  /// unavailable or refused.
  static CString GetVornRootDir();
  /// The user's documents folder ($KELD_DOCUMENTS, else XDG_DOCUMENTS_DIR, else
  /// $HOME/Documents), created when missing. Empty when unavailable.
  static CString GetErrorReportingDir();
  /// "VORN" in the user's documents, created with the user's own rights. Empty
  /// when unavailable or refused.
  static CString GetUserRootDir();
  /// Where GetVornSystemDir would be, not created; without a common program files
  /// folder the suffix alone, led by a separator.
  CString GetDefaultVornSystemDir();
  /// The running application's folder in GetUserRootDir, created. Empty before
  /// KeldInit and for a name Windows refuses as a folder name (the placeholder's).
  /// Needs KeldInit.
  CString GetUserAppRootDir();
  /// "Temp" in GetUserAppRootDir, created; empty when that is. Needs KeldInit.
  CString GetUserAppTemporaryDir();
  /// "Autosave" in GetUserAppRootDir, created; empty when that is. Needs KeldInit.
  CString GetUserAppAutosaveDir();
  /// Creates every missing level of path ("\" or "/" separated) with shared
  /// access. An existing path is left as it is; otherwise its separators become
  /// the system's, and it is emptied when a level is refused. Never traverses
  /// above the path's root.
  void CreatePath(CString& path);
  /// Moves the files of the former settings folder "KeldF" of the family root
  /// into newFolder once (clashing files stay in "KeldF.unmoved"); nothing for an
  /// empty newFolder or when there is no former folder.
  void CheckForOldKeldFFiles(CString newFolder);
  /// For an administrator: makes the shared folders of the layout, or gives them
  /// back the access every user needs. One line per folder goes to report; the
  /// result is the number of folders that are not shared afterwards.
  static int RepairSharedFolders(CStringArray& report);

  // Defaults files (module/): paths only; nothing here creates or reads a file.

  /// GetOstrelDefaultPath + the running application's name + "_Ostrel.def"
  /// (just "_Ostrel.def" after the folder before KeldInit).
  static CString GetOstrelDefaultFile();
  /// GetCorporateDefaultPath + the running application's name + "_Corporate.def".
  static CString GetCorporateDefaultFile();
  /// GetUserDefaultPath + the running application's name + "_" + the user's name
  /// + ".def".
  static CString GetUserDefaultFile();
  /// "VornSys" in GetAppDir, ending in a separator; not created.
  static CString GetOstrelDefaultPath();
  /// "Corporate" in GetAppDir, ending in a separator; not created.
  static CString GetCorporateDefaultPath();
  /// The family root folder (GetVornRootDir, which creates it).
  static CString GetUserDefaultPath();

  // Shared files and INI helpers (files/).

  /// Writes key = value into section of the INI file (a path with either
  /// separator), first creating the file with shared access when it is missing;
  /// an empty value removes the key. True when written; false with a
  /// settings-write code (see the class) when not. No KeldInit needed.
  bool CreateAndWritePrivateProfileString(CString section, CString key, CString value, CString file);
  /// Replaces section of the INI file with text: "key=value" entries separated
  /// by NUL characters (a CString made with its length). Creates the file as
  /// CreateAndWritePrivateProfileString does and fails with the same codes.
  bool CreateAndWritePrivateProfileSection(CString section, CString text, CString file);
  /// Deletes the file when it exists and is empty; anything else, or a file that
  /// cannot be opened, is left alone. Never fails visibly.
  void DeleteFileIfEmpty(CString file);

  // Upgrade check and its policy (upgrade/).

  /// Asks the family web site for the version of the application named appName
  /// (blocking, with a bounded wait); newVersion receives it when it is newer than
  /// currentVersion, else the empty string (also for an unknown application or a
  /// failed request). No KeldInit needed. The last-error code says why it is
  /// empty: 0 the site answered with a version that is not newer, 87
  /// ERROR_INVALID_PARAMETER an unknown application or the placeholder, 2
  /// ERROR_FILE_NOT_FOUND the site has no version file for it (an HTTP status
  /// past 300), 13 ERROR_INVALID_DATA the file's first line is not a version,
  /// any other code the site could not be asked (12002 ERROR_INTERNET_TIMEOUT,
  /// 12007 ERROR_INTERNET_NAME_NOT_RESOLVED, 12029 ERROR_INTERNET_CANNOT_CONNECT,
  /// 126 ERROR_MOD_NOT_FOUND without the transport library, ...).
  void CheckForUpgradeExternal(CString appName, CString currentVersion, CString& newVersion);
  /// The same for a helper program known on the web site as webName: the newer
  /// version, or empty, with the same last-error codes but 87.
  CString CheckWebsiteForHelperAppUpgrades(CString webName, CString currentVersion);
  /// Whether the running application's "Check For Upgrade" setting holds a "Y"
  /// (NO when unset). Needs KeldInit (false before).
  bool AutoCheckForUpgrade();
  /// Stores the running application's "Check For Upgrade" as YES or NO. True when
  /// stored; false with a settings-write code. Needs KeldInit (87 before).
  bool SetCheckForUpgrade(bool on);
  /// Whether the named application's "Check For Upgrade" holds a "Y" (YES when
  /// unset). No KeldInit needed.
  bool GetCheckForUpgradeExternal(CString appName);
  /// Stores the named application's "Check For Upgrade" as YES or NO; false with
  /// a settings-write code.
  bool SetCheckForUpgradeExternal(bool on, CString appName);
  /// The installation's switch: false only when "prog.ini" in the family root
  /// folder has CheckWebsite=0 in section [Upgrades]; true without the file.
  bool GetCheckWebsiteForUpgrade();
  /// Sets the installation's switch in an existing "prog.ini": off writes
  /// CheckWebsite=0, on removes section [Upgrades]. Without the file, or when the
  /// write fails, nothing changes and only the trace says so.
  void SetCheckWebsiteForUpgrade(bool on);
  /// The site policy's switch, CheckWebsite in section [Upgrades] of
  /// GetSitePolicyFile: 1 when the installation is not administered or the value
  /// is missing or not a number, 0 when the file cannot be read (fail closed).
  int GetCheckWebsiteForUpgrades();
  /// Writes value as the site policy's switch (an administrator's call); a failed
  /// write goes to the trace only.
  void SetCheckWebsiteForUpgrades(int value);
  /// Removes the site policy's switch when the policy file exists; a failed write
  /// goes to the trace only.
  void ResetCheckWebsiteForUpgrades();
  /// What the start-up policy would decide now: whether a check is due (nothing
  /// is recorded). False before KeldInit.
  bool IsUpgradeCheckDue();
  /// The day of the running application's last check ("W0", days since 30
  /// December 1899) as the policy reads it; 0 when unset or before KeldInit.
  std::uint32_t GetUpgradeCheckDay();
  /// The site policy file ($KELD_SITE_POLICY, else /etc/OstrelKeld/policy.ini)
  /// when the installation is administered for its site; else empty.
  static CString GetSitePolicyFile();

  // The start-up splash (with the upgrade check in front of it) or the about box
  // (upgrade/).

  /// Shows the splash (splash true: it closes itself after 5 seconds) or the
  /// about box, modal over parent (null: the host's main window), and returns
  /// when it is closed. With splash and a check due, today is recorded and the web
  /// site asked first; a newer version shows the new-version window instead.
  /// Without a display nothing is shown. Needs KeldInit for the logo and the check.
  void AboutBox(bool splash, CWnd* parent);
  /// The same without any check, showing the caller's bitmap, which stays the caller's.
  void AboutBox(CBitmap* bitmap, bool splash, CWnd* parent);

  // Debug trace (diag/; the stored modes, module/).

  /// Shows text in a message box when the running application's "DEBUG" setting
  /// includes POPUP (read at KeldInit), and waits for it to be closed; nothing
  /// otherwise.
  static void SpecialDebugMessageBox(CString text);
  /// Appends text and an empty line to the running application's trace file when
  /// its "DEBUG" setting includes FILE; a file that cannot be written loses the
  /// entry silently. Keeps the thread's last-error code.
  static void SpecialDebugLogToFile(CString text);
  /// The trace file of appName: `SpecialDebug_<appName>.txt` in
  /// GetErrorReportingDir; empty when that is. The name is not looked up.
  CString GetLogFilenameExternal(CString appName);
  /// Reads the named application's "DEBUG" setting into file and popup (both
  /// false when unset or unknown).
  void GetLogModesExternal(CString appName, bool& file, bool& popup);
  /// Stores the named application's "DEBUG" setting (FILE, POPUP, POPUPPLUSFILE
  /// or removed); false with a settings-write code. Takes effect at its next
  /// KeldInit.
  bool SetLogModesExternal(CString appName, bool file, bool popup);

  // Processes and system information (diag/).

  /// Starts file (a program, without a shell; parameters split as a command line
  /// would be, never expanded; a document or page goes to the desktop's opener)
  /// and blocks until it ends. 1 when it was started; 0 when not, after a
  /// message box with the error code and text.
  unsigned long LaunchAppAndWait(const char* file, const char* parameters);
  /// As LaunchAppAndWait(file, parameters); exitCode (may be null) also receives
  /// the program's own exit status once it has ended (on Linux 128 + the signal
  /// that ended it), 0 for a document or page handed to the desktop's opener or
  /// when the call returns 0.
  unsigned long LaunchAppAndWait(const char* file, const char* parameters, unsigned long* exitCode);
  /// Opens the family's home page in the browser; nothing is shown when none opens.
  void wwwOstrel();
  /// Whether the program runs in a remote session (on Linux: SSH_CONNECTION or
  /// SSH_TTY set, or DISPLAY naming another host).
  bool IsClientOnTerminalServices();
  /// Sets result to the last digit of the Windows version code: "9" Vista and
  /// later (Linux reports this), "6" 2000, "7" XP, "8" Server 2003, "0" other.
  void GetOSType(CString& result);
  /// The name of the user running the program; empty when it cannot be found.
  static CString GetUserNameA();
  /// The computer's name; empty when it cannot be found.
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
