#!/usr/bin/env python3
"""A UDP relay that records what passes through it.

  udp_relay.py --listen 127.0.0.1:A --forward 127.0.0.1:B --capture FILE [--max N]

Datagrams arriving on A are forwarded to B from a socket of their own per
sender (so the far end sees one address per client); the replies go back to
that sender from A. Every datagram is appended to the capture file as it
passes, one line each:
    c2s <client ip:port> <hex>     from a client towards B
    s2c <client ip:port> <hex>     from B back to that client
Lines are flushed at once, so a relay that is killed leaves a whole capture.
It runs until SIGINT or SIGTERM, or until it has relayed N datagrams. With
port 0 for A the chosen port is printed ("listening on 127.0.0.1:PORT").
chan_decode.py capture FILE decodes such a file.
"""
import argparse
import ipaddress
import select
import signal
import socket
import sys
import threading

MAX_DATAGRAM = 65535
DIRECTIONS = ("c2s", "s2c")


def format_peer(addr):
    return "%s:%d" % addr


def capture_line(direction, peer, data):
    return "%s %s %s\n" % (direction, format_peer(peer), data.hex())


def parse_capture_line(line):
    """(direction, (ip, port), bytes); raises ValueError."""
    words = line.split()
    if len(words) != 3 or words[0] not in DIRECTIONS:
        raise ValueError("expected '<c2s|s2c> <ip:port> <hex>'")
    host, sep, port = words[1].rpartition(":")
    if not sep:
        raise ValueError("peer %r is not ip:port" % words[1])
    ipaddress.ip_address(host)
    return words[0], (host, int(port)), bytes.fromhex(words[2])


def parse_endpoint(text):
    host, sep, port = text.rpartition(":")
    if not sep:
        raise ValueError("expected HOST:PORT, got %r" % text)
    ipaddress.ip_address(host)
    port = int(port)
    if not 0 <= port < 65536:
        raise ValueError("port %d out of range" % port)
    return host, port


class Relay:
    def __init__(self, listen, forward, capture, max_datagrams=0):
        """capture: a text file object (written and flushed line by line)."""
        self.forward, self.capture, self.max = forward, capture, max_datagrams
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(listen)
        self.address = self.sock.getsockname()
        self.upstream = {}   # client address -> socket towards forward
        self.client_of = {}  # that socket -> client address
        self.count = 0
        self._wake_r, self._wake_w = socket.socketpair()
        self._thread = None

    def record(self, direction, peer, data):
        self.capture.write(capture_line(direction, peer, data))
        self.capture.flush()
        self.count += 1

    def serve(self):
        """Relays until stop() or the datagram limit."""
        while not self.max or self.count < self.max:
            ready, _, _ = select.select([self.sock, self._wake_r] + list(self.client_of), [], [])
            if self._wake_r in ready:
                return
            for s in ready:
                try:
                    data, addr = s.recvfrom(MAX_DATAGRAM)
                except OSError:
                    continue  # an ICMP error of an earlier send: the peer is not there yet
                if s is self.sock:
                    up = self.upstream.get(addr)
                    if up is None:
                        up = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                        up.bind((self.address[0], 0))
                        self.upstream[addr], self.client_of[up] = up, addr
                    self.record("c2s", addr, data)
                    up.sendto(data, self.forward)
                elif addr == self.forward:
                    client = self.client_of[s]
                    self.record("s2c", client, data)
                    self.sock.sendto(data, client)

    def start(self):
        self._thread = threading.Thread(target=self.serve, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._wake_w.send(b"x")
        if self._thread:
            self._thread.join()
        self.close()

    def close(self):
        for s in [self.sock, self._wake_r, self._wake_w] + list(self.client_of):
            s.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


def main(argv):
    p = argparse.ArgumentParser(description="Relay UDP datagrams and record them.")
    p.add_argument("--listen", required=True, metavar="HOST:PORT")
    p.add_argument("--forward", required=True, metavar="HOST:PORT")
    p.add_argument("--capture", required=True, metavar="FILE")
    p.add_argument("--max", type=int, default=0, help="stop after this many datagrams (0: never)")
    args = p.parse_args(argv)
    try:
        listen, forward = parse_endpoint(args.listen), parse_endpoint(args.forward)
        capture = open(args.capture, "w", encoding="ascii")
    except (ValueError, OSError) as e:
        print("udp_relay: %s" % e, file=sys.stderr)
        return 2
    relay = Relay(listen, forward, capture, args.max)
    print("listening on %s, forwarding to %s" % (format_peer(relay.address), format_peer(forward)), flush=True)
    for sig in (signal.SIGINT, signal.SIGTERM):
        signal.signal(sig, lambda *_: relay._wake_w.send(b"x"))
    try:
        relay.serve()
    finally:
        relay.close()
        capture.close()
    print("relayed %d datagrams" % relay.count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
