// The debug trace: message boxes and the file "SpecialDebug_<application>.txt" in
// the user's documents, each switched on by the application's "DEBUG" setting.
#include "diag/Trace.h"

#include <OstrelKeld/KeldModule.h>
#include <OstrelKeld/classlib/OleDateTime.h>

#include "platform/classlib/LibraryLoader.h"
#include "platform/gui/MessageBox.h"
#include "platform/os/LastError.h"
#include "platform/os/PathUtil.h"
#include "platform/os/ShellFolder.h"
#include "platform/os/WholeWrite.h"

#include <cstddef>
#include <mutex>
#include <string>

namespace {

// A trace left on for long runs must not fill the disk: past this size the file
// keeps its newest half.
constexpr std::size_t kTraceFileCapBytes = 4u << 20;

// The application traced and its switches: the latest KeldInit's, read by every
// thread that traces.
struct TraceTarget {
  CString appName;
  DebugMode mode = dmOff;
};

std::mutex& TargetLock() {
  static std::mutex lock;
  return lock;
}

TraceTarget& Target() {
  static TraceTarget target;
  return target;
}

TraceTarget CurrentTarget() {
  std::lock_guard<std::mutex> hold(TargetLock());
  return Target();
}

// The file of the application traced; empty when there is none.
CString TargetFile(const TraceTarget& target) {
  if (target.appName.IsEmpty()) return CString();
  return keld::TraceFileOf(target.appName);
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
  keld::TraceToFile(text);
}

// Installed with the library, before anything can need one of them.
const bool g_libraryLoadTraced = (keld::SetLibraryLoadFailureHandler(TraceLibraryLoadFailure), true);

}  // namespace

namespace keld {

CString TraceFileOf(const CString& appName) {
  CString folder = ShellFolderBase(CSIDL_PERSONAL);
  if (folder.IsEmpty()) return folder;
  CString path;
  path.Format("%sSpecialDebug_%s.txt", WithTrailingSeparator(folder).GetString(), appName.GetString());
  return path;
}

void SetTraceTarget(const CString& appName, DebugMode mode) {
  std::lock_guard<std::mutex> hold(TargetLock());
  Target() = TraceTarget{appName, mode};
}

void StartTraceFile() {
  const TraceTarget target = CurrentTarget();
  if (!(target.mode & dmFile)) return;
  CString path = TargetFile(target);
  if (path.IsEmpty()) return;
  CString banner;
  banner.Format("**********\n**********\n%s\n**********\n**********\n\n\n",
                COleDateTime::GetCurrentTime().Format("%B %d, %Y %H:%M:%S").GetString());
  // A file that cannot be written loses the banner silently.
  ReplaceWithWholeBlock(path, TextModeBytes(banner.str()));
}

void TraceToFile(const CString& text) {
  const TraceTarget target = CurrentTarget();
  if (!(target.mode & dmFile)) return;
  KeepLastError keep;
  CString path = TargetFile(target);
  if (path.IsEmpty()) return;
  // Opened and closed for every entry, so each is on disk when the call returns; a
  // file that cannot be written loses the entry silently.
  AppendWholeBlock(path, TextModeBytes(text.str() + "\n\n"), kTraceFileCapBytes);
}

void TraceToMessageBox(const CString& text) {
  if (!(CurrentTarget().mode & dmPopup)) return;
  AfxMessageBox(text, MB_OK);
}

}  // namespace keld

void CKeldModule::SpecialDebugLogToFile(CString text) { keld::TraceToFile(text); }

void CKeldModule::SpecialDebugMessageBox(CString text) { keld::TraceToMessageBox(text); }

CString CKeldModule::GetLogFilenameExternal(CString appName) { return keld::TraceFileOf(appName); }
