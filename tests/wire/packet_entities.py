#!/usr/bin/env python3
"""The packet-entities server message, read and written independently of the
engine.

Message (bits, least significant first): type 26 (6), maximum entries (11),
is-delta (1), [delta-from tick (32, signed) when delta], baseline index (1),
updated entries (11), data length (20), update-baseline (1), then data length
bits of entity data:
  per updated entry a header: the variable-length value index - last - 1
  (last starts at -1), then two bits: 0 0 delta, 0 1 enter, 1 0 leave, 1 1
  leave and delete.
    enter: class id (class-id width bits), serial number (10), property list;
    delta: property list; leave: nothing more.
  for a delta only: explicit deletions, each a 1 bit and the index (11),
  ended by a 0 bit; a delta without any entity data (the local backdoor's)
  has no such list.
Variable-length value: a 6-bit head with the low 4 bits of v and a selector
(bits 4-5) choosing 0, 4, 8 or 28 more bits holding v >> 4.
Property list: the data-table index stream (dt_wire) with the values.

The class-id width for n classes is floor(log2(n)) + 1.

Usage:
  packet_entities.py --check FILE     decode each "case <name> classbits=<b>
                                      bits=<n> hex=<hex>" line and compare with
                                      the expected cases (below)
  packet_entities.py --decode FILE    print every case of a file, no comparison
  packet_entities.py --selftest

The expected cases use two server classes; class 1 sends one property,
"m_nValue", an unsigned 8-bit integer, and its instance baseline holds 0:
  full_0_1_5     full update: entities 0, 1, 5 (serials 10, 11, 12, values
                 1, 2, 3) enter with index deltas 0, 0, 3
  delta_change   delta from full_0_1_5: entity 1 changes to 9 (delta header),
                 entity 5 leaves the view but exists (no deletion)
  serial_change  delta from full_0_1_5: entity 0 re-enters with serial 13 and
                 the same value (its property is written when the server
                 deltas against the class baseline, not when it deltas
                 against the client's acknowledged baseline: either is taken)
  delete         delta from full_0_1_5: entity 5 was freed (leave and delete)
  backdoor       a local-backdoor client: no entries, data length 0
Details the sender chooses are accepted whatever they are and printed: the
delta tick, the maximum entries (it must exceed every entity entering or
changing, and fit its 11 bits), the baseline index and the update-baseline bit (which may only be
set when properties were written for entering entities or the update is
full). A leave on a full update is malformed (a client fails such a message).
Exit status: 0 all cases match, 1 a mismatch or a malformed message, 2 usage.
"""
import argparse
import random
import sys

from chan_decode import BitReader, BitWriter, Malformed
from dt_wire import get_int, put_int, read_index_stream, write_index_stream

PACKET_ENTITIES = 26
TYPE_BITS = 6
MAX_ENTRIES_BITS = 11
ENTRY_COUNT_BITS = 11
LENGTH_BITS = 20
SERIAL_BITS = 10
INDEX_BITS = 11
MAX_EDICTS = 2048

# Header kinds by their two bits (leave bit, then delete or enter bit).
DELTA, ENTER, LEAVE, DELETE = "delta", "enter", "leave", "delete"
HEADER_BITS = {DELTA: (0, 0), ENTER: (0, 1), LEAVE: (1, 0), DELETE: (1, 1)}

# The test send table: (name, bits, signed) in flat order.
PROPS = [("m_nValue", 8, False)]
CLASS_COUNT, TEST_CLASS = 2, 1
BASELINE_VALUE = 0


def class_bits(count):
    return count.bit_length()  # floor(log2(count)) + 1


# ---- variable-length value ------------------------------------------------

VAR_EXTRA = (0, 4, 8, 28)


