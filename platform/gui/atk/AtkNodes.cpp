/*
 * Turns the host's tree of window handles into ATK objects that assistive tools can query. Each
 * node object stores just a handle and a cached name; names, children, states and positions are
 * asked of the host at every query, while role and parent are recorded when the object is made.
 * ObjectOf creates objects on demand and keeps them in a registry shared with ExistingObjectOf and
 * Forget. Forget clears the handle, so an object still referenced elsewhere answers with empty
 * values instead of calling the host. SetHost has to come first, since everything else reaches the
 * host through Host().
 */
#include "platform/gui/atk/AtkNodes.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace keld::atk {

namespace {

// Borrowed, not owned. Host() dereferences it unchecked, so it must point to a live host before
// any query arrives.
const KeldAccessibilityHost* g_host = nullptr;
// Holds one reference per object, the one from g_object_new, until Forget gives it up.
std::unordered_map<KeldAccessibleNode, AtkObject*> g_objects;

}  // namespace

void SetHost(const KeldAccessibilityHost* host) { g_host = host; }
const KeldAccessibilityHost& Host() { return *g_host; }

}  // namespace keld::atk

using keld::atk::Host;

extern "C" {

// A window or control of the stand-in.
struct KeldAtkNode {
  // Must stay the first member: GObject casts the same pointer between the parent and derived
  // structs.
  AtkObject parent;
  KeldAccessibleNode node;  // null once the window is gone
  // Owned by the object: replaced at each name query and freed in finalize.
  gchar* name;              // the last name handed out
};
struct KeldAtkNodeClass {
  AtkObjectClass parent_class;
};

// A top-level window: a node that also sends the window events.
struct KeldAtkWindow {
  // Embedding the node struct lets AsNode and the node's methods work on windows unchanged.
  KeldAtkNode parent;
};
struct KeldAtkWindowClass {
  KeldAtkNodeClass parent_class;
};

// The application.
struct KeldAtkRoot {
  AtkObject parent;
};
struct KeldAtkRootClass {
  AtkObjectClass parent_class;
};

static void keld_atk_node_component_init(AtkComponentIface* iface);
static void keld_atk_node_action_init(AtkActionIface* iface);
// Nothing to fill in: the interface is implemented for its signals, such as "create" and
// "activate", which can then be emitted on these objects.
static void keld_atk_window_window_init(AtkWindowIface* iface) { (void)iface; }

// The macro also defines keld_atk_node_parent_class, which finalize and ref_state_set use to chain
// up.
G_DEFINE_TYPE_WITH_CODE(KeldAtkNode, keld_atk_node, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, keld_atk_node_component_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, keld_atk_node_action_init))
G_DEFINE_TYPE_WITH_CODE(KeldAtkWindow, keld_atk_window, keld_atk_node_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, keld_atk_window_window_init))
G_DEFINE_TYPE(KeldAtkRoot, keld_atk_root, ATK_TYPE_OBJECT)

static KeldAtkNode* AsNode(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_TYPE(object, keld_atk_node_get_type())
             ? G_TYPE_CHECK_INSTANCE_CAST(object, keld_atk_node_get_type(), KeldAtkNode)
             : nullptr;
}
// Null means either an object of another type or a node whose window is gone, so callers need one
// check for both.
static KeldAccessibleNode NodeOf(gpointer object) {
  KeldAtkNode* n = AsNode(object);
  return n ? n->node : nullptr;
}

static void keld_atk_node_init(KeldAtkNode* self) {
  self->node = nullptr;
  self->name = nullptr;
}

// The name is still null if nobody asked for it, which g_free accepts. Chaining up comes last, as
// the parent class finishes the teardown.
static void keld_atk_node_finalize(GObject* object) {
  g_free(AsNode(object)->name);
  G_OBJECT_CLASS(keld_atk_node_parent_class)->finalize(object);
}

// Asks the host twice, first for the length and then for the text: a length of 5 gives a 6-byte
// buffer, with room for the terminator. The result belongs to the object and lasts only until the
// next name query or finalize, so callers must not free it.
static const gchar* keld_atk_node_get_name(AtkObject* object) {
  KeldAtkNode* self = AsNode(object);
  if (!self->node) return "";
  int length = Host().name(self->node, nullptr, 0);
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  Host().name(self->node, buffer.data(), static_cast<int>(buffer.size()));
  g_free(self->name);
  self->name = g_strdup(buffer.data());
  return self->name;
}

static gint keld_atk_node_get_n_children(AtkObject* object) {
  KeldAccessibleNode node = NodeOf(object);
  return node ? Host().childCount(node) : 0;
}

