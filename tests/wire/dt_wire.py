"""Data-table wire forms: the property index stream and the value layouts of
integer, coordinate and unit-normal properties.

Index stream: a mode bit (1 short form, 0 old form), then for every property
in increasing index order the gap d = index - previous - 1 (previous starts at
-1) followed by the property's value, then the end marker, the gap 4095.
  long form:  one field of 7, 9, 11 or 14 bits: d & 31 in bits 0-4, a
              selector in bits 5-6 (0: d <= 31, 1: <= 127, 2: <= 511, else 3)
              and d >> 5 above it;
  short form: d = 0 is the bit 1; otherwise a 0, then for d < 8 a 1 and d in
              3 bits, else a 0 and the long form.
The end marker in the short form is therefore 0, 0, then the 14-bit 0x3fff.

The coordinate and normal layouts are the bit stream's own (wirelib); a
signed integer is its low bits - 1 bits and a sign bit, an unsigned one its
low bits bits.
"""
from wirelib import (FULL, INTEGRAL, LOWP, Reader, Writer, get_coord, get_coord_mp, get_normal, put_coord,
                     put_coord_mp, put_normal)

END_GAP = 4095
MAX_INDEX = 4093  # a flattened table holds at most 4094 properties
GAP_EXTRA_BITS = (0, 2, 4, 7)
MP_KINDS = {"full": FULL, "low": LOWP, "int": INTEGRAL}


# ---- property index stream ------------------------------------------------

def put_long_gap(w, d):
    sel = 0 if d <= 31 else 1 if d <= 127 else 2 if d <= 511 else 3
    w.field((d & 31) | (sel << 5) | ((d >> 5) << 7), 7 + GAP_EXTRA_BITS[sel])


def get_long_gap(r):
    head = r.field(7)
    return (head & 31) | (r.field(GAP_EXTRA_BITS[head >> 5]) << 5)


def put_gap(w, d, mode):
    if mode:
        if d == 0:
            w.bit(1)
            return
        w.bit(0)
        if d < 8:
            w.bit(1)
            w.field(d, 3)
            return
        w.bit(0)
    put_long_gap(w, d)


def get_gap(r, mode):
    if mode:
        if r.bit():
            return 0
        if r.bit():
            return r.field(3)  # a 3-bit 0 is accepted as d = 0
    return get_long_gap(r)


def write_index_stream(w, mode, indices, put_value=None):
    """Mode bit, gaps (each followed by put_value(w, index) when given), end."""
    w.bit(mode)
    last = -1
    for index in indices:
        if not last < index <= MAX_INDEX:
            raise ValueError("property indices must rise within 0..%d: %r" % (MAX_INDEX, list(indices)))
        put_gap(w, index - last - 1, mode)
        if put_value:
            put_value(w, index)
        last = index
    put_gap(w, END_GAP, mode)


def read_index_stream(r, get_value=None):
    """(mode, [indices]); get_value(r, index) reads each value when given."""
    mode = r.bit()
    indices = []
    last = -1
    while True:
        d = get_gap(r, mode)
        if d == END_GAP:
            return mode, indices
        last += 1 + d
        indices.append(last)
        if get_value:
            get_value(r, last)


# ---- values ---------------------------------------------------------------

def put_int(w, v, bits, signed):
    if signed:
        w.signed(v, bits)
    else:
        w.field(v & ((1 << bits) - 1), bits)


def get_int(r, bits, signed):
    return r.signed(bits) if signed else r.field(bits)


def put_float(w, kind, f):
    """kind: "coord", "normal" or one of MP_KINDS; f a single-precision value."""
    if kind == "coord":
        put_coord(w, f)
    elif kind == "normal":
        put_normal(w, f)
    else:
        put_coord_mp(w, f, MP_KINDS[kind])


def get_float(r, kind):
    if kind == "coord":
        return get_coord(r)
    if kind == "normal":
        return get_normal(r)
    return get_coord_mp(r, MP_KINDS[kind])


def encode(put, *args):
    """(bit count, bytes) of one value written alone."""
    w = Writer()
    put(w, *args)
    return len(w.bits), w.data()


def decode(data, get, *args):
    """(value, bits consumed)."""
    r = Reader(data)
    value = get(r, *args)
    return value, r.pos
