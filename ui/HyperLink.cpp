#include "ui/HyperLink.h"

#include "platform/os/LastError.h"
#include "platform/os/Registry.h"
#include "platform/os/ProcessSpawn.h"
#include "platform/os/ShellExecute.h"

#include "platform/gui/Accessibility.h"
#include "platform/gui/MessageBox.h"

#include <cstring>

namespace {

// WinExec for the registered browser: the program and its options come from the
// registered command line, and the target is handed over as one argument, so that
// nothing in a target can turn into further options.
INT_PTR RunBrowser(const CString& commandPrefix, const CString& target) {
  std::vector<std::string> args = SplitCommandLine(commandPrefix.GetString());
  if (args.empty()) return ERROR_FILE_NOT_FOUND;
  std::string program = args.front();
  args.erase(args.begin());
  args.emplace_back(target.GetString());
  DWORD error = RunProgram(program.c_str(), args, false);
  if (error == ERROR_SUCCESS) return 33;  // WinExec's results above 31 mean started
  // FollowLink takes a value above 32 as success, so large system codes must not pass through:
  // ERROR_BAD_EXE_FORMAT is 193 and becomes 11, and codes without a case of their own become 0.
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_FORMAT: return static_cast<INT_PTR>(error);
    case ERROR_BAD_EXE_FORMAT: return ERROR_BAD_FORMAT;
    default: return 0;  // out of memory or resources
  }
}

// Reads the default value of root\subKey into value (at least MAX_PATH bytes);
// the status of opening the key, 0 on success.
LONG QueryClassesRootDefault(HKEY root, const char* subKey, char* value) {
  HKEY key = nullptr;
  LONG status = RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key);
  if (status == 0) {
    char data[MAX_PATH] = {0};
    LONG size = MAX_PATH;
    // A key whose default value cannot be read still gives status 0 and leaves value untouched, so
    // the caller has to hand in an initialised buffer.
    if (RegQueryValueA(key, nullptr, data, &size) == 0) std::strcpy(value, data);
    RegCloseKey(key);
  }
  return status;
}

// Where the placeholder starts: "\"%1\"" first, else "%1". -1 when neither is there.
int PlaceholderAt(const CString& command) {
  // The quoted form must be tried first: in b.exe "%1" it is found at 6, while a bare %1 matches
  // at 7 and would leave a stray opening quote in the prefix.
  int at = command.Find("\"%1\"");
  return at >= 0 ? at : command.Find("%1");
}

}  // namespace

CHyperLink::CHyperLink()
    : m_clrFollowed(RGB(85, 26, 139)), m_bFollowed(false), m_bFitToText(true), m_nHoverTimerId(100) {}

CHyperLink::~CHyperLink() {
  // Here, where DestroyWindow still stops the hover timer.
  if (m_hWnd) DestroyWindow();
}

void CHyperLink::PreSubclassWindow() {
  CString text;
  GetWindowText(text);
  if (m_strTarget.IsEmpty()) m_strTarget = text;
  if (text.IsEmpty()) SetWindowText(m_strTarget);

  CLinkControl::PreSubclassWindow();
  SetAccessibleRole(m_hWnd, AccessibleRole::Link);
  Fit();

  if (m_tipCtrl.m_hWnd) m_tipCtrl.DestroyWindow();
  m_tipCtrl.Create(this);
  CRect client;
  GetClientRect(&client);
  m_tipCtrl.AddTool(this, m_strTarget, &client, 1);
}

void CHyperLink::Fit() {
  if (m_hWnd && m_bFitToText) FitStaticToText(*this, m_fontUnderlined);
}

// Changes where the link leads but not the text it shows. Tool id 1 is the one PreSubclassWindow
// registered.
void CHyperLink::SetTarget(CString target) {
  m_strTarget = target;
  if (m_hWnd) {
    Fit();
    m_tipCtrl.UpdateTipText(m_strTarget, this, 1);
  }
}

void CHyperLink::SetLinkColors(COLORREF link, COLORREF followed, COLORREF hover, COLORREF back) {
  m_clrFollowed = followed;
  SetColors(link, hover, back);
}

void CHyperLink::SetFollowed(bool followed) {
  m_bFollowed = followed;
  if (m_hWnd) Invalidate();
}

void CHyperLink::SetFitToText(bool fit) {
  m_bFitToText = fit;
  Fit();
}

// Without a window the call has no effect; the font is not remembered for later.
void CHyperLink::SetLinkFont(int points) {
  if (!m_hWnd) return;
  SetFontFace("Arial", points, FW_BOLD);
  Fit();
}

