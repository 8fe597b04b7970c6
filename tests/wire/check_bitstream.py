#!/usr/bin/env python3
"""Independent check of the bit-stream encodings.

Encodes the cases in bitstream_cases.txt (plus generated ones) with the
encoders below and in wirelib, has the engine's writer encode the same cases,
and requires identical bytes; then decodes the stream with the Python
decoders and requires the engine's reader to have decoded the same values.

Usage: check_bitstream.py <wire_samples> <bitstream_cases.txt>
"""
import os
import random
import struct
import sys
import tempfile

from wirelib import (COORD_FRAC_BITS, COORD_FRAC_BITS_LOWP, FULL, LOWP, Checker, Reader, Writer,
                     f32, f32_hex, get_coord, get_coord_mp, get_normal, put_coord, put_coord_mp,
                     put_normal, run_tool, trunc)


# ---- encoders -------------------------------------------------------------

def put_ubitvar(w, v):
    if v < 16:
        w.field(v, 6)
    elif v < 256:
        w.field((v & 15) | (1 << 4), 6)
        w.field(v >> 4, 4)
    elif v < 4096:
        w.field((v & 15) | (2 << 4), 6)
        w.field(v >> 4, 8)
    else:
        w.field((v & 15) | (3 << 4), 6)
        w.field(v >> 4, 28)


def put_angle(w, a, n):
    # a * (1/360 in single precision), times 2^n, in single precision.
    d = trunc(f32(f32(a * f32(1.0 / 360.0)) * (1 << n)))
    w.field(d & ((1 << n) - 1), n)


def put_cell_coord(w, f, bits, kind):
    w.field(trunc(abs(f)), bits)
    if kind == LOWP:
        w.field(abs(trunc(f32(f * 8))) & 7, COORD_FRAC_BITS_LOWP)
    elif kind == FULL:
        w.field(abs(trunc(f32(f * 32))) & 31, COORD_FRAC_BITS)


def put_vec3(w, v):
    present = [abs(c) >= 1.0 / 32 for c in v]
    for p in present:
        w.bit(p)
    for c, p in zip(v, present):
        if p:
            put_coord(w, c)


def put_string(w, text):
    for b in text:
        w.field(b, 8)
    w.field(0, 8)


# ---- decoders -------------------------------------------------------------

def get_ubitvar(r):
    head = r.field(6)
    rest = (0, 4, 8, 28)[head >> 4]
    return head if rest == 0 else (head & 15) | (r.field(rest) << 4)


def get_cell_coord(r, bits, kind):
    i = r.field(bits)
    if kind == LOWP:
        return i + r.field(COORD_FRAC_BITS_LOWP) / 8
    if kind == FULL:
        return i + r.field(COORD_FRAC_BITS) / 32
    return float(i)


def get_string(r):
    out = bytearray()
    while True:
        c = r.field(8)
        if c == 0:
            return out.hex() or "-"
        out.append(c)


# ---- cases ----------------------------------------------------------------

def encode_case(w, op, args, rest):
    num = [] if op in ("string", "nullstring") else [float(a) for a in args]
    if op == "onebit":
        w.bit(int(num[0]))
    elif op == "ubitlong":
        w.field(int(args[0]), int(args[1]))
    elif op == "sbitlong":
        w.signed(int(args[0]), int(args[1]))
    elif op == "ubitvar":
        put_ubitvar(w, int(args[0]))
    elif op in ("char", "short", "long"):
        w.signed(int(args[0]), {"char": 8, "short": 16, "long": 32}[op])
    elif op in ("byte", "word"):
        w.field(int(args[0]), 8 if op == "byte" else 16)
    elif op == "longlong":
        v = int(args[0]) & (2**64 - 1)
        w.field(v & 0xFFFFFFFF, 32)
        w.field(v >> 32, 32)
    elif op == "float":
        w.field(struct.unpack("<I", struct.pack("<f", num[0]))[0], 32)
    elif op == "angle":
        put_angle(w, f32(num[0]), int(args[1]))
    elif op == "coord":
        put_coord(w, f32(num[0]))
    elif op == "coordmp":
        put_coord_mp(w, f32(num[0]), int(args[1]))
    elif op == "cellcoord":
        put_cell_coord(w, f32(num[0]), int(args[1]), int(args[2]))
    elif op == "vec3":
        put_vec3(w, [f32(c) for c in num])
    elif op == "normal":
        put_normal(w, f32(num[0]))
    elif op == "string":
        put_string(w, rest.encode())
    elif op == "nullstring":
        put_string(w, b"")
    else:
        raise SystemExit("unknown case " + op)


