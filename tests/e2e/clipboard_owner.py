"""Clipboard owners of the end-to-end tests' own, on the X server of $DISPLAY.

  clipboard_owner.py silent          takes the clipboard and never answers any request
  clipboard_owner.py listing N       answers the list of formats with N picture types, then
                                     never sends the data of any of them
  clipboard_owner.py dying           lists a PNG, starts sending 100 MB of it in pieces (INCR)
                                     and ends before the first piece
  clipboard_owner.py close WINDOW    asks the window to close, as a window manager's close
                                     button does (WM_DELETE_WINDOW), and exits

The owners print "owning" once they hold the clipboard, then run until killed.
"""
import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def take_clipboard(d):
    window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    clipboard = d.intern_atom("CLIPBOARD")
    window.set_selection_owner(clipboard, X.CurrentTime)
    d.sync()
    if d.get_selection_owner(clipboard) != window:
        sys.exit("could not take the clipboard")
    print("owning", flush=True)
    return window


def answer_targets(d, request, types):
    targets = d.intern_atom("TARGETS")
    atoms = [targets] + [d.intern_atom(t) for t in types]
    request.requestor.change_property(request.property, Xatom.ATOM, 32, atoms)
    notify(d, request)


def notify(d, request):
    request.requestor.send_event(event.SelectionNotify(
        time=request.time, requestor=request.requestor, selection=request.selection,
        target=request.target, property=request.property))
    d.flush()


def own(types, dies_sending=False):
    d = display.Display()
    take_clipboard(d)
    targets = d.intern_atom("TARGETS")
    while True:
        request = d.next_event()
        if request.type != X.SelectionRequest or not types:
            continue
        if request.target == targets:
            answer_targets(d, request, types)
        elif dies_sending:
            incr = d.intern_atom("INCR")
            request.requestor.change_property(request.property, incr, 32, [100 << 20])
            notify(d, request)
            d.close()
            sys.exit(0)


def close(window_id):
    d = display.Display()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime,
                                             0, 0, 0]))
    window.send_event(message)
    d.flush()


if __name__ == "__main__":
    if sys.argv[1] == "silent":
        own([])
    elif sys.argv[1] == "listing":
        count = int(sys.argv[2])
        picture_types = ["image/png", "image/bmp", "image/jpeg", "image/tiff", "image/x-ico",
                         "image/gif", "image/webp", "image/x-portable-pixmap", "image/x-tga",
                         "image/x-xbitmap", "image/x-xpixmap", "image/svg+xml"]
        own(picture_types[:count])
    elif sys.argv[1] == "dying":
        own(["image/png"], dies_sending=True)
    elif sys.argv[1] == "close":
        close(int(sys.argv[2], 0))
