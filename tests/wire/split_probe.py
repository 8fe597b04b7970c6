#!/usr/bin/env python3
"""Probes the engine's datagram receiver through net_echo.

net_echo binds UDP on 127.0.0.1, prints "PORT <n>", and answers every packet
it receives (after reassembly and decompression) with the connectionless text
"ECHO <length> <crc32 as 8 lower-case hex digits>" of the whole packet; it
exits 0 on the connectionless text "quit".

Sent, in order:
1. a 2500-byte connectionless packet in three pieces, out of order, one piece
   twice: exactly one ECHO;
2. a -3 packet of a compressible 5000-byte payload: its ECHO;
3. a -3 packet too large for one datagram, split: the decompressed ECHO;
4. a split packet whose second piece states another piece size: no ECHO;
5. "quit": net_echo exits 0.

Usage: split_probe.py <net_echo>
"""
import binascii
import random
import select
import socket
import struct
import subprocess
import sys

from split import compress_packet, connectionless, split_packet

TIMEOUT = 5.0
QUIET_WAIT = 0.5  # how long "no answer" is awaited


class ProbeFailure(Exception):
    pass


def expected_echo(packet):
    return "ECHO %d %08x" % (len(packet), binascii.crc32(packet) & 0xFFFFFFFF)


def receive_text(sock, peer, timeout):
    """The text of the next connectionless datagram from peer, None after timeout."""
    sock.settimeout(timeout)
    while True:
        try:
            data, sender = sock.recvfrom(65536)
        except socket.timeout:
            return None
        if sender != peer:
            continue
        if data[:4] != struct.pack("<i", -1):
            raise ProbeFailure("answer is not connectionless: %r" % data[:32])
        return data[4:].rstrip(b"\0").decode("latin-1")


def expect_echo(sock, peer, packet, what):
    want = expected_echo(packet)
    got = receive_text(sock, peer, TIMEOUT)
    if got is None:
        raise ProbeFailure("%s: no answer within %g s (expected %r)" % (what, TIMEOUT, want))
    if got != want:
        hint = " (that is the packet without its 4-byte marker)" if got == expected_echo(packet[4:]) else ""
        raise ProbeFailure("%s: answer %r, expected %r%s" % (what, got, want, hint))
    extra = receive_text(sock, peer, QUIET_WAIT)
    if extra is not None:
        raise ProbeFailure("%s: a second answer %r" % (what, extra))
    print("ok: %s -> %s" % (what, got))


def read_port(proc):
    ready, _, _ = select.select([proc.stdout], [], [], TIMEOUT)
    line = proc.stdout.readline() if ready else ""
    parts = line.split()
    if len(parts) != 2 or parts[0] != "PORT" or not parts[1].isdigit():
        raise ProbeFailure("net_echo did not print 'PORT <n>' (got %r)" % line)
    return int(parts[1])


def probe(proc, sock):
    peer = ("127.0.0.1", read_port(proc))
    rng = random.Random(4102)

    payload = connectionless(bytes(rng.randrange(256) for _ in range(2496)))
    pieces = split_packet(payload, 1)
    for piece in (pieces[2], pieces[0], pieces[2], pieces[1]):
        sock.sendto(piece, peer)
    expect_echo(sock, peer, payload, "split 2500 bytes, out of order, one piece twice")

    payload = connectionless(b"".join(b"entity %04d origin 0 0 %d; " % (i, i % 7) for i in range(200))[:4996])
    packet = compress_packet(payload)
    assert packet is not None and len(packet) < 1200
    sock.sendto(packet, peer)
    expect_echo(sock, peer, payload, "-3 packet of 5000 bytes")

    noise = bytes(rng.randrange(256) for _ in range(1596))
    payload = connectionless(noise + noise[:1400])
    packet = compress_packet(payload)
    assert packet is not None and len(packet) > 1200
    for piece in split_packet(packet, 2):
        sock.sendto(piece, peer)
    expect_echo(sock, peer, payload, "-3 packet of 3000 bytes in pieces")

    payload = connectionless(bytes(rng.randrange(256) for _ in range(1996)))
    pieces = split_packet(payload, 3)
    pieces[1] = pieces[1][:10] + struct.pack("<h", 1000) + pieces[1][12:]
    for piece in pieces:
        sock.sendto(piece, peer)
    got = receive_text(sock, peer, QUIET_WAIT)
    if got is not None:
        raise ProbeFailure("split with an inconsistent piece size was answered: %r" % got)
    print("ok: split with an inconsistent piece size is dropped")

    sock.sendto(connectionless(b"quit\0"), peer)
    try:
        code = proc.wait(TIMEOUT)
    except subprocess.TimeoutExpired:
        raise ProbeFailure("net_echo did not exit within %g s of 'quit'" % TIMEOUT)
    if code != 0:
        raise ProbeFailure("net_echo exited with %d" % code)
    print("ok: quit, exit code 0")


def main():
    if len(sys.argv) != 2:
        print("usage: split_probe.py <path to net_echo>")
        return 2
    try:
        proc = subprocess.Popen([sys.argv[1]], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    except OSError as error:
        print("FAILED: cannot start %s: %s" % (sys.argv[1], error))
        return 1
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        sock.bind(("127.0.0.1", 0))
        probe(proc, sock)
        return 0
    except ProbeFailure as failure:
        print("FAILED:", failure)
        return 1
    finally:
        sock.close()
        if proc.poll() is None:
            proc.kill()
            proc.wait()


if __name__ == "__main__":
    sys.exit(main())
