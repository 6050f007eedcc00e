// The bridge to the desktop's accessibility bus: started with the first window
// shown when the desktop says assistive technology is on, as the toolkits decide
// it, from the plugin beside the library. The plugin asks, the window tree
// answers: roles, names, states and places of the shown windows and their
// controls; the tree tells it what changed.
#include "platform/gui/standin/Accessibility.h"

#include "platform/gui/Accessibility.h"
#include "platform/gui/KeyboardFocus.h"
#include "platform/gui/standin/AccessibilityBridge.h"
#include "platform/gui/standin/CodePage.h"
#include "platform/gui/standin/DisplayScale.h"
#include "platform/gui/standin/WndInternal.h"

#include "platform/classlib/LibraryLoader.h"
#include "platform/classlib/ModuleInstance.h"
#include "platform/os/ModuleFileName.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace keld::gui {

namespace {

const KeldAccessibilityPlugin* g_plugin = nullptr;
std::vector<HWND> g_shown;  // shown top-level windows, in the order they came
std::string g_applicationName;

bool Live(KeldAccessibleNode node) { return node && g_live.count(static_cast<HWND>(node)); }
HWND H(KeldAccessibleNode node) { return static_cast<HWND>(node); }

bool Visible(HWND hwnd) { return (hwnd->style & WS_VISIBLE) != 0; }

std::vector<HWND> ShownChildren(HWND hwnd) {
  std::vector<HWND> out;
  for (HWND c : hwnd->children)
    if (Visible(c)) out.push_back(c);
  return out;
}

int Role(HWND hwnd) {
  if (!hwnd->parent) return hwnd->className == KELD_DIALOG_CLASS ? KELD_ROLE_DIALOG : KELD_ROLE_FRAME;
  switch (static_cast<AccessibleRole>(hwnd->accessibleRole)) {
    case AccessibleRole::Link: return KELD_ROLE_LINK;
    case AccessibleRole::PushButton: return KELD_ROLE_PUSH_BUTTON;
    case AccessibleRole::Automatic: break;
  }
  if (hwnd->className == "button") return KELD_ROLE_PUSH_BUTTON;
  // A static the keyboard reaches is activated by it, as a button is.
  if (hwnd->className == "static") return (hwnd->style & WS_TABSTOP) ? KELD_ROLE_PUSH_BUTTON : KELD_ROLE_LABEL;
  return KELD_ROLE_PANEL;
}

// The text as read: without the '&' of mnemonics, nor the blanks that only space
// it on the picture.
std::string Name(HWND hwnd) {
  std::string text = AnsiToUtf8(hwnd->text.GetString(), hwnd->text.GetLength());
  if (!(hwnd->parent && hwnd->className == "static" && (hwnd->style & SS_NOPREFIX))) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '&' && i + 1 < text.size()) ++i;
      plain += text[i];
    }
    text = plain;
  }
  std::size_t first = text.find_first_not_of(" \t");
  std::size_t last = text.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool Actionable(HWND hwnd) {
  int role = Role(hwnd);
  return role == KELD_ROLE_LINK || role == KELD_ROLE_PUSH_BUTTON;
}

int HostTopLevels(KeldAccessibleNode* out, int max) {
  int n = 0;
  for (HWND w : g_shown) {
    if (n < max) out[n] = w;
    ++n;
  }
  return n;
}

KeldAccessibleNode HostParent(KeldAccessibleNode node) { return Live(node) ? H(node)->parent : nullptr; }

int HostChildCount(KeldAccessibleNode node) {
  return Live(node) ? static_cast<int>(ShownChildren(H(node)).size()) : 0;
}

KeldAccessibleNode HostChild(KeldAccessibleNode node, int index) {
  if (!Live(node) || index < 0) return nullptr;
  std::vector<HWND> children = ShownChildren(H(node));
  return static_cast<std::size_t>(index) < children.size() ? children[static_cast<std::size_t>(index)] : nullptr;
}

int HostIndexInParent(KeldAccessibleNode node) {
  if (!Live(node)) return -1;
  HWND hwnd = H(node);
  const std::vector<HWND> siblings = hwnd->parent ? ShownChildren(hwnd->parent) : g_shown;
  auto at = std::find(siblings.begin(), siblings.end(), hwnd);
  return at == siblings.end() ? -1 : static_cast<int>(at - siblings.begin());
}

int HostRole(KeldAccessibleNode node) { return Live(node) ? Role(H(node)) : KELD_ROLE_UNKNOWN; }

