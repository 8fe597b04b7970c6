#!/usr/bin/env python3
"""Independent reader of demo files (".dem"), standard library only.

Layout (little-endian, no padding):
  header, 1072 bytes: "GV2DEMO\\0", int32 demo protocol, int32 network
  protocol, four 260-byte NUL-padded texts (server, client, map, game
  folder), float32 playback time, int32 playback ticks, int32 playback
  frames, int32 sign-on length;
  the sign-on area (sign-on length bytes of records), then the frame area of
  records up to a stop record.
  Record: u8 command, int32 tick, int8 player slot, then
    1 signon / 2 packet: 76-byte command info, int32 incoming sequence,
      int32 outgoing acknowledged, int32 length + message bytes;
    3 synctick, 7 stop: nothing;
    4 consolecmd, 6 datatables, 9 stringtables: int32 length + bytes;
    5 usercmd: int32 command number, int32 length + bytes;
    8 customdata: int32 callback index, int32 length + bytes.

Checks a file: the header, every record's bounds, that the sign-on area
holds only sign-on, data-table and string-table records (a relay's
recording puts its string tables there) and ends on a record boundary,
that the frame area starts with a sync tick and ends with a stop, that
`playback_ticks` is the stop record's tick, `playback_frames` the count of
packet records and `playback_time` ticks times a positive tick interval.

Usage: demo_dump.py FILE [--expect-map NAME] [--min-frames N] [--print]
       demo_dump.py --selftest
Exit status 0 when the file is sound, 1 with the fault printed otherwise.
"""
import argparse
import struct
import sys

HEADER_SIZE = 1072
CMDINFO_SIZE = 76
NAMES = {1: "dem_signon", 2: "dem_packet", 3: "dem_synctick", 4: "dem_consolecmd", 5: "dem_usercmd",
         6: "dem_datatables", 7: "dem_stop", 8: "dem_customdata", 9: "dem_stringtables"}


class DemoFault(Exception):
    pass


def text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def parse_header(data):
    if len(data) < HEADER_SIZE:
        raise DemoFault("file shorter than the header (%d bytes)" % len(data))
    stamp = data[0:8]
    if stamp != b"GV2DEMO\0":
        raise DemoFault("bad stamp %r" % stamp)
    demo_protocol, network_protocol = struct.unpack_from("<ii", data, 8)
    names = [text(data[16 + 260 * i:16 + 260 * (i + 1)]) for i in range(4)]
    playback_time, ticks, frames, signon = struct.unpack_from("<fiii", data, 1056)
    if demo_protocol not in (2, 3, 4):
        raise DemoFault("demo protocol %d" % demo_protocol)
    return {"demoprotocol": demo_protocol, "networkprotocol": network_protocol, "servername": names[0],
            "clientname": names[1], "mapname": names[2], "gamedirectory": names[3],
            "playback_time": playback_time, "playback_ticks": ticks, "playback_frames": frames,
            "signonlength": signon}


class Reader:
    def __init__(self, data, pos):
        self.data, self.pos = data, pos

    def take(self, n, what):
        if n < 0 or self.pos + n > len(self.data):
            raise DemoFault("%s of %d bytes at %d runs past the end (%d)" % (what, n, self.pos, len(self.data)))
        raw = self.data[self.pos:self.pos + n]
        self.pos += n
        return raw

    def i32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def block(self, what):
        return self.take(self.i32(what + " length"), what)


def read_record(r):
    start = r.pos
    cmd = r.take(1, "command")[0]
    if cmd not in NAMES:
        raise DemoFault("unknown command %d at %d" % (cmd, start))
    tick = r.i32("tick")
    slot = struct.unpack("<b", r.take(1, "slot"))[0]
    rec = {"cmd": cmd, "tick": tick, "slot": slot, "at": start}
    if cmd in (1, 2):
        rec["cmdinfo"] = r.take(CMDINFO_SIZE, "command info")
        rec["seq_in"] = r.i32("incoming sequence")
        rec["seq_ack"] = r.i32("outgoing acknowledged")
        rec["data"] = r.block("packet")
    elif cmd in (4, 6, 9):
        rec["data"] = r.block(NAMES[cmd])
    elif cmd == 5:
        rec["number"] = r.i32("user command number")
        rec["data"] = r.block("user command")
        if len(rec["data"]) > 255:
            raise DemoFault("user command of %d bytes" % len(rec["data"]))
    elif cmd == 8:
        rec["index"] = r.i32("callback index")
        rec["data"] = r.block("custom data")
    return rec


