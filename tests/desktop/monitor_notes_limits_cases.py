"""Notes and alarm limits in the monitor at a desktop: a note typed during a
session with the simulated pyrometer reaches the log folder's notes file, the
live graph and then the viewer; a high limit set in the settings dialog and
crossed by the pyrometer turns the temperature box red and reaches a
notification service on the desktop's own session bus."""

import datetime
import json
import os
import subprocess
import sys

import pyatspi

from desktop import Desktop, centre, check, run_cases, wait_find, wait_until, walk
from monitor_cases import Monitor
from viewer_cases import Viewer

NOTE_BLUE = (0, 0, 192)
LIMIT_ORANGE = (224, 112, 0)
ALARM_RED = (204, 0, 0)
HERE = os.path.dirname(os.path.abspath(__file__))


def start_recording(m):
    """Start into a missing folder: Enter answers the question to make it."""
    m.press("OK(Start)")
    question = m.new_window()
    m.answer_with_enter(question)
    wait_until(lambda: m.enabled("Stop"), "Stop to be enabled")
    wait_until(lambda: (m.temperature() or "").startswith("1000"), "the temperature 1000")


def stop_and_quit(m):
    m.press("Stop")
    wait_until(lambda: m.enabled("OK(Start)") and not m.enabled("Stop"), "Start after Stop")
    m.press("Cancel")
    wait_until(lambda: m.proc.poll() is not None, "the monitor to end")
    check(m.proc.returncode == 0, "the monitor ended with %s" % m.proc.returncode)
    return m.proc.stdout.read()


def open_graph(m):
    m.press("Показ")
    graph = m.d.window("Ход температуры")
    wait_until(lambda: m.d.stacking() and m.d.stacking()[-1] == graph, "the graph in front")
    return graph


