"""A master server for one game server: waits for its heartbeat, challenges
it, prints the description it answers with, then asks the server for its
info reply and prints that too.

Heartbeat (server to master): the single byte 'q', no connectionless marker.
Challenge (master to server): FF FF FF FF 's', one ignored byte, int32
challenge. Heartbeat reply: "0\n", an info string of \\key\\value pairs,
"\n", no terminating zero. Info query: FF FF FF FF 'T' "Quarn Engine Query"
and a zero; the reply is FF FF FF FF 'I', byte protocol, strings host name,
map, game folder, game description, uint16 application id, bytes humans,
maximum, bots, server type ('d', 'l', 'p'), 'w', password (0/1), 0, string
version, byte extra-data flags; with 0x80 a uint16 port, with 0x40 a uint16
relay port and its name, with 0x20 the public tags.

  fake_master.py --listen 127.0.0.1:0 [--server HOST:PORT] [--timeout S]
  fake_master.py --selftest

Prints "fake master listening on HOST:PORT" first, then "heartbeat from
ADDR", "description KEY=VALUE ..." and "info KEY=VALUE ...". Exit 0 when
the description came back with the challenge that was sent.
"""
import argparse
import socket
import struct
import sys

CHALLENGE = 0x1234ABCD
QUERY = b"Quarn Engine Query"


def parse_description(data):
    if not data.startswith(b"0\n") or not data.endswith(b"\n") or data.endswith(b"\0"):
        raise ValueError("not a heartbeat reply: %r" % data[:40])
    fields = data[2:-1].decode("latin-1").split("\\")
    if fields[0] != "" or len(fields) % 2 != 1:
        raise ValueError("bad info string")
    return dict(zip(fields[1::2], fields[2::2]))


def read_string(data, offset):
    end = data.index(b"\0", offset)
    return data[offset:end].decode("latin-1"), end + 1


def parse_info(data):
    if data[:5] != b"\xff\xff\xff\xffI":
        raise ValueError("not an info reply")
    info = {"protocol": data[5]}
    offset = 6
    for key in ("name", "map", "folder", "description"):
        info[key], offset = read_string(data, offset)
    (info["appid"],) = struct.unpack_from("<H", data, offset)
    offset += 2
    info["players"], info["max"], info["bots"] = data[offset], data[offset + 1], data[offset + 2]
    info["type"] = chr(data[offset + 3])
    info["os"] = chr(data[offset + 4])
    info["password"] = data[offset + 5]
    offset += 7
    info["version"], offset = read_string(data, offset)
    flags = data[offset]
    offset += 1
    if flags & 0x80:
        (info["port"],) = struct.unpack_from("<H", data, offset)
        offset += 2
    if flags & 0x40:
        (info["relayport"],) = struct.unpack_from("<H", data, offset)
        info["relayname"], offset = read_string(data, offset + 2)
    if flags & 0x20:
        info["tags"], offset = read_string(data, offset)
    if offset != len(data):
        raise ValueError("%d bytes left over" % (len(data) - offset))
    return info


def show(prefix, values):
    return prefix + " " + " ".join("%s=%s" % (k, values[k]) for k in sorted(values))


def selftest():
    desc = parse_description(b"0\n\\protocol\\7\\challenge\\5\\map\\boxroom\n")
    assert desc == {"protocol": "7", "challenge": "5", "map": "boxroom"}, desc
    reply = (b"\xff\xff\xff\xffI\x07Fen\0boxroom\0marrowfen\0Marrowfen\0" + struct.pack("<H", 215) +
             b"\x01\x08\x00dw\x00\x001.0.1.0\0\xa0" + struct.pack("<H", 27015) + b"a,b\0")
    info = parse_info(reply)
    assert info["map"] == "boxroom" and info["port"] == 27015 and info["tags"] == "a,b", info
    for bad in (b"0\nx\n", b"0\n\\a\\b\n\0"):
        try:
            parse_description(bad)
        except ValueError:
            continue
        raise AssertionError(bad)
    print("fake_master selftest: ok")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", default="127.0.0.1:0")
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--selftest", action="store_true")
    args = parser.parse_args()
    if args.selftest:
        return selftest()

    host, port = args.listen.rsplit(":", 1)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((host, int(port)))
    sock.settimeout(args.timeout)
    print("fake master listening on %s:%d" % sock.getsockname(), flush=True)

    while True:
        data, server = sock.recvfrom(65536)
        if data == b"q":
            break
    print("heartbeat from %s:%d" % server, flush=True)
    sock.sendto(b"\xff\xff\xff\xffs\x00" + struct.pack("<i", CHALLENGE), server)
    while True:
        data, sender = sock.recvfrom(65536)
        if sender == server and data.startswith(b"0\n"):
            break
    description = parse_description(data)
    print(show("description", description), flush=True)

    sock.sendto(b"\xff\xff\xff\xffT" + QUERY + b"\0", server)
    while True:
        data, sender = sock.recvfrom(65536)
        if sender == server and data[:5] == b"\xff\xff\xff\xffI":
            break
    print(show("info", parse_info(data)), flush=True)
    return 0 if description.get("challenge") == str(CHALLENGE) else 1


if __name__ == "__main__":
    sys.exit(main())