COLORREF CHyperLink::CurrentTextColor() const {
  if (m_bHover) return m_clrHover;
  return m_bFollowed ? m_clrFollowed : m_clrLink;
}

void CHyperLink::OnMouseMove(UINT flags, CPoint point) {
  // The timer notices when the pointer has gone.
  if (StartHover()) SetTimer(m_nHoverTimerId, 100);
  CStatic::OnMouseMove(flags, point);
}

void CHyperLink::OnTimer(UINT_PTR id) {
  DWORD pos = GetMessagePos();
  // The signed macros matter on monitors left of or above the primary one, where screen
  // coordinates are negative.
  CPoint pt(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(pt)) {
    m_bHover = false;
    KillTimer(m_nHoverTimerId);
    if (m_nUnderlineMode != umAlways) SetFont(&m_fontPlain);
    Invalidate();
  }
  CStatic::OnTimer(id);
}

BOOL CHyperLink::OnControlReflect(UINT notifyCode) {
  if (notifyCode != STN_CLICKED) return FALSE;
  FollowLink();
  return TRUE;
}

BOOL CHyperLink::DestroyWindow() {
  KillTimer(m_nHoverTimerId);
  return CStatic::DestroyWindow();
}

BOOL CHyperLink::PreTranslateMessage(MSG* msg) {
  if (m_tipCtrl.m_hWnd) m_tipCtrl.RelayEvent(msg);
  return CStatic::PreTranslateMessage(msg);
}

void CHyperLink::FollowLink() {
  // CurrentTextColor prefers the hover colour, so the hover has to end here for the followed or
  // link colour to show while the pointer is still on the text.
  m_bHover = false;
  INT_PTR result = OpenTarget(m_strTarget, SW_SHOW);
  m_bFollowed = result > 32;
  if (m_bFollowed) {
    SetFollowed(true);
  } else {
    // Show the link colour again before the message, not on some later repaint.
    if (m_hWnd) Invalidate();
    MessageBeep(MB_ICONEXCLAMATION);
    ShowOpenError(static_cast<int>(result));
  }
}

INT_PTR CHyperLink::OpenTarget(CString target, int showCommand) {
  INT_PTR result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", target.GetString(), nullptr, nullptr, showCommand));
  if (result > 32) return result;

  char key[MAX_PATH * 2] = {0};
  // When a lookup fails, the shell's own result is returned, so the error shown describes the
  // first attempt.
  if (QueryClassesRootDefault(HKEY_CLASSES_ROOT, ".htm", key) != 0) return result;
  std::strcat(key, "\\shell\\open\\command");
  char command[MAX_PATH * 2] = {0};
  if (QueryClassesRootDefault(HKEY_CLASSES_ROOT, key, command) != 0) return result;
  CString registered(command);
  int at = PlaceholderAt(registered);
  // Everything from the placeholder on is dropped, so options registered after it do not reach the
  // browser.
  CString prefix = at >= 0 ? registered.Left(at) : registered;
  return RunBrowser(prefix, target);
}

// For b.exe -o "%1" and page.htm the prefix keeps its trailing blank, so the result has two blanks
// before page.htm. OpenTarget does not use this text; it hands prefix and target to RunBrowser
// separately.
CString CHyperLink::BrowserCommandLine(const CString& registered, const CString& target) {
  int at = PlaceholderAt(registered);
  CString line = at >= 0 ? registered.Left(at) : registered;
  line += " ";
  line += target;
  return line;
}

CString CHyperLink::OpenErrorText(int code) {
  CString message;
  switch (code) {
    case 0: message = "The operating system is out\nof memory or resources."; break;
    case 2: message = "The specified file was not found."; break;
    case 3: message = "The specified path was not found."; break;
    case 5: message = "The operating system denied\naccess to the specified file."; break;
    case 8: message = "There was not enough memory to complete the operation."; break;
    case 11: message = "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: message = "A sharing violation occurred. "; break;
    case 27: message = "The filename association is\nincomplete or invalid."; break;
    case 28: message = "The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: message = "The DDE transaction failed."; break;
    case 30:
      message = "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.";
      break;
    case 31: message = "There is no application associated\nwith the given filename extension."; break;
    case 32: message = "The specified dynamic-link library was not found."; break;
    default: message.Format("Unknown Error (%d) occurred.", code); break;
  }
  CString text("Unable to open hyperlink:\n\n");
  text += message;
  return text;
}

void CHyperLink::ShowOpenError(int code) { AfxMessageBox(OpenErrorText(code), MB_ICONEXCLAMATION); }
