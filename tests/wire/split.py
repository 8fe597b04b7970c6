#!/usr/bin/env python3
"""Datagram framing: split pieces and compressed packets.

A datagram starts with a little-endian int32 marker: -1 connectionless, -2 one
piece of a split packet, -3 compressed (an LZSS container of the whole
payload follows), anything else a channel packet.

Split piece: int32 -2, int32 sequence, uint8 piece count, uint8 piece index,
int16 piece size (the payload bytes of every piece but the last), then the
piece's payload. A sender's piece size is its split threshold (at most 1200,
at least 576) minus the 12 header bytes; a receiver takes sizes 564..1188,
indexes below 128 and below the count, at most 170 pieces, and drops a piece
whose size differs from the one its packet started with.

Run alone it checks itself.
"""
import struct
import sys

from wirelib import lzss_compress, lzss_decompress

CONNECTIONLESS, SPLIT, COMPRESSED = -1, -2, -3
SPLIT_HEADER = 12
MAX_ROUTABLE, MIN_ROUTABLE = 1200, 576
MAX_PIECES, MAX_PIECE_INDEX = 170, 128
MIN_PIECE, MAX_PIECE = MIN_ROUTABLE - SPLIT_HEADER, MAX_ROUTABLE - SPLIT_HEADER
MAX_PACKET = 96016
MAX_DECOMPRESSED = 96000


def marker(value):
    return struct.pack("<i", value)


def connectionless(data):
    return marker(CONNECTIONLESS) + data


def split_packet(payload, sequence, threshold=MAX_ROUTABLE):
    """The pieces of payload, in index order."""
    assert MIN_ROUTABLE <= threshold <= MAX_ROUTABLE
    size = threshold - SPLIT_HEADER
    count = (len(payload) + size - 1) // size
    assert 0 < count <= MAX_PIECES
    return [struct.pack("<iiBBh", SPLIT, sequence, count, i, size) + payload[i * size:(i + 1) * size]
            for i in range(count)]


def parse_split_header(datagram):
    """(sequence, count, index, piece size, data) or None for a short or non-split datagram."""
    if len(datagram) < SPLIT_HEADER:
        return None
    mark, sequence, count, index, size = struct.unpack_from("<iiBBh", datagram)
    if mark != SPLIT:
        return None
    return sequence, count, index, size, datagram[SPLIT_HEADER:]


class Reassembler:
    """Collects pieces per sender; add() returns the whole packet when a piece completes it."""

    class Entry:
        def __init__(self):
            self.sequence = None  # none yet: a first packet with sequence 0 must start over too
            self.missing = 0
            self.size = 0
            self.total = 0
            self.marks = [None] * MAX_PIECES
            self.buffer = bytearray(MAX_PACKET)

    def __init__(self):
        self.entries = {}

    def add(self, sender, datagram):
        header = parse_split_header(datagram)
        if header is None:
            return None
        sequence, count, index, size, data = header
        entry = self.entries.setdefault(sender, Reassembler.Entry())
        if not MIN_PIECE <= size <= MAX_PIECE:
            return None
        if index >= MAX_PIECE_INDEX or count > MAX_PIECES or index >= count:
            return None
        if size * index + len(data) > MAX_PACKET:
            return None
        if entry.sequence != sequence:
            entry.sequence, entry.missing, entry.size = sequence, count, size
        if size != entry.size:
            return None
        if entry.marks[index] != sequence:
            if index == count - 1:
                entry.total = size * (count - 1) + len(data)
            entry.missing -= 1
            entry.marks[index] = sequence
        entry.buffer[size * index:size * index + len(data)] = data
        if entry.missing > 0:
            return None
        entry.sequence = None
        return bytes(entry.buffer[:entry.total]) if entry.total <= MAX_PACKET else None


def compress_packet(payload):
    """-3 and the LZSS container of payload, or None when that is not smaller."""
    container = lzss_compress(payload, 4096)
    if container is None or len(container) >= len(payload):
        return None
    return marker(COMPRESSED) + container


def decompress_packet(datagram):
    """The payload of a -3 packet, or None when it is not one or does not decode."""
    if len(datagram) < 12 or datagram[:4] != marker(COMPRESSED):
        return None
    size = struct.unpack_from("<I", datagram, 8)[0]
    if not 1 <= size <= MAX_DECOMPRESSED:
        return None
    got, data = lzss_decompress(datagram[4:], size)
    return data if got == size else None


def self_check():
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    payload = connectionless(bytes((i * 7 + 3) & 255 for i in range(2496)))
    pieces = split_packet(payload, 41)
    headers = [parse_split_header(p)[:4] for p in pieces]
    expect([len(p) - SPLIT_HEADER for p in pieces] == [1188, 1188, 124], "2500 bytes split as 1188, 1188, 124")
    expect(headers == [(41, 3, i, 1188) for i in range(3)], "split headers %r" % headers)
    expect(pieces[0][:12] == bytes.fromhex("feffffff290000000300a404"), "piece header bytes")
    expect(split_packet(payload, 1, 576)[0][10:12] == struct.pack("<h", 564), "smallest piece size")

    r = Reassembler()
    results = [r.add("a", p) for p in (pieces[2], pieces[0], pieces[2], pieces[1])]
    expect(results == [None, None, None, payload], "out of order with a duplicate")
    expect(r.add("a", pieces[1]) is None, "a piece after completion starts over")
    expect([r.add("b", p) for p in split_packet(payload, 0)][-1] == payload, "sequence 0 from a new sender")
    odd = split_packet(payload, 42)
    odd[1] = odd[1][:10] + struct.pack("<h", 1000) + odd[1][12:]
    expect([r.add("c", p) for p in odd] == [None] * 3, "inconsistent piece size")
    expect(r.add("c", pieces[0]) is None and r.add("c", split_packet(payload, 43)[0]) is None, "new sequence")
    expect(r.add("d", pieces[0][:11]) is None and r.add("d", payload) is None, "short or unmarked piece")

    text = connectionless(b"compressible payload " * 50)
    packed = compress_packet(text)
    expect(packed is not None and packed[:4] == marker(COMPRESSED) and packed[4:8] == b"LZSS", "-3 packet")
    expect(decompress_packet(packed) == text, "-3 packet decodes")
    expect(compress_packet(bytes(range(200))) is None, "incompressible payload stays plain")
    expect(decompress_packet(packed[:-3]) is None and decompress_packet(packed[:4]) is None, "cut -3 packet")
    for what in failures:
        print("FAILED:", what)
    print("split: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(self_check())
