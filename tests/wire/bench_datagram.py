#!/usr/bin/env python3
"""Reads the benchmark-results datagram a game sends to the statistics server.

The datagram: 'q' (0x71), '\\n', 1, then the byte count of an enciphered block
(16-bit, little-endian) and the block. The block is ICE level 1 (8-byte key),
8-byte block by 8-byte block, over: 1, 1, the table name (zero-terminated),
the field count (one byte), then each field's name and value as
zero-terminated text, then zero bytes up to a multiple of 8.

    bench_datagram.py --key <16 hex digits> --decode <datagram as hex>
    bench_datagram.py --key <16 hex digits> --listen 127.0.0.1 [--timeout s]

print:

    table <name>
    field <name>=<value>        (one per field, in order)
    block <byte count>

or "error: <why>" and exit status 2 for a datagram that does not read.
--selftest checks the reader against datagrams built here. Standard library only.
"""
import argparse
import os
import random
import socket
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from oob_ice import IceKey  # noqa: E402
from wirelib import Checker  # noqa: E402


class DatagramError(Exception):
    pass


def build(key, table, fields):
    """The datagram the engine should send for these (name, value) fields."""
    inner = bytes([1, 1]) + table.encode() + b"\0" + bytes([len(fields)])
    for name, value in fields:
        inner += name.encode() + b"\0" + value.encode() + b"\0"
    inner += bytes(-len(inner) % 8)
    ice = IceKey(1, key)
    sealed = b"".join(ice.encrypt(inner[i:i + 8]) for i in range(0, len(inner), 8))
    return b"q\n\x01" + struct.pack("<H", len(sealed)) + sealed


def _take_text(data, at):
    end = data.find(b"\0", at)
    if end < 0:
        raise DatagramError("text at %d has no terminator" % at)
    return data[at:end].decode("latin-1"), end + 1


def decode(key, datagram):
    """(table, [(name, value)], block byte count), or DatagramError."""
    if len(datagram) < 5 or datagram[0:3] != b"q\n\x01":
        raise DatagramError("not a benchmark datagram")
    (length,) = struct.unpack("<H", datagram[3:5])
    if length % 8 or length == 0:
        raise DatagramError("block of %d bytes is not whole cipher blocks" % length)
    if len(datagram) != 5 + length:
        raise DatagramError("block says %d bytes, %d follow" % (length, len(datagram) - 5))
    ice = IceKey(1, key)
    inner = b"".join(ice.decrypt(datagram[5 + i:5 + i + 8]) for i in range(0, length, 8))
    if inner[0:2] != b"\x01\x01":
        raise DatagramError("block does not start 1 1 (wrong key?)")
    table, at = _take_text(inner, 2)
    if at >= len(inner):
        raise DatagramError("no field count")
    count = inner[at]
    at += 1
    fields = []
    for _ in range(count):
        name, at = _take_text(inner, at)
        value, at = _take_text(inner, at)
        fields.append((name, value))
    if any(inner[at:]) or len(inner) - at >= 8:
        raise DatagramError("padding is not the zero bytes up to a multiple of 8")
    return table, fields, length


def report(key, datagram):
    try:
        table, fields, length = decode(key, datagram)
    except DatagramError as error:
        print("error: %s" % error, flush=True)
        return 2
    print("table %s" % table)
    for name, value in fields:
        print("field %s=%s" % (name, value))
    print("block %d" % length, flush=True)
    return 0


def selftest():
    checker = Checker("bench_datagram")

    def check(name, ok):
        checker.expect(ok, name)

    key = bytes.fromhex("0123456789abcdef")
    fields = [("framerate", "61.5"), ("cpu", "")]
    check("a datagram reads back", decode(key, build(key, "benchmark", fields)) == ("benchmark", fields, 40))
    # 1 1, "ab\0", count, "x\0" "yz\0", "cdefghi\0" "\0": 2 + 3 + 1 + 5 + 9 = 20 bytes.
    # What the game sends for these fields under this key (its own test holds the same bytes).
    sent = bytes.fromhex("710a01280086ba3f283912d98e287eaa4e377d80ab7ec42fce7253e4112f837899b098d2369efd2e6529b7a459")
    check("the game's datagram reads back", decode(key, sent) == ("benchmark", fields, 40))
    check("the game's datagram is built the same here", build(key, "benchmark", fields) == sent)
    twenty = build(key, "ab", [("x", "yz"), ("cdefghi", "")])
    check("a 20-byte block is padded to 24", struct.unpack("<H", twenty[3:5])[0] == 24 and len(twenty) == 29)
    many = [("f%d" % i, str(i)) for i in range(255)]
    check("255 fields read back", decode(key, build(key, "t", many))[1] == many)
    wrong = bytes.fromhex("fedcba9876543210")
    for name, data, k in [
        ("wrong key", build(key, "benchmark", fields), wrong),
        ("wrong head", b"k" + build(key, "t", [])[1:], key),
        ("cut short", build(key, "t", fields)[:-3], key),
        ("length not whole blocks", b"q\n\x01\x05\x00" + bytes(5), key),
        ("empty", b"", key),
    ]:
        try:
            decode(k, data)
            check(name + " is refused", False)
        except DatagramError:
            check(name + " is refused", True)
    rng = random.Random(5135)
    crashed = False
    for _ in range(500):
        data = b"q\n\x01" + bytes(rng.randrange(256) for _ in range(rng.randrange(40)))
        try:
            decode(key, data)
        except DatagramError:
            pass
        except Exception:  # anything else is a fault of the reader
            crashed = True
    check("any bytes are read or refused", not crashed)
    return checker.finish()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--selftest", action="store_true")
    parser.add_argument("--key", default="", help="the 8-byte ICE key as 16 hexadecimal digits")
    parser.add_argument("--decode", help="a datagram as hexadecimal digits")
    parser.add_argument("--listen", help="IPv4 address to wait on for one datagram")
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()
    if args.selftest:
        return selftest()
    key = bytes.fromhex(args.key)
    if args.decode is not None:
        return report(key, bytes.fromhex(args.decode))
    if args.listen:
        udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        udp.bind((args.listen, 0))
        udp.settimeout(args.timeout)
        print("bench listening on %s:%d" % udp.getsockname(), flush=True)
        return report(key, udp.recv(65536))
    parser.error("one of --selftest, --decode or --listen")
    return 2


if __name__ == "__main__":
    sys.exit(main())
