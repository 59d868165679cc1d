#!/usr/bin/env python3
"""Fails when a file includes a header of a library above its own.

Usage: check-includes.py [ROOT]

Includes are written from the repository's root, so the first folders of an
include name its library. The libraries, lowest first:
    core (base < values < networks; settings beside them) < ui < screens
    < terminal, web;  cli on the core alone.
The system headers of a backend belong to it: curses only in terminal/,
emscripten only in web/, so that the toolkit and the screens stay free of
both. tests/, bench/ and fuzz/ may include anything.
"""
import os
import re
import sys

# Each library and the libraries it may include (itself included).
CORE_PARTS = ("core/base", "core/values", "core/networks", "core/settings")
ALLOWED = {
    "core/base": {"core/base"},
    "core/values": {"core/base", "core/values"},
    "core/networks": {"core/base", "core/values", "core/networks"},
    "core/settings": {"core/base", "core/settings"},
    "ui": {*CORE_PARTS, "ui"},
    "screens": {*CORE_PARTS, "ui", "screens"},
    "terminal": {*CORE_PARTS, "ui", "screens", "terminal"},
    "web": {*CORE_PARTS, "ui", "screens", "web"},
    "cli": {*CORE_PARTS, "cli"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# System headers that only one library may include, by their first name.
BACKEND_HEADERS = {
    "curses": "terminal",
    "ncurses": "terminal",
    "ncursesw": "terminal",
    "term.h": "terminal",
    "emscripten": "web",
}


def backend_of(header):
    """The library a system header is kept to, or None for any library."""
    first = re.split(r"[/.]", header)[0]
    return BACKEND_HEADERS.get(header) or BACKEND_HEADERS.get(first)


def library_of(path):
    """The library a root-relative path belongs to, or None."""
    for library in sorted(ALLOWED, key=len, reverse=True):
        if path == library or path.startswith(library + "/"):
            return library
    return None


def check(root):
    faults = []
    for top in sorted({library.split("/")[0] for library in ALLOWED}):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(folder, name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                own = library_of(path)
                if own is None:
                    faults.append(f"{path}: in no library ({', '.join(sorted(ALLOWED))})")
                    continue
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        system = SYSTEM_INCLUDE.match(line)
                        if system:
                            backend = backend_of(system.group(1))
                            if backend is not None and backend != own:
                                faults.append(f"{path}:{number}: includes <{system.group(1)}>, "
                                              f"which only {backend} may include")
                            continue
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        included = match.group(1)
                        where = f"{path}:{number}: includes \"{included}\""
                        if not os.path.isfile(os.path.join(root, included)):
                            faults.append(f"{where}, which is not a file from the root")
                            continue
                        theirs = library_of(included)
                        if theirs not in ALLOWED[own]:
                            faults.append(f"{where} of {theirs or 'no library'}; "
                                          f"{own} may include only {', '.join(sorted(ALLOWED[own]))}")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
