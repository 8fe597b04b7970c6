#!/usr/bin/env python3
"""Self-check of the data-table golden vectors.

1. Regenerates every file in memory and requires it to equal the committed
   one, so a change to the encoders or to the files alone fails.
2. Decodes every committed line and requires the decoded value (the index
   list, the quantised number, the integer's low bits), the bits consumed and
   the zero padding to agree with the line.
3. Round-trips random index streams with values in both modes, and checks
   the decoder's tolerance and the encoder's refusals.

Usage: check_dt_golden.py
"""
import os
import random
import sys

import golden_gen
from dt_wire import (END_GAP, MAX_INDEX, decode, encode, get_float, get_int, put_float, put_int, put_long_gap,
                     read_index_stream, write_index_stream)
from wirelib import Checker, Reader, Writer, f32, trunc

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def expected_float(kind, f):
    """What the receiver should see: the value cut toward zero to the layout's resolution."""
    if kind == "normal":
        m = max(-2047, min(2047, trunc(f * 2047)))
        return m / 2047
    steps = {"coord": 32, "full": 32, "low": 8, "int": 1}[kind]
    return trunc(f * steps) / steps


def expected_int(v, bits, signed):
    if not signed:
        return v & ((1 << bits) - 1)
    return (v & ((1 << (bits - 1)) - 1)) - ((1 << (bits - 1)) if v < 0 else 0)


def check_line(check, file_name, fields):
    where = "%s %s" % (file_name, fields[0])
    bits, data = int(fields[-2]), bytes.fromhex(fields[-1])
    check.expect(len(data) == (bits + 7) // 8, "%s: %d bytes for %d bits" % (where, len(data), bits))
    check.expect(not data or data[-1] >> (bits % 8 or 8) == 0, "%s: padding bits are not zero" % where)
    if file_name == "dt_index.txt":
        mode = int(fields[1].split("=")[1])
        indices = [] if fields[2] == "-" else [int(i) for i in fields[2].split(",")]
        r = Reader(data)
        got = read_index_stream(r)
        check.expect(got == (mode, indices), "%s: reads back as %r" % (where, got))
        check.expect(r.pos == bits, "%s: reader used %d bits" % (where, r.pos))
        return
    if file_name == "dt_int.txt":
        opts = dict(kv.split("=") for kv in fields[1].split(","))
        n, signed, v = int(opts["bits"]), int(opts["signed"]), int(opts["value"])
        got, used = decode(data, get_int, n, signed)
        check.expect(got == expected_int(v, n, signed), "%s: reads back as %d" % (where, got))
        check.expect(used == bits, "%s: reader used %d bits" % (where, used))
        return
    if file_name == "dt_normal.txt":
        kind, text = "normal", fields[1]
    elif "=" in fields[1]:
        opts = dict(kv.split("=") for kv in fields[1].split(","))
        kind, text = opts["mp"], opts["value"]
    else:
        kind, text = "coord", fields[1]
    f = f32(float(text))
    got, used = decode(data, get_float, kind)
    check.expect(abs(got - expected_float(kind, f)) < 1e-9, "%s: reads back as %r" % (where, got))
    check.expect(used == bits, "%s: reader used %d bits" % (where, used))
    # Coordinates decode to exact multiples of their step and so re-encode
    # alike; a normal's m / 2047 in single precision may not.
    check.expect(kind == "normal" or encode(put_float, kind, f32(got)) == (bits, data),
                 "%s: the decoded value re-encodes differently" % where)


def check_files(check):
    for file_name in golden_gen.FILES:
        path = os.path.join(GOLDEN, file_name)
        with open(path) as f:
            committed = f.read()
        fresh = golden_gen.render(file_name)
        if committed != fresh:
            diff = next((a, b) for a, b in zip(committed.splitlines() + [""], fresh.splitlines() + [""]) if a != b)
            check.expect(False, "%s differs from the generator: file %r, generator %r (run golden_gen.py)"
                         % (file_name, diff[0], diff[1]))
        for line in committed.splitlines():
            if line and not line.startswith("#"):
                fields = line.split(" ")
                check.expect(len(fields) == (5 if file_name == "dt_index.txt" else 4), "%s: bad line %r"
                             % (file_name, line))
                check_line(check, file_name, fields)


def check_round_trips(check, rng):
    kinds = ("coord", "full", "low", "int", "normal")
    for _ in range(400):
        mode = rng.randint(0, 1)
        count = rng.choice((0, 1, 5, 40))
        indices = sorted(rng.sample(range(rng.choice((64, 600, MAX_INDEX + 1))), count))
        values = {i: (rng.choice(kinds), f32(rng.uniform(-16000, 16000) / rng.choice((1, 100, 10000))))
                  for i in indices}
        w = Writer()
        write_index_stream(w, mode, indices, lambda w, i: put_float(w, *values[i]))
        seen = {}
        r = Reader(w.data())
        got = read_index_stream(r, lambda r, i: seen.__setitem__(i, get_float(r, values[i][0])))
        check.expect(got == (mode, indices) and r.pos == len(w.bits), "stream %r in mode %d reads back as %r"
                     % (indices, mode, got))
        for i, (kind, f) in values.items():
            check.expect(abs(seen.get(i, 1e9) - expected_float(kind, f)) < 1e-9,
                         "%s %r reads back as %r" % (kind, f, seen.get(i)))
    for _ in range(300):
        n, signed = rng.randint(1, 32), rng.randint(0, 1)
        v = rng.randint(-(1 << 33), 1 << 33)
        got, used = decode(encode(put_int, v, n, signed)[1], get_int, n, signed)
        check.expect((got, used) == (expected_int(v, n, signed), n), "int %d in %d bits (signed %d) reads %d"
                     % (v, n, signed, got))

    # A short-form 3-bit gap of 0 is read as 0; the end marker in the short form is 0, 0, 0x3fff.
    w = Writer()
    w.bit(1)
    w.field(0b10, 2)  # 0, 1: a 3-bit gap follows
    w.field(0, 3)
    w.field(0, 2)
    put_long_gap(w, END_GAP)
    check.expect(read_index_stream(Reader(w.data())) == (1, [0]), "3-bit gap of 0 not read as index 0")
    check.expect(encode(write_index_stream, 1, [])[1] == bytes((0xF9, 0xFF, 0x01)), "short-form end marker")
    for bad in ([3, 3], [5, 2], [-1], [MAX_INDEX + 1]):
        try:
            write_index_stream(Writer(), 1, bad)
            check.expect(False, "indices %r were accepted" % bad)
        except ValueError:
            check.expect(True, "")


def main():
    check = Checker("data-table golden vectors")
    check_files(check)
    check_round_trips(check, random.Random(4120))
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