def put_ubitvar(w, v, code_first=False):
    """code_first writes the other conceivable layout (selector, then 4/8/12/32
    value bits), only so that the checks can recognise a writer that uses it."""
    s = 0 if v < 16 else 1 if v < 256 else 2 if v < 4096 else 3
    if code_first:
        w.field(s, 2)
        w.field(v, 4 + VAR_EXTRA[s])
        return
    w.field((v & 15) | (s << 4), 6)
    w.field(v >> 4, VAR_EXTRA[s])


def get_ubitvar(r, code_first=False):
    if code_first:
        s = r.field(2)
        return r.field(4 + VAR_EXTRA[s])
    head = r.field(6)
    return (head & 15) | (r.field(VAR_EXTRA[head >> 4]) << 4)


# ---- property lists -------------------------------------------------------

def put_props(w, props, mode=1):
    """props: [(flat index, value)] ascending."""
    values = dict(props)
    write_index_stream(w, mode, [i for i, _ in props],
                       lambda w, i: put_int(w, values[i], PROPS[i][1], PROPS[i][2]))


def get_props(r):
    values = []

    def value(r, i):
        if i >= len(PROPS):
            raise Malformed("property index %d: the send table has %d properties" % (i, len(PROPS)))
        values.append((i, get_int(r, PROPS[i][1], PROPS[i][2])))

    try:
        mode, _ = read_index_stream(r, value)
    except EOFError:
        raise Malformed("property list runs past the data") from None
    return mode, values


# ---- the message ----------------------------------------------------------

class Message:
    """Entries: (kind, index, class id, serial, props); class id and serial are
    None except for enter, props None for leave and delete. deletions: indices
    of explicit deletions (None for a full update)."""

    def __init__(self, max_entries, is_delta, delta_from=None, baseline=0, update_baseline=0, entries=(),
                 deletions=None):
        self.max_entries, self.is_delta, self.delta_from = max_entries, is_delta, delta_from
        self.baseline, self.update_baseline = baseline, update_baseline
        self.entries = list(entries)
        self.deletions = deletions if deletions is not None else ([] if is_delta else None)
        # Filled by the reader.
        self.updated = len(self.entries)
        self.length = None
        self.gaps = []
        self.modes = []


def enter(index, serial, props, class_id=TEST_CLASS):
    return (ENTER, index, class_id, serial, props)


def delta(index, props):
    return (DELTA, index, None, None, props)


def leave(index, delete=False):
    return (DELETE if delete else LEAVE, index, None, None, None)


def write_message(m, cbits, code_first=False, mode=1, no_data=False, count=None, length_adjust=0,
                  terminator=True):
    """(bit count, bytes). The keyword faults exist for the self-test."""
    data = BitWriter()
    if not no_data:
        last = -1
        for kind, index, class_id, serial, props in m.entries:
            put_ubitvar(data, index - last - 1, code_first)
            last = index
            for b in HEADER_BITS[kind]:
                data.bit(b)
            if kind == ENTER:
                data.field(class_id, cbits)
                data.field(serial, SERIAL_BITS)
            if kind in (ENTER, DELTA):
                put_props(data, props, mode)
        if m.is_delta:
            for index in m.deletions:
                data.bit(1)
                data.field(index, INDEX_BITS)
            if terminator:
                data.bit(0)
    w = BitWriter()
    w.field(PACKET_ENTITIES, TYPE_BITS)
    w.field(m.max_entries, MAX_ENTRIES_BITS)
    w.bit(m.is_delta)
    if m.is_delta:
        w.field(m.delta_from & 0xFFFFFFFF, 32)
    w.bit(m.baseline)
    w.field(len(m.entries) if count is None else count, ENTRY_COUNT_BITS)
    w.field(data.pos + length_adjust, LENGTH_BITS)
    w.bit(m.update_baseline)
    w.append(data)
    return w.pos, w.data()


