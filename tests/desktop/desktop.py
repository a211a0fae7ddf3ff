"""A real desktop for the programs: an X server (Xvfb), a session bus with the
accessibility bus, and a window manager (openbox). Cases drive the programs as
a user does: they find controls through the accessibility tree that Qt
publishes, and press, click and type through the X server (xdotool).

Every wait is a condition polled up to a generous cap, never a fixed sleep.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

CAP = float(os.environ.get("DESKTOP_WAIT_CAP", "60"))


class Failure(Exception):
    pass


def wait_until(condition, what, cap=CAP):
    """Polls condition until it returns a true value, which it returns; fails
    with `what` once cap seconds have passed."""
    deadline = time.monotonic() + cap
    while True:
        try:
            value = condition()
        except (RuntimeError, LookupError, subprocess.CalledProcessError):
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + (what() if callable(what) else what))
        time.sleep(0.1)


def check(condition, what):
    if not condition:
        raise Failure(what)


class Desktop:
    """One X display with a window manager and its own home and settings."""

    def __init__(self, lang="C.UTF-8"):
        self.lang = lang
        self.procs = []
        self.work = tempfile.mkdtemp(prefix="quorrel-desktop.")
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.work, "config", "Quorrel"))
        os.makedirs(self.home)
        runtime = os.path.join(self.work, "run")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ)
        for key in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                    "AT_SPI_BUS_ADDRESS", "SESSION_MANAGER", "LANGUAGE", "LC_ALL"):
            self.env.pop(key, None)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": lang,
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "NO_AT_BRIDGE": "0",
        })
        # Under a sanitizer build the cases check behaviour; leaks at exit are
        # the unit tests' business and must not change the exit status.
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=0")

    # --- session ---------------------------------------------------------
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(xvfb)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

        bus = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--nosyslog", "--print-address=1", "--print-pid=1"],
            env=self.env, capture_output=True, text=True, check=True)
        address, pid = bus.stdout.split()[:2]
        self.bus_pid = int(pid)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # pyatspi in this process talks to the same buses as the programs.
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["XDG_RUNTIME_DIR"] = self.env["XDG_RUNTIME_DIR"]

        self.procs.append(subprocess.Popen(
            ["openbox", "--sm-disable"], env=self.env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                   "the window manager")

    def close(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.procs = []
        if getattr(self, "bus_pid", None):
            try:
                os.kill(self.bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.bus_pid = None
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, argv, cwd=None, extra_env=None):
        env = dict(self.env)
        env.update(extra_env or {})
        proc = subprocess.Popen(argv, cwd=cwd or self.home, env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.procs.append(proc)
        return proc

    # --- X server ------------------------------------------------------------
    def x(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True,
                              check=True).stdout

    def xdotool(self, *args):
        return self.x(["xdotool", *args]).strip()

    def windows(self, title):
        """Ids of the mapped windows whose title is exactly `title`."""
        try:
            out = self.xdotool("search", "--onlyvisible", "--name", "^" + _regex(title) + "$")
        except subprocess.CalledProcessError:
            return []
        return [int(w) for w in out.split()]

    def window(self, title):
        return wait_until(lambda: (self.windows(title) or [None])[0], "window " + repr(title))

    def wait_gone(self, title):
        wait_until(lambda: not self.windows(title), "window " + repr(title) + " to close")

    def active_window(self):
        return int(self.xdotool("getactivewindow"))

    def describe(self):
        """The windows bottom to top with their titles, the active one marked."""
        try:
            active = self.active_window()
        except subprocess.CalledProcessError:
            active = None
        parts = []
        for w in self.stacking():
            try:
                title = self.title(w)
            except subprocess.CalledProcessError:
                title = "?"
            parts.append("%s%r" % ("*" if w == active else "", title))
        extra = ""
        if active not in self.stacking():
            try:
                extra = " (active: %s %s)" % (active, self.x(["xwininfo", "-id", str(active)]).split("\n")[1:3])
            except subprocess.CalledProcessError:
                extra = " (active: %s, gone)" % active
        return " < ".join(parts) + extra

    def title(self, window):
        return self.xdotool("getwindowname", str(window))

    def stacking(self):
        """Client windows bottom to top, as the window manager stacks them."""
        out = self.x(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        return [int(w, 16) for w in out.split("#", 1)[1].replace(",", " ").split()] if "#" in out else []

    def transient_for(self, window):
        """The window that window belongs to (WM_TRANSIENT_FOR), or None."""
        out = self.x(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"])
        return int(out.rsplit("#", 1)[1], 16) if "#" in out else None

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", str(window))
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", str(int(x)), str(int(y)))
        self.xdotool("click", str(button))

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def count_colour(self, window, rgb):
        """How many pixels of the window's picture have exactly the colour rgb."""
        data = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.env,
                              capture_output=True, check=True).stdout
        return _count_xwd(data, rgb)

    def pixels(self, window):
        """The window's picture, its frame left out: width, height and a
        function giving the (r, g, b) of a pixel."""
        data = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.env,
                              capture_output=True, check=True).stdout
        width, height, raw = _xwd_rgb(data)
        row = 1 + 3 * width

        def at(x, y):
            i = y * row + 1 + 3 * x
            return tuple(raw[i:i + 3])
        return width, height, at

    def screenshot(self, window, path):
        """Saves the window's picture, its frame left out, as a PNG file."""
        data = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.env,
                              capture_output=True, check=True).stdout
        _write_png(path, *_xwd_rgb(data))

    # --- accessibility tree ----------------------------------------------------
    def app(self, name):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            return None
        return wait_until(find, "the accessible application " + name)


