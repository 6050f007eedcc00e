// The debug trace: message boxes and the file "SpecialDebug_<application>.txt" in
// the user's documents, each switched on by the application's "DEBUG" setting.
#include <OstrelKeld/KeldModule.h>
#include <OstrelKeld/classlib/MessageBox.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include "module/KeldModuleApp.h"

#include <cstdio>
#include <string>

namespace {

// Set while the trace resolves its own file: the folder lookup traces its folder
// creation, and that entry must not come back here.
thread_local bool t_resolvingTraceFile = false;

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

// Written as a text-mode file is on Windows: every line feed as CR LF.
bool WriteText(std::FILE* file, const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

}  // namespace

DebugMode DebugModeFromSetting(const CString& value) {
  if (value.Find("POPUPPLUSFILE") >= 0) return dmPopupPlusFile;
  if (value.Find("POPUP") >= 0) return dmPopup;
  if (value.Find("FILE") >= 0) return dmFile;
  return dmOff;
}

const char* DebugSettingFromModes(bool file, bool popup) {
  if (file && popup) return "POPUPPLUSFILE";
  if (popup) return "POPUP";
  if (file) return "FILE";
  return "";
}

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
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return;
  CString banner;
  banner.Format("**********\n**********\n%s\n**********\n**********\n\n\n",
                COleDateTime::GetCurrentTime().Format("%B %d, %Y %H:%M:%S").GetString());
  WriteText(file, banner.str());
  std::fclose(file);
}

void CKeldModule::SpecialDebugLogToFile(CString text) {
  CKeldModuleApp& state = KeldApp();
  if (!(state.m_debugMode & dmFile) || t_resolvingTraceFile) return;
  CString path = ResolveTraceFile(state);
  if (path.IsEmpty()) return;
  // Opened and closed for every entry, so each is on disk when the call returns.
  std::FILE* file = std::fopen(path, "ab");
  if (!file) return;
  WriteText(file, text.str() + "\n\n");
  std::fclose(file);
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
