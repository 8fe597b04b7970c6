"""Shared helpers of the wire checks: running the C++ sample tool, IEEE
single-precision arithmetic, the bit stream with its lossy number encodings,
and the LZSS container.

Bit stream: bit i is bit (i % 8) of byte (i // 8); fields are stored least
significant bit first.

LZSS container: "LZSS", uncompressed size (uint32 little-endian), then groups
of a control byte (bit k, from bit 0, describes item k) and up to eight items:
a literal byte (bit clear) or a reference b1 b2 (bit set) with
distance - 1 = b1 * 16 + (b2 >> 4) and length - 1 = b2 & 15. Length 1 ends
the stream.
"""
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


# ---- bit stream ----------------------------------------------------------

COORD_INT_BITS = 14
COORD_FRAC_BITS = 5
COORD_INT_BITS_MP = 11
COORD_FRAC_BITS_LOWP = 3
NORMAL_FRAC_BITS = 11
NORMAL_DENOM = 2047
FULL, LOWP, INTEGRAL = 0, 1, 2


class Writer:
    def __init__(self):
        self.bits = []

    def bit(self, b):
        self.bits.append(1 if b else 0)

    def field(self, v, n):
        for i in range(n):
            self.bits.append((v >> i) & 1)

    def signed(self, v, n):
        # The low n - 1 bits, then a sign bit.
        self.field(v & ((1 << (n - 1)) - 1), n - 1)
        self.bit(v < 0)

    def data(self):
        out = bytearray((len(self.bits) + 7) // 8)
        for i, b in enumerate(self.bits):
            out[i // 8] |= b << (i % 8)
        return bytes(out)


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def bit(self):
        if self.pos >= len(self.data) * 8:
            raise EOFError
        b = (self.data[self.pos // 8] >> (self.pos % 8)) & 1
        self.pos += 1
        return b

    def field(self, n):
        return sum(self.bit() << i for i in range(n))

    def signed(self, n):
        v = self.field(n)
        return v - (1 << n) if v >> (n - 1) else v


def trunc(x):
    return int(x)  # toward zero


def put_coord(w, f):
    i = trunc(abs(f))
    q = abs(trunc(f32(f * 32))) & 31
    w.bit(i != 0)
    w.bit(q != 0)
    if i or q:
        w.bit(f <= -1.0 / 32)
        if i:
            w.field(i - 1, COORD_INT_BITS)
        if q:
            w.field(q, COORD_FRAC_BITS)


def put_coord_mp(w, f, kind):
    lowp = kind == LOWP
    sign = f <= -(1.0 / 8 if lowp else 1.0 / 32)
    i = trunc(abs(f))
    q = (abs(trunc(f32(f * 8))) & 7) if lowp else (abs(trunc(f32(f * 32))) & 31)
    in_bounds = i < (1 << COORD_INT_BITS_MP)
    int_bits = COORD_INT_BITS_MP if in_bounds else COORD_INT_BITS
    w.bit(in_bounds)
    w.bit(i != 0)
    if kind == INTEGRAL:
        if i:
            w.bit(sign)
            w.field(i - 1, int_bits)
        return
    w.bit(sign)
    if i:
        w.field(i - 1, int_bits)
    w.field(q, COORD_FRAC_BITS_LOWP if lowp else COORD_FRAC_BITS)


def put_normal(w, f):
    w.bit(f <= -1.0 / NORMAL_DENOM)
    w.field(min(abs(trunc(f32(f * NORMAL_DENOM))), NORMAL_DENOM), NORMAL_FRAC_BITS)


def get_coord(r):
    has_int, has_frac = r.bit(), r.bit()
    if not has_int and not has_frac:
        return 0.0
    sign = r.bit()
    i = r.field(COORD_INT_BITS) + 1 if has_int else 0
    q = r.field(COORD_FRAC_BITS) if has_frac else 0
    v = i + q / 32
    return -v if sign else v


def get_coord_mp(r, kind):
    lowp = kind == LOWP
    in_bounds, has_int = r.bit(), r.bit()
    int_bits = COORD_INT_BITS_MP if in_bounds else COORD_INT_BITS
    if kind == INTEGRAL:
        if not has_int:
            return 0.0
        sign = r.bit()
        v = float(r.field(int_bits) + 1)
        return -v if sign else v
    sign = r.bit()
    i = r.field(int_bits) + 1 if has_int else 0
    q = r.field(COORD_FRAC_BITS_LOWP if lowp else COORD_FRAC_BITS)
    v = i + q * (1 / 8 if lowp else 1 / 32)
    return -v if sign else v


def get_normal(r):
    sign = r.bit()
    v = r.field(NORMAL_FRAC_BITS) * (1.0 / NORMAL_DENOM)
    return -v if sign else v

# ---- LZSS container ------------------------------------------------------

LOOKAHEAD = 16
MIN_MATCH = 3


def lzss_compress(data, window=4096):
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


def lzss_decompress(container, capacity):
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
