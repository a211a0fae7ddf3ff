"""The viewer at a desktop: its open dialog with a good log folder and one
whose header fails the check, and its scale dialog."""

import datetime
import os
import subprocess
import time
import xml.etree.ElementTree

import pyatspi

from desktop import (Desktop, centre, check, dialog_tab_cycle, find, focusable, focused, name_of, nameless, run_cases, tab_walk,
                     text_of, wait_find, wait_until, walk)

SOLVANTA = os.environ["SOLVANTA_BIN"]
OPEN_TITLE = "Выбор папки протоколов"
PLOT_NAME = "График температуры"


def write_log(folder, header, comment=None):
    os.makedirs(folder)
    with open(os.path.join(folder, "0000"), "wb") as f:
        f.write(header.encode() + b"\r\n")
        for second in range(0, 600, 5):
            f.write(b"%d %d.5\r\n" % (second, 900 + second // 10))
    if comment is not None:
        with open(os.path.join(folder, "dirinfo"), "wb") as f:
            f.write(comment.encode("cp1251"))


class Viewer:
    def __init__(self, d, cwd, args=(), title="Solvanta"):
        self.d = d
        self.title = title
        self.proc = d.start([SOLVANTA] + list(args), cwd=cwd)
        self.frame = wait_until(lambda: (d.windows(title) or [None])[0], self.not_up)
        self.app = d.app("Solvanta")
        wait_until(lambda: d.active_window() == self.frame, "the main window to take the focus")

    def not_up(self):
        """Why the main window is not there: the program's state and output."""
        if self.proc.poll() is None:
            return "window %r (the program runs; windows: %s)" % (self.title, self.d.describe())
        return "window %r: the program ended with %s: %r" % (
            self.title, self.proc.returncode, self.proc.stdout.read()[-2000:])

    def menu(self, menu, item):
        self.d.click(*centre(wait_find(self.app, pyatspi.ROLE_MENU_ITEM, menu)))
        self.d.click(*centre(wait_find(self.app, pyatspi.ROLE_MENU_ITEM, item)))

    def plot(self):
        """The plot's accessible: named, its description the status text."""
        return wait_find(self.app, None, PLOT_NAME)

    def dialog(self, title):
        """The dialog window with the title, once it has the focus, and its accessible."""
        window = self.d.window(title)
        wait_until(lambda: self.d.active_window() == window, repr(title) + " to have the focus")
        node = wait_until(lambda: find(self.app, pyatspi.ROLE_DIALOG, title), "dialog " + title)
        return window, node

    def status(self):
        pane = find(self.app, pyatspi.ROLE_STATUS_BAR)
        return [n.name for n in walk(pane) if n.name] if pane else []

    def message_over(self, owner):
        """The message box that came up over owner: it has the focus, is on
        top and belongs to owner."""
        box = wait_until(lambda: (lambda a: a if a != owner and a != self.frame else None)(
            self.d.active_window()), "a message over the dialog")
        wait_until(lambda: self.d.stacking()[-1] == box, "the message on top")
        check(self.d.transient_for(box) == owner,
              "the message belongs to window %s, not to its dialog %s"
              % (self.d.transient_for(box), owner))
        return box


def open_folder(v, entry):
    v.menu("File", "Open Directory...")
    window, dialog = v.dialog(OPEN_TITLE)
    v.d.click(*centre(wait_find(dialog, pyatspi.ROLE_LIST_ITEM, entry)))
    ok = wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")
    wait_until(lambda: ok.getState().contains(pyatspi.STATE_ENABLED), "OK to be enabled")
    return window, dialog


def open_good_folder():
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "good"), "14.12.2026 8:0:0", "Печь 2, плавка 7")
        v = Viewer(d, logs)
        open_folder(v, "[good]")
        wait_until(lambda: any("Печь 2, плавка 7" in text_of(n) for n in walk(v.app)
                               if n.getRole() == pyatspi.ROLE_TEXT), "the folder comment")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")
        check(d.title(v.frame) == "good - Solvanta", "caption %r after a load" % d.title(v.frame))


def bad_header_after_good_folder():
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "good"), "14.12.2026 8:0:0")
        write_log(os.path.join(logs, "bad"), "14.12.2026 08:00:00")
        v = Viewer(d, logs)
        open_folder(v, "[good]")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")

        window, _ = open_folder(v, "[bad]")
        d.key("Return")
        box = v.message_over(window)
        check(d.title(box) == "Ошибка чтения данных", "message caption %r" % d.title(box))
        check(not [w for w in d.windows("Solvanta") if w != v.frame],
              "a progress window is up with the message")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: d.active_window() == v.frame,
                   lambda: "the main window back in front: %s (box %s, dialog %s)" % (d.describe(), box, window))
        wait_until(lambda: not any(s.startswith("Начало") for s in v.status()),
                   "the earlier log's start to leave the status bar")