def read_message(data, nbits, cbits, code_first=False):
    """Decodes one message (type number included) of nbits bits; raises Malformed."""
    if nbits > len(data) * 8:
        raise Malformed("%d bits stated, %d bytes given" % (nbits, len(data)))
    r = BitReader(data, nbits)
    t = r.field(TYPE_BITS)
    if t != PACKET_ENTITIES:
        raise Malformed("message type %d, expected %d (svc_PacketEntities)" % (t, PACKET_ENTITIES))
    max_entries = r.field(MAX_ENTRIES_BITS)
    is_delta = r.bit()
    delta_from = r.signed(32) if is_delta else None
    m = Message(max_entries, is_delta, delta_from, baseline=r.bit())
    m.updated = r.field(ENTRY_COUNT_BITS)
    m.length = r.field(LENGTH_BITS)
    m.update_baseline = r.bit()
    start = r.pos
    if m.length > r.remaining():
        raise Malformed("entity data of %d bits passes the message's end (%d bits left)" % (m.length,
                                                                                          r.remaining()))
    d = BitReader(data, start + m.length)
    d.pos = start
    last = -1
    for n in range(m.updated):
        gap = get_ubitvar(d, code_first)
        index = last + 1 + gap
        if index >= MAX_EDICTS:
            raise Malformed("entry %d: index %d (gap %d) beyond the last entity slot %d" % (
                n, index, gap, MAX_EDICTS - 1))
        last = index
        m.gaps.append(gap)
        leave_bit, other = d.bit(), d.bit()
        kind = (DELETE if other else LEAVE) if leave_bit else (ENTER if other else DELTA)
        if leave_bit and not is_delta:
            raise Malformed("entry %d: entity %d leaves on a full update" % (n, index))
        class_id = serial = props = None
        if kind == ENTER:
            class_id = d.field(cbits)
            serial = d.field(SERIAL_BITS)
            if class_id != TEST_CLASS:
                raise Malformed("entry %d: class id %d has no send table here" % (n, class_id))
        if kind in (ENTER, DELTA):
            mode, props = get_props(d)
            m.modes.append(mode)
        m.entries.append((kind, index, class_id, serial, props))
    if is_delta and m.length:  # the local backdoor sends a delta without any data
        m.deletions = []
        while d.bit():
            m.deletions.append(d.field(INDEX_BITS))
            if m.deletions[-1] >= MAX_EDICTS:
                raise Malformed("explicit deletion of index %d" % m.deletions[-1])
            if len(m.deletions) > MAX_EDICTS:
                raise Malformed("more than %d explicit deletions" % MAX_EDICTS)
    if d.remaining():
        raise Malformed("%d bits of entity data left unread" % d.remaining())
    if r.pos + m.length != nbits:
        raise Malformed("message of %d bits ends at bit %d" % (nbits, start + m.length))
    return m


def describe(m):
    out = ["max entries %d, %s, baseline %d, updated %d, length %d, update baseline %d" % (
        m.max_entries, "delta from tick %d" % m.delta_from if m.is_delta else "full update", m.baseline,
        m.updated, m.length if m.length is not None else -1, m.update_baseline)]
    for (kind, index, class_id, serial, props), gap in zip(m.entries, m.gaps or [None] * len(m.entries)):
        text = "  %s %d" % (kind, index)
        if gap is not None:
            text += " (gap %d)" % gap
        if kind == ENTER:
            text += " class %d serial %d" % (class_id, serial)
        if props is not None:
            text += " props %s" % (", ".join("%s=%d" % (PROPS[i][0], v) for i, v in props) or "none")
        out.append(text)
    if m.deletions is not None:
        out.append("  deletions %s" % (" ".join(map(str, m.deletions)) or "none"))
    return out


# ---- expected cases -------------------------------------------------------

def prop(v):
    return [(0, v)] if v != BASELINE_VALUE else []