// The caller receives its own reference, hence the g_object_ref; the registry's reference stays
// untouched.
static AtkObject* keld_atk_node_ref_child(AtkObject* object, gint index) {
  KeldAccessibleNode node = NodeOf(object);
  KeldAccessibleNode child = node ? Host().child(node, index) : nullptr;
  return child ? ATK_OBJECT(g_object_ref(keld::atk::ObjectOf(child))) : nullptr;
}

static gint keld_atk_node_get_index_in_parent(AtkObject* object) {
  KeldAccessibleNode node = NodeOf(object);
  return node ? Host().indexInParent(node) : -1;
}

// The parent class supplies a new set that the caller will own. A gone node reports DEFUNCT and
// returns before the host is asked about a dead handle.
static AtkStateSet* keld_atk_node_ref_state_set(AtkObject* object) {
  AtkStateSet* set = ATK_OBJECT_CLASS(keld_atk_node_parent_class)->ref_state_set(object);
  KeldAccessibleNode node = NodeOf(object);
  if (!node) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  unsigned states = Host().states(node);
  // One host flag yields two ATK states here, and likewise for enabled below.
  if (states & KELD_STATE_VISIBLE) {
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  if (states & KELD_STATE_ENABLED) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  if (states & KELD_STATE_FOCUSABLE) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  if (states & KELD_STATE_FOCUSED) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  if (states & KELD_STATE_ACTIVE) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  return set;
}

static void keld_atk_node_class_init(KeldAtkNodeClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = keld_atk_node_finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = keld_atk_node_get_name;
  atk->get_n_children = keld_atk_node_get_n_children;
  atk->ref_child = keld_atk_node_ref_child;
  atk->get_index_in_parent = keld_atk_node_get_index_in_parent;
  atk->ref_state_set = keld_atk_node_ref_state_set;
}

static void keld_atk_window_init(KeldAtkWindow* self) { (void)self; }
static void keld_atk_window_class_init(KeldAtkWindowClass* klass) { (void)klass; }

// A gone node reports zeros, and any output pointer may be null. For window coordinates the
// top-level's origin is subtracted: a control at (130, 90) in a window at (100, 50) gives (30,
// 40), its size unchanged.
static void keld_atk_node_get_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                                      AtkCoordType type) {
  KeldAccessibleNode node = NodeOf(component);
  int nx = 0, ny = 0, nw = 0, nh = 0;
  if (node) Host().extents(node, &nx, &ny, &nw, &nh);
  if (type == ATK_XY_WINDOW && node) {
    // Climbs to the ancestor without a parent; a top-level node stops at itself and so reports (0,
    // 0).
    KeldAccessibleNode top = node;
    while (Host().parent(top)) top = Host().parent(top);
    int tx = 0, ty = 0, tw = 0, th = 0;
    Host().extents(top, &tx, &ty, &tw, &th);
    nx -= tx;
    ny -= ty;
  }
  if (x) *x = nx;
  if (y) *y = ny;
  if (width) *width = nw;
  if (height) *height = nh;
}

static gboolean keld_atk_node_grab_focus(AtkComponent* component) {
  KeldAccessibleNode node = NodeOf(component);
  return node && Host().grabFocus(node) ? TRUE : FALSE;
}

static void keld_atk_node_component_init(AtkComponentIface* iface) {
  iface->get_extents = keld_atk_node_get_extents;
  iface->grab_focus = keld_atk_node_grab_focus;
}

// Gate for the three action functions: once it returns true the node is known to be non-null.
static bool HasAction(AtkAction* action) {
  KeldAccessibleNode node = NodeOf(action);
  if (!node) return false;
  int role = Host().role(node);
  return role == KELD_ROLE_LINK || role == KELD_ROLE_PUSH_BUTTON;
}

static gint keld_atk_node_get_n_actions(AtkAction* action) { return HasAction(action) ? 1 : 0; }

static gboolean keld_atk_node_do_action(AtkAction* action, gint index) {
  // The order matters: HasAction has to pass before the handle goes to doAction.
  return index == 0 && HasAction(action) && Host().doAction(NodeOf(action)) ? TRUE : FALSE;
}

// A link jumps to its page, a button is clicked, as GTK names them.
static const gchar* keld_atk_node_get_action_name(AtkAction* action, gint index) {
  if (index != 0 || !HasAction(action)) return nullptr;
  return Host().role(NodeOf(action)) == KELD_ROLE_LINK ? "jump" : "click";
}

static void keld_atk_node_action_init(AtkActionIface* iface) {
  iface->get_n_actions = keld_atk_node_get_n_actions;
  iface->do_action = keld_atk_node_do_action;
  iface->get_name = keld_atk_node_get_action_name;
  iface->get_localized_name = keld_atk_node_get_action_name;
}

