#!/usr/bin/env python3
"""Independent check of the user-command coding.

A packet carries a batch of commands, oldest first; each is coded against
the one before it (the first against an all-zero command), field by field,
each field behind one change bit, least significant bit first:

  command_number, tick_count   1 bit; if set 32 bits, else previous + 1
  viewangles x3, forwardmove, sidemove, upmove
                               1 bit; if set the 32 bits of the float
                               (sent when the floats differ: 0 == -0, a NaN
                               always)
  buttons                      1 bit; if set 32 bits
  impulse                      1 bit; if set 8 bits
  weaponselect                 1 bit; if set 11 bits, then weaponsubtype:
                               1 bit; if set 6 bits
  mousedx, mousedy             1 bit; if set 16 bits two's complement

The seed is never sent: the MD5 digest of the number's four little-endian
bytes, digest bytes 6-9 as a little-endian word, bit 31 cleared.

Batches are encoded here and by the game libraries' writer (wire_samples
usercmd-write) and must be the same bytes; the libraries' reader (wire_samples
usercmd-read) must decode them to what this decoder gives, seed included.

Usage: check_usercmd.py <wire_samples> <ignored>
"""
import hashlib
import math
import os
import random
import struct
import sys
import tempfile

from wirelib import Checker, Reader, Writer, run_tool

FLOATS = 6  # pitch, yaw, roll, forwardmove, sidemove, upmove


