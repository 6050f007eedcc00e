/*
 * Asks the session bus whether assistive technology is in use. The bus address is found first,
 * then libdbus is loaded and its functions are reached through one shared table, which must be
 * filled before a property can be queried. A short-lived connection carries the queries and is
 * closed again, and a failure at any step counts as no.
 */
#include "platform/gui/x11/AccessibilityStatus.h"

#include "platform/classlib/LibraryLoader.h"

#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace keld::gui {

namespace {

// One list serves both the table's members and their lookup, so a function added here gets both. T
// is handed through to X: unused for the declarations, the table itself for the lookup.
#define KELD_DBUS_FUNCTIONS(X, T)                  \
  X(T, dbus_error_init)                            \
  X(T, dbus_error_free)                            \
  X(T, dbus_connection_open_private)               \
  X(T, dbus_bus_register)                          \
  X(T, dbus_connection_close)                      \
  X(T, dbus_connection_unref)                      \
  X(T, dbus_message_new_method_call)               \
  X(T, dbus_message_append_args)                   \
  X(T, dbus_message_unref)                         \
  X(T, dbus_connection_send_with_reply_and_block)  \
  X(T, dbus_message_iter_init)                     \
  X(T, dbus_message_iter_get_arg_type)             \
  X(T, dbus_message_iter_recurse)                  \
  X(T, dbus_message_iter_get_basic)

struct DbusFunctionTable {
  KELD_DBUS_FUNCTIONS(KELD_DECLARE_PROC, unused)
};
DbusFunctionTable g_dbus;
void FillDbus(ProcFinder& find) { KELD_DBUS_FUNCTIONS(KELD_FIND_PROC, g_dbus) }

// The session bus's address; libdbus would otherwise start a bus of its own.
std::string SessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    // With XDG_RUNTIME_DIR at /run/user/1000 this gives unix:path=/run/user/1000/bus, but only if
    // that path exists.
    std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) == 0) return "unix:path=" + socket;
  }
  return "";
}

// A missing reply, an error or an answer of another type all read as false. Each call may block
// for its full 1500 ms, so two unanswered ones take about 3 seconds.
bool Property(DBusConnection* bus, const char* name) {
  DBusMessage* call = g_dbus.dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                          "org.freedesktop.DBus.Properties", "Get");
  if (!call) return false;
  const char* interface = "org.a11y.Status";
  g_dbus.dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  DBusError error;
  g_dbus.dbus_error_init(&error);
  // A desktop answers at once; a bus that hangs must not hold up the first window long.
  DBusMessage* reply = g_dbus.dbus_connection_send_with_reply_and_block(bus, call, 1500, &error);
  g_dbus.dbus_message_unref(call);
  g_dbus.dbus_error_free(&error);
  if (!reply) return false;
  bool on = false;
  DBusMessageIter iter, value;
  // Get wraps its result in a variant, so a second iterator has to step inside it.
  if (g_dbus.dbus_message_iter_init(reply, &iter) && g_dbus.dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_VARIANT) {
    g_dbus.dbus_message_iter_recurse(&iter, &value);
    if (g_dbus.dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
      // libdbus writes a four-byte dbus_bool_t here, more than a C++ bool need hold.
      dbus_bool_t flag = FALSE;
      g_dbus.dbus_message_iter_get_basic(&value, &flag);
      on = flag != FALSE;
    }
  }
  g_dbus.dbus_message_unref(reply);
  return on;
}

}  // namespace

bool AccessibilityBusEnabled() {
  std::string address = SessionBusAddress();
  if (address.empty()) return false;
  static OnDemandLibrary dbus(KELD_DBUS_SONAME, FillDbus);
  if (!dbus.Load()) return false;
  DBusError error;
  g_dbus.dbus_error_init(&error);
  // A private connection is ours alone to close; libdbus forbids closing a shared one.
  DBusConnection* bus = g_dbus.dbus_connection_open_private(address.c_str(), &error);
  bool on = false;
  // The bus routes no method calls before registration. The second property is asked only when the
  // first gives false.
  if (bus && g_dbus.dbus_bus_register(bus, &error))
    on = Property(bus, "IsEnabled") || Property(bus, "ScreenReaderEnabled");
  if (bus) {
    // A private connection must be closed before its last reference goes.
    g_dbus.dbus_connection_close(bus);
    g_dbus.dbus_connection_unref(bus);
  }
  g_dbus.dbus_error_free(&error);
  return on;
}

}  // namespace keld::gui