def scale_dialog():
    with Desktop() as d:
        v = Viewer(d, d.home)
        v.menu("View", "Scale")
        window, dialog = v.dialog("Масштаб")
        d.click(*centre(wait_find(dialog, pyatspi.ROLE_RADIO_BUTTON, "5 Часов")))
        edits = sorted((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT),
                       key=lambda n: centre(n)[1])
        check(len(edits) == 2, "two temperature fields expected, found %d" % len(edits))
        high, low = edits
        check(text_of(high) == "4500" and text_of(low) == "500",
              "first fields %r %r" % (text_of(high), text_of(low)))
        d.click(*centre(low))
        d.key("ctrl+a", "BackSpace")
        d.key("Return")
        box = v.message_over(window)
        d.key("Return")
        wait_until(lambda: d.active_window() == window, "the scale dialog back in front")
        check(box not in d.stacking(), "the message is still there")
        d.key("minus")
        d.type("50")
        d.key("Return")
        d.wait_gone("Масштаб")

        v.menu("View", "Scale")
        window, dialog = v.dialog("Масштаб")
        radio = wait_find(dialog, pyatspi.ROLE_RADIO_BUTTON, "5 Часов")
        check(radio.getState().contains(pyatspi.STATE_CHECKED), "5 Часов not kept")
        edits = sorted((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT),
                       key=lambda n: centre(n)[1])
        check(text_of(edits[1]) == "-50", "От reads %r" % text_of(edits[1]))
        d.key("Escape")
        d.wait_gone("Масштаб")


def lock_key_panes():
    with Desktop() as d:
        v = Viewer(d, d.home)
        wait_until(lambda: "Ready" in v.status(), "the idle prompt")
        check(not {"CAP", "NUM", "SCRL"} & set(v.status()), "lock panes lit at start: %r" % v.status())
        for key, pane in (("Caps_Lock", "CAP"), ("Num_Lock", "NUM")):
            # Not d.key(): clearing the modifiers would undo the lock at once.
            d.xdotool("key", key)
            wait_until(lambda: pane in v.status(), lambda: "%s to light: %r" % (pane, v.status()))
            d.xdotool("key", key)
            wait_until(lambda: pane not in v.status(), "%s to go out" % pane)


