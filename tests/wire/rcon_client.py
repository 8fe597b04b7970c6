"""A remote console tool: authenticates to a server's remote console over TCP
and runs commands, printing the console output each produces.

Packet on the stream (little-endian): int32 size of what follows, then the
body: int32 request id, int32 type, the type's fields. Requests: type 3
authenticate (password, a second text), type 2 run a command (command, an
empty text); texts end in a zero byte. Answers: type 2 to an authentication,
request id -1 when the password was wrong; console output comes as type 0
with the id of the request that made it, the text and an empty text.

  rcon_client.py --address HOST:PORT --password PW [--attempts N] CMD...
  rcon_client.py --selftest
  rcon_client.py --fake-server --log FILE [--refuse-auth]
      a fake remote console server (rcon_fake_server.py) for the client side

Exit: 0 when every command ran; 2 when the password was refused (each of
--attempts tries; the last try's result counts); 3 when the server closed
the connection.
"""
import argparse
import socket
import struct
import sys

AUTH, EXEC = 3, 2
RESPONSE_VALUE, RESPONSE_AUTH = 0, 2


def body(request_id, kind, first, second=b""):
    return struct.pack("<ii", request_id, kind) + first + b"\0" + second + b"\0"


def packet(payload):
    return struct.pack("<i", len(payload)) + payload


def split_packets(stream):
    """Whole packets at the front of the stream: ([(id, type, rest)], remainder)."""
    out = []
    while len(stream) >= 4:
        (size,) = struct.unpack_from("<i", stream)
        if size < 8 or len(stream) - 4 < size:
            break
        request_id, kind = struct.unpack_from("<ii", stream, 4)
        out.append((request_id, kind, stream[12:4 + size]))
        stream = stream[4 + size:]
    return out, stream


class Connection:
    def __init__(self, address, timeout):
        host, port = address.rsplit(":", 1)
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        self.stream = b""
        self.next_id = 1

    def send(self, kind, first, second=b""):
        request_id = self.next_id
        self.next_id += 1
        self.sock.sendall(packet(body(request_id, kind, first, second)))
        return request_id

    def receive(self):
        """The next answer; None when the server closed the connection."""
        while True:
            packets, self.stream = split_packets(self.stream)
            if packets:
                first = packets[0]
                rest = b"".join(packet(struct.pack("<ii", i, k) + r) for i, k, r in packets[1:])
                self.stream = rest + self.stream
                return first
            data = self.sock.recv(65536)
            if not data:
                return None
            self.stream += data


def selftest():
    framed = packet(body(7, EXEC, b"status")) + packet(body(8, AUTH, b"pw"))[:5]
    packets, rest = split_packets(framed)
    assert packets == [(7, EXEC, b"status\0\0")], packets
    assert rest == packet(body(8, AUTH, b"pw"))[:5]
    assert body(1, AUTH, b"pw") == b"\x01\0\0\0\x03\0\0\0pw\0\0"
    print("rcon_client selftest: ok")
    return 0


def main():
    if "--fake-server" in sys.argv:
        import rcon_fake_server
        return rcon_fake_server.main(sys.argv[1:])
    parser = argparse.ArgumentParser()
    parser.add_argument("--address")
    parser.add_argument("--password", default="")
    parser.add_argument("--attempts", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--selftest", action="store_true")
    parser.add_argument("commands", nargs="*")
    args = parser.parse_args()
    if args.selftest:
        import rcon_fake_server
        return selftest() or rcon_fake_server.selftest()

    conn = Connection(args.address, args.timeout)
    for attempt in range(args.attempts):
        conn.send(AUTH, args.password.encode())
        answer = conn.receive()
        if answer is None:
            print("rcon: connection closed by the server (attempt %d)" % (attempt + 1))
            return 3
        request_id, kind, _ = answer
        if kind != RESPONSE_AUTH:
            print("rcon: unexpected answer type %d" % kind)
            return 1
        if request_id == -1:
            print("rcon: bad password (attempt %d)" % (attempt + 1))
    if request_id == -1:
        return 2
    print("rcon: authenticated")
    for command in args.commands:
        sent = conn.send(EXEC, command.encode())
        # The output ends when an answer to the marker request arrives.
        marker = conn.send(EXEC, b"echo rcon_client_end_%d" % sent)
        while True:
            answer = conn.receive()
            if answer is None:
                return 3
            request_id, kind, rest = answer
            text = rest.split(b"\0", 1)[0].decode("utf-8", "replace")
            if request_id == marker:
                break
            if kind == RESPONSE_VALUE and request_id == sent:
                sys.stdout.write(text)
    sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
