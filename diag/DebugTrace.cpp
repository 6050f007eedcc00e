// The debug trace: message boxes and the file "SpecialDebug_<application>.txt" in
// the user's documents, each switched on by the application's "DEBUG" setting.
#include <OstrelKeld/KeldModule.h>
#include "platform/gui/MessageBox.h"
#include <OstrelKeld/classlib/OleDateTime.h>

#include "module/KeldModuleApp.h"
#include "platform/classlib/LibraryLoader.h"
#include "platform/os/LastError.h"
#include "platform/os/WholeWrite.h"

#include <cstddef>
#include <string>

namespace {

// Set while the trace resolves its own file: the folder lookup traces its folder
// creation, and that entry must not come back here.
thread_local bool t_resolvingTraceFile = false;

// A trace left on for long runs must not fill the disk: past this size the file
// keeps its newest half.
constexpr std::size_t kTraceFileCapBytes = 4u << 20;

CString TraceFileIn(const CString& folder, const CString& appName) {
  CString path;
  path.Format("%sSpecialDebug_%s.txt", folder.GetString(), appName.GetString());
  return path;
}

CString ResolveTraceFile(CKeldModuleApp& state) {
  t_resolvingTraceFile = true;
  CString path = state.GetDebugLogFilename();
  t_resolvingTraceFile = false;
  return path;
}

// As a text-mode file is written on Windows: every line feed as CR LF. The entry
// is built whole first and written with one call, so that entries of several
// threads or programs sharing the file never cut into each other.
std::string TextModeBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Callers trace a failure and then report its code: the trace keeps it.
class KeepLastError {
public:
  KeepLastError() : m_code(GetLastError()) {}
  ~KeepLastError() { SetLastError(m_code); }
  KeepLastError(const KeepLastError&) = delete;
  KeepLastError& operator=(const KeepLastError&) = delete;

private:
  DWORD m_code;
};

// The platform loads libcurl, cairo and Xlib when a feature first needs them and
// tells us which could not be loaded; the feature itself fails quietly.
void TraceLibraryLoadFailure(const char* library, const char* reason) {
  CString text;
  text.Format("Could not load %s: %s", library, reason);
  CKeldModule::SpecialDebugLogToFile(text);
}

// Installed with the library, before anything can need one of them.
const bool g_libraryLoadTraced = (keld::SetLibraryLoadFailureHandler(TraceLibraryLoadFailure), true);

}  // namespace

void CKeldModuleApp::LoadDebugMode(CKeldModule& module) {
  m_debugMode = DebugModeFromSetting(module.GetRegistryTHISAPP("DEBUG"));
}

CString CKeldModuleApp::GetDebugLogFilename() {
  if (m_strAppName.IsEmpty()) return CString();
  CString folder = CKeldModule::GetErrorReportingDir();
  if (folder.IsEmpty()) return CString();
  return TraceFileIn(folder, m_strAppName);
}

void CKeldModuleApp::StartDebugLogFile() {
  if (!(m_debugMode & dmFile)) return;
  CString path = ResolveTraceFile(*this);
  if (path.IsEmpty()) return;
  CString banner;
  banner.Format("**********\n**********\n%s\n**********\n**********\n\n\n",
                COleDateTime::GetCurrentTime().Format("%B %d, %Y %H:%M:%S").GetString());
  // A file that cannot be written loses the banner silently.
  ReplaceWithWholeBlock(path, TextModeBytes(banner.str()));
}

void CKeldModule::SpecialDebugLogToFile(CString text) {
  CKeldModuleApp& state = KeldApp();
  if (!(state.m_debugMode & dmFile) || t_resolvingTraceFile) return;
  KeepLastError keep;
  CString path = ResolveTraceFile(state);
  if (path.IsEmpty()) return;
  // Opened and closed for every entry, so each is on disk when the call returns; a
  // file that cannot be written loses the entry silently.
  AppendWholeBlock(path, TextModeBytes(text.str() + "\n\n"), kTraceFileCapBytes);
}

void CKeldModule::SpecialDebugMessageBox(CString text) {
  if (!(KeldApp().m_debugMode & dmPopup)) return;
  AfxMessageBox(text, MB_OK);
}

CString CKeldModule::GetLogFilenameExternal(CString appName) {
  CString folder = GetErrorReportingDir();
  if (folder.IsEmpty()) return CString();
  return TraceFileIn(folder, appName);
}

void CKeldModule::GetLogModesExternal(CString appName, bool& file, bool& popup) {
  DebugMode mode = DebugModeFromSetting(GetRegistryTHISAPPExternal(appName, "DEBUG"));
  file = (mode & dmFile) != 0;
  popup = (mode & dmPopup) != 0;
}

bool CKeldModule::SetLogModesExternal(CString appName, bool file, bool popup) {
  return SetRegistryTHISAPPExternal(appName, "DEBUG", DebugSettingFromModes(file, popup));
}
