# A GTK3 window with a text entry and an XEMBED socket, playing a real embedder.
# Prints "<socket xid> <toplevel xid>", then obeys one command per line on stdin:
# "entry" moves the keyboard focus to the entry, "quit" ends; each is answered "ok".
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, GLib, Gtk  # noqa: E402,F401

win = Gtk.Window(title="socket host")
win.set_default_size(400, 300)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
entry = Gtk.Entry()
socket = Gtk.Socket()
socket.set_size_request(300, 158)
box.pack_start(entry, False, False, 0)
box.pack_start(socket, True, True, 0)
win.add(box)
win.show_all()
print(socket.get_id(), win.get_window().get_xid(), flush=True)


def on_command(source, condition):
    line = sys.stdin.readline().strip()
    if line == "entry":
        entry.grab_focus()
    elif line in ("", "quit"):
        Gtk.main_quit()
        return False
    print("ok", flush=True)
    return True


GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_command)
Gtk.main()
