#!/usr/bin/env python3
"""`make suites` (the end of `make test`) on small suites of its own: real
ctest folders and a node test folder, passing and failing, so that the closing
line's counts come from the suites and a failing suite fails make.

    run_suites_test.py SOURCE_DIR
"""
import os
import shutil
import subprocess
import sys
import tempfile

CTEST_PASS = "add_test(one true)\nadd_test(two true)\n"
CTEST_FAIL = "add_test(good true)\nadd_test(bad false)\n"
NODE_TESTS = """import test from 'node:test';
test('passes', () => {});
test('fails', () => { throw new Error('on purpose'); });
test('has parts', async (t) => { await t.test('part', () => {}); });
"""


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_suites(source, scratch, suites):
    """make's status and the last two lines of its standard output."""
    done = subprocess.run(["make", "-s", "-C", source, "suites", "JOBS=2", "SUITES=" + suites],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, cwd=scratch,
                          timeout=120)
    lines = done.stdout.decode("utf-8", "replace").rstrip("\n").split("\n")
    return done.returncode, lines[-2:]


def agrees(lines, expected):
    """Each line as expected; an expected line ending in "*" gives its start."""
    return len(lines) == len(expected) and all(
        line.startswith(want[:-1]) if want.endswith("*") else line == want
        for line, want in zip(lines, expected))


def main():
    source = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="velmor-suites-test-") as scratch:
        passing = os.path.join(scratch, "passing")
        failing = os.path.join(scratch, "failing")
        write(os.path.join(passing, "CTestTestfile.cmake"), CTEST_PASS)
        write(os.path.join(failing, "CTestTestfile.cmake"), CTEST_FAIL)
        cases = [
            # suites, make fails, the last two lines
            ("a=ctest:%s" % passing, False,
             ["a: 2 passed, 0 failed", "velmor: 2 passed, 0 failed"]),
            # The failing suite first: the one after it still runs.
            ("a=ctest:%s b=ctest:%s" % (failing, passing), True,
             ["a: 1 passed, 1 failed; b: 2 passed, 0 failed", "velmor: 3 passed, 1 failed"]),
            # A suite that gives no results at all is a failure, not nothing.
            ("a=ctest:%s b=ctest:%s" % (passing, os.path.join(scratch, "missing")), True,
             ["a: 2 passed, 0 failed; b: 0 passed, 1 failed (no folder %s)" %
              os.path.join(scratch, "missing"), "velmor: 2 passed, 1 failed"]),
            # No tests found counts as a failure too (ctest's status for it may vary).
            ("a=ctest:%s" % scratch, True, ["a: 0 passed, 1 failed (ended with status *",
                                            "velmor: 0 passed, 1 failed"]),
        ]
        if shutil.which("node"):
            tests = os.path.join(scratch, "node")
            write(os.path.join(tests, "some_test.mjs"), NODE_TESTS)
            # node counts "has parts" and its part, as its own summary does.
            cases.append(("w=node:%s:%s a=ctest:%s" % (scratch, tests, passing), True,
                          ["w: 3 passed, 1 failed; a: 2 passed, 0 failed",
                           "velmor: 5 passed, 1 failed"]))
        else:
            print("node is missing: its suite is not tried")
        for suites, fails, expected in cases:
            status, last = make_suites(source, scratch, suites)
            if (status != 0) != fails or not agrees(last, expected):
                failures.append("make suites SUITES='%s': status %d, last lines %r; expected %s, %r"
                                % (suites, status, last, "a failure" if fails else "0", expected))
    for failure in failures:
        print(failure)
    print("%d of %d cases differ" % (len(failures), len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