# Per case: is-delta (None: either), the entries, and for props a list of
# the acceptable property lists.
EXPECTED = {
    "full_0_1_5": (False, [(ENTER, 0, TEST_CLASS, 10, [prop(1)]), (ENTER, 1, TEST_CLASS, 11, [prop(2)]),
                           (ENTER, 5, TEST_CLASS, 12, [prop(3)])]),
    "delta_change": (True, [(DELTA, 1, None, None, [prop(9)]), (LEAVE, 5, None, None, None)]),
    "serial_change": (True, [(ENTER, 0, TEST_CLASS, 13, [prop(1), []])]),
    "delete": (True, [(DELETE, 5, None, None, None)]),
    "backdoor": (None, []),
}


def compare(name, m):
    """Mismatch texts of a decoded message against the expected case."""
    is_delta, entries = EXPECTED[name]
    bad = []
    if is_delta is not None and m.is_delta != is_delta:
        bad.append("is-delta %d, expected %d" % (m.is_delta, is_delta))
    if m.updated != len(entries):
        bad.append("%d updated entries, expected %d" % (m.updated, len(entries)))
    for n, (got, want) in enumerate(zip(m.entries, entries)):
        if got[:4] != want[:4]:
            bad.append("entry %d: %s %d class %s serial %s, expected %s %d class %s serial %s" % (
                (n,) + got[:4] + want[:4]))
        elif want[4] is not None and got[4] not in want[4]:
            bad.append("entry %d (%s %d): props %r, expected %s" % (n, got[0], got[1], got[4],
                                                                     " or ".join(map(repr, want[4]))))
    if any(mode != 1 for mode in m.modes):
        bad.append("property lists in the old index form (mode bit 0); the default is the short form")
    # What is sent lives in the new snapshot; a leave names an old index.
    beyond = [e[1] for e in m.entries if e[0] in (ENTER, DELTA) and e[1] >= m.max_entries]
    if beyond:
        bad.append("entities %r at or above the maximum entries %d" % (beyond, m.max_entries))
    if m.is_delta and m.deletions:
        bad.append("explicit deletions %r, expected none" % m.deletions)
    if name == "backdoor" and m.length != 0:
        bad.append("data length %d, expected 0 (no entity data with the local backdoor)" % m.length)
    if m.update_baseline and m.is_delta and not any(e[0] == ENTER and e[4] for e in m.entries):
        bad.append("update-baseline bit set on a delta that wrote no properties for entering entities")
    return bad


def check_case(name, cbits, nbits, data, out):
    """Appends the decoding to out; returns the mismatch texts."""
    if name not in EXPECTED:
        return ["unknown case name (expected one of %s)" % ", ".join(EXPECTED)]
    bad = []
    if cbits != class_bits(CLASS_COUNT):
        bad.append("classbits=%d, but %d classes take %d bits" % (cbits, CLASS_COUNT, class_bits(CLASS_COUNT)))
    try:
        m = read_message(data, nbits, cbits)
    except Malformed as e:
        bad.append("malformed: %s" % e)
        m = None
    if m is not None:
        out.extend(describe(m))
        bad += compare(name, m)
    if bad:
        try:
            if not compare(name, read_message(data, nbits, cbits, code_first=True)):
                bad.append("hint: it matches when the variable-length index gaps are read with the size code "
                           "first; the bit buffer writes the low 4 bits first")
        except Malformed:
            pass
    return bad


def parse_case_line(line):
    """(name, classbits, bits, bytes) of a 'case' line; raises ValueError."""
    words = line.split()
    if len(words) != 5 or words[0] != "case":
        raise ValueError("expected 'case <name> classbits=<b> bits=<n> hex=<hex>'")
    fields = dict(w.split("=", 1) for w in words[2:] if "=" in w)
    if set(fields) != {"classbits", "bits", "hex"}:
        raise ValueError("expected the fields classbits, bits and hex")
    cbits, nbits, data = int(fields["classbits"]), int(fields["bits"]), bytes.fromhex(fields["hex"])
    if not 1 <= cbits <= 10 or nbits < 0 or len(data) != (nbits + 7) // 8:
        raise ValueError("classbits %d, %d bits and %d bytes do not fit" % (cbits, nbits, len(data)))
    return words[1], cbits, nbits, data