static void keld_atk_root_init(KeldAtkRoot* self) { (void)self; }

static const gchar* keld_atk_root_get_name(AtkObject* object) {
  (void)object;
  return Host().applicationName;
}

// Starts with room for 8 handles. If the host reports more, say 11, the vector grows to 11 and the
// host is asked again. The last resize trims to the count returned, and a negative count becomes
// an empty list.
static std::vector<KeldAccessibleNode> TopLevels() {
  std::vector<KeldAccessibleNode> nodes(8);
  int n = Host().topLevels(nodes.data(), static_cast<int>(nodes.size()));
  if (n > static_cast<int>(nodes.size())) {
    nodes.resize(static_cast<std::size_t>(n));
    n = Host().topLevels(nodes.data(), n);
  }
  nodes.resize(static_cast<std::size_t>(std::max(n, 0)));
  return nodes;
}

static gint keld_atk_root_get_n_children(AtkObject* object) {
  (void)object;
  return static_cast<gint>(TopLevels().size());
}

static AtkObject* keld_atk_root_ref_child(AtkObject* object, gint index) {
  (void)object;
  std::vector<KeldAccessibleNode> tops = TopLevels();
  // Checked against a fresh list, so an index that went stale when a window closed returns null.
  if (index < 0 || static_cast<std::size_t>(index) >= tops.size()) return nullptr;
  return ATK_OBJECT(g_object_ref(keld::atk::ObjectOf(tops[static_cast<std::size_t>(index)])));
}

static void keld_atk_root_class_init(KeldAtkRootClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = keld_atk_root_get_name;
  atk->get_n_children = keld_atk_root_get_n_children;
  atk->ref_child = keld_atk_root_ref_child;
}

}  // extern "C"

namespace keld::atk {

AtkObject* Root() {
  // Made once, on first use, and never released, so the pointer stays valid for the life of the
  // process.
  static AtkObject* root = [] {
    AtkObject* object = ATK_OBJECT(g_object_new(keld_atk_root_get_type(), nullptr));
    atk_object_initialize(object, nullptr);
    object->role = ATK_ROLE_APPLICATION;
    return object;
  }();
  return root;
}

// Does not create anything, so a change to a node nobody has asked about costs no new object.
AtkObject* ExistingObjectOf(KeldAccessibleNode node) {
  auto found = g_objects.find(node);
  return found == g_objects.end() ? nullptr : found->second;
}

// Returns a borrowed pointer; callers that hand it on take their own reference. A node without a
// parent becomes a window object, which can send window signals.
AtkObject* ObjectOf(KeldAccessibleNode node) {
  if (AtkObject* existing = ExistingObjectOf(node)) return existing;
  KeldAccessibleNode parent = Host().parent(node);
  GType type = parent ? keld_atk_node_get_type() : keld_atk_window_get_type();
  AtkObject* object = ATK_OBJECT(g_object_new(type, nullptr));
  AsNode(object)->node = node;
  atk_object_initialize(object, nullptr);
  switch (Host().role(node)) {
    case KELD_ROLE_DIALOG: object->role = ATK_ROLE_DIALOG; break;
    case KELD_ROLE_FRAME: object->role = ATK_ROLE_FRAME; break;
    case KELD_ROLE_LABEL: object->role = ATK_ROLE_LABEL; break;
    case KELD_ROLE_LINK: object->role = ATK_ROLE_LINK; break;
    case KELD_ROLE_PUSH_BUTTON: object->role = ATK_ROLE_PUSH_BUTTON; break;
    case KELD_ROLE_PANEL: object->role = ATK_ROLE_PANEL; break;
    default: object->role = ATK_ROLE_UNKNOWN; break;
  }
  // Registered before the parent is set: that step notifies listeners, and a lookup of this node
  // from there must find this object, not make a second one.
  g_objects[node] = object;
  // Recurses upwards, so asking for a control in a dialog also makes the dialog's object, whose
  // parent is Root(). ATK keeps a reference to the parent.
  atk_object_set_parent(object, parent ? ObjectOf(parent) : Root());
  return object;
}

void Forget(KeldAccessibleNode node) {
  AtkObject* object = ExistingObjectOf(node);
  if (!object) return;
  // Removed before the notification, so a lookup made by a listener cannot find the dying object,
  // and a later reuse of the handle value gets a new one.
  g_objects.erase(node);
  // Cleared before the notification, so listeners that query the state already see DEFUNCT.
  AsNode(object)->node = nullptr;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  // Last, because this may free the object. If someone else still holds a reference, it lives on
  // with a null node.
  g_object_unref(object);
}

}  // namespace keld::atk
