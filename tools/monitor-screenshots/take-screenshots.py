"""Takes the README's screenshots on a virtual desktop, each of one window
without its frame: a recording session of the monitor with the simulated
pyrometer (main dialog, live graph with a marker, folder chooser), then the
viewer showing the recorded log with its cursor.

Usage: take-screenshots.py OUT_DIR SECONDS (with QUORREL_BIN, SOLVANTA_BIN and
PYROSIM_BIN set, as make-screenshots.sh does)."""

import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "desktop"))
from desktop import Desktop, centre, find, wait_find, wait_until  # noqa: E402

RED = (255, 0, 0)


def main(out, seconds):
    with Desktop(lang="ru_RU.UTF-8") as d:
        logs = os.path.join(d.home, "QuorrelLogs")
        for name in ("furnace-1", "furnace-2", "calibration"):
            os.makedirs(os.path.join(logs, name))
        with open(os.path.join(d.env["XDG_CONFIG_HOME"], "Quorrel", "Quorrel.reg"), "w") as f:
            f.write('REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Quorrel]\n"SavingPath"="%s"\n'
                    '"MinT"=dword:000001f4\n"MaxT"=dword:000005dc\n\n' % os.path.join(logs, "furnace-1"))
        link = os.path.join(d.work, "pyrometer")
        d.procs.append(subprocess.Popen([os.environ["PYROSIM_BIN"], "--link", link, "--rate", "10"],
                                        stdout=subprocess.DEVNULL))
        wait_until(lambda: os.path.islink(link), "the simulated pyrometer")

        monitor = d.start([os.environ["QUORREL_BIN"]], cwd=logs, extra_env={"QUORREL_COM1": link})
        main_window = d.window("Quorrel")
        app = d.app("Quorrel")

        def press(name):
            d.click(*centre(wait_find(app, pyatspi.ROLE_PUSH_BUTTON, name)))

        comment = wait_until(lambda: find(app, pyatspi.ROLE_TEXT) and max(
            (n for n in _walk(app) if n.getRole() == pyatspi.ROLE_TEXT), key=lambda n: _area(n)),
            "the comment box")
        d.click(*centre(comment))
        d.type("Furnace 1, melt 12")
        press("OK(Start)")
        stop = wait_find(app, pyatspi.ROLE_PUSH_BUTTON, "Stop")
        wait_until(lambda: stop.getState().contains(pyatspi.STATE_ENABLED), "the session to start")
        time.sleep(seconds)  # the length of the recording, not a wait for anything

        wait_until(lambda: d.stacking()[-1] == main_window, "the main dialog in front")
        d.screenshot(main_window, os.path.join(out, "monitor-main.png"))
        press("Показ")
        graph = d.window("Ход температуры")
        d.xdotool("windowmove", str(graph), "40", "40")
        wait_until(lambda: d.geometry(graph)[1] < 100, "the graph to move up, all of it on screen")
        x, y, w, h = d.geometry(graph)
        d.click(x + w // 10 + w * 4 // 5 * 25 // 600, y + h // 2)  # a marker 25 s back
        wait_until(lambda: d.count_colour(graph, RED) > h // 3, "the marker")
        d.screenshot(graph, os.path.join(out, "monitor-graph.png"))

        press("Stop")
        wait_until(lambda: not stop.getState().contains(pyatspi.STATE_ENABLED), "the session to stop")
        press("Выбор папки...")
        chooser = d.window("Выбор папки протоколов")
        wait_until(lambda: d.active_window() == chooser, "the chooser in front")
        d.screenshot(chooser, os.path.join(out, "monitor-chooser.png"))
        d.key("Escape")
        d.wait_gone("Выбор папки протоколов")
        press("Cancel")
        wait_until(lambda: monitor.poll() is not None, "the monitor to end")

        viewer = d.start([os.environ["SOLVANTA_BIN"]], cwd=logs)
        frame = d.window("Solvanta")
        app = d.app("Solvanta")
        d.click(*centre(wait_find(app, pyatspi.ROLE_MENU_ITEM, "File")))
        d.click(*centre(wait_find(app, pyatspi.ROLE_MENU_ITEM, "Open Directory...")))
        dialog = d.window("Выбор папки протоколов")
        wait_until(lambda: d.active_window() == dialog, "the open dialog in front")
        d.click(*centre(wait_find(app, pyatspi.ROLE_LIST_ITEM, "[furnace-1]")))
        ok = wait_find(app, pyatspi.ROLE_PUSH_BUTTON, "OK")
        wait_until(lambda: ok.getState().contains(pyatspi.STATE_ENABLED), "OK to be enabled")
        d.key("Return")
        d.wait_gone("Выбор папки протоколов")
        fx, fy, fw, fh = d.geometry(frame)
        # The measuring cursor amid the readings: the plot starts some 50 pixels
        # in, at 150 pixels a minute.
        d.click(fx + 50 + int(150 * seconds / 120), fy + fh // 2)
        wait_until(lambda: any("Начало" in n.name for n in _walk(app) if n.name), "the status line")
        d.screenshot(frame, os.path.join(out, "viewer-plot.png"))
        viewer.terminate()


def _walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from _walk(child)


def _area(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.width * e.height


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), float(sys.argv[2]) if len(sys.argv) > 2 else 60)
