#!/usr/bin/python3
"""The library's windows as a screen reader sees them: under a private Xvfb, a
private session bus and the desktop's accessibility bus (at-spi2-core), an AT-SPI
client reads each window's tree, acts on links and buttons and follows the
focus. A GTK dialog read the same way keeps the harness honest.

Usage: atspi_test.py KELDHOST BUILD_DIR [unittest arguments]
Exits 77 (skipped) when the tools or the bus are not there."""

import datetime
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

KELDHOST = sys.argv[1] if len(sys.argv) > 1 else ""
BUILD_DIR = sys.argv[2] if len(sys.argv) > 2 else ""
PLUGIN = os.path.join(BUILD_DIR, "libOstrelKeldAtk.so")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ACCESSIBILITY_LIBRARIES = ("libatk-1.0", "libatk-bridge-2.0", "libatspi", "libOstrelKeldAtk")

GTK_DIALOG = r"""
import sys, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
window = Gtk.Window(title="Harness dialog")
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
box.add(Gtk.Label(label="All rights reserved."))
button = Gtk.Button(label="Close")
button.connect("clicked", lambda *_: (print("clicked", flush=True), Gtk.main_quit()))
box.add(button)
window.add(box)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
"""


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(77)


def missing_tools():
    for tool in ("Xvfb", "dbus-daemon", "gdbus", "xdotool"):
        if not shutil.which(tool):
            return tool + " is not installed (tools/install-deps.sh test)"
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return "at-spi2-core's bus launcher is not installed (tools/install-deps.sh test)"
    if not os.path.exists(PLUGIN):
        return "the accessibility plugin was not built (ATK and atk-bridge development files)"
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        gi.require_version("Gtk", "3.0")
    except (ImportError, ValueError) as error:
        return "python3-gi with Atspi and Gtk is needed: %s" % error
    return None


class Desktop:
    """Xvfb, a session bus and its accessibility bus, for this run only."""

    def __init__(self):
        self.processes = []
        self.tree = tempfile.mkdtemp(prefix="keld-atspi-")

    def start(self):
        for folder in ("appdata", "common", "documents", "home", "bin"):
            os.makedirs(os.path.join(self.tree, folder), exist_ok=True)
        os.environ.update(KELD_COMMON_APPDATA=self.path("appdata"), KELD_COMMON_FILES=self.path("common"),
                          KELD_DOCUMENTS=self.path("documents"), HOME=self.path("home"),
                          XDG_CONFIG_HOME=self.path("home/.config"))
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(xvfb)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            return "Xvfb did not start"
        os.environ["DISPLAY"] = ":" + number
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
        self.processes.append(bus)
        address = bus.stdout.readline().strip()
        if not address:
            return "the session bus did not start"
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        for name in ("AT_SPI_BUS_ADDRESS", "NO_AT_BRIDGE", "GTK_A11Y", "KELD_ACCESSIBILITY", "LD_DEBUG"):
            os.environ.pop(name, None)
        launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], stderr=subprocess.DEVNULL)
        self.processes.append(launcher)
        for _ in range(100):
            if self.set_enabled(True):
                break
            time.sleep(0.05)
        else:
            return "the accessibility bus did not start"
        # The page opener records what it is asked to open.
        opener = self.path("bin/xdg-open")
        with open(opener, "w") as script:
            script.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\n" % self.path("opened.txt"))
        os.chmod(opener, 0o755)
        os.environ["PATH"] = self.path("bin") + os.pathsep + os.environ["PATH"]
        return None

    def path(self, name):
        return os.path.join(self.tree, name)

    def set_enabled(self, on):
        return subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                               "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                               "<%s>" % ("true" if on else "false")], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def opened(self):
        try:
            with open(self.path("opened.txt")) as record:
                return record.read().splitlines()
        except FileNotFoundError:
            return []

    def stop(self):
        for process in reversed(self.processes):
            process.terminate()
            process.wait()
        shutil.rmtree(self.tree, ignore_errors=True)


DESKTOP = None


def Atspi():
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi as module
    return module


