"""The web edition's figures, in Chromium under Xvfb: the page and its module's size, the time
from loading to ready (the page's performance mark, median of RUNS loads), and Convert of the
whole grid, click to text, against a plain JavaScript loop that classifies the same pixels and
builds the same text (bench/web_convert_yardstick.js), both in the same page, timed in turns
with the browser's own clock. Usage: web_figures.py SITE_FOLDER [RUNS]"""

import os
import statistics
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "web"))
site = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20

# The test's harness: a display, a server, a browser and the PNG maker.
sys.argv = [sys.argv[0], site, "/bin/true", "chromium"]
source = open(os.path.join(here, "..", "tests", "web", "page_test.py")).read()
exec(compile(source[:source.index("try:\n    browser.open(address)")], "page_test", "exec"))

size = sum(os.path.getsize(os.path.join(site, name)) for name in os.listdir(site))
print(f"the page and its module: {size} bytes ({size / 1048576:.2f} MiB), uncompressed")
try:
    ready = []
    for _ in range(runs):
        browser.open(address)
        browser.wait_for("return document.body.dataset.ready === 'true'")
        ready.append(browser.run(
            "return performance.getEntriesByName('tilvane-ready')[0].startTime"))
    print(f"loading to ready: {statistics.median(ready):.0f} ms (median of {runs} loads)")

    with open(os.path.join(here, "web_convert_yardstick.js")) as yardstick:
        browser.run(yardstick.read() + "\nwindow.ConvertInPlainJavaScript = ConvertInPlainJavaScript;")
    picture = png(f"{work}/bench.png", 256, 128, lambda x, y: ((x * 7 + y * 3) % 256,
                                                               (x * y) % 256, (x + y) % 256))
    choose_file(picture)
    browser.wait_for("return !document.getElementById('cmdConvert').disabled")
    times = {"tilvane": [], "plain JavaScript": []}
    texts = {}
    for turn in range(2 * runs):
        order = ["tilvane", "plain JavaScript"][::1 if turn % 2 == 0 else -1]
        for name in order:
            # Each conversion starts from the picture itself, not from previews drawn before.
            choose_file(picture)
            browser.wait_for("return !document.getElementById('cmdConvert').disabled")
            if name == "tilvane":
                elapsed, text = browser.run("""
                    const done = arguments[arguments.length - 1];
                    const button = document.getElementById('cmdConvert');
                    // The command ends as its caption comes back.
                    const ended = new MutationObserver(() => {
                        if (button.textContent === 'Convert to Char Map') {
                            ended.disconnect();
                            done([performance.now() - start,
                                  document.getElementById('txtCharMap').value]);
                        }
                    });
                    ended.observe(button, {childList: true, characterData: true, subtree: true});
                    const start = performance.now();
                    button.click();""", asynchronous=True)
            else:
                elapsed, text = browser.run("""
                    const done = arguments[arguments.length - 1];
                    const start = performance.now();
                    ConvertInPlainJavaScript([0, 0, 32, 16], true).then(
                        (text) => done([performance.now() - start, text]));""", asynchronous=True)
            times[name].append(elapsed)
            texts[name] = text.replace("\r\n", "\n")
    if texts["tilvane"] != texts["plain JavaScript"]:
        print("the yardstick writes other text than the page", file=sys.stderr)
        sys.exit(1)
    medians = {name: statistics.median(values) for name, values in times.items()}
    for name, median in medians.items():
        print(f"Convert, whole grid, click to text, {name}: {median:.1f} ms "
              f"(median of {2 * runs}, in turns)")
    print(f"tilvane / plain JavaScript: {medians['tilvane'] / medians['plain JavaScript']:.2f}")
finally:
    browser.quit()
    driver.terminate()
    server.shutdown()
    xvfb.terminate()