def note_during_session():
    with Desktop() as d:
        saving = os.path.join(d.home, "logs", "run")
        os.makedirs(os.path.dirname(saving))
        m = Monitor(d, saving)
        check(not m.enabled("Записать (Ctrl+N)"), "the note button is enabled before Start")
        start_recording(m)
        graph = open_graph(m)
        check(d.count_colour(graph, NOTE_BLUE) == 0, "a note marker before any note")

        # Back to the main dialog: into the note field, type, Ctrl+N.
        mx, my, mw, mh = d.geometry(m.window)
        d.click(mx + mw - 5, my + mh // 2)
        wait_until(lambda: d.active_window() == m.window, "the main dialog in front")
        field = wait_find(m.app, pyatspi.ROLE_TEXT, "Заметка")
        d.click(*centre(field))
        before = datetime.datetime.now().astimezone()
        d.type("shihta zagruzhena")
        d.key("ctrl+n")
        notes = os.path.join(saving, "notes")
        wait_until(lambda: os.path.exists(notes) and open(notes, encoding="utf-8").read().endswith("\n"),
                   "the notes file")
        after = datetime.datetime.now().astimezone()
        with open(notes, encoding="utf-8") as f:
            lines = f.read().splitlines()
        check(len(lines) == 1, "notes file %r" % lines)
        stamp, text = lines[0].split("\t")
        check(text == "shihta zagruzhena", "note text %r" % text)
        when = datetime.datetime.fromisoformat(stamp)
        check(when.utcoffset() is not None, "no offset in %r" % stamp)
        check(before - datetime.timedelta(seconds=1) <= when <= after, "note stamped %s, typed %s to %s"
              % (when, before, after))
        wait_until(lambda: (wait_find(m.app, pyatspi.ROLE_TEXT, "Заметка").queryText().characterCount == 0),
                   "the note field to empty")

        # A second one with the button, Russian text, while the first is still on the graph.
        # xdotool binds a spare key to each Cyrillic letter as it types, and on
        # a loaded machine a letter can reach the program before it has read
        # the new key map: what the field shows is checked, and if a letter
        # went the text is put in as a screen reader's user would, through the
        # field's editable-text interface.
        d.click(*centre(field))
        d.key("ctrl+a", "BackSpace")
        d.type("печь закрыта")
        if field.queryText().getText(0, -1) != "печь закрыта":
            field.queryEditableText().setTextContents("печь закрыта")
        wait_until(lambda: field.queryText().getText(0, -1) == "печь закрыта", "the Russian note in its field")
        m.press("Записать (Ctrl+N)")
        wait_until(lambda: len(open(notes, encoding="utf-8").read().splitlines()) == 2, "the second note")
        check(open(notes, encoding="utf-8").read().splitlines()[1].split("\t")[1] == "печь закрыта",
              "the Russian note: %r" % open(notes, encoding="utf-8").read())

        # The live graph: a dashed blue line down the plot with the label beside it.
        gx, gy, gw, gh = d.geometry(graph)
        wait_until(lambda: d.count_colour(graph, NOTE_BLUE) > gh // 4, "the note markers on the live graph")
        d.screenshot(graph, os.path.join(os.environ.get("QUORREL_DESKTOP_SHOTS", d.work), "graph-notes.png"))
        stop_and_quit(m)
        check(len(open(notes, encoding="utf-8").read().splitlines()) == 2, "the notes changed at Stop")

        # The recorded folder in the viewer: View › Notes lists both, in order.
        v = Viewer(d, d.home, args=[saving], title="run - Solvanta")
        wait_until(lambda: any(s.startswith("Начало") for s in v.status()), "the log's start in the viewer")
        v.menu("View", "Notes...")
        window, dialog = v.dialog("Заметки")
        items = [n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_LIST_ITEM]
        check([n.name.split("  ", 2)[-1] for n in items] == ["shihta zagruzhena", "печь закрыта"],
              "the viewer's notes: %r" % [n.name for n in items])


def limit_crossing_notifies():
    with Desktop() as d:
        received = os.path.join(d.work, "notifications.jsonl")
        service = subprocess.Popen([sys.executable, os.path.join(HERE, "notification_service.py"), received],
                                   env=d.env, stdout=subprocess.PIPE, text=True)
        d.procs.append(service)
        check(service.stdout.readline().strip() == "ready", "the notification service did not start")

        saving = os.path.join(d.home, "logs", "run")
        os.makedirs(os.path.dirname(saving))
        m = Monitor(d, saving)

        # The limit set as a user sets it: the settings dialog, the field, OK.
        m.press("Настройки")
        settings = m.new_window("Настройки")
        settings_app = m.app
        high = wait_find(settings_app, pyatspi.ROLE_TEXT, "Верхняя граница тревоги, °C")
        d.click(*centre(high))
        d.type("990")
        d.key("Return")
        d.wait_gone("Настройки")
        check(settings not in d.windows("Настройки"), "settings dialog still open")

        start_recording(m)
        with open(os.path.join(saving, "limits"), encoding="ascii") as f:
            check(f.read() == "high 990\n", "the limits file")

        # 1000 °C against 990: red after the 2 s hold, and one notification.
        def red():
            return d.count_colour(m.window, ALARM_RED)
        wait_until(lambda: red() > 200, "the temperature box to turn red")
        wait_until(lambda: os.path.exists(received) and open(received, encoding="utf-8").read(),
                   "a notification at the service")
        with open(received, encoding="utf-8") as f:
            notes = [json.loads(line) for line in f]
        check(len(notes) == 1, "notifications %r" % notes)
        check(notes[0]["app"] == "Quorrel" and notes[0]["urgency"] == 2, "notification %r" % notes[0])
        check("выше верхней границы 990" in notes[0]["body"], "notification body %r" % notes[0]["body"])

        graph = open_graph(m)
        gx, gy, gw, gh = d.geometry(graph)
        wait_until(lambda: d.count_colour(graph, LIMIT_ORANGE) > gw // 4, "the limit line on the live graph")

        record = stop_and_quit(m)
        check("alarm: temperature 1000.0 °C above the high limit 990 °C" in record, "record %r" % record)
        # The stored setting, for the next run.
        with open(os.path.join(d.env["XDG_CONFIG_HOME"], "Quorrel", "Quorrel.reg"), encoding="utf-8") as f:
            check('"AlarmHigh"="990"' in f.read(), "the limit is not stored")


CASES = {
    "note_during_session": note_during_session,
    "limit_crossing_notifies": limit_crossing_notifies,
}

if __name__ == "__main__":
    run_cases(CASES)