def check_lines(lines, out, compare_cases=True):
    """Returns the number of failures, printing into out."""
    failures, seen = 0, set()
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        try:
            name, cbits, nbits, data = parse_case_line(line)
        except ValueError as e:
            out.append("line %d: %s" % (number, e))
            failures += 1
            continue
        seen.add(name)
        out.append("case %s (%d bits):" % (name, nbits))
        if compare_cases:
            bad = check_case(name, cbits, nbits, data, out)
        else:
            bad = []
            try:
                out.extend(describe(read_message(data, nbits, cbits)))
            except Malformed as e:
                bad = ["malformed: %s" % e]
        for text in bad:
            out.append("MISMATCH %s: %s" % (name, text))
        failures += bool(bad)
        if not bad:
            out.append("ok: %s" % name)
    if compare_cases:
        for name in EXPECTED:
            if name not in seen:
                out.append("MISMATCH %s: case missing from the file" % name)
                failures += 1
    return failures


# ---- self-test ------------------------------------------------------------

def sample(name, tick=100, baseline=0, update_baseline=None):
    """A message of the expected case as a correct sender writes it."""
    is_delta, entries = EXPECTED[name]
    entries = [(k, i, c, s, p[0] if p is not None else None) for k, i, c, s, p in entries]
    if is_delta is None:
        is_delta = False
    ub = (0 if is_delta else 1) if update_baseline is None else update_baseline
    return Message(64, is_delta, tick if is_delta else None, baseline, ub, entries)


def case_line(name, m, cbits=2, **faults):
    nbits, data = write_message(m, cbits, **faults)
    return "case %s classbits=%d bits=%d hex=%s" % (name, cbits, nbits, data.hex())


def replace_entry(m, n, entry):
    m.entries[n] = entry
    return m


# (description, case name, message change, writer faults, classbits)
FAULTS = [
    ("entity 5 sent as index 4", "full_0_1_5", lambda m: replace_entry(m, 2, enter(4, 12, [(0, 3)])), {}, 2),
    ("enter written as a delta header", "full_0_1_5", lambda m: replace_entry(m, 0, delta(0, [(0, 1)])), {}, 2),
    ("wrong serial", "full_0_1_5", lambda m: replace_entry(m, 1, enter(1, 12, [(0, 2)])), {}, 2),
    ("wrong value", "full_0_1_5", lambda m: replace_entry(m, 2, enter(5, 12, [(0, 4)])), {}, 2),
    ("property left out", "full_0_1_5", lambda m: replace_entry(m, 2, enter(5, 12, [])), {}, 2),
    ("full update marked delta", "full_0_1_5", lambda m: Message(64, True, 5, 0, 0, m.entries), {}, 2),
    ("maximum entries 5", "full_0_1_5", lambda m: setattr(m, "max_entries", 5) or m, {}, 2),
    ("maximum entries 2048 in 11 bits", "full_0_1_5", lambda m: setattr(m, "max_entries", 2048) or m, {}, 2),
    ("gaps with the size code first", "full_0_1_5", None, {"code_first": True}, 2),
    ("class ids one bit wide", "full_0_1_5", None, {}, 1),
    ("old index form", "full_0_1_5", None, {"mode": 0}, 2),
    ("header count one short", "full_0_1_5", None, {"count": 2}, 2),
    ("data length one long", "full_0_1_5", None, {"length_adjust": 1}, 2),
    ("an entity that stays is deleted", "delta_change", lambda m: replace_entry(m, 1, leave(5, True)), {}, 2),
    ("left entity also deleted explicitly", "delta_change", lambda m: setattr(m, "deletions", [5]) or m, {}, 2),
    ("no deletion terminator", "delta_change", None, {"terminator": False}, 2),
    ("update-baseline on a delta without enters", "delta_change", lambda m: setattr(m, "update_baseline", 1) or m,
     {}, 2),
    ("unchanged entity written as a delta", "delta_change",
     lambda m: Message(64, True, 100, 0, 0, [delta(0, [])] + m.entries), {}, 2),
    ("re-entered entity written as delta", "serial_change", lambda m: replace_entry(m, 0, delta(0, [])), {}, 2),
    ("old serial kept", "serial_change", lambda m: replace_entry(m, 0, enter(0, 10, [(0, 1)])), {}, 2),
    ("freed entity only left", "delete", lambda m: replace_entry(m, 0, leave(5)), {}, 2),
    ("a leave on a full update", "delete", lambda m: Message(64, False, None, 0, 0, m.entries), {}, 2),
    ("freed entity deleted twice", "delete", lambda m: setattr(m, "deletions", [5]) or m, {}, 2),
    ("backdoor with entity data", "backdoor", lambda m: Message(64, False, None, 0, 0, [enter(0, 10, [(0, 1)])]),
     {}, 2),
    ("wrong message type", "backdoor", None, {}, 2),
]


