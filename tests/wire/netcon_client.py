"""A network console user: connects over TCP, optionally sends "PASS <pw>",
sends one line and, with --expect, waits until that text comes back.

  netcon_client.py --address HOST:PORT [--password PW] --send LINE [--expect TEXT]

Exit 0 when the line was sent (and the expected text arrived), 1 otherwise.
"""
import argparse
import socket
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", required=True)
    parser.add_argument("--password")
    parser.add_argument("--send", required=True)
    parser.add_argument("--expect")
    parser.add_argument("--timeout", type=float, default=30.0)
    args = parser.parse_args()
    host, port = args.address.rsplit(":", 1)
    sock = socket.create_connection((host, int(port)), timeout=args.timeout)
    if args.password is not None:
        sock.sendall(b"PASS " + args.password.encode() + b"\n")
    sock.sendall(args.send.encode() + b"\n")
    if args.expect is None:
        sock.close()
        return 0
    expect = args.expect.encode().decode("unicode_escape").encode("latin-1")
    received = b""
    while expect not in received:
        data = sock.recv(65536)
        if not data:
            break
        received += data
    sys.stdout.write(repr(received) + "\n")
    return 0 if expect in received else 1


if __name__ == "__main__":
    sys.exit(main())
