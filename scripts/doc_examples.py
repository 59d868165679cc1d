#!/usr/bin/env python3
"""Runs the examples of README.md, the pages under docs/ and the manual pages
whose output they show, and compares that output with the program's.

    doc_examples.py --bin build            check (a test of `make test`)
    doc_examples.py --bin build --update   rewrite the shown outputs
                                           (`make doc-examples`)

An example is a command line starting with "$ " and the lines after it, up to
the next command or the end of its block, which are its output (standard
output and standard error together):
  README.md, docs/*.md
                  inside a fenced block opened with ```console
  man/*.1         inside .EX / .EE, in roff escapes; an output line too long
                  for the page ends in "\\e" and goes on in the next

The commands run through sh in a scratch folder where build/ leads to the
programs and PATH finds them first, so "build/velmor-calc" and "velmor-calc"
both work. The version in each page's .TH line is checked against
`velmor --version` as well.
"""
import argparse
import difflib
import glob
import os
import re
import subprocess
import sys
import tempfile

MAN_PAGES = ["man/velmor.1", "man/velmor-calc.1"]


def pages(source):
    """The pages with examples, relative to the source folder."""
    docs = sorted(os.path.relpath(path, source)
                  for path in glob.glob(os.path.join(source, "docs", "*.md")))
    return ["README.md"] + docs + MAN_PAGES
MAN_WIDTH = 72  # longest output line of a manual page before it is broken

# Roff escapes the pages use in examples, and their text.
ROFF = [("\\-", "-"), ("\\(aq", "'"), ("\\(ha", "^"), ("\\(dq", '"'), ("\\(ti", "~"),
        ("\\(rs", "\\"), ("\\&", "")]


def roff_to_text(line):
    out = ""
    i = 0
    while i < len(line):
        if line.startswith("\\e", i):
            out += "\\"
            i += 2
            continue
        for escape, text in ROFF:
            if line.startswith(escape, i):
                out += text
                i += len(escape)
                break
        else:
            out += line[i]
            i += 1
    return out


def text_to_roff(line):
    line = line.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq")
    line = line.replace("^", "\\(ha").replace("~", "\\(ti")
    return "\\&" + line if line[:1] in (".", "'") else line


def break_for_man(line):
    """A line longer than the page holds, broken after a blank or else a comma,
    each piece but the last ending in a backslash."""
    pieces = []
    while len(line) > MAN_WIDTH:
        cut = line.rfind(" ", 1, MAN_WIDTH - 1)
        if cut < 0:
            cut = line.rfind(",", 1, MAN_WIDTH - 1)
        if cut < 0:
            break
        pieces.append(line[:cut + 1] + "\\")
        line = line[cut + 1:]
    return pieces + [line]


class Example:
    def __init__(self, page, first, last, command, output):
        self.page = page      # file name
        self.first = first    # index of the command line in the page's lines
        self.last = last      # index after the last output line
        self.command = command
        self.output = output  # list of lines, as the program prints them


def readme_examples(page, lines):
    examples = []
    inside = False
    current = None
    for i, line in enumerate(lines + ["```"]):
        if not inside:
            inside = line.strip() == "```console"
            continue
        if line.startswith("```") or line.startswith("$ "):
            if current:
                current.last = i
                while current.output and current.output[-1] == "":
                    current.output.pop()
                    current.last -= 1
                examples.append(current)
                current = None
            if line.startswith("```"):
                inside = False
            else:
                current = Example(page, i, i + 1, line[2:], [])
        elif current:
            current.output.append(line)
    return examples


def man_examples(page, lines):
    examples = []
    inside = False
    current = None
    for i, line in enumerate(lines):
        if not inside:
            inside = line.startswith(".EX")
            continue
        if line.startswith(".EE") or line.startswith("$ "):
            if current:
                current.last = i
                examples.append(current)
                current = None
            if line.startswith(".EE"):
                inside = False
            else:
                current = Example(page, i, i + 1, roff_to_text(line[2:]), [])
        elif current:
            text = roff_to_text(line)
            if current.output and current.output[-1].endswith("\\"):
                current.output[-1] = current.output[-1][:-1] + text
            else:
                current.output.append(text)
    return examples


def examples_of(page, lines):
    return (readme_examples if page.endswith(".md") else man_examples)(page, lines)


def run(command, scratch, bindir):
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""), LC_ALL="C")
    done = subprocess.run(["sh", "-c", command], cwd=scratch, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, timeout=60)
    return done.stdout.decode("utf-8", "replace").split("\n")[:-1] or []


def shown(page, output):
    if page.endswith(".md"):
        return output
    lines = []
    for line in output:
        lines += [text_to_roff(piece) for piece in break_for_man(line)]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="the folder of velmor and velmor-calc")
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--update", action="store_true", help="rewrite the shown outputs")
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin)
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory(prefix="velmor-doc-") as scratch:
        os.symlink(bindir, os.path.join(scratch, "build"))
        version = run("velmor --version", scratch, bindir)
        version = version[0].split()[-1] if version else "?"
        for page in pages(args.source):
            path = os.path.join(args.source, page)
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
            changed = False
            # Backwards, so that a rewritten example leaves the places of the earlier ones.
            for example in reversed(examples_of(page, lines)):
                count += 1
                actual = run(example.command, scratch, bindir)
                if args.update:
                    # Also when only the breaking of long lines is off.
                    if lines[example.first + 1:example.last] != shown(page, actual):
                        lines[example.first + 1:example.last] = shown(page, actual)
                        changed = True
                    continue
                if actual == example.output:
                    continue
                failures += 1
                print("%s:%d: the output of `%s` differs from the page:" %
                      (page, example.first + 1, example.command))
                sys.stdout.writelines(
                    line + "\n" for line in difflib.unified_diff(
                        example.output, actual, "page", "program", lineterm=""))
            if page.endswith(".1"):
                for i, line in enumerate(lines):
                    found = re.match(r'(\.TH .*"Velmor )([^"]*)(".*)', line)
                    if found and found.group(2) != version:
                        if args.update:
                            lines[i] = found.group(1) + version + found.group(3)
                            changed = True
                        else:
                            failures += 1
                            print("%s:%d: .TH gives version %s, velmor --version %s" %
                                  (page, i + 1, found.group(2), version))
            if changed:
                with open(path, "w", encoding="utf-8") as f:
                    f.write("\n".join(lines))
                print("rewrote", page)
    if count == 0:
        print("no examples found")
        return 1
    if failures:
        print("\n%d of %d examples differ; `make doc-examples` rewrites the pages' outputs "
              "(then read the diff)." % (failures, count))
        return 1
    print("%d examples agree with the program" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
