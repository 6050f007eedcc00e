// The accessibility bridge plugin: the stand-in's windows as ATK objects, put on
// the desktop's accessibility bus by its AT-SPI bridge (atk-bridge), the toolkit
// side of ATK (root, toolkit name, global event listeners) as GTK provides it,
// and GLib's main context run inside the stand-in's loop.
#include "platform/gui/atk/AtkNodes.h"
#include "platform/gui/standin/AccessibilityBridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <glib.h>

#include <cstring>
#include <map>
#include <utility>

using namespace keld::atk;

namespace {

// The bridge listens to signals by "Toolkit:Type:signal" names and to window
// events by "window:event" names; each becomes an emission hook.
std::map<guint, std::pair<guint, gulong>> g_listeners;  // id: signal, hook
guint g_nextListener = 1;

guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  gchar** parts = g_strsplit(eventType, ":", 3);
  guint id = 0;
  if (parts[0] && parts[1]) {
    GType type = 0;
    const gchar* signal = nullptr;
    if (std::strcmp(parts[0], "window") == 0) {
      type = ATK_TYPE_WINDOW;
      signal = parts[1];
    } else if (parts[2]) {
      type = g_type_from_name(parts[1]);
      signal = parts[2];
    }
    guint signalId = type ? g_signal_lookup(signal, type) : 0;
    if (signalId) {
      gulong hook = g_signal_add_emission_hook(signalId, 0, listener, g_strdup(eventType), g_free);
      id = g_nextListener++;
      g_listeners[id] = {signalId, hook};
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveGlobalEventListener(guint id) {
  auto found = g_listeners.find(id);
  if (found == g_listeners.end()) return;
  g_signal_remove_emission_hook(found->second.first, found->second.second);
  g_listeners.erase(found);
}

AtkObject* GetRoot() { return Root(); }
const gchar* ToolkitName() { return "OstrelKeld"; }
const gchar* ToolkitVersion() { return KELD_ACCESSIBILITY_TOOLKIT_VERSION; }

void InstallToolkit() {
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  // The interfaces' signals exist before the bridge asks for them by name.
  g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
  g_type_default_interface_unref(g_type_default_interface_ref(ATK_TYPE_WINDOW));
}

void WindowShown(KeldAccessibleNode top, int shown) {
  AtkObject* root = Root();
  if (shown) {
    AtkObject* window = ObjectOf(top);
    int index = Host().indexInParent(top);
    g_signal_emit_by_name(root, "children-changed::add", index, window);
    g_signal_emit_by_name(window, "create");
    atk_object_notify_state_change(window, ATK_STATE_SHOWING, TRUE);
  } else if (AtkObject* window = ExistingObjectOf(top)) {
    g_signal_emit_by_name(window, "destroy");
    g_signal_emit_by_name(root, "children-changed::remove", -1, window);
  }
}

void NodeGone(KeldAccessibleNode node) { Forget(node); }

KeldAccessibleNode TopOf(KeldAccessibleNode node) {
  while (node && Host().parent(node)) node = Host().parent(node);
  return node;
}

// A screen reader follows the focused state; a new window holding it is active.
void FocusChanged(KeldAccessibleNode from, KeldAccessibleNode to) {
  KeldAccessibleNode fromTop = TopOf(from), toTop = TopOf(to);
  if (from) {
    if (AtkObject* old = ExistingObjectOf(from)) atk_object_notify_state_change(old, ATK_STATE_FOCUSED, FALSE);
  }
  if (fromTop != toTop && fromTop) {
    if (AtkObject* old = ExistingObjectOf(fromTop)) g_signal_emit_by_name(old, "deactivate");
  }
  if (to) {
    if (toTop && fromTop != toTop) g_signal_emit_by_name(ObjectOf(toTop), "activate");
    if (Host().parent(to)) atk_object_notify_state_change(ObjectOf(to), ATK_STATE_FOCUSED, TRUE);
  }
}

void NameChanged(KeldAccessibleNode node) {
  if (AtkObject* object = ExistingObjectOf(node)) g_object_notify(G_OBJECT(object), "accessible-name");
}

gint g_priority = 0;

int Prepare(KeldWaitFd* fds, int max, int* timeoutMs) {
  GMainContext* context = g_main_context_default();
  g_main_context_prepare(context, &g_priority);
  static_assert(sizeof(GPollFD) == sizeof(KeldWaitFd));
  return g_main_context_query(context, g_priority, timeoutMs, reinterpret_cast<GPollFD*>(fds), max);
}

int Dispatch(KeldWaitFd* fds, int count) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_check(context, g_priority, reinterpret_cast<GPollFD*>(fds), count)) return 0;
  g_main_context_dispatch(context);
  return 1;
}

const KeldAccessibilityPlugin g_plugin = {
    KELD_ACCESSIBILITY_VERSION, WindowShown, NodeGone, FocusChanged, NameChanged, Prepare, Dispatch,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const KeldAccessibilityPlugin* KeldAccessibilityStart(
    const KeldAccessibilityHost* host) {
  if (!host || host->version != KELD_ACCESSIBILITY_VERSION) return nullptr;
  // The loop of this thread runs the default context from now on.
  if (!g_main_context_acquire(g_main_context_default())) return nullptr;
  SetHost(host);
  InstallToolkit();
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return nullptr;
  return &g_plugin;
}
