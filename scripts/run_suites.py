#!/usr/bin/env python3
"""Runs every test suite, each even when an earlier one failed, and sums up
their results in one closing line (the end of `make test`).

    run_suites.py [-j JOBS] NAME=ctest:BUILD_DIR ... NAME=node:SITE_DIR:TEST_DIR ...

A ctest suite runs ctest in its build folder and its counts are read from
ctest's JUnit report; a node suite runs node's test runner on the test folder
with VELMOR_SITE set to the site, and its counts are the summary of node's TAP
report (the figures its own summary shows). So the counts are the suites' own. A suite that ends with a failure status but reports no failed
test (it crashed, found no tests, or could not start) counts as one failure.
The last two lines are the figures of each suite and the sum:

    native: 440 passed, 0 failed; asan: 440 passed, 0 failed; web: 19 passed, 0 failed
    velmor: 899 passed, 0 failed

The exit status is 0 when nothing failed and 1 otherwise.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def junit_counts(path):
    """(passed, failed, skipped) of a JUnit file, or None when it cannot be read."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    passed = failed = skipped = 0
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped


def tap_counts(path):
    """(passed, failed, skipped) from the summary of node's TAP report, or None."""
    summary = {}
    try:
        with open(path, encoding="utf-8") as report:
            for line in report:
                words = line.split()
                if len(words) == 3 and words[0] == "#" and words[2].isdigit():
                    summary[words[1]] = int(words[2])
    except OSError:
        return None
    if "pass" not in summary or "fail" not in summary:
        return None
    return (summary["pass"], summary["fail"] + summary.get("cancelled", 0),
            summary.get("skipped", 0) + summary.get("todo", 0))


def suite_command(kind, places, jobs, report):
    """The command line, its folder, extra environment and reader of one suite."""
    if kind == "ctest" and len(places) == 1:
        return (["ctest", "--output-on-failure", "--no-tests=error", "-j", str(jobs),
                 "--output-junit", report], places[0], {}, junit_counts)
    if kind == "node" and len(places) == 2:
        return (["node", "--test", "--test-reporter=spec", "--test-reporter-destination=stdout",
                 "--test-reporter=tap", "--test-reporter-destination=" + report, places[1]],
                None, {"VELMOR_SITE": places[0]}, tap_counts)
    return None


def run_suite(spec, jobs, scratch):
    """Runs one suite: (name, passed, failed, skipped, note)."""
    name, _, rest = spec.partition("=")
    kind, *places = rest.split(":")
    report = os.path.join(scratch, name + ".report")
    command = suite_command(kind, places, jobs, report)
    if not name or command is None:
        return name or spec, 0, 1, 0, "not a suite: " + spec
    argv, folder, env, counts_of = command
    print("\n=== %s: %s" % (name, " ".join(argv)), flush=True)
    if folder is not None and not os.path.isdir(folder):
        return name, 0, 1, 0, "no folder " + folder
    try:
        status = subprocess.run(argv, cwd=folder, env=dict(os.environ, **env)).returncode
    except OSError as error:
        return name, 0, 1, 0, "could not start %s: %s" % (argv[0], error.strerror)
    counts = counts_of(report)
    if counts is None:
        return name, 0, 1, 0, "no results (status %d)" % status
    passed, failed, skipped = counts
    if status != 0 and failed == 0:
        return name, passed, 1, skipped, "ended with status %d" % status
    return name, passed, failed, skipped, ""


def figures(passed, failed, skipped):
    text = "%d passed, %d failed" % (passed, failed)
    return text + (", %d skipped" % skipped if skipped else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("suites", nargs="+", metavar="SUITE")
    args = parser.parse_args()
    results = []
    with tempfile.TemporaryDirectory(prefix="velmor-suites-") as scratch:
        for spec in args.suites:
            results.append(run_suite(spec, args.jobs, scratch))
    parts = []
    for name, passed, failed, skipped, note in results:
        parts.append("%s: %s%s" % (name, figures(passed, failed, skipped),
                                   " (%s)" % note if note else ""))
    total_passed = sum(result[1] for result in results)
    total_failed = sum(result[2] for result in results)
    print()
    print("; ".join(parts))
    print("velmor: %d passed, %d failed" % (total_passed, total_failed), flush=True)
    return 1 if total_failed else 0


if __name__ == "__main__":
    sys.exit(main())