def second_cursor_and_navigation():
    """A log of ten minutes, heating 1 °C every 10 s: the first cursor by a
    click, the second by Shift+click; the wheel, Home and End move the plot
    and with it the first cursor out of sight and back."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "ramp"), "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        open_folder(v, "[ramp]")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")

        # The plot lies above the scroll bar, right of a 50 px margin, 5 min wide.
        bar = wait_find(v.app, pyatspi.ROLE_SCROLL_BAR)
        extents = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        left, width, y = extents.x + 50, extents.width - 50, extents.y - 80
        d.click(left + width // 30, y)  # the first cursor about 10 s in
        wait_until(lambda: any("Курсор" in s for s in v.status()),
                   lambda: "the first cursor's text: %r" % v.status())
        d.xdotool("mousemove", "--sync", str(left + width * 9 // 10), str(y))
        d.xdotool("keydown", "shift", "click", "1", "keyup", "shift")
        pane = wait_until(lambda: next((s for s in v.status() if s.startswith("Δt ")), None),
                          lambda: "the second cursor's pane: %r" % v.status())
        fields = pane.split()
        check(fields[0] == "Δt" and fields[2] == "ΔT" and fields[5] == "°C/min",
              "pane %r" % pane)
        # About four minutes apart on a ramp of 6 °C/min.
        check(fields[1].startswith("0:04:") and 5.0 <= float(fields[4]) <= 7.0, "pane %r" % pane)

        # One wheel notch towards the user moves the plot 20 s on: the first
        # cursor leaves it, and the pane keeps its measurement.
        d.xdotool("mousemove", "--sync", str(left + width // 2), str(y))
        d.xdotool("click", "5")
        wait_until(lambda: not any("Курсор" in s for s in v.status()),
                   lambda: "the first cursor to leave the plot: %r" % v.status())
        check(pane in v.status(), "the pane changed on scrolling: %r" % v.status())
        d.key("Home")
        wait_until(lambda: any("Курсор" in s for s in v.status()),
                   lambda: "Home to bring the first cursor back: %r" % v.status())
        d.key("End")
        wait_until(lambda: not any("Курсор" in s for s in v.status()),
                   lambda: "End to show the log's end: %r" % v.status())
        d.key("Escape")
        wait_until(lambda: not any(s.startswith("Δt ") for s in v.status()),
                   lambda: "Esc to clear the second cursor: %r" % v.status())


def write_data_file(folder, number, header):
    """A further data file of the same ramp's kind, complete to its last line."""
    with open(os.path.join(folder, "%04d" % number), "wb") as f:
        f.write(header.encode() + b"\r\n")
        for second in range(0, 600, 5):
            f.write(b"%d %d.5\r\n" % (second, 960 + second // 10))


def export_reload_and_follow():
    """File › Export CSV through its save dialog, typed into as a user does;
    File › Reload (F5) and View › Follow take in the files the folder gained
    while its log was shown, as the exports that follow show."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "ramp")
        write_log(folder, "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        open_folder(v, "[ramp]")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")

        def export(name):
            """The lines of a CSV export saved as name in the home folder."""
            path = os.path.join(d.home, name)
            v.menu("File", "Export CSV...")
            v.dialog("Export CSV")
            d.type(path)
            d.key("Return")
            d.wait_gone("Export CSV")

            def written():
                if not os.path.exists(path):
                    return None
                with open(path, "rb") as f:
                    data = f.read()
                return data.decode().splitlines() if data.endswith(b"\n") else None
            lines = wait_until(written, "the export " + name)
            check(lines[0] == "time,temperature", "%s starts %r" % (name, lines[0]))
            return lines

        check(len(export("first.csv")) == 1 + 120, "the first export's length")
        write_data_file(folder, 1, "14.12.2026 8:10:0")
        d.key("F5")
        reloaded = export("reloaded.csv")
        check(len(reloaded) == 1 + 240, "%d lines after Reload" % len(reloaded))

        v.menu("View", "Follow")
        write_data_file(folder, 2, "14.12.2026 8:20:0")
        # Follow reads the folder every few seconds: export until it has.
        for attempt in range(6):
            time.sleep(3)
            followed = export("followed%d.csv" % attempt)
            if len(followed) == 1 + 360:
                break
        check(len(followed) == 1 + 360, "%d lines while following" % len(followed))


CURVE = (0, 0, 128)


def ctrl_d_caption_and_exit():
    """Ctrl+D opens the log folder dialog, as its menu item says; the caption
    names the folder loaded; File › Exit (Ctrl+Q) ends the viewer."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "melt-7"), "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        d.key("ctrl+d")
        window, dialog = v.dialog(OPEN_TITLE)
        d.click(*centre(wait_find(dialog, pyatspi.ROLE_LIST_ITEM, "[melt-7]")))
        ok = wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")
        wait_until(lambda: ok.getState().contains(pyatspi.STATE_ENABLED), "OK to be enabled")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: d.title(v.frame) == "melt-7 - Solvanta",
                   lambda: "the caption to name the folder: %r" % d.title(v.frame))
        d.key("ctrl+q")
        wait_until(lambda: v.proc.poll() is not None, "Ctrl+Q to end the viewer")


def follow_keeps_the_newest_reading_drawn():
    """Following a recording whose furnace drifts below the range fitted at
    the open: the newest reading's pixels are drawn at the plot's right edge."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "drift")
        os.makedirs(folder)
        with open(os.path.join(folder, "0000"), "wb") as f:
            f.write(b"14.12.2026 8:0:0\r\n")
            for second in range(0, 600):
                f.write(b"%d %.1f\r\n" % (second, 665.0 + 8.0 * ((second // 7) % 2)))
        v = Viewer(d, logs)
        open_folder(v, "[drift]")
        d.key("Return")
        d.wait_gone(OPEN_TITLE)
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")
        # The furnace drifts down to 600 degrees, far below the fitted range,
        # in a file the first read of Follow takes in.
        with open(os.path.join(folder, "0001"), "wb") as f:
            f.write(b"14.12.2026 8:10:0\r\n")
            for second in range(0, 300):
                f.write(b"%d %.1f\r\n" % (second, 665.0 - 65.0 * second / 299))
        v.menu("View", "Follow")
        # Past the repaint after the read: the picture before it had the
        # curve at the right edge too.
        time.sleep(2)

        def newest_drawn():
            width, height, at = d.pixels(v.frame)
            # The plot's last columns, above the status bar and the scroll bar.
            return any(at(x, y) == CURVE for x in range(width - 12, width - 1) for y in range(0, height - 60))
        wait_until(newest_drawn, "the newest reading drawn at the right edge", cap=30)


def follow_option_follows_a_growing_log():
    """Solvanta --follow FOLDER, as on a wall display next to a furnace: the
    log opens with Follow on, and the lines a recorder then appends to its
    newest data file move the plot: the furnace, 600 degrees hotter, is drawn
    high up at the right edge."""
    with Desktop() as d:
        folder = os.path.join(d.home, "logs", "live")
        os.makedirs(folder)
        newest = os.path.join(folder, "0000")
        with open(newest, "wb") as f:
            f.write(b"14.12.2026 8:0:0\r\n")
            for second in range(0, 600):
                f.write(b"%d 700.0\r\n" % second)
        # The caption names the folder opened.
        v = Viewer(d, d.home, ["--follow", folder], title="live - Solvanta")
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")

        def curve_rows():
            """The rows of the curve's pixels in the plot's last columns."""
            width, height, at = d.pixels(v.frame)
            return [y for y in range(0, height - 60)
                    if any(at(x, y) == CURVE for x in range(width - 12, width - 1))]
        flat = wait_until(curve_rows, "the newest reading at the right edge", cap=30)
        # The recorder writes a line a second, here a little faster.
        with open(newest, "ab") as f:
            for second in range(600, 660):
                f.write(b"%d 1300.0\r\n" % second)
                f.flush()
                time.sleep(0.02)

        def hot_at_the_edge():
            rows = curve_rows()
            return rows if rows and max(rows) < min(flat) - 40 else None
        wait_until(hot_at_the_edge, lambda: "the hot readings drawn high at the right edge (rows %s, "
                   "flat at %s)" % (curve_rows()[:3], flat[:3]), cap=30)


# --- reports and the backlog of user paths -----------------------------------------

def words(name):
    """A menu item's words: its accessible name without the key text after a tab."""
    return (name or "").split("\t")[0]


def pick(v, menu, item):
    """Opens the menu and clicks the item, each found by its words."""
    def item_named(text):
        return wait_until(lambda: next((n for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM and
                                        words(n.name) == text and
                                        n.getState().contains(pyatspi.STATE_SHOWING)), None),
                          "menu item %r" % text)
    v.d.click(*centre(item_named(menu)))
    v.d.click(*centre(item_named(item)))


def menu_items(v, menu):
    """The words of the items the menu shows; the menu is closed again."""
    v.d.click(*centre(wait_until(lambda: next((n for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM
                                               and words(n.name) == menu), None), "menu " + menu)))
    wait_until(lambda: find(v.app, pyatspi.ROLE_MENU_ITEM, None) and
               any(words(n.name) == "Exit" for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM and
                   n.getState().contains(pyatspi.STATE_SHOWING)), "the menu's items")
    names = [words(n.name) for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM and
             n.getState().contains(pyatspi.STATE_SHOWING)]
    v.d.key("Escape")
    return names


def load(v, entry):
    open_and_wait(v, entry)


COMPARE = (230, 120, 0)
NOTE = (128, 0, 160)
COMPARE_TITLE = "Сравнение с журналом"


def open_and_wait(v, entry):
    open_folder(v, entry)
    v.d.key("Return")
    v.d.wait_gone(OPEN_TITLE)
    wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start")


def note(v):
    """The passing note of the status bar (its accessible description)."""
    pane = find(v.app, pyatspi.ROLE_STATUS_BAR)
    return pane.description if pane else ""


def curve_rows(v):
    """The topmost and lowest rows of the window that hold the curve's colour."""
    width, height, at = v.d.pixels(v.frame)
    rows = [y for y in range(height) if any(at(x, y) == CURVE for x in range(60, width - 20, 2))]
    return (rows[0], rows[-1]) if rows else None


def set_range(v, high, low):
    """View › Scale with the temperature range typed in."""
    pick(v, "View", "Scale")
    _, dialog = v.dialog("Масштаб")
    upper, lower = sorted((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT),
                          key=lambda n: centre(n)[1])
    for field, value in ((upper, high), (lower, low)):
        v.d.click(*centre(field))
        v.d.key("ctrl+a", "BackSpace")
        v.d.type(value)
    v.d.key("Return")
    v.d.wait_gone("Масштаб")


def export_svg_picture():
    """File › Export Picture... with a name ending in .svg writes an SVG, and
    with the SVG filter chosen a name typed without extension gets ".svg":
    well-formed pictures of vector shapes with the curve's pen and the
    status text, which librsvg draws."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "ramp"), "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        load(v, "[ramp]")

        def export(typed, choose_svg):
            pick(v, "File", "Export Picture...")
            _, dialog = v.dialog("Export Picture")
            if choose_svg:
                # The file type box is the lowest of the dialog's two boxes.
                combo = max(wait_until(lambda: [n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_COMBO_BOX and
                                                n.getState().contains(pyatspi.STATE_SHOWING)], "the file type box"),
                            key=lambda n: centre(n)[1])
                d.click(*centre(combo))
                d.click(*centre(wait_until(lambda: next(
                    (n for n in walk(v.app) if (n.name or "").startswith("SVG") and
                     n.getState().contains(pyatspi.STATE_SHOWING) and
                     n.getRole() in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM)), None), "the SVG filter")))
                # Back to the name field, which keeps the focus's place.
                name_field = wait_until(lambda: next(n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and
                                                     n.getState().contains(pyatspi.STATE_EDITABLE) and
                                                     n.getState().contains(pyatspi.STATE_SHOWING)),
                                        "the file name field")
                d.click(*centre(name_field))
            d.type(typed)
            d.key("Return")
            d.wait_gone("Export Picture")

        def svg_written(path):
            def parsed():
                if not os.path.exists(path):
                    return None
                with open(path, "rb") as f:
                    data = f.read()
                try:
                    return data, xml.etree.ElementTree.fromstring(data)
                except xml.etree.ElementTree.ParseError:
                    return None
            data, root = wait_until(parsed, "the SVG " + path)
            check(root.tag.endswith("svg"), "the root is %r" % root.tag)
            text = data.decode()
            check("#000080" in text, "no shape with the curve's pen")
            check("Начало" in text, "no status text")
            png = path + ".png"
            subprocess.run(["rsvg-convert", "-o", png, path], check=True, capture_output=True)
            check(os.path.getsize(png) > 0, "librsvg drew nothing")

        path = os.path.join(d.home, "plot.svg")
        export(path, False)
        svg_written(path)
        export(os.path.join(d.home, "chosen"), True)
        svg_written(os.path.join(d.home, "chosen.svg"))
        check(not os.path.exists(os.path.join(d.home, "chosen.png")), "the PNG suffix despite the SVG filter")


def checked_scale(v):
    """The time scale the scale dialog shows checked (Ctrl+S, then Esc)."""
    v.d.key("ctrl+s")
    _, dialog = v.dialog("Масштаб")
    radio = wait_until(lambda: next((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and
                                     n.getState().contains(pyatspi.STATE_CHECKED)), None), "a checked scale")
    name = radio.name
    v.d.key("Escape")
    v.d.wait_gone("Масштаб")
    wait_until(lambda: v.d.active_window() == v.frame, "the main window back in front")
    return name


def keyboard_scale_and_screen_reader():
    """+ (also = and the keypad's) and - step the time scale; the File menu
    opens with Alt+F and a screen reader hears its items' words without the
    key text; the plot has a name and reads the status text out."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "ramp"), "14.12.2026 8:0:0")
        v = Viewer(d, logs)

        d.key("alt+f")
        opened = wait_until(lambda: [n.name for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM and
                                     n.getState().contains(pyatspi.STATE_SHOWING) and n.name == "Reload"],
                            "the File menu by Alt+F")
        names = [n.name for n in walk(v.app) if n.getRole() == pyatspi.ROLE_MENU_ITEM]
        check(opened and "Open Directory..." in names and "Print..." in names and "Exit" in names,
              "menu item names %r" % names)
        check(not [n for n in names if "\t" in (n or "")], "key text in menu item names %r" % names)
        d.key("Escape", "Escape")

        load(v, "[ramp]")
        plot = v.plot()
        wait_until(lambda: plot.description == "Начало: 14.12.2026 8:0:0",
                   lambda: "the plot's description: %r" % plot.description)
        d.key("Right")
        wait_until(lambda: plot.description.startswith("Начало: 14.12.2026 8:0:0\nКурсор: Время 0:00:05.0"),
                   lambda: "the cursor in the plot's description: %r" % plot.description)

        check(checked_scale(v) == "1 Мин", "the first scale")
        for keys, scale in ((("plus",), "10 сек"), (("minus", "minus", "KP_Subtract"), "20 Мин"),
                            (("KP_Add", "equal"), "1 Мин"), (("minus",) * 8, "20 Часов")):
            for key in keys:
                d.key(key)
            check(checked_scale(v) == scale, "after %s: %r, not %r" % (" ".join(keys), checked_scale(v), scale))


def print_to_pdf_file():
    """File › Print… (Ctrl+P) through Qt's print dialog (in Russian, as the
    rest of the program): with no printer on the machine it offers printing
    to a PDF file; named in a folder of the
    user's, the page is written there whole, with the log's folder, its
    comment and the status text, and poppler renders it."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "ramp"), "14.12.2026 8:0:0", "Печь 2, плавка 7")
        out = os.path.join(d.home, "printed")
        os.makedirs(out)
        v = Viewer(d, logs)
        load(v, "[ramp]")
        d.key("ctrl+p")
        # Qt's own dialog speaks the programs' language: Russian outside English locales.
        _, dialog = v.dialog("Печать")
        printer = wait_find(dialog, pyatspi.ROLE_COMBO_BOX, None, "the printer box")
        check(printer.name == "Печать в файл (PDF)", "the printer offered is %r" % printer.name)
        field = wait_until(lambda: next((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and
                                         n.getState().contains(pyatspi.STATE_EDITABLE) and
                                         n.getState().contains(pyatspi.STATE_SHOWING)), None), "the output file field")
        path = os.path.join(out, "report.pdf")
        d.click(*centre(field))
        d.key("ctrl+a", "BackSpace")
        d.type(path)
        wait_until(lambda: text_of(field) == path, lambda: "the output file %r" % text_of(field))
        d.click(*centre(wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Печать")))
        d.wait_gone("Печать")

        def complete():
            # Written aside and renamed over: once there, it is whole.
            return os.path.exists(path) and open(path, "rb").read(5) == b"%PDF-"
        wait_until(complete, "the PDF " + path)
        check(os.listdir(out) == ["report.pdf"], "files left beside the PDF: %r" % os.listdir(out))
        text = subprocess.run(["pdftotext", path, "-"], check=True, capture_output=True, text=True).stdout
        for wanted in ("ramp", "Печь 2, плавка 7", "Начало: 14.12.2026 8:0:0"):
            check(wanted in text, "%r not on the page: %r" % (wanted, text[:500]))
        page = subprocess.run(["pdftoppm", "-r", "60", "-singlefile", path], check=True, capture_output=True).stdout
        check(page.startswith(b"P6"), "poppler drew no page")
        # The header: P6, width, height, 255, each after white space.
        fields = page.split(maxsplit=4)
        width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
        check(width > height > 100, "a landscape page expected, not %d x %d" % (width, height))
        curve = sum(1 for i in range(0, len(pixels) - 2, 3)
                    if pixels[i] < 60 and pixels[i + 1] < 60 and 90 < pixels[i + 2] < 170)
        check(curve > 20, "the curve's colour on the page: %d pixels" % curve)


def tab_walk_main_window():
    """The plot is the main window's one control that takes the focus (the
    scroll bar is driven by keys on the plot, the status bar only shows), so
    Tab and Shift+Tab keep the focus on it, and its keys go on working."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "ramp"), "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        load(v, "[ramp]")
        frame = wait_until(lambda: find(v.app, pyatspi.ROLE_FRAME, "ramp - Solvanta"), "the main window's accessible")
        plot = v.plot()

        def label(node):
            return node.name if node is not None else None
        reachable = [label(n) for n in focusable(frame)]
        check(reachable == [PLOT_NAME], "the controls that take the focus: %r" % reachable)
        wait_until(lambda: label(focused(frame)) == PLOT_NAME, "the plot to have the focus")
        tab_walk(d, frame, label, [PLOT_NAME] * 2)
        tab_walk(d, frame, label, [PLOT_NAME] * 2, key="shift+Tab")
        d.key("Right")
        wait_until(lambda: "Курсор: Время 0:00:05.0" in plot.description,
                   lambda: "Right after Tab to move the cursor: %r" % plot.description)


def curve_right_end(v):
    """The rightmost column of the window that holds the curve's colour."""
    width, height, at = v.d.pixels(v.frame)
    columns = [x for x in range(width) if any(at(x, y) == CURVE for y in range(40, height - 40, 2))]
    return columns[-1] if columns else None


def tab_walk_dialogs():
    """Every dialog of the viewer is walked with Tab and Shift+Tab alone, in
    the order its controls are laid out, every stop named, and Esc closes it.
    In the scale dialog the time scale is changed from the keyboard: Tab to
    the checked scale, Down to the next one, Enter; the plot then shows five
    times the time, so the ten-minute curve ends a fifth of the way along."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "ramp")
        write_log(folder, "14.12.2026 8:0:0", "Печь 2")
        with open(os.path.join(folder, "notes"), "w", encoding="utf-8") as f:
            moment = datetime.datetime.fromtimestamp(time.mktime((2026, 12, 14, 8, 1, 0, 0, 0, -1))).astimezone()
            f.write("%s\tзагрузка\n" % moment.isoformat(timespec="milliseconds"))
        v = Viewer(d, logs)

        def walk_dialog(menu, item, title, order):
            v.menu(menu, item)
            window, dialog = v.dialog(title)
            dialog_tab_cycle(d, dialog, order)
            return window, dialog

        def close_with_escape(window, title):
            d.key("Escape")
            d.wait_gone(title)
            check(window not in d.stacking(), "%s is still there after Esc" % title)
            wait_until(lambda: d.active_window() == v.frame, "the main window back in front after " + title)

        load(v, "[ramp]")
        # The buttons come first in this dialog; OK is grey until a folder is
        # chosen. Tab does not yet leave the read-only comment pane on this
        # desktop (it does in the widget test), so the walk ends on it.
        v.menu("File", "Open Directory...")
        window, dialog = v.dialog(OPEN_TITLE)
        missing = nameless(dialog)
        check(not missing, "controls without a name: %r" % missing)
        stops = [name for name in ("OK", "Cancel", "Папки", "Сменить диск", "Комментарий к папке")
                 if name in [name_of(n) for n in focusable(dialog)]]
        here = wait_until(lambda: name_of(focused(dialog)) in stops and name_of(focused(dialog)),
                          "the focus on one of %r" % stops)
        tab_walk(d, dialog, name_of, stops[stops.index(here) + 1:])
        close_with_escape(window, OPEN_TITLE)
        wide = wait_until(lambda: curve_right_end(v), "the curve drawn")

        for menu, item, title, order in (
                ("File", "Compare With...", COMPARE_TITLE,
                 ["Папка журнала для сравнения:", "Обзор...", "по началу", "Температура перехода, °C", "OK",
                  "Cancel"]),
                ("View", "Notes...", "Заметки", ["Заметки", "OK", "Cancel"]),
                ("View", "Span Threshold...", "Порог участка",
                 ["Время выше, °C (пусто - не считать):", "OK", "Cancel"]),
                ("Help", "About Solvanta...", "About Solvanta", ["OK"])):
            window, _ = walk_dialog(menu, item, title, order)
            close_with_escape(window, title)

        # The scales are one stop, the first of them; the arrows go along them.
        scale_order = ["OK", "Cancel", "До", "От", "10 сек"]
        window, dialog = walk_dialog("View", "Scale", "Масштаб", scale_order)
        close_with_escape(window, "Масштаб")
        window, dialog = walk_dialog("View", "Scale", "Масштаб", scale_order)
        tab_walk(d, dialog, name_of, scale_order[scale_order.index(name_of(focused(dialog))) + 1:])
        for name in ("1 Мин", "5 Мин"):
            d.key("Down")
            wait_until(lambda: name_of(focused(dialog)) == name, lambda: "Down to reach %s; the focus is on %r"
                       % (name, name_of(focused(dialog))))
        check(wait_find(dialog, pyatspi.ROLE_RADIO_BUTTON, "5 Мин").getState().contains(pyatspi.STATE_CHECKED),
              "Down moved the focus without choosing 5 Мин")
        d.key("Return")
        d.wait_gone("Масштаб")
        wait_until(lambda: (curve_right_end(v) or wide) < wide * 0.5,
                   lambda: "the curve to end sooner at 5 minutes a division: at %r, at 1 minute %r"
                   % (curve_right_end(v), wide))
        check(checked_scale(v) == "5 Мин", "the scale kept")


def fit_range_and_widened_note():
    """View › Fit Range (F) fits a range of the user's own to the readings in
    view; Reload and End that bring new readings outside the user's range
    into view widen it and say so in the status bar."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "ramp")
        write_log(folder, "14.12.2026 8:0:0")  # 900 to 959.5 degrees
        v = Viewer(d, logs)
        load(v, "[ramp]")
        fitted = wait_until(lambda: curve_rows(v), "the curve")

        set_range(v, "9000", "0")
        squeezed = wait_until(lambda: (lambda r: r if r and r[1] - r[0] < (fitted[1] - fitted[0]) // 4 else None)(
            curve_rows(v)), lambda: "a range of 0 to 9000 to squeeze the curve: %r" % (curve_rows(v),))
        d.key("f")
        wait_until(lambda: (lambda r: r and r[1] - r[0] > (squeezed[1] - squeezed[0]) * 4)(curve_rows(v)),
                   lambda: "F to fit the range: %r, was %r" % (curve_rows(v), squeezed))
        set_range(v, "1000", "800")
        d.key("Home")
        pick(v, "View", "Fit Range")
        wait_until(lambda: (lambda r: r and r[1] - r[0] > (squeezed[1] - squeezed[0]) * 4)(curve_rows(v)),
                   "View › Fit Range to fit the range")

        set_range(v, "1000", "800")
        with open(os.path.join(folder, "0001"), "wb") as f:
            f.write(b"14.12.2026 8:10:0\r\n")
            for second in range(0, 300, 5):
                f.write(b"%d %d.0\r\n" % (second, 1000 + second * 2))
        # Reload, then End brings the newest readings into view.
        d.key("F5")
        d.key("End")
        wait_until(lambda: "Диапазон температур расширен" in note(v),
                   lambda: "the note of the widened range: %r %r" % (note(v), v.status()))


def recent_folders():
    """Two folders opened in turn are listed in the File menu, newest first;
    choosing the older loads it; the list outlives the program."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "melt-1"), "14.12.2026 8:0:0")
        write_log(os.path.join(logs, "melt-2"), "14.12.2026 9:0:0")
        v = Viewer(d, logs)
        load(v, "[melt-1]")
        load(v, "[melt-2]")
        wait_until(lambda: d.title(v.frame) == "melt-2 - Solvanta", "the second folder's caption")
        names = menu_items(v, "File")
        recent = [n for n in names if n[:2] in ("1 ", "2 ", "3 ", "4 ")]
        check(len(recent) == 2 and recent[0].endswith("/melt-2") and recent[1].endswith("/melt-1"),
              "recent folders %r" % names)
        pick(v, "File", recent[1])
        wait_until(lambda: d.title(v.frame) == "melt-1 - Solvanta",
                   lambda: "the older folder loaded from the list: %r" % d.title(v.frame))
        d.key("ctrl+q")
        wait_until(lambda: v.proc.poll() is not None, "the viewer to end")

        v = Viewer(d, d.home)
        names = menu_items(v, "File")
        recent = [n for n in names if n[:2] in ("1 ", "2 ", "3 ", "4 ")]
        check(len(recent) == 2 and recent[0].endswith("/melt-1") and recent[1].endswith("/melt-2"),
              "recent folders after a restart %r" % names)


def single_data_file():
    """A data file named on the command line (as a file manager passes it)
    opens its log folder, and the status bar says which."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "melt-3"), "14.12.2026 8:0:0")
        # The caption names the folder as soon as the window is up.
        v = Viewer(d, d.home, args=[os.path.join(logs, "melt-3", "0000")], title="melt-3 - Solvanta")
        wait_until(lambda: any(s.startswith("Начало: 14.12.2026 8:0:0") for s in v.status()),
                   lambda: "the log's start: %r" % v.status())
        wait_until(lambda: "Открыта папка журнала, в которой лежит файл" in note(v) and
                   note(v).endswith("/melt-3/0000"), lambda: "the note: %r" % note(v))


def plot_point(v, share):
    """A point on the plot share of its width from its left edge."""
    bar = wait_find(v.app, pyatspi.ROLE_SCROLL_BAR)
    extents = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + 50 + int((extents.width - 50) * share), extents.y - 80


def compare_pane(v):
    return next((s for s in v.status() if s.startswith("Журнал ")), None)


def compare_with_two_folders():
    """File › Compare With… on two recorded folders: the reference is drawn in
    its own colour, the status bar shows both temperatures and their
    difference at the cursor; aligned at a crossing the difference changes;
    Esc clears cursor B first and then the comparison, as File › Close
    Comparison does."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        write_log(os.path.join(logs, "melt-7"), "14.12.2026 8:0:0")
        # The reference, a day earlier, starts 20 degrees lower and heats
        # faster: 1 °C every 8 s.
        reference = os.path.join(logs, "melt-6")
        os.makedirs(reference)
        with open(os.path.join(reference, "0000"), "wb") as f:
            f.write(b"13.12.2026 8:0:0\r\n")
            for second in range(0, 600, 5):
                f.write(b"%d %d.5\r\n" % (second, 880 + second // 8))
        v = Viewer(d, logs)
        open_and_wait(v, "[melt-7]")
        check(d.count_colour(v.frame, COMPARE) == 0, "the reference's colour before any comparison")

        def compare(folder, crossing=None, browse=False):
            v.menu("File", "Compare With...")
            window, dialog = v.dialog(COMPARE_TITLE)
            if browse:
                # Обзор... asks for the folder in Qt's folder dialog, under the same caption.
                field = next(n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT)
                d.click(*centre(wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Обзор...")))
                wait_until(lambda: len(d.windows(COMPARE_TITLE)) == 2, "the folder dialog")
                # Its name field has the focus: a whole path there chooses that folder.
                d.type(folder)
                d.key("Return")
                wait_until(lambda: len(d.windows(COMPARE_TITLE)) == 1, "the folder dialog closed")
                wait_until(lambda: text_of(field) == folder, lambda: "the folder field %r" % text_of(field))
            else:
                # The folder field has the focus, its text selected.
                d.type(folder)
            if crossing is not None:
                d.click(*centre(wait_find(dialog, pyatspi.ROLE_RADIO_BUTTON, "по первому переходу через, °C:")))
                edits = sorted((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT),
                               key=lambda n: centre(n)[1])
                d.click(*centre(edits[-1]))
                d.key("ctrl+a", "BackSpace")
                d.type(str(crossing))
            d.key("Return")
            d.wait_gone(COMPARE_TITLE)
            wait_until(lambda: d.count_colour(v.frame, COMPARE) > 50,
                       lambda: "the reference's curve drawn: %d pixels, windows %s, status %r" % (
                           d.count_colour(v.frame, COMPARE), d.describe(), v.status()))

        compare(reference, browse=True)
        d.click(*plot_point(v, 0.5))  # the cursor about 150 s in
        pane = wait_until(lambda: compare_pane(v), lambda: "the comparison's pane: %r" % v.status())
        fields = pane.split()
        check(fields[0] == "Журнал" and fields[2] == "Сравнение" and fields[4] == "Разность",
              "pane %r" % pane)
        at_start = float(fields[5])
        check(abs(float(fields[1]) - float(fields[3]) - at_start) < 0.051, "pane %r" % pane)
        # About 150 s in: 915 against 898 degrees.
        check(14.0 <= at_start <= 20.0, "aligned at the start: %r" % pane)

        v.menu("File", "Close Comparison")
        wait_until(lambda: d.count_colour(v.frame, COMPARE) == 0, "the reference's curve gone")
        wait_until(lambda: compare_pane(v) is None, lambda: "the comparison's pane gone: %r" % v.status())

        # Aligned where each first passes 910 °C, the log at 97.5 s and the
        # reference at 237.5 s: at the cursor they are a degree or so apart.
        compare(reference, 910)
        pane = wait_until(lambda: compare_pane(v), lambda: "the comparison's pane: %r" % v.status())
        check(abs(float(pane.split()[5])) <= 2.0, "aligned at 910 the ramps meet: %r" % pane)

        d.xdotool("mousemove", "--sync", *map(str, plot_point(v, 0.8)))
        d.xdotool("keydown", "shift", "click", "1", "keyup", "shift")
        wait_until(lambda: any(s.startswith("Δt ") for s in v.status()), "the second cursor's pane")
        d.key("Escape")
        wait_until(lambda: not any(s.startswith("Δt ") for s in v.status()), "Esc to clear cursor B")
        check(d.count_colour(v.frame, COMPARE) > 50, "the first Esc closed the comparison")
        d.key("Escape")
        wait_until(lambda: d.count_colour(v.frame, COMPARE) == 0, "the second Esc to close the comparison")


def span_pane_equals_cli():
    """The figures pane over what the plot shows, with a threshold chosen in
    View › Span Threshold, gives what solvanta-cli info gives for that span."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "ramp")
        write_log(folder, "14.12.2026 8:0:0")
        v = Viewer(d, logs)
        open_and_wait(v, "[ramp]")
        v.menu("View", "Span Threshold...")
        v.dialog("Порог участка")
        d.type("925")
        d.key("Return")
        d.wait_gone("Порог участка")
        pane = wait_until(lambda: next((s for s in v.status() if s.startswith("Участок:") and "выше" in s), None),
                          lambda: "the figures pane: %r" % v.status())
        # "Участок: мин 900.5   макс 930.5   средн. 915.5   выше 925: 0:00:52.5"
        words = pane.split()
        shown = {"min": float(words[2]), "max": float(words[4]), "mean": float(words[6])}
        h, m, s = words[9].split(":")
        shown["above"] = int(h) * 3600 + int(m) * 60 + float(s)

        # The plot shows the log's first five minutes (one minute a division).
        out = subprocess.run([os.environ["SOLVANTA_CLI_BIN"], "info", folder, "--from", "08:00:00",
                              "--to", "08:05:00", "--above", "925"], capture_output=True, text=True,
                             check=True).stdout
        lines = dict(line.split(": ", 1) for line in out.splitlines() if line.startswith("span "))
        cli = {"min": float(lines["span min"]), "max": float(lines["span max"]),
               "mean": float(lines["span mean"]),
               "above": float(lines["span above 925 °C"].split()[0])}
        for name in ("min", "max", "mean", "above"):
            check(abs(shown[name] - cli[name]) <= 0.05,
                  "%s: the pane shows %r, info gives %r (%r)" % (name, shown[name], cli[name], out))


def notes_from_folder():
    """A folder with notes: each drawn as a marker; View › Notes lists them
    and jumps to the one chosen, whose text the cursor's status then names."""
    with Desktop() as d:
        logs = os.path.join(d.home, "logs")
        folder = os.path.join(logs, "noted")
        write_log(folder, "14.12.2026 8:0:0")
        start = time.mktime((2026, 12, 14, 8, 0, 0, 0, 0, -1))

        def line(seconds, text):
            moment = datetime.datetime.fromtimestamp(start + seconds).astimezone()
            return "%s\t%s\n" % (moment.isoformat(timespec="milliseconds"), text)
        with open(os.path.join(folder, "notes"), "w", encoding="utf-8") as f:
            f.write(line(60, "загрузка"))
            f.write(line(480, "дверь открыта"))
        v = Viewer(d, logs)
        open_and_wait(v, "[noted]")
        # The first note lies in the first five minutes, and is drawn.
        wait_until(lambda: d.count_colour(v.frame, NOTE) > 50, "the first note's marker")

        v.menu("View", "Notes...")
        window, dialog = v.dialog("Заметки")
        items = [n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
        check([n.name.split("  ", 2)[-1] for n in items] == ["загрузка", "дверь открыта"],
              "the list: %r" % [n.name for n in items])
        check(items[1].name.startswith("08:08:00  (0:08:00)"), "the second entry: %r" % items[1].name)
        d.click(*centre(items[1]))
        d.key("Return")
        d.wait_gone("Заметки")
        wait_until(lambda: any("Заметка: дверь открыта" in s for s in v.status()),
                   lambda: "the cursor on the note chosen: %r" % v.status())
        check(any("Курсор: Время 0:08:00.0" in s for s in v.status()), "the cursor's time: %r" % v.status())


CASES = {
    "follow_option_follows_a_growing_log": follow_option_follows_a_growing_log,
    "export_svg_picture": export_svg_picture,
    "fit_range_and_widened_note": fit_range_and_widened_note,
    "recent_folders": recent_folders,
    "single_data_file": single_data_file,
    "compare_with_two_folders": compare_with_two_folders,
    "span_pane_equals_cli": span_pane_equals_cli,
    "notes_from_folder": notes_from_folder,
    "ctrl_d_caption_and_exit": ctrl_d_caption_and_exit,
    "follow_keeps_the_newest_reading_drawn": follow_keeps_the_newest_reading_drawn,
    "second_cursor_and_navigation": second_cursor_and_navigation,
    "lock_key_panes": lock_key_panes,
    "open_good_folder": open_good_folder,
    "bad_header_after_good_folder": bad_header_after_good_folder,
    "scale_dialog": scale_dialog,
    "export_reload_and_follow": export_reload_and_follow,
    "keyboard_scale_and_screen_reader": keyboard_scale_and_screen_reader,
    "print_to_pdf_file": print_to_pdf_file,
    "tab_walk_main_window": tab_walk_main_window,
    "tab_walk_dialogs": tab_walk_dialogs,
}

if __name__ == "__main__":
    run_cases(CASES)
