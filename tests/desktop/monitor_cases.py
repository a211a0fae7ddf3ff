"""The monitor at a desktop: a session with the simulated pyrometer from the
settings to Stop, with the live graph opened, clicked and closed, and every
message answered with Enter."""

import os
import subprocess

import pyatspi

from desktop import (Desktop, Failure, centre, check, find, run_cases, text_of, wait_find,
                     wait_until, walk)

QUORREL = os.environ["QUORREL_BIN"]
PYROSIM = os.environ["PYROSIM_BIN"]
RED = (255, 0, 0)
CONSTANT_RAW = "12732"  # 1000.0 degrees


def write_settings(d, saving_path, extra=""):
    with open(os.path.join(d.env["XDG_CONFIG_HOME"], "Quorrel", "Quorrel.reg"), "w") as f:
        f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n'
                '"SavingPath"="%s"\n"MinT"=dword:000001f4\n"MaxT"=dword:000005dc\n%s\n'
                % (saving_path.replace("\\", "\\\\"), extra))


class Monitor:
    """Quorrel on the desktop with pyrosim on a pseudo-terminal as COM1."""

    def __init__(self, d, saving_path):
        self.d = d
        write_settings(d, saving_path)
        link = os.path.join(d.work, "pyrometer")
        self.sim = subprocess.Popen([PYROSIM, "--link", link, "--constant", CONSTANT_RAW, "--rate", "10"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d.procs.append(self.sim)
        wait_until(lambda: os.path.islink(link), "the simulated pyrometer")
        self.proc = d.start([QUORREL], extra_env={"QUORREL_COM1": link})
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


def red_pixels(d, window):
    return d.count_colour(window, RED)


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

        m.press("Stop")
        wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Start after Stop")
        check(os.path.exists(os.path.join(saving, "0000")), "no data file after Stop")

        m.press("Cancel")
        wait_until(lambda: m.proc.poll() is not None, "the monitor to end")
        check(m.proc.returncode == 0, "the monitor ended with %s" % m.proc.returncode)


CASES = {
    "session_with_graph": session_with_graph,
}

if __name__ == "__main__":
    run_cases(CASES)