def decode_case(r, op, args):
    """The decoded value as the sample tool prints it."""
    if op == "onebit":
        return str(r.bit())
    if op == "ubitlong":
        return str(r.field(int(args[1])))
    if op == "sbitlong":
        return str(r.signed(int(args[1])))
    if op == "ubitvar":
        return str(get_ubitvar(r))
    if op in ("char", "short", "long"):
        return str(r.signed({"char": 8, "short": 16, "long": 32}[op]))
    if op in ("byte", "word"):
        return str(r.field(8 if op == "byte" else 16))
    if op == "longlong":
        v = r.field(32) | (r.field(32) << 32)
        return str(v - 2**64 if v >> 63 else v)
    if op == "float":
        return "%08x" % r.field(32)
    if op == "angle":
        n = int(args[1])
        return f32_hex(r.field(n) * (360.0 / (1 << n)))
    if op == "coord":
        return f32_hex(get_coord(r))
    if op == "coordmp":
        return f32_hex(get_coord_mp(r, int(args[1])))
    if op == "cellcoord":
        return f32_hex(get_cell_coord(r, int(args[1]), int(args[2])))
    if op == "vec3":
        present = [r.bit() for _ in range(3)]
        return " ".join(f32_hex(get_coord(r) if p else 0.0) for p in present)
    if op == "normal":
        return f32_hex(get_normal(r))
    if op in ("string", "nullstring"):
        return get_string(r)
    raise SystemExit("unknown case " + op)


def float_text(x):
    # The shortest text of a single-precision value reads back as exactly
    # that value both here and in C.
    return repr(f32(x))


def generated_cases(rng):
    cases = []
    for _ in range(300):
        n = rng.randint(1, 32)
        cases.append("ubitlong %d %d" % (rng.getrandbits(n), n))
        cases.append("sbitlong %d %d" % (rng.randint(-(1 << (n - 1)), (1 << (n - 1)) - 1), n))
        cases.append("ubitvar %d" % rng.getrandbits(rng.choice((4, 8, 12, 16, 32))))
        cases.append("angle %s %d" % (float_text(rng.uniform(-720, 720)), rng.randint(1, 32)))
        cases.append("coord %s" % float_text(rng.uniform(-16384, 16384) / rng.choice((1, 100, 10000))))
        cases.append("coordmp %s %d" % (float_text(rng.uniform(-16000, 16000) / rng.choice((1, 10, 1000))),
                                        rng.randint(0, 2)))
        bits = rng.randint(1, 20)
        cases.append("cellcoord %s %d %d" % (float_text(rng.uniform(0, (1 << bits) - 1)), bits, rng.randint(0, 2)))
        cases.append("normal %s" % float_text(rng.uniform(-1.2, 1.2)))
        cases.append("vec3 %s %s %s" % tuple(float_text(rng.choice((0.0, 0.01, rng.uniform(-5000, 5000))))
                                             for _ in range(3)))
        cases.append("string " + "".join(rng.choice("abc xyz!?\\") for _ in range(rng.randint(0, 12))).strip())
    return cases


def main():
    tool, cases_path = sys.argv[1], sys.argv[2]
    with open(cases_path) as f:
        lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    lines += generated_cases(random.Random(1140))

    check = Checker("bit stream")
    with tempfile.TemporaryDirectory() as tmp:
        all_cases = os.path.join(tmp, "cases.txt")
        with open(all_cases, "w") as f:
            f.write("\n".join(lines) + "\n")
        stream_path, decoded_path = os.path.join(tmp, "stream.bin"), os.path.join(tmp, "decoded.txt")
        run_tool(tool, "bitstream", all_cases, stream_path, decoded_path)
        with open(stream_path, "rb") as f:
            stream = f.read()
        with open(decoded_path) as f:
            decoded = f.read().splitlines()

    parsed = []
    for line in lines:
        op, _, rest = line.partition(" ")
        parsed.append((op, rest.split(), rest))

    # Field by field, so that a mismatch names its case.
    w = Writer()
    for line, (op, args, rest) in zip(lines, parsed):
        start = len(w.bits)
        encode_case(w, op, args, rest)
        ours = w.bits[start:]
        theirs = [(stream[i // 8] >> (i % 8)) & 1 if i < len(stream) * 8 else None
                  for i in range(start, len(w.bits))]
        check.expect(ours == theirs, "%r encodes as %s, engine wrote %s" % (
            line, "".join(map(str, ours)), "".join("?" if b is None else str(b) for b in theirs)))
        if ours != theirs:
            break  # everything after is shifted
    check.expect(w.data() == stream, "stream lengths or padding differ: %d vs %d bytes" % (len(w.data()), len(stream)))

    r = Reader(stream)
    for i, (line, (op, args, _)) in enumerate(zip(lines, parsed)):
        ours = decode_case(r, op, args)
        theirs = decoded[i] if i < len(decoded) else None
        check.expect(ours == theirs, "%r decodes as %s, engine read %s" % (line, ours, theirs))
        if op in ("ubitlong", "sbitlong", "ubitvar", "char", "byte", "short", "word", "long", "longlong"):
            check.expect(ours == str(int(args[0])), "%r does not round-trip" % line)
    check.expect(decoded[-1] == "overflow 0 bits %d" % len(w.bits), "engine reader ended with %r" % decoded[-1])
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
