"""A file manager's part in a drag: a window of 200 x 100 pixels at the place given whose one
button drags the file given, as text/uri-list, to wherever the pointer lets it go (GTK 3, X11).
Usage: file_drag_source.py FILE X Y; prints "ready" once the window shows."""

import sys
import urllib.parse

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

uri = "file://" + urllib.parse.quote(sys.argv[1])
window = Gtk.Window(title="drag source")
window.set_default_size(200, 100)
window.move(int(sys.argv[2]), int(sys.argv[3]))
button = Gtk.Button(label="drag me")
button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
button.drag_source_add_uri_targets()
button.connect("drag-data-get", lambda widget, context, data, info, time: data.set_uris([uri]))
window.add(button)
window.connect("destroy", Gtk.main_quit)
window.connect("map-event", lambda *arguments: print("ready", flush=True))
window.show_all()
Gtk.main()
