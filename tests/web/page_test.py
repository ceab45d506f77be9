"""The web edition in a real browser under Xvfb, used as a person uses the window: a picture put
on the X clipboard by xclip and pasted with Ctrl+V, the spinners stepped by keys, Convert and
Copy clicked, and the X clipboard's text compared byte for byte with tilvane-convert's for the
same picture and selection. Usage: page_test.py SITE_FOLDER TILVANE_CONVERT chromium|firefox"""

import functools
import http.server
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver import Browser, Marionette, system_keys  # noqa: E402

site, convert, browser_name = sys.argv[1], sys.argv[2], sys.argv[3]
work = tempfile.mkdtemp()
failures = []
passed = 0


def check(name, condition, detail=""):
    global passed
    if condition:
        passed += 1
        print(f"ok: {name}")
    else:
        failures.append(name)
        print(f"FAIL: {name} {detail}", file=sys.stderr)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def png(path, width, height, pixel, alpha=False):
    """A PNG whose pixel (x, y) is pixel(x, y): (r, g, b) or (r, g, b, a)."""
    channels = 4 if alpha else 3
    rows = b"".join(b"\0" + bytes(v for x in range(width) for v in pixel(x, y)[:channels])
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return path


# ---- the display, the page's server and the browser ----

display_read, display_write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_write), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp"], pass_fds=[display_write])
os.close(display_write)
display = ":" + os.read(display_read, 16).decode().strip()
environment = dict(os.environ, DISPLAY=display)

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


handler = functools.partial(QuietHandler, directory=site)
server = http.server.ThreadingHTTPServer(("127.0.0.1", free_port()), handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
address = f"http://127.0.0.1:{server.server_address[1]}/"

def start_chromium():
    port = free_port()
    process = subprocess.Popen(["chromedriver", f"--port={port}"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return process, Browser(f"http://127.0.0.1:{port}", {
        "browserName": "chrome",
        "goog:chromeOptions": {
            "binary": "/usr/bin/chromium",
            "args": ["--no-sandbox", "--no-first-run", "--password-store=basic",
                     "--window-size=800,640", f"--user-data-dir={work}/profile"],
        },
    })


def start_firefox():
    port = free_port()
    profile = f"{work}/profile"
    os.makedirs(profile)
    with open(f"{profile}/user.js", "w") as prefs:
        for name, value in {"marionette.port": port, "browser.shell.checkDefaultBrowser": False,
                            "datareporting.policy.dataSubmissionEnabled": False,
                            "toolkit.telemetry.reportingpolicy.firstRun": False,
                            "browser.aboutwelcome.enabled": False}.items():
            prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    process = subprocess.Popen(["firefox-esr", "--marionette", "--no-remote", "--profile",
                                profile, "--width", "800", "--height", "640"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return process, Marionette(port)


driver, browser = start_chromium() if browser_name == "chromium" else start_firefox()


def clipboard_picture(path):
    subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-i", path],
                   env=environment, check=True)


def clipboard_text():
    return subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=environment,
                          capture_output=True, check=True).stdout


def expected(picture, selection, comments=True):
    arguments = [convert, "--tiles", ",".join(map(str, selection)), picture]
    if not comments:
        arguments.insert(1, "--no-comments")
    return subprocess.run(arguments, capture_output=True, check=True).stdout


def selection_shown():
    return tuple(int(browser.run(f"return document.getElementById('{label}').textContent"))
                 for label in ("lblX", "lblY", "lblWidth", "lblHeight"))


def step(spinner, key, times):
    browser.keys(spinner, key * times)


UP, DOWN = "\ue013", "\ue015"

try:
    browser.open(address)
    check("the page gets ready", browser.wait_for("return document.body.dataset.ready === 'true'"))
    check("the whole grid selected at start", selection_shown() == (0, 0, 32, 16))
    check("focus on Paste at start",
          browser.run("return document.activeElement.id") == "cmdPaste")
    check("Convert and Copy disabled at start", browser.run(
        "return document.getElementById('cmdConvert').disabled &&"
        " document.getElementById('cmdCopy').disabled"))

    # A grey picture, the four shades' greys and the greys between, the whole grid.
    greys = png(f"{work}/greys.png", 256, 128,
                lambda x, y: ((x * 7 + y * 3) % 256,) * 3)
    clipboard_picture(greys)
    browser.run("document.getElementById('cmdPaste').focus()")
    system_keys(display, ["ctrl+v"])
    check("a pasted picture enables Convert",
          browser.wait_for("return !document.getElementById('cmdConvert').disabled"))
    browser.click("cmdConvert")
    browser.wait_for("return !document.getElementById('cmdCopy').disabled")
    browser.click("cmdCopy")
    time.sleep(0.3)
    check("the whole grid copies tilvane-convert's bytes",
          clipboard_text() == expected(greys, (0, 0, 32, 16)))

    # A translucent picture smaller than the area, on the teal; an off-grid selection stepped
    # by keys; no comments.
    translucent = png(f"{work}/translucent.png", 100, 50,
                      lambda x, y: (x * 2, y * 5, 255 - x, (x * 13 + y * 7) % 256), alpha=True)
    clipboard_picture(translucent)
    system_keys(display, ["ctrl+v"])
    time.sleep(0.5)
    step("vscX", UP, 3)
    step("vscY", UP, 2)
    step("vscWidth", DOWN, 20)
    step("vscHeight", DOWN, 10)
    # X 3 leaves the width 29, Y 2 the height 14; then 20 and 10 steps down.
    check("the spinners keep the selection inside the grid", selection_shown() == (3, 2, 9, 4),
          str(selection_shown()))
    browser.click("chkComment")
    browser.click("cmdConvert")
    browser.wait_for("return !document.getElementById('cmdCopy').disabled")
    browser.click("cmdCopy")
    time.sleep(0.3)
    check("an off-grid selection of a translucent picture copies tilvane-convert's bytes",
          clipboard_text() == expected(translucent, (3, 2, 9, 4), comments=False))

    # Text is no picture: the message, and nothing else changes.
    before = browser.run("return document.getElementById('txtCharMap').value")
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"no picture",
                   env=environment, check=True)
    browser.run("document.getElementById('cmdPaste').focus()")
    system_keys(display, ["ctrl+v"])
    check("text on the clipboard shows the message", browser.wait_for(
        "return document.getElementById('dlgMessage').open &&"
        " document.getElementById('dlgMessageText').textContent === 'Unable to paste image.'"))
    browser.click("dlgMessageOk")
    check("and changes nothing",
          browser.run("return document.getElementById('txtCharMap').value") == before)
finally:
    browser.quit()
    driver.terminate()
    server.shutdown()
    xvfb.terminate()

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
