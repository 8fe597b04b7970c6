#!/usr/bin/env python3
"""A stand-in statistics-collection server for the game-stats upload.

It takes one UDP report ('k', '\\n', protocol 2, application id, blob size,
little-endian), answers 'l' with protocol 1 and a disposition (2 asks for
the blob at this tool's TCP address with a context number), then runs the
harvester exchange over TCP (big-endian) and prints what arrived:

    fake stats listening on <ip:port>
    report app <id> size <n>
    blob <hex>
    upload done

--selftest plays the engine's side against itself. Standard library only.
"""
import argparse
import random
import socket
import struct
import sys
import threading

CONTEXT = 0x1234ABCD


def parse_report(data):
    """(app id, blob size) of a report, or None for anything else."""
    if len(data) != 11 or data[0:3] != b"k\n\x02":
        return None
    return struct.unpack("<II", data[3:11])


def build_reply(kind, protocol, disposition, ip, port, context):
    return bytes([kind, protocol, disposition]) + socket.inet_aton(ip) + struct.pack("<HI", port, context)


def recv_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise ConnectionError("connection closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


class FakeStats:
    def __init__(self, host, disposition=2, kind=ord("l"), accept_protocol=True, out=print):
        self.udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.udp.bind((host, 0))
        self.host, self.port = self.udp.getsockname()
        self.tcp = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.tcp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.tcp.bind((host, 0))
        self.tcp.listen(1)
        self.disposition, self.kind, self.accept_protocol, self.out = disposition, kind, accept_protocol, out
        self.blob = None

    def serve(self, timeout):
        """Serves one report (and its upload); True when all went as planned."""
        self.udp.settimeout(timeout)
        self.tcp.settimeout(timeout)
        while True:
            data, sender = self.udp.recvfrom(4096)
            report = parse_report(data)
            if report is None:
                self.out("ignored %d bytes" % len(data))
                continue
            break
        app, size = report
        self.out("report app %d size %d" % (app, size))
        self.udp.sendto(build_reply(self.kind, 1, self.disposition, self.host, self.tcp.getsockname()[1],
                                    CONTEXT), sender)
        if self.kind != ord("l") or self.disposition != 2:
            return True
        conn, _ = self.tcp.accept()
        with conn:
            conn.settimeout(timeout)
            if struct.unpack(">i", recv_exact(conn, 4))[0] != 1:
                self.out("bad protocol version")
                return False
            conn.sendall(b"\x01" if self.accept_protocol else b"\x00")
            if not self.accept_protocol:
                self.out("protocol refused")
                return True
            command, flag, context, blob_size, zero1, zero2 = struct.unpack(">iBIIii", recv_exact(conn, 21))
            if (command, flag, context, blob_size, zero1, zero2) != (17, 1, CONTEXT, size, 0, 0):
                self.out("bad upload request %r" % ((command, flag, context, blob_size, zero1, zero2),))
                return False
            conn.sendall(b"\x00")
            self.blob = recv_exact(conn, blob_size)
            self.out("blob " + self.blob.hex())
            conn.sendall(b"\x01")
            if recv_exact(conn, 5) != b"\x00\x00\x00\x01\x00":
                self.out("bad close")
                return False
            self.out("upload done")
        return True


def client_upload(address, app, blob):
    """The engine's side: result code as the engine counts it."""
    udp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    udp.settimeout(2.0)
    udp.sendto(b"k\n\x02" + struct.pack("<II", app, len(blob)), address)
    try:
        reply = udp.recv(4096)
    except socket.timeout:
        return 0
    if reply[0:1] != b"l" or reply[1:2] != b"\x01":
        return 5
    if reply[2:3] != b"\x02":
        return 0
    ip = socket.inet_ntoa(reply[3:7])
    port, context = struct.unpack("<HI", reply[7:13])
    with socket.create_connection((ip, port), timeout=5) as conn:
        conn.sendall(struct.pack(">i", 1))
        if recv_exact(conn, 1) == b"\x00":
            return 1
        conn.sendall(struct.pack(">iBIIii", 17, 1, context, len(blob), 0, 0))
        if recv_exact(conn, 1) != b"\x00":
            return 1
        conn.sendall(blob)
        if recv_exact(conn, 1) != b"\x01":
            return 1
        conn.sendall(struct.pack(">iB", 1, 0))
    return 0


def selftest():
    failures = []

    def check(name, ok):
        if not ok:
            failures.append(name)
        print(("ok   " if ok else "FAIL ") + name)

    for name, kwargs, expected_code, expected_blob in [
        ("blob uploaded", {}, 0, b"stats\x00\xff"),
        ("blob not wanted", {"disposition": 1}, 0, None),
        ("wrong reply type", {"kind": ord("m")}, 5, None),
        ("protocol refused", {"accept_protocol": False}, 1, None),
    ]:
        lines = []
        server = FakeStats("127.0.0.1", out=lines.append, **kwargs)
        results = []
        thread = threading.Thread(target=lambda: results.append(server.serve(5.0)))
        thread.start()
        code = client_upload((server.host, server.port), 7, b"stats\x00\xff")
        thread.join()
        check(name, code == expected_code and results == [True] and server.blob == expected_blob
              and lines[0] == "report app 7 size 7")

    rng = random.Random(5135)
    samples = [b"", b"k", b"k\n\x02", b"k\n\x01" + bytes(8), b"k\n\x02" + bytes(9)]
    samples += [bytes(rng.randrange(256) for _ in range(rng.randrange(20))) for _ in range(500)]
    check("reports of any bytes are read or refused", all(parse_report(s) is None for s in samples))
    check("a report is read", parse_report(b"k\n\x02" + struct.pack("<II", 3, 9)) == (3, 9))
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--selftest", action="store_true")
    parser.add_argument("--listen", default="127.0.0.1", help="IPv4 address to listen on")
    parser.add_argument("--disposition", type=int, default=2)
    parser.add_argument("--reject-protocol", action="store_true")
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()
    if args.selftest:
        return selftest()
    server = FakeStats(args.listen, disposition=args.disposition, accept_protocol=not args.reject_protocol,
                       out=lambda line: print(line, flush=True))
    print("fake stats listening on %s:%d" % (server.host, server.port), flush=True)
    try:
        return 0 if server.serve(args.timeout) else 2
    except (OSError, ConnectionError) as error:
        print("error: %s" % error, flush=True)
        return 3


if __name__ == "__main__":
    sys.exit(main())
