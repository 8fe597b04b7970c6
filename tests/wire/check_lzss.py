#!/usr/bin/env python3
"""Independent check of the LZSS container.

1. Compresses sample inputs with the encoder below and with the engine's;
   the outputs must be identical byte for byte (or both refused), and the
   decoder below must restore the input from the engine's output.
2. Feeds the engine's bounded decoder valid, broken, truncated and random
   containers; its result must match the decoder below.

Container: "LZSS", uncompressed size (uint32 little-endian), then groups of a
control byte (bit k, from bit 0, describes item k) and up to eight items: a
literal byte (bit clear) or a reference b1 b2 (bit set) with
distance - 1 = b1 * 16 + (b2 >> 4) and length - 1 = b2 & 15. Length 1 ends
the stream.

Usage: check_lzss.py <wire_samples>
"""
import os
import random
import struct
import sys
import tempfile

from wirelib import Checker, run_tool

LOOKAHEAD = 16
MIN_MATCH = 3


def compress(data, window):
    """None when the input is 16 bytes or fewer or does not shrink enough."""
    n = len(data)
    if n <= 16:
        return None
    out = bytearray(b"LZSS" + struct.pack("<I", n))
    limit = n - 16
    positions = [[] for _ in range(256)]  # per byte value, oldest first
    control_at, items, pos = None, 0, 0
    while pos < n:
        if items == 0:
            control_at = len(out)
            out.append(0)
        items = (items + 1) % 8
        lookahead = min(n - pos, LOOKAHEAD)
        # Candidates: earlier positions within the window holding the same
        # byte, newest first; a longer match replaces, a tie keeps the newer.
        best_len, best_pos = 0, 0
        cands = positions[data[pos]]
        for k in range(len(cands) - 1, -1, -1):
            cand = cands[k]
            if cand < pos - window:
                break
            length = 0
            while length < lookahead and data[cand + length] == data[pos + length]:
                length += 1
            if length > best_len:
                best_len, best_pos = length, cand
                if length == lookahead:
                    break
        if best_len >= MIN_MATCH:
            d = pos - best_pos - 1
            out[control_at] = (out[control_at] >> 1) | 0x80
            out += bytes((d >> 4, ((d & 15) << 4) | (best_len - 1)))
            length = best_len
        else:
            out[control_at] >>= 1
            out.append(data[pos])
            length = 1
        for p in range(pos, pos + length):
            positions[data[p]].append(p)
        pos += length
        if len(out) >= limit:
            return None
    if items == 0:
        out.append(1)
    else:
        out[control_at] = ((out[control_at] + 256) >> 1) >> (7 - items)
    out += b"\0\0"
    return bytes(out)


def decompress(container, capacity):
    """(size, data) or (0, None), never reading past the container."""
    if len(container) < 8 or container[:4] != b"LZSS":
        return 0, None
    size = struct.unpack_from("<I", container, 4)[0]
    if size == 0 or size > capacity:
        return 0, None
    out = bytearray()
    pos, control, bits = 8, 0, 0
    while True:
        if bits == 0:
            if pos >= len(container):
                return 0, None
            control, bits = container[pos], 8
            pos += 1
        is_ref = control & 1
        control >>= 1
        bits -= 1
        if not is_ref:
            if pos >= len(container) or len(out) >= size:
                return 0, None
            out.append(container[pos])
            pos += 1
            continue
        if pos + 2 > len(container):
            return 0, None
        b1, b2 = container[pos], container[pos + 1]
        pos += 2
        distance, length = b1 * 16 + (b2 >> 4) + 1, (b2 & 15) + 1
        if length == 1:
            return (size, bytes(out)) if len(out) == size else (0, None)
        if distance > len(out) or len(out) + length > size:
            return 0, None
        for _ in range(length):
            out.append(out[-distance])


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