def run_check(lines):
    out = []
    failures = check_lines(lines, out)
    return failures, out


def selftest():
    failures = []
    try:
        checks(failures)
    except Exception as e:  # noqa: BLE001 - a crash is one more failure
        failures.append("self-test crashed: %r" % e)
    for what in failures:
        print("FAILED:", what)
    print("packet_entities: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


def checks(failures):

    def expect(ok, what):
        if not ok:
            failures.append(what)

    # The variable-length value: widths and the worked example.
    for v, width in ((0, 6), (15, 6), (16, 10), (255, 10), (256, 14), (4095, 14), (4096, 34), (0xFFFFFFFF, 34)):
        w = BitWriter()
        put_ubitvar(w, v)
        expect(w.pos == width and get_ubitvar(BitReader(w.data(), w.pos)) == v, "ubitvar %d: %d bits" % (v, w.pos))
    w = BitWriter()
    put_ubitvar(w, 300)
    expect(BitReader(w.data()).field(14) == 0x4AC, "300 is the 14-bit value 0x4ac")

    # Known answer: a full update of entity 3 (serial 7, value 5), max entries 4,
    # class id width 2, assembled field by field.
    bits = []

    def f(v, n):
        bits.extend((v >> i) & 1 for i in range(n))

    f(26, 6), f(4, 11), f(0, 1), f(0, 1)                 # type, max entries, full, baseline 0
    f(1, 11), f(46, 20), f(1, 1)                          # one entry, 44 bits, update baseline
    f(3, 6), f(0, 1), f(1, 1), f(1, 2), f(7, 10)          # gap 3, enter, class 1, serial 7
    f(1, 1), f(1, 1), f(5, 8), f(0, 1), f(0, 1), f(0x3FFF, 14)  # mode 1, gap 0, 5, end
    want = bytes(sum(b << i for i, b in enumerate(bits[k:k + 8])) for k in range(0, len(bits), 8))
    m = Message(4, False, None, 0, 1, [enter(3, 7, [(0, 5)])])
    nbits, data = write_message(m, 2)
    expect((nbits, data) == (len(bits), want), "known answer %s, expected %s" % (data.hex(), want.hex()))
    got = read_message(want, len(bits), 2)
    expect(got.entries == m.entries and got.length == 46 and got.update_baseline == 1, "known answer read back")

    # Every expected case as a correct sender writes it passes, with any free detail.
    for ticks in ((100, 0, None), (-1, 1, 0)):
        lines = [case_line(name, sample(name, *ticks)) for name in EXPECTED]
        n, out = run_check(lines)
        expect(n == 0, "correct cases (tick %d): %s" % (ticks[0], "\n".join(out)))
    serial = sample("serial_change")
    serial.entries[0] = enter(0, 13, [])
    n, out = run_check([case_line("serial_change", serial)] + [case_line(k, sample(k)) for k in EXPECTED
                                                               if k != "serial_change"])
    expect(n == 0, "re-entry against the acknowledged baseline: %s" % "\n".join(out))
    backdoor = sample("backdoor")
    n, out = run_check([case_line("backdoor", Message(9, True, 42, 1, 0, [], []), no_data=True)]
                       + [case_line(k, sample(k)) for k in EXPECTED if k != "backdoor"])
    expect(n == 0, "backdoor as a delta without data: %s" % "\n".join(out))
    expect(backdoor.max_entries == 64, "sample")

    # Each fault is caught, and the hint names the gap layout.
    for what, name, change, faults, cbits in FAULTS:
        m = sample(name)
        if change:
            m = change(m)
        line = case_line(name, m, cbits, **faults)
        if what == "wrong message type":
            nbits, data = write_message(m, cbits)
            data = bytes([data[0] ^ 1]) + data[1:]
            line = "case %s classbits=2 bits=%d hex=%s" % (name, nbits, data.hex())
        n, out = run_check([line] + [case_line(k, sample(k)) for k in EXPECTED if k != name])
        expect(n == 1 and any(s.startswith("MISMATCH " + name) for s in out), "fault not caught: %s" % what)
        if faults.get("code_first"):
            expect(any("size code first" in s for s in out), "no layout hint: %s" % "\n".join(out))
    n, out = run_check([case_line(k, sample(k)) for k in EXPECTED if k != "delete"])
    expect(n == 1 and "MISMATCH delete: case missing from the file" in out, "missing case")
    for bad in ("case x classbits=2 bits=9 hex=00", "case full_0_1_5 bits=8 hex=00", "nonsense",
                "case a classbits=2 bits=8 hex=zz"):
        n, out = run_check([bad])
        expect(n >= 1 and "line 1" in out[0], "bad line accepted: %s" % bad)

    # Any bytes: a clear error, never a crash.
    rng = random.Random(26)
    good = [write_message(sample(k), 2) for k in EXPECTED]
    for _ in range(2000):
        nbits, data = rng.choice(good)
        data = bytearray(data)
        kind = rng.randrange(3)
        if kind == 0:
            nbits = rng.randrange(nbits + 1)
            data = data[:(nbits + 7) // 8]
        elif kind == 1:
            for _ in range(rng.randrange(1, 4)):
                data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
        else:
            data = bytearray(rng.randrange(256) for _ in range(rng.randrange(1, 30)))
            nbits = len(data) * 8 - rng.randrange(8)
        try:
            read_message(bytes(data), nbits, rng.choice((1, 2, 9)), rng.random() < 0.2)
        except Malformed:
            pass
        except Exception as e:  # noqa: BLE001 - any other exception is the failure
            failures.append("bytes %s (%d bits) raised %r" % (bytes(data).hex(), nbits, e))
            break


def main(argv):
    p = argparse.ArgumentParser(description="Decode and check packet-entities messages.")
    mode = p.add_mutually_exclusive_group(required=True)
    mode.add_argument("--check", metavar="FILE")
    mode.add_argument("--decode", metavar="FILE")
    mode.add_argument("--selftest", action="store_true")
    args = p.parse_args(argv)
    if args.selftest:
        return selftest()
    name = args.check or args.decode
    try:
        with open(name, encoding="ascii", errors="replace") as f:
            lines = f.read(1 << 22).splitlines()
    except OSError as e:
        print("packet_entities: %s: %s" % (name, e.strerror), file=sys.stderr)
        return 2
    out = []
    failures = check_lines(lines, out, compare_cases=bool(args.check))
    print("\n".join(out))
    print("packet_entities: %s" % ("ok" if not failures else "%d failing cases" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