def check(data, expect_map=None, min_frames=0):
    header = parse_header(data)
    signon_end = HEADER_SIZE + header["signonlength"]
    if header["signonlength"] < 0 or signon_end > len(data):
        raise DemoFault("sign-on length %d beyond the file" % header["signonlength"])
    r = Reader(data, HEADER_SIZE)
    signon = []
    while r.pos < signon_end:
        rec = read_record(r)
        if rec["cmd"] not in (1, 6, 9):
            raise DemoFault("%s inside the sign-on area" % NAMES[rec["cmd"]])
        signon.append(rec)
    if r.pos != signon_end:
        raise DemoFault("sign-on area ends inside a record")
    frames = []
    while True:
        rec = read_record(r)
        frames.append(rec)
        if rec["cmd"] == 7:
            break
        if rec["cmd"] == 1:
            raise DemoFault("sign-on record in the frame area")
    if not frames or frames[0]["cmd"] != 3 or frames[0]["tick"] != 0:
        raise DemoFault("the frame area does not start with a sync tick at tick 0")
    stop = frames[-1]
    packets = [f for f in frames if f["cmd"] == 2]
    if header["playback_ticks"] != stop["tick"]:
        raise DemoFault("playback_ticks %d, stop record at tick %d" % (header["playback_ticks"], stop["tick"]))
    if header["playback_frames"] != len(packets):
        raise DemoFault("playback_frames %d, %d packet records" % (header["playback_frames"], len(packets)))
    if header["playback_ticks"] > 0:
        interval = header["playback_time"] / header["playback_ticks"]
        if not 0.0 < interval < 1.0:
            raise DemoFault("playback_time %f for %d ticks" % (header["playback_time"], header["playback_ticks"]))
    for rec in signon + packets:
        if not rec["data"]:
            raise DemoFault("empty packet record at %d" % rec["at"])
    ticks = [f["tick"] for f in frames if f["cmd"] in (2, 4, 5, 8)]
    if ticks != sorted(ticks):
        raise DemoFault("timed records out of tick order")
    if expect_map is not None and header["mapname"] != expect_map:
        raise DemoFault("map %r, expected %r" % (header["mapname"], expect_map))
    if len(packets) < min_frames:
        raise DemoFault("%d packet records, expected at least %d" % (len(packets), min_frames))
    return header, signon, frames


def build(records_signon, records_frames, ticks=None, frames=None, interval=1.0 / 64):
    """A demo file for the self-test: records are (cmd, tick, payload bytes)."""
    def rec(cmd, tick, payload):
        return struct.pack("<Bib", cmd, tick, 0) + payload
    signon = b"".join(rec(*r) for r in records_signon)
    body = b"".join(rec(*r) for r in records_frames)
    stop_tick = records_frames[-1][1]
    packets = sum(1 for r in records_frames if r[0] == 2)
    ticks = stop_tick if ticks is None else ticks
    frames = packets if frames is None else frames
    head = b"GV2DEMO\0" + struct.pack("<ii", 4, 7)
    for name in (b"loopback", b"unnamed", b"boxroom", b"marrowfen"):
        head += name.ljust(260, b"\0")
    head += struct.pack("<fiii", ticks * interval, ticks, frames, len(signon))
    assert len(head) == HEADER_SIZE
    return head + signon + body


def packet(data):
    return bytes(CMDINFO_SIZE) + struct.pack("<iii", 1, 1, len(data)) + data


def selftest():
    good = build([(1, 0, packet(b"\x01\x02")), (6, 0, struct.pack("<i", 2) + b"dt")],
                 [(3, 0, b""), (2, 1, packet(b"\x05")), (4, 2, struct.pack("<i", 3) + b"x;\0"),
                  (2, 3, packet(b"\x06\x07")), (7, 4, b"")])
    header, signon, frames = check(good, expect_map="boxroom", min_frames=2)
    assert header["playback_frames"] == 2 and len(signon) == 2 and len(frames) == 5
    bad = {
        "frames": build([], [(3, 0, b""), (2, 1, packet(b"\x05")), (7, 4, b"")], frames=3),
        "ticks": build([], [(3, 0, b""), (7, 4, b"")], ticks=5),
        "truncated": good[:-3],
        "no sync": build([], [(2, 1, packet(b"\x05")), (7, 4, b"")]),
        "stamp": b"XV2DEMO\0" + good[8:],
    }
    for name, data in bad.items():
        try:
            check(data)
        except DemoFault:
            continue
        raise AssertionError("accepted a demo with a bad " + name)
    # Truncations of a good file give a named fault, never a crash.
    for n in range(0, len(good), 7):
        try:
            check(good[:n])
        except DemoFault:
            pass
    print("demo_dump selftest passed")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file", nargs="?")
    parser.add_argument("--expect-map")
    parser.add_argument("--min-frames", type=int, default=0)
    parser.add_argument("--print", action="store_true")
    parser.add_argument("--selftest", action="store_true")
    args = parser.parse_args()
    if args.selftest:
        return selftest()
    with open(args.file, "rb") as f:
        data = f.read()
    try:
        header, signon, frames = check(data, args.expect_map, args.min_frames)
    except DemoFault as fault:
        print("%s: %s" % (args.file, fault))
        return 1
    if args.print:
        for key, value in header.items():
            print("%s: %s" % (key, value))
        for rec in signon + frames:
            print("%6d %s slot %d %s" % (rec["tick"], NAMES[rec["cmd"]], rec["slot"],
                                         len(rec.get("data", b""))))
    print("%s: %d ticks, %d packet records, sign-on %d bytes" % (
        args.file, header["playback_ticks"], header["playback_frames"], header["signonlength"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
