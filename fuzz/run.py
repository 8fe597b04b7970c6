#!/usr/bin/env python3
"""Runs every libFuzzer target of a fuzz build and summarises the results.

Each target runs for the given time on all cores (libFuzzer's fork mode),
starting from its committed seeds (fuzz/corpus/<name>/, read only) and the
inputs earlier runs found (<build>/corpus/<name>/, where new ones go).
Crashes, time-outs and out-of-memory inputs are kept going past and saved
in <build>/crashes/<name>/; the log of each target is <build>/logs/<name>.log.
The exit status is 1 when any target found something.

  run.py [--build build/fuzz] [--seconds 60] [--jobs N] [target ...]
  run.py --make-seeds [--build build/fuzz]   rewrites fuzz/corpus/*/seed-*
"""
import argparse
import os
import re
import subprocess
import sys
import time
from pathlib import Path

SOURCE = Path(__file__).resolve().parent
# The fork-mode progress line, e.g.
# "#12345: cov: 410 ft: 666 corp: 6 exec/s 2000 oom/timeout/crash: 0/0/1 time: 31s job: 4 dft_time: 0"
PROGRESS = re.compile(
    r"^#(\d+): cov: (\d+) ft: (\d+) corp: (\d+) exec/s:? (\d+) oom/timeout/crash: (\d+)/(\d+)/(\d+) time: (\d+)s")
# Lines that say what went wrong.
FINDING = re.compile(r"fuzz invariant failed|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|"
                     r"ERROR: libFuzzer: (timeout|out-of-memory)|==ERROR")


def targets(build, names):
    found = sorted(p for p in (build / "fuzz").glob("*_fuzz") if os.access(p, os.X_OK))
    result = {p.name[: -len("_fuzz")]: p for p in found}
    if names:
        missing = [n for n in names if n not in result]
        if missing:
            sys.exit("no such fuzz target: %s (have: %s)" % (", ".join(missing), ", ".join(result)))
        result = {n: result[n] for n in names}
    if not result:
        sys.exit("no fuzz targets in %s (build with QUARN_FUZZ=ON first)" % (build / "fuzz"))
    return result


def make_seeds(build):
    for program in sorted((build / "fuzz").glob("*_seeds")):
        name = program.name[: -len("_seeds")]
        subprocess.run([str(program), str(SOURCE / "corpus" / name)], check=True)


def run_target(name, program, build, seconds, jobs):
    work = build / "corpus" / name
    crashes = build / "crashes" / name
    logs = build / "logs"
    for d in (work, crashes, logs):
        d.mkdir(parents=True, exist_ok=True)
    seeds = SOURCE / "corpus" / name
    cmd = [str(program), "-fork=%d" % jobs, "-ignore_crashes=1", "-ignore_timeouts=1", "-ignore_ooms=1",
           "-max_total_time=%d" % seconds, "-timeout=25", "-rss_limit_mb=2048",
           "-artifact_prefix=%s/" % crashes, str(work)]
    if seeds.is_dir():
        cmd.append(str(seeds))
    dictionary = SOURCE / (name + ".dict")
    if dictionary.is_file():
        cmd.append("-dict=%s" % dictionary)

    started = time.time()
    log_path = logs / (name + ".log")
    print("fuzzing %s for %ds on %d cores ..." % (name, seconds, jobs), flush=True)
    with open(log_path, "w") as log:
        status = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT).returncode

    text = log_path.read_text(errors="replace")
    progress = [m for m in map(PROGRESS.match, text.splitlines()) if m]
    last = progress[-1].groups() if progress else ("0",) * 9
    new = sorted(p for p in crashes.iterdir() if p.stat().st_mtime >= started - 1)
    findings = sorted(set(line.strip() for line in text.splitlines() if FINDING.search(line)))
    return {
        "name": name, "execs": int(last[0]), "cov": int(last[1]), "ft": int(last[2]), "corpus": int(last[3]),
        "exec_s": int(last[0]) // max(int(last[8]), 1), "oom": int(last[5]), "timeout": int(last[6]),
        "crash": int(last[7]),
        "status": status, "files": new, "findings": findings, "log": log_path, "program": program,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/fuzz", type=Path)
    parser.add_argument("--seconds", default=60, type=int)
    parser.add_argument("--jobs", default=os.cpu_count() or 1, type=int)
    parser.add_argument("--make-seeds", action="store_true")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    build = args.build.resolve()

    if args.make_seeds:
        make_seeds(build)
        return 0

    results = [run_target(n, p, build, args.seconds, args.jobs) for n, p in targets(build, args.names).items()]

    print()
    print("%-12s %12s %8s %6s %7s %7s  %s" % ("target", "executions", "exec/s", "cov", "feat", "corpus",
                                             "crash/timeout/oom"))
    for r in results:
        print("%-12s %12d %8d %6d %7d %7d  %d/%d/%d" % (r["name"], r["execs"], r["exec_s"], r["cov"], r["ft"],
                                                       r["corpus"], r["crash"], r["timeout"], r["oom"]))
    bad = [r for r in results if r["crash"] or r["timeout"] or r["oom"] or r["files"] or r["status"]]
    for r in bad:
        print("\n%s: see %s (exit status %d)" % (r["name"], r["log"], r["status"]))
        for line in r["findings"][:10]:
            print("  " + line)
        for f in r["files"]:
            print("  reproduce: %s %s" % (r["program"], f))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
