"""Pings a window as a window manager does (_NET_WM_PING) every 100 ms, on the X server of
$DISPLAY, and prints the longest wait for an answer, in ms, once SECONDS have passed or a
FLAG_FILE appears.

  ping_window.py WINDOW SECONDS FLAG_FILE

A ping still unanswered at the end counts for as long as it has waited.
"""
import os
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main(window_id, seconds, flag):
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.StructureNotifyMask)
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    ping = d.intern_atom("_NET_WM_PING")
    sent = {}
    longest = 0
    serial = 1
    end = time.monotonic() + seconds
    next_ping = 0.0
    while time.monotonic() < end and not os.path.exists(flag):
        now = time.monotonic()
        if now >= next_ping:
            window.send_event(event.ClientMessage(window=window, client_type=protocols,
                                                  data=(32, [ping, serial, window_id, 0, 0])))
            d.flush()
            sent[serial] = now
            serial += 1
            next_ping = now + 0.1
        select.select([d], [], [], 0.02)
        while d.pending_events():
            e = d.next_event()
            if e.type == X.ClientMessage and e.client_type == protocols:
                stamp = e.data[1][1]
                if stamp in sent:
                    longest = max(longest, time.monotonic() - sent.pop(stamp))
    now = time.monotonic()
    for start in sent.values():
        longest = max(longest, now - start)
    print(int(longest * 1000), flush=True)


if __name__ == "__main__":
    main(int(sys.argv[1], 0), float(sys.argv[2]), sys.argv[3])
