"""Shared helpers of the wire checks: running the C++ sample tool and
IEEE single-precision arithmetic."""
import struct
import subprocess
import sys


def f32(x):
    """x rounded to single precision (as a Python float)."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_hex(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", f32(x)))[0]


def run_tool(tool, *args):
    """Runs the sample tool; returns its standard output lines."""
    result = subprocess.run([tool, *map(str, args)], capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(result.stderr)
        raise SystemExit("%s %s failed with %d" % (tool, " ".join(map(str, args)), result.returncode))
    return result.stdout.splitlines()


class Checker:
    """Counts mismatches and reports the first few of them."""

    def __init__(self, name):
        self.name = name
        self.failures = 0
        self.checks = 0

    def expect(self, ok, message):
        self.checks += 1
        if not ok:
            self.failures += 1
            if self.failures <= 20:
                print("MISMATCH:", message)

    def finish(self):
        print("%s: %d checks, %d mismatches" % (self.name, self.checks, self.failures))
        return 1 if self.failures else 0