def until(condition, seconds=10.0):
    """condition() once it is true, pumping the client's events meanwhile; None at the bound."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return None


def application(name):
    desktop = Atspi().get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name and app.get_child_count() > 0:
            return app
    return None


def window_named(app_name, window_name):
    def find():
        app = application(app_name)
        if not app:
            return None
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None and window.get_name() == window_name:
                return window
        return None
    return until(find)


def describe(node):
    """(role, name, action names, states) of a node."""
    Atspi_ = Atspi()
    actions = []
    action = node.get_action_iface() if hasattr(node, "get_action_iface") else None
    if action is not None:
        actions = [action.get_action_name(i) for i in range(action.get_n_actions())]
    states = node.get_state_set()
    flags = {flag for flag, state in (("focusable", Atspi_.StateType.FOCUSABLE), ("focused", Atspi_.StateType.FOCUSED),
                                      ("showing", Atspi_.StateType.SHOWING)) if states.contains(state)}
    return node.get_role_name(), node.get_name(), actions, flags


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def child_named(node, name):
    for child in children(node):
        if child.get_name() == name:
            return child
    return None


def do_action(node):
    action = node.get_action_iface()
    return action.do_action(0)


def loaded_libraries(loader_log):
    files = []
    for line in loader_log.splitlines():
        at = line.find("file=")
        if at >= 0:
            files.append(os.path.basename(line[at + 5:].split()[0]))
    return files


class FocusEvents:
    """The focused-state events of the bus."""

    def __init__(self):
        self.focused = []
        self.listener = Atspi().EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        if event.detail1 == 1:
            self.focused.append(event.source.get_name())

    def close(self):
        self.listener.deregister("object:state-changed:focused")


def keldhost(*args, program=None, **kwargs):
    return subprocess.Popen([program or KELDHOST, "--app", "Brakvell"] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, **kwargs)


def finish(process, seconds=10):
    try:
        out, err = process.communicate(timeout=seconds)
        return process.returncode, out, err
    except subprocess.TimeoutExpired:
        process.kill()
        out, err = process.communicate()
        return None, out, err


class GtkHarness(unittest.TestCase):
    """What a toolkit dialog shows the same client."""

    def test_a_gtk_dialog_shows_its_label_and_button_and_is_clicked_through_its_action(self):
        dialog = subprocess.Popen([sys.executable, "-c", GTK_DIALOG], stdout=subprocess.PIPE, text=True)
        try:
            window = window_named("-c", "Harness dialog") or window_named("python3", "Harness dialog")
            self.assertIsNotNone(window, "the GTK dialog is not on the bus")
            self.assertEqual(window.get_role_name(), "frame")
            nodes = []
            stack = [window]
            while stack:
                node = stack.pop()
                nodes.append(node)
                stack.extend(children(node))
            described = [describe(n)[:3] for n in nodes]
            self.assertIn(("label", "All rights reserved.", []), described)
            button = next(n for n in nodes if n.get_role_name() == "push button")
            self.assertEqual(describe(button)[:3], ("push button", "Close", ["click"]))
            self.assertTrue(do_action(button))
            self.assertEqual(dialog.stdout.readline().strip(), "clicked")
            self.assertEqual(dialog.wait(timeout=10), 0)
        finally:
            if dialog.poll() is None:
                dialog.kill()
            dialog.wait()
            dialog.stdout.close()


class AboutBox(unittest.TestCase):

    def setUp(self):
        self.host = keldhost("about")
        self.window = window_named("keldhost", "About Brakvell")

    def tearDown(self):
        if self.host.poll() is None:
            self.host.kill()
        self.host.communicate()

    def test_the_about_box_shows_its_texts_link_and_buttons(self):
        self.assertIsNotNone(self.window, "the about box is not on the bus")
        self.assertEqual(self.window.get_role_name(), "dialog")
        described = [describe(c) for c in children(self.window)]
        by_name = {d[1]: d for d in described}
        year = datetime.date.today().year
        for text in ("V.O.R.N. Brakvell\u2122 Version Not Found", "All rights reserved.", "5.2.1.0"):
            self.assertIn(text, by_name, described)
            self.assertEqual(by_name[text][:3], ("label", text, []))
        self.assertTrue(any(d[0] == "label" and d[1].startswith("Copyright") and str(year) in d[1] for d in described),
                        described)
        self.assertEqual(by_name["ostrelkeld.example"][:3], ("link", "ostrelkeld.example", ["jump"]))
        for button in ("Technical Library", "Training", "Support", "[X]"):
            self.assertEqual(by_name[button][:3], ("push button", button, ["click"]))
            self.assertIn("focusable", by_name[button][3])
        # The box opens on its first button.
        self.assertIn("focused", by_name["Technical Library"][3])
        self.assertEqual([d[1] for d in described if "focused" in d[3]], ["Technical Library"])

    def test_the_link_and_a_button_open_their_pages_and_close_ends_the_box(self):
        self.assertIsNotNone(self.window, "the about box is not on the bus")
        link = child_named(self.window, "ostrelkeld.example")
        self.assertTrue(do_action(link))
        self.assertTrue(until(lambda: DESKTOP.opened()), "the link opened nothing")
        # As a click opens it: the web host with its scheme.
        self.assertEqual(DESKTOP.opened(), ["http://www.ostrelkeld.example"])
        self.assertTrue(do_action(child_named(self.window, "Training")))
        self.assertTrue(until(lambda: len(DESKTOP.opened()) == 2), DESKTOP.opened())
        self.assertEqual(DESKTOP.opened()[1], "http://www.ostrelkeld.example/courses/index.asp")
        self.assertTrue(do_action(child_named(self.window, "[X]")))
        code, _, err = finish(self.host)
        self.assertEqual(code, 0, err)

    def test_tab_moves_the_focus_and_the_bus_says_so(self):
        self.assertIsNotNone(self.window, "the about box is not on the bus")
        events = FocusEvents()
        try:
            order = [c.get_name() for c in children(self.window) if "focusable" in describe(c)[3]]
            start = order.index("Technical Library")
            expected = order[(start + 1) % len(order)]
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            self.assertTrue(until(lambda: expected in events.focused), "no focus event for %s: %s" % (expected, events.focused))
            self.assertIn("focused", describe(child_named(self.window, expected))[3])
            self.assertNotIn("focused", describe(child_named(self.window, "Technical Library"))[3])
        finally:
            events.close()


class WebSite(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"9.0.0.0\n" if self.path == "/SW/BRAKVELL.txt" else b""
        self.send_response(200 if body else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def today():
    return (datetime.date.today() - datetime.date(1899, 12, 30)).days


class NewVersionWindow(unittest.TestCase):

    def setUp(self):
        self.site = http.server.HTTPServer(("127.0.0.1", 0), WebSite)
        threading.Thread(target=self.site.serve_forever, daemon=True).start()
        os.environ["KELD_WEB_BASE_URL"] = "http://127.0.0.1:%d/" % self.site.server_port
        os.environ["no_proxy"] = "127.0.0.1"
        subprocess.run([KELDHOST, "--app", "Brakvell", "set", "W0", ""], check=True, stdout=subprocess.DEVNULL)
        self.host = keldhost("startup")

    def tearDown(self):
        if self.host.poll() is None:
            self.host.kill()
        self.host.communicate()
        self.site.shutdown()
        self.site.server_close()

    def test_the_window_reads_out_and_remind_me_later_acts(self):
        window = window_named("keldhost", "New version of Brakvell")
        self.assertIsNotNone(window, "the new-version window is not on the bus")
        self.assertEqual(window.get_role_name(), "dialog")
        described = {d[1]: d for d in (describe(c) for c in children(window))}
        self.assertEqual(described["A new version (9.0.0.0) is available."][:3],
                         ("label", "A new version (9.0.0.0) is available.", []))
        for button in ("Remind Me Later", "Go to Download Page", "[X]"):
            self.assertEqual(described[button][:3], ("push button", button, ["click"]))
        self.assertIn("focused", described["Remind Me Later"][3])
        before = today()
        self.assertTrue(do_action(child_named(window, "Remind Me Later")))
        code, _, err = finish(self.host)
        self.assertEqual(code, 0, err)
        w0 = subprocess.run([KELDHOST, "--app", "Brakvell", "get", "W0"], capture_output=True, text=True).stdout.strip()
        self.assertIn(w0, (str(before + 30), str(today() + 30)))


class AssistiveTechnologyOff(unittest.TestCase):
    """Off, no accessibility library is loaded; on, they are."""

    def loaded_with(self, enabled, extra_env=None):
        self.assertTrue(DESKTOP.set_enabled(enabled))
        env = dict(os.environ, LD_DEBUG="files")
        env.update(extra_env or {})
        host = keldhost("about", env=env)
        try:
            # The box is on the screen (and would be on the bus) before it is closed.
            shown = until(lambda: subprocess.run(["xdotool", "search", "--name", "About Brakvell"],
                                                 stdout=subprocess.DEVNULL).returncode == 0)
            self.assertTrue(shown, "the about box did not show")
            subprocess.run(["xdotool", "key", "Escape"], check=True)
            code, _, err = finish(host)
            self.assertEqual(code, 0, err[-2000:])
        finally:
            if host.poll() is None:
                host.kill()
        return [f for f in loaded_libraries(err) if f.startswith(ACCESSIBILITY_LIBRARIES)]

    def tearDown(self):
        DESKTOP.set_enabled(True)

    def test_only_when_the_desktop_says_so_are_the_accessibility_libraries_loaded(self):
        self.assertEqual(self.loaded_with(False), [])
        self.assertEqual(self.loaded_with(True, {"NO_AT_BRIDGE": "1"}), [])
        self.assertEqual(self.loaded_with(True, {"GTK_A11Y": "none"}), [])
        on = self.loaded_with(True)
        for library in ("libOstrelKeldAtk", "libatk-1.0", "libatk-bridge-2.0"):
            self.assertTrue(any(f.startswith(library) for f in on), "%s not loaded: %s" % (library, on))


class Installed(unittest.TestCase):
    """The library and its plugin installed under a prefix of their own, as a
    package puts them under another prefix than the build's."""

    def test_the_installed_program_is_read_through_the_installed_plugin(self):
        prefix = DESKTOP.path("prefix")
        for component in ("library", "accessibility"):
            installed = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix, "--component", component],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(installed.returncode, 0, installed.stdout)
        host = keldhost("about", program=os.path.join(prefix, "bin", "keldhost"))
        try:
            self.assertIsNotNone(window_named("keldhost", "About Brakvell"), "the installed about box is not on the bus")
        finally:
            host.kill()
            host.communicate()


def main():
    reason = missing_tools()
    if reason:
        skip(reason)
    global DESKTOP
    DESKTOP = Desktop()
    reason = DESKTOP.start()
    if reason:
        DESKTOP.stop()
        skip(reason)
    try:
        Atspi().init()
        program = unittest.main(argv=[sys.argv[0]] + sys.argv[3:], exit=False, verbosity=2)
        ok = program.result.wasSuccessful()
    finally:
        DESKTOP.stop()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
