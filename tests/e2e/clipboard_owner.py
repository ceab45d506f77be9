"""Clipboard owners of the end-to-end tests' own, on the X server of $DISPLAY.

  clipboard_owner.py silent          takes the clipboard and never answers any request
  clipboard_owner.py listing N       answers the list of formats with N picture types, then
                                     never sends the data of any of them
  clipboard_owner.py files           lists copied files (text/uri-list and GNOME's list), then
                                     never sends either
  clipboard_owner.py dying           lists a PNG, starts sending 100 MB of it in pieces (INCR)
                                     and ends before the first piece
  clipboard_owner.py close WINDOW    asks the window to close, as a window manager's close
                                     button does (WM_DELETE_WINDOW), and exits
  clipboard_owner.py targets repeated|distinct N PNG
                                     answers the list of formats with N atoms: image/png N
                                     times, or N distinct types and image/png last; answers
                                     image/png with the file PNG
  clipboard_owner.py numbers N       answers the list of formats with the N distinct 32-bit
                                     values 1 to N, in pieces (INCR), and nothing else
  clipboard_owner.py flood PNG MIB   lists a PNG, then sends the file PNG followed by zeros,
                                     MIB MiB in all, in pieces (INCR), as fast as it is asked

The owners print "owning" once they hold the clipboard, then run until killed.
"""
import itertools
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


# The largest piece one request carries without the BIG-REQUESTS extension, with room to spare.
PIECE = 192 * 1024


def send(d, request, kind, size, data):
    """Answers a request with data, in pieces (INCR) when it is larger than one request takes.
    `data` is bytes, or for 32-bit data a list; a flood's pieces come from a generator."""
    requestor = request.requestor
    if not callable(data) and len(data) * size // 8 <= PIECE:
        requestor.change_property(request.property, kind, size, data)
        notify(d, request)
        return
    pieces = data if callable(data) else lambda: (
        data[i:i + PIECE * 8 // size] for i in range(0, len(data), PIECE * 8 // size))
    requestor.change_attributes(event_mask=X.PropertyChangeMask)
    requestor.change_property(request.property, d.intern_atom("INCR"), 32, [PIECE])
    notify(d, request)
    for piece in itertools.chain(pieces(), [b"" if size == 8 else []]):
        while True:
            e = d.next_event()
            if (e.type == X.PropertyNotify and e.window == requestor and
                    e.atom == request.property and e.state == X.PropertyDelete):
                break
        requestor.change_property(request.property, kind, size, piece)
        d.flush()


def answer(types, payload):
    """Owns the clipboard: answers TARGETS with the atoms `types`, and image/png with
    `payload` (bytes, or a function giving the pieces)."""
    d = display.Display()
    take_clipboard(d)
    targets = d.intern_atom("TARGETS")
    png = d.intern_atom("image/png")
    while True:
        request = d.next_event()
        if request.type != X.SelectionRequest:
            continue
        if request.target == targets:
            send(d, request, Xatom.ATOM, 32, [targets] + types)
        elif request.target == png:
            send(d, request, png, 8, payload)


def targets(how, count, png_file):
    d = display.Display()
    png = d.intern_atom("image/png")
    if how == "repeated":
        types = [png] * count
    else:
        types = [d.intern_atom("application/x-tilvane-test-%d" % i) for i in range(count)] + [png]
    d.close()
    answer(types, open(png_file, "rb").read())


def flood(png_file, mib):
    picture = open(png_file, "rb").read()
    zeros = bytes(PIECE)

    def pieces():
        yield picture
        for _ in range((mib << 20) // PIECE):
            yield zeros
    d = display.Display()
    png = d.intern_atom("image/png")
    d.close()
    answer([png], pieces)


def numbers(count):
    per_piece = PIECE // 4

    def pieces():
        for first in range(1, count + 1, per_piece):
            yield list(range(first, min(first + per_piece, count + 1)))
    d = display.Display()
    take_clipboard(d)
    targets = d.intern_atom("TARGETS")
    while True:
        request = d.next_event()
        if request.type == X.SelectionRequest and request.target == targets:
            send(d, request, Xatom.ATOM, 32, pieces)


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
    elif sys.argv[1] == "files":
        own(["text/uri-list", "x-special/gnome-copied-files"])
    elif sys.argv[1] == "dying":
        own(["image/png"], dies_sending=True)
    elif sys.argv[1] == "close":
        close(int(sys.argv[2], 0))
    elif sys.argv[1] == "targets":
        targets(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif sys.argv[1] == "numbers":
        numbers(int(sys.argv[2]))
    elif sys.argv[1] == "flood":
        flood(sys.argv[2], int(sys.argv[3]))
