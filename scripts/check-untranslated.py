#!/usr/bin/env python3
"""Lists the Russian texts of the windowed programs' source that no
translation file holds, and translations that are not English: a string literal with Cyrillic letters (adjacent
literals joined) must be the source text of an entry of the program's .ts,
so it was marked for translation. Comments are skipped. The headless
recorder and the command-line tools are left out: their output is data and
stays as written.

Usage: check-untranslated.py ROOT [--skip FILE]... TS:FOLDER[,FOLDER...] ...
"""
import html
import os
import re
import sys

SKIP = ("monitor/core/station/", "tools/")
CYRILLIC = re.compile("[\u0400-\u04ff]")
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(]*)\((.*?)\)\1"|"((?:\\.|[^"\\\n])*)"|\'(?:\\.|[^\'\\\n])*\'', re.S)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def unescape(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), body)


def literals(text):
    """The string literals of a C++ source, adjacent ones joined."""
    result, current, last_end = [], None, 0
    for m in TOKEN.finditer(text):
        token = m.group(0)
        if token.startswith("//") or token.startswith("/*") or token.startswith("'"):
            if current is not None and token[0] != "/":
                result.append(current)
                current = None
            last_end = m.end()
            continue
        value = m.group(2) if token.startswith("R") else unescape(m.group(3))
        between = text[last_end:m.start()]
        if current is not None and between.strip() == "":
            current += value
        else:
            if current is not None:
                result.append(current)
            current = value
        last_end = m.end()
    if current is not None:
        result.append(current)
    return result


def ts_text(text):
    """A text as a .ts file writes it: XML escapes, and control bytes as elements."""
    text = re.sub(r'<byte value="x([0-9a-f]+)"/>', lambda m: chr(int(m.group(1), 16)), text)
    return html.unescape(text)


def ts_sources(path):
    with open(path, encoding="utf-8") as f:
        return {ts_text(s) for s in re.findall(r"<source>(.*?)</source>", f.read(), re.S)}


def main():
    root = sys.argv[1]
    args = sys.argv[2:]
    skipped = set()
    while args[:1] == ["--skip"]:
        skipped.add(args[1])
        args = args[2:]
    failures = 0
    for entry in args:
        ts, folders = entry.split(":", 1)
        known = ts_sources(os.path.join(root, ts))
        with open(os.path.join(root, ts), encoding="utf-8") as f:
            for translation in re.findall(r"<translation>(.*?)</translation>", f.read(), re.S):
                if CYRILLIC.search(ts_text(translation)):
                    print("%s: a translation is not English: %r" % (ts, ts_text(translation)))
                    failures += 1
        for folder in folders.split(","):
            for base, _, files in os.walk(os.path.join(root, folder)):
                for name in sorted(files):
                    if not name.endswith((".cpp", ".h")):
                        continue
                    path = os.path.join(base, name)
                    rel = os.path.relpath(path, root)
                    if rel.startswith(SKIP) or rel in skipped:
                        continue
                    with open(path, encoding="utf-8") as f:
                        for literal in literals(f.read()):
                            if CYRILLIC.search(literal) and literal not in known:
                                print("%s: not in %s: %r" % (rel, ts, literal))
                                failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
