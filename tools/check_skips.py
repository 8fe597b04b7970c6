#!/usr/bin/env python3
"""Fails when CTest skipped a test that the README does not allow to skip.

CTest counts a skipped test as passed; a skip usually means that something
the test needs (a file, a module, a driver) is missing, so it must not pass
unnoticed. The allowed skips are the test names (shell-style patterns) in
backticks at the start of the bullets under the README's "Allowed skips"
heading, each with its reason.

Usage: check_skips.py <ctest output log> <README.md>
"""
import fnmatch
import re
import sys


def allowed_patterns(readme_path):
    patterns = []
    in_section = False
    with open(readme_path, encoding="utf-8") as readme:
        for line in readme:
            if line.startswith("#"):
                in_section = line.lstrip("#").strip().lower() == "allowed skips"
                continue
            match = re.match(r"^- `([^`]+)`", line) if in_section else None
            if match:
                patterns.append(match.group(1))
    return patterns


def skipped_tests(log_path):
    skipped = []
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = re.match(r"^\s*\d+ - (\S+) \(Skipped\)\s*$", line)
            if match:
                skipped.append(match.group(1))
    return skipped


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    patterns = allowed_patterns(argv[2])
    skipped = skipped_tests(argv[1])
    refused = [t for t in skipped if not any(fnmatch.fnmatchcase(t, p) for p in patterns)]
    for test in skipped:
        print("skipped%s: %s" % ("" if test not in refused else " (not allowed)", test))
    if refused:
        print("%d skipped test(s) not listed under \"Allowed skips\" in %s" % (len(refused), argv[2]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
