#!/usr/bin/env python3
"""Decodes the channel datagrams the engine's tests captured, independently.

The engine test (NetMessagesChannelCapture) writes each framing's datagrams
to <dir>/sp and <dir>/mp as NNN.bin in sending order, with expected.txt
listing the string-command lines a decoder must print. For each framing:
1. `chan_decode.py decode --strict` on all datagrams exits 0 and prints the
   expected lines in order;
2. a corrupted copy exits 1: in multiplayer one payload byte flipped (the
   checksum no longer matches), in single player an unknown flag bit set.

Usage: chan_capture_check.py <chan_decode.py> <dir>
"""
import os
import shutil
import subprocess
import sys
import tempfile

UNKNOWN_FLAG = 0x02
FLAGS_AT = 8


def decode(tool, files, mp):
    cmd = [sys.executable, tool, "decode", "--strict"] + (["--mp"] if mp else []) + files
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
    return run.returncode, run.stdout, run.stderr


def check_framing(tool, folder, mp):
    """Failure texts for one framing's captured datagrams."""
    failures = []
    names = sorted(n for n in os.listdir(folder) if n.endswith(".bin"))
    if not names:
        return ["%s: no datagrams captured" % folder]
    files = [os.path.join(folder, n) for n in names]
    with open(os.path.join(folder, "expected.txt"), encoding="utf-8") as f:
        expected = [line.rstrip("\n") for line in f if line.strip()]

    rc, out, err = decode(tool, files, mp)
    if rc != 0:
        failures.append("%s: decode exited %d: %s" % (folder, rc, err.strip()))
    got = [line for line in out.splitlines() if line.startswith("message net_StringCmd")]
    if got != expected:
        failures.append("%s: decoded commands %r, expected %r" % (folder, got, expected))

    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for path in files:
            copies.append(os.path.join(scratch, os.path.basename(path)))
            shutil.copyfile(path, copies[-1])
        victim = copies[len(copies) // 2]
        with open(victim, "r+b") as f:
            data = bytearray(f.read())
            if mp:
                data[-1] ^= 0x5A
            else:
                data[FLAGS_AT] |= UNKNOWN_FLAG
            f.seek(0)
            f.write(data)
        rc, out, err = decode(tool, copies, mp)
        if rc != 1:
            failures.append("%s: corrupted copy of %s: decode exited %d, expected 1" % (
                folder, os.path.basename(victim), rc))
        want = "checksum BAD" if mp else "unknown flag bits"
        if want not in out + err:
            failures.append("%s: corrupted copy: no %r in the decoder's output" % (folder, want))
    return failures


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    tool, base = argv
    failures = []
    for sub, mp in (("sp", False), ("mp", True)):
        folder = os.path.join(base, sub)
        if not os.path.isdir(folder):
            failures.append("%s: missing (the capture test did not run)" % folder)
            continue
        failures += check_framing(tool, folder, mp)
    for what in failures:
        print("FAILED:", what)
    print("chan_capture_check: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
