"""A browser driven as a person would drive it, through the W3C WebDriver protocol that
chromedriver speaks: a session, elements by id, clicks, keys and a script's answer. Keys that
must reach the browser as the system's own input (Ctrl+V from the X clipboard) go by xdotool."""

import json
import subprocess
import time
import urllib.error
import urllib.request


class WebDriverError(Exception):
    pass


class Browser:
    def __init__(self, driver_url, capabilities, timeout=30):
        self.url = driver_url
        # The driver listens a moment after it starts.
        deadline = time.monotonic() + timeout
        while True:
            try:
                answer = self._call("POST", "/session",
                                    {"capabilities": {"alwaysMatch": capabilities}})
                break
            except urllib.error.URLError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
        self.session = answer["sessionId"]

    def _call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.url + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            raise WebDriverError(error.read().decode(errors="replace")) from None

    def _session(self, method, path, body=None):
        return self._call(method, f"/session/{self.session}{path}", body)

    def open(self, address):
        self._session("POST", "/url", {"url": address})

    def run(self, script, *arguments, asynchronous=False):
        """The script's answer; an asynchronous one calls its last argument with it."""
        kind = "async" if asynchronous else "sync"
        return self._session("POST", f"/execute/{kind}", {"script": script,
                                                          "args": list(arguments)})

    def element(self, element_id):
        found = self._session("POST", "/element", {"using": "css selector",
                                                   "value": f"#{element_id}"})
        return next(iter(found.values()))

    def click(self, element_id):
        self._session("POST", f"/element/{self.element(element_id)}/click", {})

    def keys(self, element_id, text):
        self._session("POST", f"/element/{self.element(element_id)}/value", {"text": text})

    def wait_for(self, script, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.run(script):
                return True
            time.sleep(0.05)
        return False

    def screenshot(self, path):
        import base64
        with open(path, "wb") as out:
            out.write(base64.b64decode(self._session("GET", "/screenshot")))

    def element_screenshot(self, element_id, path):
        import base64
        shot = self._session("GET", f"/element/{self.element(element_id)}/screenshot")
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot))

    def allow(self, permission):
        """What a person grants when the browser asks, such as reading the clipboard."""
        self._session("POST", "/permissions",
                      {"descriptor": {"name": permission}, "state": "granted"})

    def quit(self):
        try:
            self._session("DELETE", "")
        except (WebDriverError, OSError):
            pass


def system_keys(display, keys):
    """Keys as the X server delivers them to the focused window."""
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys],
                   env={"DISPLAY": display}, check=True)


class Marionette:
    """Firefox driven through Marionette, its own protocol of the same commands (Debian ships
    no geckodriver): length-prefixed JSON messages on a socket."""

    def __init__(self, port, timeout=30):
        import socket
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
        self.buffer = b""
        self.message_id = 0
        self._read()
        self._command("WebDriver:NewSession", {"capabilities": {}})

    def _read(self):
        while b":" not in self.buffer:
            self.buffer += self.socket.recv(65536)
        length, _, rest = self.buffer.partition(b":")
        while len(rest) < int(length):
            rest += self.socket.recv(65536)
        self.buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _command(self, name, parameters=None):
        self.message_id += 1
        data = json.dumps([0, self.message_id, name, parameters or {}]).encode()
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            answer = self._read()
            if answer[0] == 1 and answer[1] == self.message_id:
                if answer[2]:
                    raise WebDriverError(json.dumps(answer[2]))
                return answer[3]

    def open(self, address):
        self._command("WebDriver:Navigate", {"url": address})

    def run(self, script, *arguments):
        return self._command("WebDriver:ExecuteScript",
                             {"script": script, "args": list(arguments)})["value"]

    def element(self, element_id):
        found = self._command("WebDriver:FindElement", {"using": "css selector",
                                                         "value": f"#{element_id}"})["value"]
        return next(iter(found.values()))

    def click(self, element_id):
        self._command("WebDriver:ElementClick", {"id": self.element(element_id)})

    def keys(self, element_id, text):
        self._command("WebDriver:ElementSendKeys", {"id": self.element(element_id), "text": text})

    wait_for = Browser.wait_for

    def screenshot(self, path):
        import base64
        with open(path, "wb") as out:
            out.write(base64.b64decode(self._command("WebDriver:TakeScreenshot", {})["value"]))

    def quit(self):
        try:
            self._command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (WebDriverError, OSError):
            pass
