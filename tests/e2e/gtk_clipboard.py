"""A real GTK application's clipboard: puts the picture file given on the clipboard with
Gtk.Clipboard.set_image, which offers a dozen picture types, each made when asked for, prints
"owning" and serves the clipboard until killed."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GdkPixbuf, Gtk  # noqa: E402

picture = GdkPixbuf.Pixbuf.new_from_file(sys.argv[1])
clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
clipboard.set_image(picture)
print("owning", flush=True)
Gtk.main()