int HostName(KeldAccessibleNode node, char* buffer, int size) {
  std::string name = Live(node) ? Name(H(node)) : std::string();
  if (buffer && size > 0) {
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(name.size());
}

unsigned HostStates(KeldAccessibleNode node) {
  if (!Live(node)) return 0;
  HWND hwnd = H(node);
  unsigned states = 0;
  bool visible = true;
  for (HWND w = hwnd; w; w = w->parent) visible = visible && Visible(w);
  if (visible) states |= KELD_STATE_VISIBLE;
  if (!(hwnd->style & WS_DISABLED)) states |= KELD_STATE_ENABLED;
  HWND focus = GetFocus();
  if (!hwnd->parent) {
    if (focus && TopLevelOf(focus) == hwnd) states |= KELD_STATE_ACTIVE;
    return states;
  }
  if (hwnd->style & WS_TABSTOP) states |= KELD_STATE_FOCUSABLE;
  if (focus == hwnd) states |= KELD_STATE_FOCUSED;
  return states;
}

void HostExtents(KeldAccessibleNode node, int* x, int* y, int* width, int* height) {
  CRect device;
  if (Live(node)) {
    HWND hwnd = H(node);
    HWND top = TopLevelOf(hwnd);
    CRect design = hwnd->parent ? CRect(ScreenOrigin(hwnd), hwnd->rect.Size()) : hwnd->rect;
    device = ToDevice(design, top->scale);
  }
  *x = device.left;
  *y = device.top;
  *width = device.Width();
  *height = device.Height();
}

// After the bus's request has been answered: a click may run a modal loop.
int HostDoAction(KeldAccessibleNode node) {
  if (!Live(node) || !Actionable(H(node)) || (H(node)->style & WS_DISABLED)) return 0;
  return PostMessageA(H(node), WM_KELD_ACCESSIBLEACTION, 0, 0) ? 1 : 0;
}

int HostGrabFocus(KeldAccessibleNode node) {
  if (!Live(node) || !H(node)->parent || !(H(node)->style & WS_TABSTOP)) return 0;
  SetFocus(H(node));
  return 1;
}

const KeldAccessibilityHost g_host = {
    KELD_ACCESSIBILITY_VERSION, "", HostTopLevels, HostParent, HostChildCount, HostChild, HostIndexInParent,
    HostRole, HostName, HostStates, HostExtents, HostDoAction, HostGrabFocus,
};

// Off when a toolkit's own switch says so, on when the test switch or the bus
// says so.
bool AssistiveTechnologyWanted() {
  const char* noBridge = std::getenv("NO_AT_BRIDGE");
  if (noBridge && std::strcmp(noBridge, "1") == 0) return false;
  const char* gtk = std::getenv("GTK_A11Y");
  if (gtk && std::strcmp(gtk, "none") == 0) return false;
  const char* ours = std::getenv("KELD_ACCESSIBILITY");
  if (ours && std::strcmp(ours, "0") == 0) return false;
  if (ours && std::strcmp(ours, "1") == 0) return true;
  return CurrentBackend().AssistiveTechnologyOn();
}

std::string FileName(const std::string& s) {
  std::size_t slash = s.rfind('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

KeldAccessibilityStartFn g_start = nullptr;
void FillPlugin(ProcFinder& find) { find(g_start, KELD_ACCESSIBILITY_START); }

void StartBridge() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (!CurrentBackend().HasDisplay() || !AssistiveTechnologyWanted()) return;
  // Beside the library (or the program it is built into), as in the build tree;
  // in the OstrelKeld folder beside it, as installed under any prefix (a package
  // is built with one prefix and installed under another); else where the build
  // would install it.
  const std::string folder = GetModuleFolderA(ModuleInstanceOf(reinterpret_cast<const void*>(&StartBridge))).GetString();
  static const std::string beside = folder + KELD_ACCESSIBILITY_PLUGIN_FILE;
  static const std::string installedBeside = folder + "OstrelKeld/" KELD_ACCESSIBILITY_PLUGIN_FILE;
  static OnDemandLibrary candidates[] = {
      {beside.c_str(), FillPlugin},
      {installedBeside.c_str(), FillPlugin},
      {KELD_ACCESSIBILITY_PLUGIN_DIR "/" KELD_ACCESSIBILITY_PLUGIN_FILE, FillPlugin},
  };
  bool loaded = false;
  for (OnDemandLibrary& candidate : candidates)
    if ((loaded = candidate.Load())) break;
  if (!loaded) return;
  char exe[4096] = "";
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  g_applicationName = FileName(exe);
  static KeldAccessibilityHost host = g_host;
  host.applicationName = g_applicationName.c_str();
  const KeldAccessibilityPlugin* plugin = g_start(&host);
  if (!plugin || plugin->version != KELD_ACCESSIBILITY_VERSION) return;
  g_plugin = plugin;
  CurrentBackend().WaitAlsoOn(plugin->prepare, plugin->dispatch);
}

}  // namespace

bool AccessibilityRunning() { return g_plugin != nullptr; }

void AccessibleWindowShown(HWND top, bool shown) {
  if (!IsWindow(top) || top->parent || top->className == KELD_TOOLTIP_CLASS) return;
  auto at = std::find(g_shown.begin(), g_shown.end(), top);
  if (shown && at == g_shown.end()) g_shown.push_back(top);
  if (!shown && at != g_shown.end()) g_shown.erase(at);
  if (shown) StartBridge();
  if (g_plugin) g_plugin->windowShown(top, shown ? 1 : 0);
}

void AccessibleWindowGone(HWND hwnd) {
  auto at = std::find(g_shown.begin(), g_shown.end(), hwnd);
  bool wasShown = at != g_shown.end();
  if (wasShown) g_shown.erase(at);
  if (!g_plugin) return;
  if (wasShown) g_plugin->windowShown(hwnd, 0);
  g_plugin->nodeGone(hwnd);
}

void AccessibleFocusChanged(HWND from, HWND to) {
  if (g_plugin && from != to) g_plugin->focusChanged(IsWindow(from) ? from : nullptr, to);
}

void AccessibleNameChanged(HWND hwnd) {
  if (g_plugin) g_plugin->nameChanged(hwnd);
}

}  // namespace keld::gui

void SetAccessibleRole(HWND control, AccessibleRole role) {
  if (IsWindow(control)) control->accessibleRole = static_cast<int>(role);
}
