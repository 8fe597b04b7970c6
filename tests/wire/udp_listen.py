"""Prints every UDP datagram that reaches a port, as hex and as text.

  udp_listen.py --listen 127.0.0.1:0 [--count N] [--timeout S]

Prints "udp listening on HOST:PORT" first, then one line per datagram:
"datagram <hex>". Stops after N datagrams (default 1).
"""
import argparse
import socket
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", default="127.0.0.1:0")
    parser.add_argument("--count", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60.0)
    args = parser.parse_args()
    host, port = args.listen.rsplit(":", 1)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((host, int(port)))
    sock.settimeout(args.timeout)
    print("udp listening on %s:%d" % sock.getsockname(), flush=True)
    for _ in range(args.count):
        data, _ = sock.recvfrom(65536)
        print("datagram " + data.hex(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
