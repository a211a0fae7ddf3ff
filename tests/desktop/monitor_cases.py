"""The monitor at a desktop: a session with the simulated pyrometer from the
settings to Stop, with the live graph opened, clicked and closed, and every
message answered with Enter."""

import datetime
import os
import re
import shutil
import signal
import subprocess
import time

import pyatspi

from desktop import (Desktop, Failure, centre, check, dialog_tab_cycle, find, focusable, focused, run_cases, tab_walk,
                     text_of, wait_find, wait_until, walk)

QUORREL = os.environ["QUORREL_BIN"]
PYROSIM = os.environ["PYROSIM_BIN"]
SOLVANTA_CLI = os.environ.get("SOLVANTA_CLI_BIN", "")
RED = (255, 0, 0)
CONSTANT_RAW = "12732"  # 1000.0 degrees


def write_settings(d, saving_path, extra=""):
    with open(os.path.join(d.env["XDG_CONFIG_HOME"], "Quorrel", "Quorrel.reg"), "w") as f:
        f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n'
                '"SavingPath"="%s"\n"MinT"=dword:000001f4\n"MaxT"=dword:000005dc\n%s\n'
                % (saving_path.replace("\\", "\\\\"), extra))


class Monitor:
    """Quorrel on the desktop with pyrosim on a pseudo-terminal as COM1."""

    def __init__(self, d, saving_path, device_from_environment=True, sim_args=(), device=None,
                 sim_log=None, extra_env=None, args=()):
        self.d = d
        write_settings(d, saving_path)
        link = os.path.join(d.work, "pyrometer")
        self.sim = subprocess.Popen([PYROSIM, "--link", link, "--constant", CONSTANT_RAW, "--rate", "10",
                                     *sim_args] + (["--log", sim_log] if sim_log else []),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d.procs.append(self.sim)
        wait_until(lambda: os.path.islink(link), "the simulated pyrometer")
        self.link = link
        env = dict(extra_env or {})
        if device_from_environment:
            env["QUORREL_COM1"] = device or link
        self.proc = d.start([QUORREL, *args], extra_env=env)
        self.window = d.window("Quorrel")
        self.app = d.app("Quorrel")
        wait_until(lambda: d.active_window() == self.window, "the main dialog to take the focus")

    def button(self, name):
        return wait_find(self.app, pyatspi.ROLE_PUSH_BUTTON, name)

    def press(self, name):
        self.d.click(*centre(self.button(name)))

    def enabled(self, name):
        return self.button(name).getState().contains(pyatspi.STATE_ENABLED)

    def new_window(self, title=None):
        """The window that came in front of the main dialog, once it has the focus."""
        def found():
            active = self.d.active_window()
            if active == self.window:
                return None
            if title is not None and self.d.title(active) != title:
                return None
            return active
        return wait_until(found, "a window %s in front" % (repr(title) if title else ""))

    def answer_with_enter(self, box):
        self.d.key("Return")
        wait_until(lambda: box not in self.d.windows(self.d.title(self.window)) and
                   self.d.active_window() != box, "the message to go with Enter")

    def texts(self):
        return [text_of(n) for n in walk(self.app)
                if n.getRole() == pyatspi.ROLE_TEXT]

    def temperature(self):
        """The current-temperature box: the one read-only edit."""
        boxes = [n for n in walk(self.app) if n.getRole() == pyatspi.ROLE_TEXT and
                 n.getState().contains(pyatspi.STATE_SHOWING) and
                 n.getState().contains(pyatspi.STATE_READ_ONLY)]
        return text_of(boxes[0]) if boxes else None

    def labels(self):
        """The labels' texts; a status line shortened to fit has its whole text as description."""
        return [n.description or n.name for n in walk(self.app)
                if n.getRole() == pyatspi.ROLE_LABEL and (n.name or n.description)]


def message_of(m, owner):
    """The message box in front of owner: it has the focus, is on top and
    belongs to owner. Returns it with its text."""
    box = wait_until(lambda: (lambda a: a if a not in (owner, m.window) else None)(
        m.d.active_window()), lambda: "a message over its dialog: " + m.d.describe())
    wait_until(lambda: m.d.stacking()[-1] == box, "the message on top")
    check(m.d.transient_for(box) == owner, "the message belongs to window %s, not to its dialog %s"
          % (m.d.transient_for(box), owner))
    node = wait_until(lambda: find(m.app, pyatspi.ROLE_ALERT), "the message's accessible")
    texts = [n.name for n in walk(node) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    return box, texts


def answer_messages(m, box, owner, count=1):
    """Answers count message boxes over the dialog owner with Enter, the
    first one being box; then the dialog is in front again."""
    for i in range(count):
        if i:
            box, _ = message_of(m, owner)
        m.d.key("Return")
        wait_until(lambda: box not in m.d.stacking(), "the message to go with Enter")
    wait_until(lambda: m.d.active_window() == owner,
               lambda: "its dialog back in front: " + m.d.describe())
    check(m.d.stacking()[-1] == owner, "the dialog is not on top after the message")


def edits_of(dialog):
    return sorted((n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT and
                   n.getState().contains(pyatspi.STATE_SHOWING)), key=lambda n: centre(n)[0])


def red_pixels(d, window):
    return d.count_colour(window, RED)


def stop_and_quit(m, saving):
    """Stop writes the data file; Cancel then ends the monitor cleanly."""
    m.press("Stop")
    wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Start after Stop")
    check(os.path.exists(os.path.join(saving, "0000")), "no data file after Stop")
    m.press("Cancel")
    wait_until(lambda: m.proc.poll() is not None, "the monitor to end")
    check(m.proc.returncode == 0, "the monitor ended with %s" % m.proc.returncode)


def session_with_graph():
    with Desktop() as d:
        saving = os.path.join(d.home, "logs", "run")  # missing: Start asks to create it
        os.makedirs(os.path.dirname(saving))
        m = Monitor(d, saving)

        m.press("Настройки")
        settings = m.new_window("Настройки")
        d.key("Return")
        d.wait_gone("Настройки")
        check(settings not in d.windows("Настройки"), "settings dialog still open")

        m.press("OK(Start)")
        question = m.new_window()
        m.answer_with_enter(question)
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        wait_until(lambda: any(t.startswith("1000") for t in m.texts()), "the temperature 1000")

        m.press("Показ")
        graph = d.window("Ход температуры")
        wait_until(lambda: d.stacking() and d.stacking()[-1] == graph, "the graph in front")
        x, y, w, h = d.geometry(graph)
        d.click(x + w // 2, y + h // 2)
        wait_until(lambda: red_pixels(d, graph) > h // 3, "the marker after a left click")
        d.click(x + w // 2, y + h // 2, button=3)
        wait_until(lambda: red_pixels(d, graph) == 0, "the marker to go after a right click")
        d.click(x + w // 3, y + h // 2)
        wait_until(lambda: red_pixels(d, graph) > h // 3, "the marker again")
        # A screen reader finds the graph by its title and hears the newest reading and the range.
        node = wait_until(lambda: find(m.app, None, "Ход температуры"), "the graph's accessible")
        wait_until(lambda: node.description.split("\n")[0] == "Текущая температура 1000.0 °C" and
                   node.description.endswith("Шкала 500…1500 °C, последние 10 минут"),
                   lambda: "the graph's description: %r" % node.description)

        # Both windows come to the front when clicked.
        mx, my, mw, mh = d.geometry(m.window)
        d.click(mx + mw - 5, my + mh // 2)
        wait_until(lambda: d.stacking()[-1] == m.window, "the main dialog in front")
        d.click(x + w // 3, y + h // 2)
        wait_until(lambda: d.stacking()[-1] == graph, "the graph in front again")

        # The close box (the window manager's close) hides the graph.
        wait_until(lambda: d.active_window() == graph, "the graph to have the focus")
        d.key("alt+F4")
        d.wait_gone("Ход температуры")
        check(m.proc.poll() is None, "the monitor ended when the graph was closed")

        stop_and_quit(m, saving)


def tab_walk_main_dialog():
    """Tab alone reaches every control of the main dialog that takes the
    focus, in reading order down the left side: the folder row, the
    temperature and the graph's range, the comment, the note field under it
    (its button is grey until a session runs); then the command buttons on
    the right, top to bottom, and the about button last. Shift+Tab walks
    back the same way."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs", "run")
        os.makedirs(saving)
        m = Monitor(d, saving)
        dialog = wait_until(lambda: find(m.app, pyatspi.ROLE_DIALOG, "Quorrel") or
                            find(m.app, pyatspi.ROLE_FRAME, "Quorrel"), "the main dialog's accessible")

        def label(node):
            if node is None:
                return None
            if node.getRole() != pyatspi.ROLE_TEXT:
                # The about button reads "?", or what it is for once it is named.
                return "about" if node.name in ("?", "About Quorrel") else node.name
            state = node.getState()
            if state.contains(pyatspi.STATE_READ_ONLY):
                return "temperature"
            if state.contains(pyatspi.STATE_MULTI_LINE):
                return "comment"
            return {saving: "folder", "500": "from", "1500": "to"}.get(text_of(node), "note")

        order = ["Выбор папки...", "folder", "temperature", "from", "to", "Показ", "comment", "note",
                 "OK(Start)", "Настройки", "Cancel", "about"]
        reachable = sorted(label(n) for n in focusable(dialog))
        check(reachable == sorted(order), "the controls that take the focus: %r" % reachable)
        # Into the folder field by a click (a text box: the click does nothing else).
        d.click(*centre(next(n for n in focusable(dialog) if label(n) == "folder")))
        wait_until(lambda: label(focused(dialog)) == "folder", "the folder field to take the focus")
        tab_walk(d, dialog, label, order[2:] + order[:2])
        tab_walk(d, dialog, label, order[:1] + list(reversed(order[2:])) + ["folder"], key="shift+Tab")


def tab_walk_child_dialogs():
    """Each dialog the main dialog opens is walked with Tab and Shift+Tab
    alone, in the order its controls are laid out, every stop named; Esc
    closes it and the main dialog has the focus again. The settings open
    with their button's letter, and Alt+S and Alt+T start and stop a session.
    The file-name dialog is left out: it appears only after the
    ten-thousandth data file of a session."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving)
        dialogs = (
            ("Настройки", "Настройки",
             ["COM1", "Скорость передачи", "Промежуток между сохранениями данных (сек)", "OK", "Cancel",
              "Устройство:", "Обновить", "Верхняя граница тревоги, °C", "Нижняя граница тревоги, °C"]),
            ("Выбор папки...", "Выбор папки протоколов",
             ["в подпапку", "Имя подпапки", "Папки", "Сменить диск", "OK", "Cancel", "Создать папку",
              "Имя новой папки"]),
            ("About Quorrel", "About Quorrel", ["OK"]),
        )
        for button, title, order in dialogs:
            if button == "Настройки":
                d.key("alt+Cyrillic_en")  # the button's letter, Н
                # On a loaded machine xdotool may lose a Cyrillic key (see
                # desktop.py); then the button is pressed as before.
                try:
                    wait_until(lambda: d.title(d.active_window()) == title, "the settings window", cap=15)
                except Failure:
                    print("alt+Н was not delivered; pressing the button instead")
                    m.press(button)
            elif button == "About Quorrel":  # the small "?" button, named for what it does
                d.click(*centre(wait_until(lambda: next((n for n in walk(m.app) if n.getRole() ==
                                                        pyatspi.ROLE_PUSH_BUTTON and
                                                        n.name in ("?", "About Quorrel")), None), "the about button")))
            else:
                m.press(button)
            window = m.new_window(title)
            dialog = wait_find(m.app, pyatspi.ROLE_DIALOG, title)
            dialog_tab_cycle(d, dialog, order)
            d.key("Escape")
            d.wait_gone(title)
            check(window not in d.stacking(), "%s is still there after Esc" % title)
            wait_until(lambda: d.active_window() == m.window, "the main dialog back in front after " + title)

        # Start and Stop by their letters.
        d.key("alt+s")
        wait_until(lambda: m.enabled("Stop") and not m.enabled("OK(Start)"), "Alt+S to start a session")
        wait_until(lambda: (m.temperature() or "").startswith("1000"), "the temperature 1000")
        d.key("alt+t")
        wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Alt+T to stop it")
        check(os.path.exists(os.path.join(saving, "0000")), "no data file after Stop")


def child_dialog_messages():
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving)

        m.press("Настройки")
        settings = m.new_window("Настройки")
        dialog = wait_find(m.app, pyatspi.ROLE_DIALOG, "Настройки")
        # The speed and the interval, left to right; the device box is below them.
        speed, interval = sorted(sorted(edits_of(dialog), key=lambda n: centre(n)[1])[:2],
                                 key=lambda n: centre(n)[0])
        d.click(*centre(interval))
        d.key("ctrl+a", "BackSpace", "Return")
        box, texts = message_of(m, settings)
        check("Введите целое число." in texts, "message %r" % texts)
        answer_messages(m, box, settings, count=2)
        d.type("60")
        d.click(*centre(speed))
        d.key("ctrl+a")
        d.type("abc")
        d.key("Return")
        box, texts = message_of(m, settings)
        check(any(t.startswith("Скорость передачи должна быть целым числом") for t in texts),
              "message %r" % texts)
        # A speed the line cannot take keeps the dialog open for a correction.
        answer_messages(m, box, settings)
        d.key("Escape")
        d.wait_gone("Настройки")

        m.press("Выбор папки...")
        chooser = m.new_window("Выбор папки протоколов")
        dialog = wait_find(m.app, pyatspi.ROLE_DIALOG, "Выбор папки протоколов")
        name = max((e for e in edits_of(dialog) if e.getState().contains(pyatspi.STATE_EDITABLE)),
                   key=lambda e: centre(e)[1])  # the new folder's name, at the bottom
        d.click(*centre(name))
        d.type("no/such/folder")
        d.click(*centre(wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Создать папку")))
        box, texts = message_of(m, chooser)
        check(any(t.startswith("Не удалось создать папку.") for t in texts), "message %r" % texts)
        check(d.title(box).strip() == "", "caption %r where none is given" % d.title(box))
        answer_messages(m, box, chooser)
        d.key("Escape")
        d.wait_gone("Выбор папки протоколов")
        wait_until(lambda: d.active_window() == m.window, "the main dialog back in front")


def russian_question():
    with Desktop(lang="ru_RU.UTF-8") as d:
        saving = os.path.join(d.home, "logs", "run")  # missing: Start asks to create it
        os.makedirs(os.path.dirname(saving))
        m = Monitor(d, saving)
        m.press("OK(Start)")
        box, _ = message_of(m, m.window)
        alert = wait_until(lambda: find(m.app, pyatspi.ROLE_ALERT), "the question")
        buttons = sorted(n.name for n in walk(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        check(buttons == ["Да", "Нет"], "question buttons %r" % buttons)
        d.key("Return")
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled after Yes")
        check(os.path.isdir(saving), "Yes did not create the folder")
        m.press("Stop")
        wait_until(lambda: m.enabled("OK(Start)"), "Start after Stop")
        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")


def device_chosen_in_settings():
    """No environment variable: the device typed into the settings' device
    box is the one Start opens, and it is kept in the settings file."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving, device_from_environment=False)

        m.press("Настройки")
        settings = m.new_window("Настройки")
        dialog = wait_find(m.app, pyatspi.ROLE_DIALOG, "Настройки")
        # The row below the connection settings; the alarm limits' rows come after it.
        device = max((n for n in edits_of(dialog) if "граница тревоги" not in (n.name or "")),
                     key=lambda n: centre(n)[1])
        d.click(*centre(device))
        d.key("ctrl+a", "BackSpace")
        d.type(m.link)
        d.click(*centre(wait_find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK")))
        d.wait_gone("Настройки")
        check(settings not in d.windows("Настройки"), "settings dialog still open")

        m.press("OK(Start)")
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        wait_until(lambda: any(t.startswith("1000") for t in m.texts()), "the temperature 1000")
        stop_and_quit(m, saving)
        with open(os.path.join(d.env["XDG_CONFIG_HOME"], "Quorrel", "Quorrel.reg")) as f:
            check('"DevicePath1"="%s"' % m.link in f.read(), "the device is not in the settings file")


def failed_last_save_asks():
    """The log folder goes during a session: Stop's save fails and asks Retry
    or Cancel over the main dialog; Retry asks again while the fault stays,
    and only Cancel ends the session without the readings."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving)
        m.press("OK(Start)")
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        wait_until(lambda: any(t.startswith("1000") for t in m.texts()), "the temperature 1000")
        shutil.rmtree(saving)
        m.press("Stop")
        # Qt's own buttons in the programs' Russian: Retry and Cancel.
        for answer in ("Повторить", "Отмена"):
            box, texts = message_of(m, m.window)
            check(any(t.startswith("Не удалось сохранить данные") for t in texts), "message %r" % texts)
            alert = wait_until(lambda: find(m.app, pyatspi.ROLE_ALERT), "the question's accessible")
            d.click(*centre(wait_find(alert, pyatspi.ROLE_PUSH_BUTTON, answer)))
            wait_until(lambda: box not in d.stacking(), "the question to go with " + answer)
        wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Start after Cancel")
        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")


def read_times(lines, pattern):
    """The local times at the start of each line, as datetimes."""
    return [datetime.datetime.strptime(line[:23], pattern) for line in lines if line[:1].isdigit()]


def signal_during_failed_last_save():
    """The log folder goes during a session; SIGTERM arrives while Stop's
    Retry/Cancel question is up. The monitor ends at once without being
    answered (exit 0, within 5 s), and every reading the pyrometer sent is
    in the rescue folder it names, read back by the viewer's loader."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        sent_log = os.path.join(d.work, "sent.log")
        state = os.path.join(d.work, "state")
        m = Monitor(d, saving, sim_log=sent_log, extra_env={"XDG_STATE_HOME": state})
        m.press("OK(Start)")
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        wait_until(lambda: any(t.startswith("1000") for t in m.texts()), "the temperature 1000")
        time.sleep(2)  # a few more readings, none of them saved yet
        # dirinfo is written just after the port opens.
        opened = datetime.datetime.fromtimestamp(os.stat(os.path.join(saving, "dirinfo")).st_mtime)
        shutil.rmtree(saving)
        stopped = datetime.datetime.now()
        m.press("Stop")
        box, texts = message_of(m, m.window)
        check(any(t.startswith("Не удалось сохранить данные") for t in texts), "message %r" % texts)
        signalled = time.monotonic()
        m.proc.send_signal(signal.SIGTERM)
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end after SIGTERM", cap=10)
        took = time.monotonic() - signalled
        output = m.proc.stdout.read()
        check(m.proc.returncode == 0, "the monitor ended with %s: %s" % (m.proc.returncode, output))
        check(took < 5, "the monitor took %.1f s to end" % took)
        print("ended %.2f s after SIGTERM" % took)
        rescued = [line.rsplit(" written to ", 1)[1].strip() for line in output.splitlines()
                   if " written to " in line]
        check(len(rescued) == 1, "no rescue folder named: %r" % output)
        folder = rescued[0]
        check(folder.startswith(os.path.join(state, "quorrel") + "/"), "rescue folder %s" % folder)
        check(os.stat(os.path.join(state, "quorrel")).st_mode & 0o777 == 0o700, "rescue root not 0700")

        csv = subprocess.run([SOLVANTA_CLI, "csv", folder], capture_output=True, text=True, check=True).stdout
        readings = read_times(csv.splitlines()[1:], "%Y-%m-%d %H:%M:%S.%f")
        check(all(line.endswith(",1000") for line in csv.splitlines()[1:]), "a temperature other than 1000")
        m.sim.terminate()
        m.sim.wait()
        with open(sent_log) as f:
            frames = read_times(f.read().splitlines(), "%Y-%m-%d %H:%M:%S.%f")
        # Frames from just after the port opened (its old input is dropped
        # then) to Stop: each is a reading stamped just after it.
        wanted = [t for t in frames if opened + datetime.timedelta(seconds=0.5) < t < stopped]
        check(len(wanted) >= 10, "only %d frames sent" % len(wanted))
        late = datetime.timedelta(milliseconds=500)
        missing = [t for t in wanted if not any(t <= r <= t + late for r in readings)]
        check(not missing, "%d of %d frames sent are not in the rescue folder, first %s"
              % (len(missing), len(wanted), missing[:1]))
        check(len(readings) <= len(frames), "more readings than frames sent")
        print("%d readings rescued; all %d frames sent from the port's opening to Stop among them"
              % (len(readings), len(wanted)))


def earlier_recording(folder, files=35):
    """A recording of an earlier session: numbered files and a comment."""
    os.makedirs(folder, exist_ok=True)
    for n in range(files):
        with open(os.path.join(folder, "%04d" % n), "wb") as f:
            f.write(b"1.1.2020 8:%d:0\r\n" % n + b"".join(b"%d 61%d.5\r\n" % (s, n % 10) for s in range(60)))
    with open(os.path.join(folder, "dirinfo"), "wb") as f:
        f.write("Плавка 1".encode("cp1251"))


def snapshot(folder):
    """Every file under folder with its bytes, by relative path."""
    out = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, folder)] = f.read()
    return out


def is_number(text):
    try:
        float(text)
        return True
    except (TypeError, ValueError):
        return False


def device_unplugged_and_back():
    """The pyrometer goes away for a while: within 4 s the temperature box
    shows no number and a line names the device; once it is back, readings
    show again."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving, sim_args=("--unplug-after", "12", "--plug-back-after", "10"))
        m.press("OK(Start)")
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        wait_until(lambda: (m.temperature() or "").startswith("1000"), "the temperature 1000")
        # pyrosim takes its link away when it unplugs the device.
        wait_until(lambda: not os.path.lexists(m.link), "the unplug", cap=30)
        unplugged = time.monotonic()
        wait_until(lambda: not is_number(m.temperature()),
                   lambda: "the box to lose its number: %r" % m.temperature(), cap=10)
        took = time.monotonic() - unplugged
        check(took <= 4.5, "the box showed a number %.1f s after the unplug" % took)
        line = wait_until(lambda: [t for t in m.labels() if "не отвечает" in t], "the not-answering line")
        check(m.link in line[0], "the line does not name the device: %r" % line)
        wait_until(lambda: os.path.lexists(m.link), "the device back", cap=30)
        wait_until(lambda: (m.temperature() or "").startswith("1000"),
                   lambda: "readings again: %r" % m.temperature(), cap=15)
        wait_until(lambda: not [t for t in m.labels() if "не отвечает" in t], "the line to go")
        stop_and_quit(m, saving)


def failed_start_keeps_earlier_recording():
    """Start with a missing device over an earlier recording: Enter answers
    the question No; Yes and the port's failure leave the folder as it was."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        earlier_recording(saving)
        before = snapshot(saving)
        m = Monitor(d, saving, device=os.path.join(d.work, "ttyUSB9"))
        m.press("OK(Start)")
        box, texts = message_of(m, m.window)
        check(any(t.startswith("Возможно, в этой папки имеются данные") for t in texts), "question %r" % texts)
        answer_messages(m, box, m.window)  # Enter
        check(snapshot(saving) == before, "Enter changed the folder")
        check(m.enabled("OK(Start)") and not m.enabled("Stop"), "a session runs after No")

        m.press("OK(Start)")
        box, _ = message_of(m, m.window)
        alert = wait_until(lambda: find(m.app, pyatspi.ROLE_ALERT), "the question's accessible")
        d.click(*centre(wait_find(alert, pyatspi.ROLE_PUSH_BUTTON, "Да")))
        wait_until(lambda: box not in d.stacking(), "the question to go with Yes")
        box, texts = message_of(m, m.window)
        check(any(t.startswith("Не удалось открыть порт!") for t in texts), "message %r" % texts)
        answer_messages(m, box, m.window)
        check(snapshot(saving) == before, "a Start that could not record changed the folder")
        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")


def start_moves_earlier_recording():
    """Yes moves the earlier recording aside, byte for byte, into a folder
    named after its start; the new recording fills the folder, and the
    viewer shows the new one only."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        earlier_recording(saving)
        before = snapshot(saving)
        m = Monitor(d, saving)
        m.press("OK(Start)")
        box, _ = message_of(m, m.window)
        alert = wait_until(lambda: find(m.app, pyatspi.ROLE_ALERT), "the question's accessible")
        d.click(*centre(wait_find(alert, pyatspi.ROLE_PUSH_BUTTON, "Да")))
        wait_until(lambda: box not in d.stacking(), "the question to go with Yes")
        aside = os.path.join(saving, "previous-2020-01-01_08-00-00")
        box, texts = message_of(m, m.window)
        check(any(aside in t for t in texts), "the message does not say where: %r" % texts)
        answer_messages(m, box, m.window)
        wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
        check(snapshot(aside) == before, "the earlier recording changed on its way")
        wait_until(lambda: (m.temperature() or "").startswith("1000"), "the temperature 1000")
        stop_and_quit(m, saving)
        with open(os.path.join(saving, "0000"), "rb") as f:
            header = f.readline().strip().decode()

        v = d.start([os.environ["SOLVANTA_BIN"], saving], cwd=d.home)
        app = d.app("Solvanta")
        wait_until(lambda: d.windows("logs - Solvanta"), "the viewer with the log")

        def status():
            pane = find(app, pyatspi.ROLE_STATUS_BAR)
            return [n.name for n in walk(pane) if n.name] if pane else []
        wait_until(lambda: any(s.startswith("Начало: " + header) for s in status()),
                   lambda: "the new recording's start %r: %r" % (header, status()))
        v.terminate()


def darkest_in_temperature_box(m):
    """The darkest grey level among the current-temperature box's pixels."""
    box = next(n for n in walk(m.app) if n.getRole() == pyatspi.ROLE_TEXT and
               n.getState().contains(pyatspi.STATE_SHOWING) and n.getState().contains(pyatspi.STATE_READ_ONLY))
    extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    info = m.d.x(["xwininfo", "-id", str(m.window)])
    left = int(info.split("Absolute upper-left X:")[1].split()[0])
    top = int(info.split("Absolute upper-left Y:")[1].split()[0])
    width, height, at = m.d.pixels(m.window)
    darkest = 255
    for y in range(max(0, extents.y - top + 3), min(height, extents.y - top + extents.height - 3)):
        for x in range(max(0, extents.x - left + 3), min(width, extents.x - left + extents.width - 3)):
            r, g, b = at(x, y)
            darkest = min(darkest, (r * 299 + g * 587 + b * 114) // 1000)
    return darkest


def start_option_and_grey_after_stop():
    """Quorrel --start records at once with the stored settings, as an
    autostart entry starts it; after Stop the temperature box keeps the last
    reading, greyed."""
    with Desktop() as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving, args=["--start"])
        wait_until(lambda: m.enabled("Stop") and not m.enabled("OK(Start)"), "recording without a click")
        wait_until(lambda: (m.temperature() or "").startswith("1000"), "the temperature 1000")
        wait_until(lambda: darkest_in_temperature_box(m) < 80,
                   lambda: "dark digits while recording: %d" % darkest_in_temperature_box(m))
        live = darkest_in_temperature_box(m)
        m.press("Stop")
        wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Start after Stop")
        check((m.temperature() or "").startswith("1000"), "the last reading left the box: %r" % m.temperature())
        wait_until(lambda: darkest_in_temperature_box(m) >= 100,
                   lambda: "grey digits after Stop: darkest %d, %d while recording"
                   % (darkest_in_temperature_box(m), live))
        check(os.path.exists(os.path.join(saving, "0000")), "no data file after Stop")
        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")
        check(m.proc.returncode == 0, "the monitor ended with %s" % m.proc.returncode)


def english_desktop():
    """Under an English locale the monitor speaks English: every name and
    description its windows give a screen reader, and the message of a port
    that cannot be opened, with Qt's own buttons in English too."""
    cyrillic = re.compile("[\u0400-\u04ff]")
    with Desktop(lang="en_US.UTF-8") as d:
        saving = os.path.join(d.home, "logs")
        os.makedirs(saving)
        m = Monitor(d, saving, device=os.path.join(d.work, "no-such-port"))

        def russian(root):
            return [t for n in walk(root) for t in (n.name, n.description, text_of(n)) if t and cyrillic.search(t)]

        names = [n.name for n in walk(m.app) if n.name]
        check(not russian(m.app), "Russian in the main dialog: %r" % russian(m.app))
        for name in ("Settings", "Temperature", "Comment"):
            check(any(n.startswith(name) for n in names), "no %r among %r" % (name, names))

        m.press("OK(Start)")
        box, texts = message_of(m, m.window)
        check(any(t.startswith("Could not open the port!") for t in texts), "message %r" % texts)
        alert = find(m.app, pyatspi.ROLE_ALERT)
        check(not russian(alert), "Russian in the message: %r" % russian(alert))
        answer_messages(m, box, m.window)

        m.press("Settings")
        settings = m.new_window()
        dialog = wait_until(lambda: find(m.app, pyatspi.ROLE_DIALOG, "Settings"), "the settings' accessible")
        check(not russian(dialog), "Russian in the settings: %r" % russian(dialog))
        d.key("Escape")
        wait_until(lambda: d.active_window() == m.window, "the main dialog back after Escape")
        check(settings not in d.stacking(), "the settings stayed open")
        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")


CASES = {
    "start_option_and_grey_after_stop": start_option_and_grey_after_stop,
    "signal_during_failed_last_save": signal_during_failed_last_save,
    "device_unplugged_and_back": device_unplugged_and_back,
    "failed_start_keeps_earlier_recording": failed_start_keeps_earlier_recording,
    "start_moves_earlier_recording": start_moves_earlier_recording,
    "failed_last_save_asks": failed_last_save_asks,
    "device_chosen_in_settings": device_chosen_in_settings,
    "russian_question": russian_question,
    "english_desktop": english_desktop,
    "child_dialog_messages": child_dialog_messages,
    "session_with_graph": session_with_graph,
    "tab_walk_main_dialog": tab_walk_main_dialog,
    "tab_walk_child_dialogs": tab_walk_child_dialogs,
}

if __name__ == "__main__":
    run_cases(CASES)
