#!/usr/bin/env python3
"""Independent check of the LZMA container.

Builds containers around raw LZMA streams from Python's lzma module (a full
encoder, unlike the literal-only one in the unit tests) and has the engine's
bounded decoder read them, along with broken and random variants.

Container (little-endian): "LZMA", uncompressed size (uint32), stream size
(uint32), five property bytes ((pb * 5 + lp) * 9 + lc, then the dictionary
size as uint32), then the raw stream: a 17-byte header.

Usage: check_lzma.py <wire_samples>
"""
import lzma
import os
import random
import struct
import sys
import tempfile

from wirelib import Checker, run_tool

DICT_SIZE = 1 << 16


def raw_stream(data, lc, lp, pb):
    filters = [{"id": lzma.FILTER_LZMA1, "dict_size": DICT_SIZE, "lc": lc, "lp": lp, "pb": pb}]
    return lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)


def container(size, stream, lc=3, lp=0, pb=2, magic=b"LZMA", stream_size=None):
    props = bytes([(pb * 5 + lp) * 9 + lc]) + struct.pack("<I", DICT_SIZE)
    return magic + struct.pack("<II", size, len(stream) if stream_size is None else stream_size) + props + stream


def reference_decode(stream, size, lc, lp, pb):
    """Up to size bytes as another LZMA decoder reads the stream, or None."""
    filters = [{"id": lzma.FILTER_LZMA1, "dict_size": DICT_SIZE, "lc": lc, "lp": lp, "pb": pb}]
    try:
        return lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=filters).decompress(stream, max_length=size)
    except lzma.LZMAError:
        return None


def main():
    tool = sys.argv[1]
    rng = random.Random(1144)
    text = b"A map's network string-table dictionary, compressed offline by a tool. " * 40
    noisy = bytes(rng.choice(b"stringtable") if rng.random() < 0.85 else rng.randrange(256) for _ in range(5000))
    samples = {"text": text, "noisy": noisy, "one": b"!", "zeros": bytes(70000)}

    cases = []  # (name, container, capacity, expected size, expected bytes or None)
    for name, data in samples.items():
        for lc, lp, pb in ((3, 0, 2), (0, 2, 0), (4, 0, 4), (0, 4, 1)):
            stream = raw_stream(data, lc, lp, pb)
            tag = "%s_%d%d%d" % (name, lc, lp, pb)
            cases.append((tag, container(len(data), stream, lc, lp, pb), len(data), len(data), data))
    data = text
    stream = raw_stream(data, 3, 0, 2)
    n = len(data)
    cases += [
        # Fewer bytes announced: the decoder stops there, which is a success.
        ("announce_less", container(n - 1, stream), n, n - 1, data[:-1]),
        # More announced: the end marker comes first.
        ("announce_more", container(n + 1, stream), n + 1, 0, None),
        ("announce_zero", container(0, stream), n, 0, None),
        ("capacity_short", container(n, stream), n - 1, 0, None),
        ("stream_cut", container(n, stream[: len(stream) // 2]), n, 0, None),
        ("stream_beyond_input", container(n, stream, stream_size=len(stream) + 1), n, 0, None),
        ("props_225", container(n, stream, lc=0, lp=0, pb=5), n, 0, None),
        ("lzss_magic", container(n, stream, magic=b"LZSS"), n, 0, None),
        ("header_only", container(n, b"", stream_size=0)[:17], n, 0, None),
    ]
    for cut in range(0, 17):
        cases.append(("header_cut%d" % cut, container(n, stream)[:cut], n, 0, None))

    random_cases = {}
    for i in range(150):
        lc, lp, pb = rng.randrange(4), rng.randrange(2), rng.randrange(5)
        garbage = bytes([0]) + bytes(rng.randrange(256) for _ in range(rng.randrange(40)))
        size = rng.randint(1, 64)
        name = "random%d" % i
        random_cases[name] = (garbage, size, lc, lp, pb)
        cases.append((name, container(size, garbage, lc, lp, pb), size, None, None))

    check = Checker("lzma")
    with tempfile.TemporaryDirectory() as tmp:
        manifest = os.path.join(tmp, "decode.txt")
        by_path = {}
        with open(manifest, "w") as m:
            for name, blob, capacity, size, expected in cases:
                path = os.path.join(tmp, name)
                with open(path, "wb") as f:
                    f.write(blob)
                m.write("%s %d %s.out\n" % (path, capacity, path))
                by_path[path] = (name, capacity, size, expected)
        for line in run_tool(tool, "lzma-decode", manifest):
            path, result = line.split()
            result = int(result)
            name, capacity, size, expected = by_path[path]
            out = None
            if result:
                with open(path + ".out", "rb") as f:
                    out = f.read()
            if name in random_cases:
                garbage, rsize, lc, lp, pb = random_cases[name]
                check.expect(result in (0, rsize), "%s: result %d" % (name, result))
                if result:
                    ref = reference_decode(garbage, rsize, lc, lp, pb)
                    check.expect(ref is None or len(ref) < rsize or ref == out,
                                 "%s: decoded bytes differ from the reference decoder" % name)
                continue
            check.expect(result == size, "%s: engine %d, expected %d" % (name, result, size))
            if size and result == size:
                check.expect(out == expected, "%s: decoded bytes differ" % name)
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
