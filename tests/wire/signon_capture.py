#!/usr/bin/env python3
"""Decodes a capture of udp_relay (client and server datagrams in the order
they passed) and checks a sign-on in it.

Every datagram is taken apart as the receiving end would: split pieces are
put together, compressed packets expanded, connectionless packets read with
the handshake's parsers, channel datagrams with the channel decoder (checksum,
subchannel blocks and fragments, then every message, by the sender's side).
Each channel datagram's incoming reliable state must equal the state its
sender had after the datagram it acknowledges, as the capture shows it: the
reliable subchannels of one direction are checked by the headers of the other.

The result is the sequence of events, such as "c2s oob q", "s2c oob A",
"s2c svc_ServerInfo", "s2c net_SignonState 3", "c2s clc_Move"; an expected
list must occur in it in order (other events may come between).

  chan_decode.py capture FILE [--sp] [--expect signon|LIST] [--verbose]
  signon_capture.py --selftest
"""
import argparse
import struct
import sys

import chan_decode as cd
import oob_packets as op
import split
from udp_relay import parse_capture_line

# What every sign-on shows, in this order: the handshake, the server
# information with the string tables, the sign-on data with the class
# information, the spawn, the first snapshot and the client's first commands.
SIGNON = ["c2s oob q", "s2c oob A", "c2s oob k", "s2c oob B", "s2c svc_ServerInfo", "s2c svc_CreateStringTable",
          "s2c net_SignonState 3", "s2c svc_ClassInfo", "s2c net_SignonState 4", "s2c net_SignonState 5",
          "s2c svc_PacketEntities", "c2s clc_Move"]
SIDE = {"c2s": "clc", "s2c": "svc"}
OTHER = {"c2s": "s2c", "s2c": "c2s"}


class Direction:
    """One direction of one client's traffic, as its receiver sees it."""

    def __init__(self):
        self.chan = cd.Channel()
        self.split = split.Reassembler()
        self.highest_sent = 0
        self.state_after = {0: 0}  # sequence -> the receiver's reliable state after it


def event_names(direction, messages):
    for name, fields in messages:
        if name == "net_SignonState":
            yield "%s %s %d" % (direction, name, fields["state"])
        else:
            yield "%s %s" % (direction, name)


def connect_text(data):
    q = op.parse_connect_request(data)
    return 'connect protocol %d challenge %d name "%s" players %d platform %d%s' % (
        q.protocol, q.challenge, q.name, len(q.players), q.platform, " (cut short)" if q.overflowed else "")


def challenge_reply_text(data):
    a = op.parse_challenge_reply(data)
    return "challenge reply %d%s" % (a.challenge, " protocol %d" % a.protocol if a.has_connect_fields else "")


def accept_text(data):
    op.parse_accept(data)
    return "connection accepted"


OOB_PARSERS = {
    "c2s": {op.C2S_CHALLENGE: lambda d: 'challenge request "%s"' % op.parse_challenge_request(d),
            op.C2S_CONNECT: connect_text},
    "s2c": {op.S2C_CHALLENGE: challenge_reply_text, op.S2C_CONNECTION: accept_text,
            op.S2C_CONNECT_REJECT: lambda d: 'rejected "%s"' % op.parse_reject(d)},
}