def as_float(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >> 31 else v


def s16(v):
    v &= 0xFFFF
    return v - (1 << 16) if v >> 15 else v


def zero_cmd():
    return {"number": 0, "tick": 0, "floats": [0] * FLOATS, "buttons": 0, "impulse": 0,
            "wsel": 0, "wsub": 0, "dx": 0, "dy": 0}


def seed(number):
    digest = hashlib.md5(struct.pack("<I", number & 0xFFFFFFFF)).digest()
    return struct.unpack("<I", digest[6:10])[0] & 0x7FFFFFFF


def encode(w, to, prev):
    for key in ("number", "tick"):
        if s32(to[key]) != s32(prev[key] + 1):
            w.bit(1)
            w.field(to[key] & 0xFFFFFFFF, 32)
        else:
            w.bit(0)
    for new, old in zip(to["floats"], prev["floats"]):
        if as_float(new) != as_float(old):
            w.bit(1)
            w.field(new, 32)
        else:
            w.bit(0)
    for key, bits in (("buttons", 32), ("impulse", 8)):
        if to[key] != prev[key]:
            w.bit(1)
            w.field(to[key] & ((1 << bits) - 1), bits)
        else:
            w.bit(0)
    if to["wsel"] != prev["wsel"]:
        w.bit(1)
        w.field(to["wsel"], 11)
        if to["wsub"] != prev["wsub"]:
            w.bit(1)
            w.field(to["wsub"], 6)
        else:
            w.bit(0)
    else:
        w.bit(0)
    for key in ("dx", "dy"):
        if to[key] != prev[key]:
            w.bit(1)
            w.field(to[key] & 0xFFFF, 16)
        else:
            w.bit(0)


def decode(r, prev):
    cmd = {k: (list(v) if isinstance(v, list) else v) for k, v in prev.items()}
    for key in ("number", "tick"):
        cmd[key] = s32(r.field(32)) if r.bit() else s32(prev[key] + 1)
    for i in range(FLOATS):
        if r.bit():
            cmd["floats"][i] = r.field(32)
    if r.bit():
        cmd["buttons"] = s32(r.field(32))
    if r.bit():
        cmd["impulse"] = r.field(8)
    if r.bit():
        cmd["wsel"] = r.field(11)
        if r.bit():
            cmd["wsub"] = r.field(6)
    for key in ("dx", "dy"):
        if r.bit():
            cmd[key] = s16(r.field(16))
    return cmd


def case_line(cmd):
    return " ".join([str(cmd["number"]), str(cmd["tick"])] + ["%08x" % f for f in cmd["floats"]] +
                    [str(cmd["buttons"]), str(cmd["impulse"]), str(cmd["wsel"]), str(cmd["wsub"]),
                     str(cmd["dx"]), str(cmd["dy"])])


def decoded_line(cmd):
    return case_line(cmd) + " %d" % seed(cmd["number"])


def random_batch(rng):
    special = [0x00000000, 0x80000000, 0x7FC00000, 0x3F800000, 0x43E10000, 0xC3E10000, 0x7F800000]
    batch = []
    prev = zero_cmd()
    for _ in range(rng.randint(1, 62)):
        cmd = {k: (list(v) if isinstance(v, list) else v) for k, v in prev.items()}
        cmd["number"] = s32(prev["number"] + 1) if rng.random() < 0.7 else rng.randint(-2**31, 2**31 - 1)
        cmd["tick"] = s32(prev["tick"] + 1) if rng.random() < 0.7 else rng.randint(-2**31, 2**31 - 1)
        for i in range(FLOATS):
            if rng.random() < 0.3:
                cmd["floats"][i] = rng.choice(special) if rng.random() < 0.4 else \
                    struct.unpack("<I", struct.pack("<f", rng.uniform(-500, 500)))[0]
        if rng.random() < 0.3:
            cmd["buttons"] = s32(rng.getrandbits(32))
        if rng.random() < 0.2:
            cmd["impulse"] = rng.randint(0, 255)
        if rng.random() < 0.2:
            cmd["wsel"] = rng.randint(0, 2047)
        if rng.random() < 0.2:
            cmd["wsub"] = rng.randint(0, 63)
        for key in ("dx", "dy"):
            if rng.random() < 0.3:
                cmd[key] = rng.randint(-32768, 32767)
        batch.append(cmd)
        prev = cmd
    return batch


def main():
    tool = sys.argv[1]
    check = Checker("usercmd")
    rng = random.Random(20261217)
    walking = []
    for n in range(1, 5):
        cmd = zero_cmd()
        cmd.update(number=n, tick=100 + n, buttons=2)
        cmd["floats"][3] = struct.unpack("<I", struct.pack("<f", 450.0))[0]
        walking.append(cmd)
    batches = [walking] + [random_batch(rng) for _ in range(15)]

    with tempfile.TemporaryDirectory() as tmp:
        cases = os.path.join(tmp, "cases.txt")
        ours = os.path.join(tmp, "ours.bin")
        theirs = os.path.join(tmp, "theirs.bin")
        cut = os.path.join(tmp, "cut.bin")
        for index, batch in enumerate(batches):
            w = Writer()
            prev = zero_cmd()
            for cmd in batch:
                encode(w, cmd, prev)
                prev = cmd
            data = w.data()
            if index == 0:
                # The first sends its tick, forward move and buttons (its number
                # is 0 + 1): 3 x 33 + 10 bits; the rest only advance their
                # counters: 13 bits each.
                check.expect(len(w.bits) == 109 + 3 * 13, "walking batch is %d bits" % len(w.bits))
            with open(cases, "w") as f:
                f.write("".join(case_line(cmd) + "\n" for cmd in batch))
            with open(ours, "wb") as f:
                f.write(data)

            run_tool(tool, "usercmd-write", cases, theirs)
            with open(theirs, "rb") as f:
                written = f.read()
            check.expect(written == data, "batch %d: the writer's bytes differ" % index)

            r = Reader(data)
            prev = zero_cmd()
            expected = []
            for _ in batch:
                prev = decode(r, prev)
                expected.append(decoded_line(prev))
            got = run_tool(tool, "usercmd-read", ours, len(batch))
            check.expect(got == expected + ["overflow 0"], "batch %d: the reader decodes %s, not %s" %
                         (index, got[:2], expected[:2]))

            # Cut short, the reader says so.
            with open(cut, "wb") as f:
                f.write(data[: len(data) // 2])
            got = run_tool(tool, "usercmd-read", cut, len(batch))
            check.expect(got[-1] == "overflow 1" or len(data) // 2 * 8 >= len(w.bits),
                         "batch %d: a cut batch reads without overflow" % index)
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
