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

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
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

def start_chromium(scale=1):
    port = free_port()
    process = subprocess.Popen(["chromedriver", f"--port={port}"], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return process, Browser(f"http://127.0.0.1:{port}", {
        "browserName": "chrome",
        "goog:chromeOptions": {
            "binary": "/usr/bin/chromium",
            "args": ["--no-sandbox", "--no-first-run", "--password-store=basic",
                     "--window-size=800,640", f"--user-data-dir={work}/profile{scale}",
                     f"--force-device-scale-factor={scale}"],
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


def choose_file(path):
    """A picture file chosen with Open Picture…: the chooser's input given the file."""
    browser.keys("fileOpen", path)


def open_picture(path, by=None):
    """A picture opened (or dropped), its paste awaited: Clear turns Convert off, and the paste
    turns it on again."""
    browser.click("cmdClear")
    (by or choose_file)(path)
    return browser.wait_for("return !document.getElementById('cmdConvert').disabled")


def screen_place(element_id):
    """Where an element's middle is on the screen (the browsers have no window frame under Xvfb
    without a window manager; Chromium's tabs and bar are above the page)."""
    if browser_name == "firefox":
        return browser.run(f"""
            const box = document.getElementById('{element_id}').getBoundingClientRect();
            return [Math.round(window.mozInnerScreenX + box.left + box.width / 2),
                    Math.round(window.mozInnerScreenY + box.top + box.height / 2)];""")
    return browser.run(f"""
        const box = document.getElementById('{element_id}').getBoundingClientRect();
        return [Math.round(window.screenX + box.left + box.width / 2),
                Math.round(window.screenY + window.outerHeight - window.innerHeight +
                           box.top + box.height / 2)];""")


def drop_file(path):
    """A picture file dragged from another program's window and dropped on the page, by the
    real pointer: the drag source's window lies in the screen's lower right corner."""
    source_x, source_y = 820, 660
    source = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "file_drag_source.py"),
                               path, str(source_x), str(source_y)], env=environment,
                              stdout=subprocess.PIPE, text=True)
    source.stdout.readline()
    target_x, target_y = screen_place("picCharMap")
    start_x, start_y = source_x + 100, source_y + 50

    def pointer(*arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=environment, check=True)
        time.sleep(0.1)
    pointer("mousemove", start_x, start_y)
    pointer("mousedown", 1)
    for part in range(1, 11):
        pointer("mousemove", start_x + (target_x - start_x) * part // 10,
                start_y + (target_y - start_y) * part // 10)
    pointer("mouseup", 1)
    source.terminate()


def area_pixels():
    """The area as the page shows it, RGB bytes row by row."""
    rgba = browser.run("""
        const context = document.getElementById('picture').getContext('2d');
        return Array.from(context.getImageData(0, 0, 256, 128).data);""")
    return bytes(v for i, v in enumerate(rgba) if i % 4 != 3)


def png_pixels(path):
    """A PNG's pixels as RGB bytes row by row: 8-bit RGB, RGBA or palette, as -p writes them."""
    with open(path, "rb") as picture:
        data = picture.read()
    at, chunks = 8, {}
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunks.setdefault(kind, b"")
        chunks[kind] += data[at + 8:at + 8 + length]
        at += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    samples = {2: 3, 6: 4, 3: 1}[colour_type]
    stride = (width * samples * depth + 7) // 8
    raw, rows, previous = zlib.decompress(chunks[b"IDAT"]), [], bytearray(stride)
    step = max(1, samples * depth // 8)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            predictor = [0, left, up, (left + up) // 2,
                         min((left, up, corner), key=lambda p: (abs(left + up - corner - p),
                                                                (left, up, corner).index(p)))]
            row[i] = (row[i] + predictor[kind]) & 0xFF
        rows.append(bytes(row))
        previous = row
    out = bytearray()
    palette = chunks.get(b"PLTE", b"")
    for row in rows:
        for x in range(width):
            if colour_type == 3:
                index = (row[x * depth // 8] >> (8 - depth - (x * depth) % 8)) & ((1 << depth) - 1)
                out += palette[3 * index:3 * index + 3]
            else:
                out += row[x * samples:x * samples + 3]
    return bytes(out)


def expected_zeros():
    """The whole grid of shade 0, by the writer's rules: 512 lines of eight 0x0000."""
    lines = ["static HWORD chCharMap[] = {"]
    for tile in range(512):
        ending = "," if tile < 511 else " "
        lines.append("    " + ", ".join(["0x0000"] * 8) + ending + f" // Char {tile}")
    return ("\r\n".join(lines) + "\r\n};").encode()


def paste_by_keys():
    browser.run("document.getElementById('cmdPaste').focus()")
    system_keys(display, ["ctrl+v"])


def paste_picture(path):
    """A picture put on the X clipboard and pasted with Ctrl+V, the paste awaited."""
    clipboard_picture(path)
    return open_picture(path, by=lambda _: paste_by_keys())


def copied():
    """What Copy puts on the X clipboard: a marker put there first, then awaited to change."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"not copied yet",
                   env=environment, check=True)
    browser.click("cmdCopy")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        text = clipboard_text()
        if text != b"not copied yet":
            return text
        time.sleep(0.05)
    return b""


def convert_and_copy():
    browser.click("cmdConvert")
    browser.wait_for("return !document.getElementById('cmdCopy').disabled")
    return copied()


def message_shown():
    shown = browser.wait_for(
        "return document.getElementById('dlgMessage').open &&"
        " document.getElementById('dlgMessageText').textContent === 'Unable to paste image.'")
    if shown:
        browser.click("dlgMessageOk")
    return shown


def selection_shown():
    return tuple(int(browser.run(f"return document.getElementById('{label}').textContent"))
                 for label in ("lblX", "lblY", "lblWidth", "lblHeight"))


def step(spinner, key, times):
    browser.keys(spinner, key * times)


UP, DOWN = "\ue013", "\ue015"

try:
    browser.open(address)
    check("the page gets ready", browser.wait_for("return document.body.dataset.ready === 'true'"))
    if browser_name == "chromium":
        # What a person grants the first time the Paste button asks to read the clipboard.
        browser.allow("clipboard-read")
    check("the whole grid selected at start", selection_shown() == (0, 0, 32, 16))
    check("focus on Paste at start",
          browser.run("return document.activeElement.id") == "cmdPaste")
    check("the focus order is the window's", browser.run("""
        const order = [];
        document.querySelectorAll('[tabindex]').forEach((control) => {
            if (control.tabIndex > 0) order.push([control.tabIndex, control.id]);
        });
        return order.sort((a, b) => a[0] - b[0]).map((each) => each[1]).join(' ');""") ==
          "cmdPaste cmdConvert cmdCopy cmdClear vscX vscY vscWidth vscHeight txtCharMap "
          "picCharMap chkComment cmdOpen")
    check("the window's captions", browser.run("""
        return ['cmdPaste', 'cmdConvert', 'cmdCopy', 'cmdClear', 'lblX1', 'lblY1', 'lblWidth1',
                'lblHeight1', 'chkCommentBox'].map(
            (id) => document.getElementById(id).textContent.trim()).join('|');""") ==
          "Paste from Clipboard|Convert to Char Map|Copy to Clipboard|Clear Image & Text|"
          "X Pos:|Y Pos:|Width:|Height:|Include Char numbers as line comments")
    check("the window's accessible names", browser.run("""
        return ['picCharMap', 'vscX', 'vscY', 'vscWidth', 'vscHeight', 'txtCharMap'].map(
            (id) => document.getElementById(id).getAttribute('aria-label')).join('|');""") ==
          "Picture|X Pos|Y Pos|Width|Height|Char map")
    # The spinners stop at their ranges' ends: X at 31 leaves the width 1; back at 0 it stays 1.
    step("vscX", UP, 40)
    check("X stops at 31, the width shrinks to 1", selection_shown() == (31, 0, 1, 16))
    step("vscX", DOWN, 40)
    step("vscWidth", UP, 40)
    check("back at 0, and the width up to 32", selection_shown() == (0, 0, 32, 16))
    browser.click("lblAbout")
    check("the About box", browser.run("""
        return document.getElementById('dlgMessage').open &&
            document.getElementById('dlgMessageTitle').textContent === 'About Tilvane...' &&
            document.getElementById('dlgMessageText').textContent.split('\\n').length === 7 &&
            document.getElementById('dlgMessageText').textContent.startsWith('Tilvane 1.01\\n');
        """))
    browser.click("dlgMessageOk")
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
    check("the whole grid copies tilvane-convert's bytes",
          convert_and_copy() == expected(greys, (0, 0, 32, 16)))

    # The page after converting, as Chromium draws it, against the picture checked by eye once
    # (TILVANE_WEB_GOLDEN=1 writes it anew).
    if browser_name == "chromium":
        golden = os.path.join(here, "converted_page.png")
        browser.run("document.activeElement.blur()")
        browser.element_screenshot("frmMain", f"{work}/converted.png")
        if os.environ.get("TILVANE_WEB_GOLDEN"):
            with open(f"{work}/converted.png", "rb") as shot, open(golden, "wb") as out:
                out.write(shot.read())
        check("the page after converting looks as checked by eye",
              png_pixels(f"{work}/converted.png") == png_pixels(golden))

    # While converting: every command and the text box off, the caption "Converting...".
    browser.run("""
        const button = document.getElementById('cmdConvert');
        window.statesWhileConverting = [];
        const watch = new MutationObserver(() => {
            if (button.textContent !== 'Converting...') return;
            watch.disconnect();
            window.statesWhileConverting = ['cmdPaste', 'cmdConvert', 'cmdCopy', 'cmdClear',
                'txtCharMap'].map((id) => document.getElementById(id).disabled);
            window.statesWhileConverting.push(document.getElementById('shaBox').hidden);
        });
        watch.observe(button, {childList: true, characterData: true, subtree: true});""")
    paste_picture(greys)
    browser.click("cmdConvert")
    browser.wait_for("return !document.getElementById('cmdCopy').disabled")
    check("while converting every command is off and the marquee hidden",
          browser.run("return window.statesWhileConverting") == [True] * 6)

    # Converting again reads the previews the first conversion drew, as the window reads them:
    # all of them shade 0.
    check("a second conversion reads the previews", convert_and_copy() == expected_zeros())

    # Enter on the focused Clear button: the picture and the text gone, Convert and Copy off,
    # the marquee shown.
    browser.run("document.getElementById('cmdClear').focus()")
    system_keys(display, ["Return"])
    check("Clear by Enter", browser.wait_for("""
        return document.getElementById('txtCharMap').value === '' &&
            document.getElementById('cmdConvert').disabled &&
            document.getElementById('cmdCopy').disabled &&
            !document.getElementById('shaBox').hidden"""))
    # Space on the focused Paste button, as the keyboard presses a button.
    if browser_name == "chromium":
        clipboard_picture(greys)
        browser.run("document.getElementById('cmdPaste').focus()")
        system_keys(display, ["space"])
        check("Paste by Space", browser.wait_for(
            "return !document.getElementById('cmdConvert').disabled"))

    # A translucent picture smaller than the area, on the teal; an off-grid selection stepped
    # by keys; no comments.
    translucent = png(f"{work}/translucent.png", 100, 50,
                      lambda x, y: (x * 2, y * 5, 255 - x, (x * 13 + y * 7) % 256), alpha=True)
    paste_picture(translucent)
    step("vscX", UP, 3)
    step("vscY", UP, 2)
    step("vscWidth", DOWN, 20)
    step("vscHeight", DOWN, 10)
    # X 3 leaves the width 29, Y 2 the height 14; then 20 and 10 steps down.
    check("the spinners keep the selection inside the grid", selection_shown() == (3, 2, 9, 4),
          str(selection_shown()))
    browser.click("chkComment")
    check("an off-grid selection of a translucent picture copies tilvane-convert's bytes",
          convert_and_copy() == expected(translucent, (3, 2, 9, 4), comments=False))

    # The Paste button: Chromium reads the clipboard once the page may (granted at the start);
    # Firefox lets a page read it only as Ctrl+V pastes, and the page says so. A real click,
    # where Firefox is asked to read.
    clipboard_picture(greys)
    if browser_name == "chromium":
        browser.click("cmdClear")
        browser.click("cmdPaste")
        check("the Paste button pastes the clipboard's picture",
              browser.wait_for("return !document.getElementById('cmdConvert').disabled"))
    else:
        x, y = screen_place("cmdPaste")
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=environment,
                       check=True)
        check("the Paste button says to press Ctrl+V", browser.wait_for(
            "return document.getElementById('lblHint').textContent.includes('Ctrl+V')"))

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

    # The preview is the command's: the whole grid converted, the area against -p's pixels.
    browser.run("document.getElementById('chkComment').click()")
    paste_picture(greys)
    for spinner, key, times in (("vscX", DOWN, 31), ("vscY", DOWN, 15), ("vscWidth", UP, 31),
                                ("vscHeight", UP, 15)):
        step(spinner, key, times)
    check("the spinners back at the whole grid", selection_shown() == (0, 0, 32, 16))
    text = convert_and_copy()
    subprocess.run([convert, "-t", "0,0,32,16", "-p", f"{work}/preview.png", "-o",
                    f"{work}/chars.h", greys], check=True)
    check("the red preview is -p's pixels", area_pixels() == png_pixels(f"{work}/preview.png"))
    with open(f"{work}/chars.h", "rb") as chars:
        check("with comments again, the text is the command's", text == chars.read())

    # Every format the command reads, each chosen with Open Picture…, and one dropped.
    formats = ["png", "jpg", "gif", "bmp", "ico", "tiff", "webp", "ppm", "pgm", "xpm", "xbm"]
    small = png(f"{work}/small.png", 64, 32, lambda x, y: ((x * 37 + y * 11) % 256, x * 4,
                                                          y * 8))
    for extension in formats:
        picture = f"{work}/small.{extension}"
        if extension != "png":
            subprocess.run(["convert", small, picture], check=True)
        open_picture(picture)
        check(f"a chosen {extension.upper()} copies the command's bytes",
              convert_and_copy() == expected(picture, (0, 0, 32, 16)))
    open_picture(f"{work}/small.gif", by=drop_file)
    check("a dropped picture copies the command's bytes",
          convert_and_copy() == expected(f"{work}/small.gif", (0, 0, 32, 16)))

    # A damaged picture and a hostile one: the message, nothing changed, the page answering.
    before = browser.run("return document.getElementById('txtCharMap').value")
    with open(small, "rb") as whole, open(f"{work}/damaged.png", "wb") as damaged:
        damaged.write(whole.read()[:60])
    choose_file(f"{work}/damaged.png")
    check("a damaged picture shows the message", message_shown())
    # Small files that once cost a reader seconds or gigabytes (tests/cli/hostile_pictures.py).
    for hostile in ("huge_tiles.tif", "interlaced_rgb.png", "png_of_huge_width.png"):
        subprocess.run([sys.executable, os.path.join(here, "..", "cli", "hostile_pictures.py"),
                        hostile], cwd=work, check=True)
        command = subprocess.run([convert, "-t", "0,0,32,16", f"{work}/{hostile}"],
                                 capture_output=True)
        if command.returncode == 0:
            check(f"{hostile}, which the command reads in its bounds, is pasted",
                  open_picture(f"{work}/{hostile}"))
            check("and copies the command's bytes", convert_and_copy() == command.stdout)
            continue
        choose_file(f"{work}/{hostile}")
        check(f"the page answers while {hostile} is decoded",
              browser.run("return 6 * 7") == 42)
        check(f"{hostile}, refused by the command, shows the message", message_shown())
        check("and changes nothing",
              browser.run("return document.getElementById('txtCharMap').value") == before)


    # At twice the pixel ratio each of the area's pixels is a 2 x 2 square of its colour (the
    # marquee's outline, over the area's edge, left aside).
    if browser_name == "chromium":
        browser.quit()
        driver.terminate()
        driver, browser = start_chromium(scale=2)
        browser.open(address)
        browser.wait_for("return document.body.dataset.ready === 'true'")
        open_picture(small)
        shown = area_pixels()
        browser.element_screenshot("picture", f"{work}/doubled.png")
        doubled = png_pixels(f"{work}/doubled.png")
        crisp = len(doubled) == 512 * 256 * 3 and all(
            doubled[3 * ((2 * y + dy) * 512 + 2 * x + dx):][:3] == shown[3 * (y * 256 + x):][:3]
            for y in range(2, 126, 3) for x in range(2, 254, 5) for dy in (0, 1) for dx in (0, 1))
        check("crisp pixels at twice the pixel ratio", crisp)
finally:
    browser.quit()
    driver.terminate()
    server.shutdown()
    xvfb.terminate()

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