class Decoder:
    def __init__(self, mp=True, verbose=False):
        self.mp, self.verbose = mp, verbose
        self.directions = {}
        self.events = []
        self.messages = []  # (direction, name, fields)
        self.lines = []
        self.failures = []

    def fail(self, text):
        self.failures.append(text)
        self.lines.append("FAILED: " + text)

    def datagram(self, number, direction, peer, data):
        key = (peer, direction)
        if key not in self.directions:
            self.directions[key] = Direction()
        self.process(number, direction, peer, data, self.directions[key])

    def process(self, number, direction, peer, data, d):
        label = "#%d %s %s:%d" % (number, direction, peer[0], peer[1])
        if len(data) < 4:
            return self.fail("%s: %d bytes" % (label, len(data)))
        mark = struct.unpack_from("<i", data)[0]
        if mark == split.SPLIT:
            whole = d.split.add(peer, data)
            self.lines.append("%s split piece %s" % (label, "(packet complete)" if whole else ""))
            return self.process(number, direction, peer, whole, d) if whole else None
        if mark == split.COMPRESSED:
            whole = split.decompress_packet(data)
            if whole is None:
                return self.fail("%s: compressed packet does not decode" % label)
            self.lines.append("%s compressed packet of %d bytes" % (label, len(whole)))
            return self.process(number, direction, peer, whole, d)
        if mark == split.CONNECTIONLESS:
            return self.connectionless(label, direction, data)
        return self.channel(label, direction, peer, data, d)

    def connectionless(self, label, direction, data):
        if len(data) < 5:
            return self.fail("%s: connectionless packet without a type" % label)
        kind = data[4]
        parse = OOB_PARSERS[direction].get(kind)
        try:
            detail = parse(data) if parse else "%d bytes" % len(data)
        except op.WireError as e:
            return self.fail("%s: %s" % (label, e))
        self.events.append("%s oob %c" % (direction, kind))
        self.lines.append("%s oob '%c': %s" % (label, kind, detail))

    def channel(self, label, direction, peer, data, d):
        out, messages = [], []
        try:
            cd.decode_datagram(data, self.mp, d.chan, True, out, SIDE[direction], messages)
        except cd.Malformed as e:
            self.lines.append("%s channel datagram: %s" % (label, "; ".join(out)))
            if len(data) >= 8:
                d.highest_sent = max(d.highest_sent, struct.unpack_from("<I", data)[0])
            return self.fail("%s: %s" % (label, e))
        seq, ack = struct.unpack_from("<II", data)
        d.highest_sent = max(d.highest_sent, seq)
        d.state_after[seq] = d.chan.reliable_state
        # The header's incoming reliable state: what this end had received of
        # the other direction up to the datagram it acknowledges.
        state = data[11 if self.mp else 9]
        back = self.directions.get((peer, OTHER[direction]))
        sent = back.highest_sent if back else 0
        expected = back.state_after.get(ack) if back else 0
        if ack > sent:
            self.fail("%s: acknowledges %d, but only %d were sent" % (label, ack, sent))
        elif expected is not None and state != expected:
            self.fail("%s: reliable state 0x%02x, but after datagram %d it had received 0x%02x"
                      % (label, state, ack, expected))
        self.messages += [(direction, name, fields) for name, fields in messages]
        names = list(event_names(direction, messages))
        self.events += names
        if self.verbose:
            self.lines += ["%s %s" % (label, line) for line in out]
        else:
            head = out[1:3] + [line for line in out if line.startswith(("checksum", "subchannel"))]
            self.lines.append("%s %s: %s" % (label, ", ".join(head), ", ".join(n.split(" ", 1)[1] for n in names)
                                             or "no messages"))


def missing_from(events, expected):
    """The expected events that do not occur in order (the first one and those after it)."""
    at = 0
    for i, want in enumerate(expected):
        while at < len(events) and events[at] != want:
            at += 1
        if at == len(events):
            return expected[i:]
        at += 1
    return []


def decode_lines(lines, mp=True, verbose=False):
    dec = Decoder(mp, verbose)
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        try:
            direction, peer, data = parse_capture_line(line)
        except ValueError as e:
            dec.fail("line %d: %s" % (number, e))
            continue
        dec.datagram(number, direction, peer, data)
    return dec


def run(path, mp=True, expect=None, verbose=False):
    try:
        with open(path, encoding="ascii", errors="replace") as f:
            lines = f.read().splitlines()
    except OSError as e:
        print("%s: %s" % (path, e.strerror), file=sys.stderr)
        return 2
    dec = decode_lines(lines, mp, verbose)
    print("\n".join(dec.lines))
    print("sequence: " + ", ".join(dec.events))
    if expect:
        missing = missing_from(dec.events, expect)
        if missing:
            dec.failures.append("expected in order, not found from: %s" % ", ".join(missing))
            print("FAILED: expected in order, not found from: %s" % ", ".join(missing))
    print("capture: %s" % ("ok" if not dec.failures else "%d failures" % len(dec.failures)))
    return 1 if dec.failures else 0


def expectation(text):
    if text is None:
        return None
    return SIGNON if text == "signon" else [item.strip() for item in text.split(",") if item.strip()]


def main(argv):
    p = argparse.ArgumentParser(description="Decode a relay capture and check a sign-on.")
    p.add_argument("file", nargs="?")
    p.add_argument("--sp", action="store_true", help="single-player channel datagrams (no checksum)")
    p.add_argument("--expect", help="'signon' or a comma-separated list of events that must occur in order")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--selftest", action="store_true")
    args = p.parse_args(argv)
    if args.selftest:
        import signon_selftest
        return signon_selftest.run()
    if not args.file:
        p.error("a capture file is needed")
    return run(args.file, not args.sp, expectation(args.expect), args.verbose)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