def _regex(text):
    special = set(".^$*+?()[]{}|\\")
    return "".join("\\" + c if c in special else c for c in text)


def _xwd_pixels(data):
    import array
    import struct
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line = header[7], header[11], header[12]
    masks, ncolors = header[14:17], header[19]
    check(bits_per_pixel in (24, 32), "xwd: 24 or 32-bit pixels expected, not %d" % bits_per_pixel)
    size = bits_per_pixel // 8
    body = data[header_size + ncolors * 12:]
    if bytes_per_line != width * size:
        body = b"".join(body[y * bytes_per_line:y * bytes_per_line + width * size] for y in range(height))
    if size == 3:
        body = b"".join((b"\0" + body[i:i + 3]) if byte_order else (body[i:i + 3] + b"\0")
                        for i in range(0, width * height * 3, 3))
    pixels = array.array("I", body[:width * height * 4])
    if (byte_order == 0) != (sys.byteorder == "little"):
        pixels.byteswap()
    return width, height, masks, pixels


def _count_xwd(data, rgb):
    _, _, masks, pixels = _xwd_pixels(data)
    value = 0
    for mask, part in zip(masks, rgb):
        value |= (part << _shift(mask)) & mask
    rgb_mask = masks[0] | masks[1] | masks[2]
    if rgb_mask == 0xFFFFFF:
        return pixels.count(value) + pixels.count(value | 0xFF000000)
    return sum(1 for p in pixels if p & rgb_mask == value)


def _xwd_rgb(data):
    width, height, masks, pixels = _xwd_pixels(data)
    shifts = [_shift(m) for m in masks]
    rows = []
    for y in range(height):
        row = bytearray(b"\0")  # PNG filter type: none
        for p in pixels[y * width:(y + 1) * width]:
            row += bytes(((p & m) >> s) & 0xFF for m, s in zip(masks, shifts))
        rows.append(bytes(row))
    return width, height, b"".join(rows)


