#!/usr/bin/env python3
"""Independent check of the LZSS container.

1. Compresses sample inputs with wirelib's encoder and with the engine's;
   the outputs must be identical byte for byte (or both refused), and
   wirelib's decoder must restore the input from the engine's output.
2. Feeds the engine's bounded decoder valid, broken, truncated and random
   containers; its result must match wirelib's decoder.

The container is described in wirelib.

Usage: check_lzss.py <wire_samples>
"""
import os
import random
import struct
import sys
import tempfile

from wirelib import Checker, run_tool
from wirelib import lzss_compress as compress, lzss_decompress as decompress


def sample_inputs(rng):
    text = (b"The network layer compresses outgoing packets and voice payloads; "
            b"the save store compresses saved state files. ") * 12
    noisy = bytes(rng.choice(b"entity") if rng.random() < 0.8 else rng.randrange(256) for _ in range(3000))
    runs = b"".join(bytes([rng.randrange(3)]) * rng.randint(1, 30) for _ in range(150))
    far = bytes(0x80 | rng.randrange(128) for _ in range(48))
    far_repeat = far + b"0123456789abcdef" * 190 + far
    eight_items = b"abcdefgh" + b"abcdefgh" * 2 * 7  # refs fill whole groups
    return {
        "zeros": bytes(1000),
        "sixteen": bytes(16),
        "distinct17": bytes(range(17)),
        "random": bytes(rng.randrange(256) for _ in range(600)),
        "text": text,
        "noisy": noisy,
        "runs": runs,
        "far_repeat": far_repeat,
        "eight_items": eight_items,
        "tiny_gain": b"x" * 40,
    }


def crafted_containers(rng, valid):
    """(name, container, capacity) for the decoder."""
    def header(size):
        return b"LZSS" + struct.pack("<I", size)

    cases = [
        ("overlap", header(7) + bytes([0x06]) + b"x" + bytes([0x00, 0x05, 0x00, 0x00]), 7),
        ("before_start", header(5) + bytes([0x01, 0x00, 0x02]), 10),
        ("no_marker", header(3) + b"\0abc", 10),
        ("size0", header(0) + bytes([0x01, 0, 0]), 10),
        ("magic", b"LZSX" + valid[4:], 4096),
        ("short", b"LZS", 10),
    ]
    size = struct.unpack_from("<I", valid, 4)[0]
    for delta in (-1, 1):
        cases.append(("size%+d" % delta, header(size + delta) + valid[8:], 4096))
    for capacity in (size - 1, size, size + 5):
        cases.append(("capacity%d" % capacity, valid, capacity))
    for n in range(0, len(valid), max(1, len(valid) // 40)):
        cases.append(("cut%d" % n, valid[:n], 4096))
    for i in range(300):
        stream = bytes(rng.randrange(256) if rng.random() < 0.7 else 0 for _ in range(rng.randrange(24)))
        size = rng.randint(1, 8)
        cases.append(("random%d" % i, header(size) + stream, rng.choice((size, max(1, size - 1), 64))))
    return cases


def main():
    tool = sys.argv[1]
    rng = random.Random(1143)
    check = Checker("lzss")
    with tempfile.TemporaryDirectory() as tmp:
        inputs = sample_inputs(rng)
        for window in (4096, 2048):
            manifest = os.path.join(tmp, "compress%d.txt" % window)
            with open(manifest, "w") as m:
                for name, data in inputs.items():
                    src = os.path.join(tmp, name)
                    with open(src, "wb") as f:
                        f.write(data)
                    m.write("%s %s.%d.lzss\n" % (src, src, window))
            refused = {os.path.basename(l.split()[0]) for l in run_tool(tool, "lzss-compress", window, manifest)}
            for name, data in inputs.items():
                ours = compress(data, window)
                if name in refused:
                    check.expect(ours is None, "%s (window %d): engine refused, ours is %d bytes" %
                                 (name, window, len(ours or b"")))
                    continue
                with open(os.path.join(tmp, "%s.%d.lzss" % (name, window)), "rb") as f:
                    theirs = f.read()
                check.expect(ours == theirs, "%s (window %d): outputs differ (%s vs %d bytes)" %
                             (name, window, None if ours is None else len(ours), len(theirs)))
                check.expect(decompress(theirs, len(data)) == (len(data), data),
                             "%s (window %d): engine output does not decode to the input" % (name, window))
        check.expect(compress(inputs["sixteen"], 4096) is None and compress(inputs["zeros"], 4096) is not None,
                     "refusal rules")

        valid = compress(inputs["text"], 4096)
        manifest = os.path.join(tmp, "decode.txt")
        expected = {}
        with open(manifest, "w") as m:
            for name, container, capacity in crafted_containers(rng, valid):
                path = os.path.join(tmp, "dec_" + name)
                with open(path, "wb") as f:
                    f.write(container)
                m.write("%s %d %s.out\n" % (path, capacity, path))
                expected[path] = decompress(container, capacity)
        decoded_ok = 0
        for line in run_tool(tool, "lzss-decode", manifest):
            path, result = line.split()
            size, data = expected[path]
            check.expect(int(result) == size, "%s: engine %s, expected %d" % (os.path.basename(path), result, size))
            if size and int(result) == size:
                decoded_ok += 1
                with open(path + ".out", "rb") as f:
                    check.expect(f.read() == data, "%s: decoded bytes differ" % os.path.basename(path))
        check.expect(decoded_ok > 5, "too few valid containers among the decode cases")
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
