#!/usr/bin/env python3
"""Checks that every relative link and picture of the Markdown pages (README.md and the
other pages at the top, docs/*.md) points at a file or folder that exists, and
a link with "#heading" at a heading of that page. A test of `make test`.

    check_links.py SOURCE_DIR
"""
import glob
import os
import re
import sys

# [text](target) and ![alt](target), the target up to a blank or ")"; and
# the src or href of an HTML tag, as a picture beside another is written.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)|(?:src|href)=\"([^\"]+)\"")
CODE_SPAN = re.compile(r"`[^`]*`")


def pages(source):
    return sorted(glob.glob(os.path.join(source, "*.md")) +
                  glob.glob(os.path.join(source, "docs", "*.md")))


def prose_lines(path):
    """(number, line) of the lines outside fenced blocks, code spans blanked."""
    inside = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if line.lstrip().startswith("```"):
                inside = not inside
                continue
            if not inside:
                yield number, CODE_SPAN.sub("", line)


def anchor(heading):
    """The anchor a heading gets, as GitHub and most renderers make it."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    for _, line in prose_lines(path):
        heading = re.match(r"#+\s+(.*)", line)
        if heading:
            found.add(anchor(heading.group(1)))
    return found


def main():
    source = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    failures = 0
    count = 0
    for page in pages(source):
        for number, line in prose_lines(page):
            for target in (a or b for a, b in LINK.findall(line)):
                if re.match(r"[a-z][a-z0-9+.-]*:", target):
                    continue  # https:, mailto: and the like
                count += 1
                name, _, fragment = target.partition("#")
                path = os.path.normpath(os.path.join(os.path.dirname(page), name)) if name else page
                where = "%s:%d: %s" % (os.path.relpath(page, source), number, target)
                if not os.path.exists(path):
                    print(where + ": no such file")
                    failures += 1
                elif fragment and path.endswith(".md") and fragment not in anchors(path):
                    print(where + ": no such heading")
                    failures += 1
    if count == 0:
        print("no links found")
        return 1
    print("%d of %d links are broken" % (failures, count))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