def _write_png(path, width, height, raw):
    import struct
    import zlib

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def _shift(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


# --- accessible objects ---------------------------------------------------------

def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find(root, role=None, name=None, showing=True):
    """The first accessible under root with the role (a pyatspi ROLE_ constant)
    and name; only those on screen unless showing is False."""
    for node in walk(root):
        try:
            if role is not None and node.getRole() != role:
                continue
            if name is not None and node.name != name:
                continue
            if showing and not node.getState().contains(pyatspi.STATE_SHOWING):
                continue
            return node
        except RuntimeError:
            continue
    return None


def wait_find(root, role=None, name=None, what=None):
    return wait_until(lambda: find(root, role, name), what or "control %r" % name)


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return node.name


def focused(root):
    """The control under root that has the keyboard focus (the box itself
    when a text box's inner area reports the focus as well). A list's current
    item reports the focus even after the list lost it, so an item counts
    only when no control does."""
    item = None
    for node in walk(root):
        try:
            state = node.getState()
            if state.contains(pyatspi.STATE_FOCUSED) and state.contains(pyatspi.STATE_FOCUSABLE):
                if node.getRole() not in ITEM_ROLES:
                    return node
                item = item or node
        except RuntimeError:
            continue
    return item


ITEM_ROLES = (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM)


MENU_ROLES = (pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM)


def focusable(root):
    """The controls under root that can take the focus now: on screen,
    enabled and focusable; the menus (reached with Alt, not Tab) left out."""
    found = []
    for node in walk(root):
        try:
            state = node.getState()
            if (node.getRole() not in MENU_ROLES and state.contains(pyatspi.STATE_SHOWING) and
                    state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_FOCUSABLE)):
                found.append(node)
        except RuntimeError:
            continue
    return found


def tab_walk(d, root, label, expected, key="Tab"):
    """Presses key once for each label in expected, and waits each time for
    the focus to land on the control with that label (label(node) names a
    control); fails with the walk so far when it lands elsewhere."""
    walked = []
    for want in expected:
        d.key(key)
        wait_until(lambda: label(focused(root)) == want,
                   lambda: "%s to reach %r after %r; it is on %r" % (key, want, walked, label(focused(root))))
        walked.append(want)
    return walked


def run_cases(cases):
    """Runs the named cases (all by default). Each case runs in a process of
    its own: the accessibility client binds to the first session bus it meets."""
    wanted = sys.argv[1:] or list(cases)
    if len(wanted) > 1:
        failed = [name for name in wanted
                  if subprocess.run([sys.executable, sys.argv[0], name]).returncode != 0]
        sys.exit(1 if failed else 0)
    name = wanted[0]
    started = time.monotonic()
    try:
        cases[name]()
    except Exception as error:  # noqa: BLE001 - the report is the point
        print("FAIL %s: %s: %s" % (name, type(error).__name__, error), flush=True)
        sys.exit(1)
    print("PASS %s (%.1f s)" % (name, time.monotonic() - started), flush=True)


def name_of(node):
    """What a screen reader says a control is: its name, or for a combo box
    (whose name is its current text) the label it is labelled by."""
    if node is None:
        return None
    try:
        if node.getRole() == pyatspi.ROLE_COMBO_BOX:
            for relation in node.getRelationSet():
                if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets():
                    return relation.getTarget(0).name
    except (RuntimeError, NotImplementedError):
        pass
    return node.name


def nameless(root):
    """The controls under root that take the focus but have no name to read out."""
    return ["%s at %s" % (n.getRoleName(), centre(n)) for n in focusable(root) if not (name_of(n) or "").strip()]


def dialog_tab_cycle(d, dialog, order, label=name_of):
    """Checks a dialog's keyboard order: every control that takes the focus
    has a name, the focus is on one of order's controls, Tab from there goes
    round order once (wrapping at its end) and Shift+Tab goes back round it.
    A group of radio buttons is one stop; the others of the group are
    reached with the arrow keys, so they only have to be named."""
    missing = nameless(dialog)
    check(not missing, "controls without a name: %r" % missing)
    check(all(order), "a nameless stop in %r" % order)
    here = wait_until(lambda: label(focused(dialog)) in order,
                      lambda: "the focus on one of %r; it is on %r" % (order, label(focused(dialog))))
    here = label(focused(dialog))
    print("%s: the focus starts on %r; named stops %r" % (dialog.name, here, [label(n) for n in focusable(dialog)]))
    at = order.index(here)
    ahead = order[at + 1:] + order[:at + 1]
    try:
        tab_walk(d, dialog, label, ahead)
    except Failure as error:
        states = [(label(n), n.getRoleName()) for n in walk(dialog)
                  if n.getState().contains(pyatspi.STATE_FOCUSED)]
        raise Failure("%s; focused: %r" % (error, states))
    behind = list(reversed(order[:at])) + list(reversed(order[at:]))
    tab_walk(d, dialog, label, behind, key="shift+Tab")
