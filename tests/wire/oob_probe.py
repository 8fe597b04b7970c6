#!/usr/bin/env python3
"""Independent check of a game server's connectionless protocol.

  oob_probe.py --selftest
      Known-answer and round-trip checks of every packet builder and parser,
      then the probe against a stand-in server (oob_responder), as it is and
      with each of a table of deliberate faults that the probe must catch.

  oob_probe.py --probe HOST:PORT [--steps LIST] [options]
      Talks to a running server on a loopback address and checks its answers.
      Steps (comma-separated, run in the order given; "all" runs every one):
        ping            'i' is answered with exactly 20 bytes: 'j', fourteen '0', a zero byte
        ignored         'j', 0x00, 'l', 't' and '8' get no answer
        challenge       'q' gets 'A' with the fixed fields and the echoed text; a text
                        beginning with "connect" (any case) adds protocol, "", the
                        password byte and the cookie; two ports of one address share
                        the challenge number
        servchallenge   'W' is answered in 9 bytes with the same challenge number
        badprotocol     protocol +1 / -1 are refused with the older / newer texts
        badplatform     platform codes 0 and 4 are refused
        badchallenge    a wrong challenge gets "9Bad challenge.\\n"
        reserve-bogus   reservation payload sizes 12 and 1028 get a refusal in 10 bytes
        reserve         a well-formed reservation (enciphered with --reserve-marker and
                        --reserve-keys, which must match the server's settings) gets
                        --reserve-expect: "pending" (the default: a grant is answered
                        only when the reserved level loads), "granted" or "refused".
                        A server is only reserved while empty, so run it before connect;
                        it leaves the server reserved (connect then sends the cookie)
        info            'T' "Quarn Engine Query" gets the 'I' info reply, read field by field to its
                        end; --expect-type checks its server type ('d', 'l' or 'p' for a relay),
                        and a relay reply must carry the relay flag 0x40 with its port
        connect         a correct connect request gets the 20-byte 'B' acceptance
        rate            --rate-limit pings from --rate-source are answered, one more is not
                        (that address stays blocked for the server's query window)
      The default steps are ping,challenge,badchallenge,connect. With --wait S the
      probe first pings (twice a second, from 127.0.0.5) until the server answers,
      for at most S seconds: a server drops every packet until its level is active.
      Exit status 0 when every step passed, 1 when one failed, 2 on bad arguments.

  oob_probe.py --fake-server PORT --protocol N [--password P] [--sp] [--timeout S]
      A fake server on 127.0.0.1:PORT for testing a real client: it answers the
      challenge request and the connect request as the stand-in server does,
      checks what the client sends (oob_fake_server), prints one line per packet
      and exits 0 once a client was accepted and its first channel datagram
      decoded with no fault, 1 on a fault or when --timeout (seconds) passes first.

"No answer" is never awaited for a fixed time: a fence (a challenge request
with a unique text, whose reply echoes it) follows, and whatever arrived
before the fence's reply is what the server answered.
"""
import argparse
import ipaddress
import socket
import sys
import time

import oob_packets as op

DEFAULT_STEPS = ["ping", "challenge", "badchallenge", "connect"]
ALL_STEPS = ["ping", "ignored", "challenge", "servchallenge", "badprotocol", "badplatform", "badchallenge",
             "reserve-bogus", "reserve", "info", "connect", "rate"]
INFO_QUERY = b"\xff\xff\xff\xff" + b"T" + b"Quarn Engine Query\x00"


def parse_info_reply(data):
    """The fields of an 'I' info reply; raises Fail on a short or malformed one."""
    pos = 0

    def take(n, what):
        nonlocal pos
        if pos + n > len(data):
            raise Fail("info reply ends inside %s (%d bytes)" % (what, len(data)))
        chunk = data[pos:pos + n]
        pos += n
        return chunk

    def text(what):
        nonlocal pos
        end = data.find(b"\x00", pos)
        if end < 0:
            raise Fail("info reply: %s has no terminating zero" % what)
        value = data[pos:end].decode("latin-1")
        pos = end + 1
        return value

    if take(4, "the marker") != b"\xff\xff\xff\xff" or take(1, "the type") != b"I":
        raise Fail("not an info reply: %s" % data[:5].hex())
    info = {"protocol": take(1, "the protocol")[0]}
    for key in ("name", "map", "gamedir", "description"):
        info[key] = text(key)
    info["appid"] = int.from_bytes(take(2, "the application id"), "little")
    info["players"], info["max"], info["bots"] = take(3, "the player counts")
    info["type"] = chr(take(1, "the server type")[0])
    info["os"] = chr(take(1, "the os")[0])
    info["password"], zero = take(2, "the password flag")
    if zero != 0:
        raise Fail("info reply: byte after the password flag is %d, expected 0" % zero)
    info["version"] = text("version")
    flags = take(1, "the extra-data flags")[0]
    info["flags"] = flags
    if flags & ~0xE0:
        raise Fail("info reply: unknown extra-data flags 0x%02x" % flags)
    if flags & 0x80:
        info["port"] = int.from_bytes(take(2, "the game port"), "little")
    if flags & 0x40:
        info["relay_port"] = int.from_bytes(take(2, "the relay port"), "little")
        info["relay_name"] = text("relay name")
    if flags & 0x20:
        info["tags"] = text("tags")
    if pos != len(data):
        raise Fail("info reply: %d bytes after the last field" % (len(data) - pos))
    return info
CHALLENGE_RANGE = 1 << 28          # (0..4095) * 65536 + (0..65535)
CHALLENGE_TYPE_WORDS = (2, 3)


class Fail(Exception):
    pass


class Probe:
    def __init__(self, host, port, timeout=5.0, source="127.0.0.1", protocol=None, name="oobprobe", password="",
                 marker=op.RESERVE_MARKER, key_words=op.RESERVE_KEY_WORDS, reserve_cookie=0x0123456789ABCDEF,
                 reserve_expect="pending", rate_limit=90, rate_source="127.0.0.3", fence_source="127.0.0.4",
                 wait=0.0, wait_interval=0.5, wait_source="127.0.0.5"):
        self.server = (host, port)
        self.timeout, self.source, self.protocol = timeout, source, protocol
        self.name, self.password = name, password
        self.marker, self.key_words = marker, key_words
        self.reserve_cookie, self.reserve_expect = reserve_cookie, reserve_expect
        self.rate_limit, self.rate_source, self.fence_source = rate_limit, rate_source, fence_source
        self.wait, self.wait_interval, self.wait_source = wait, wait_interval, wait_source
        self.challenge_nr = None
        self.expect_type = None
        self._sockets = []
        self._fences = 0

    def close(self):
        for s in self._sockets:
            s.close()
        self._sockets = []

    # --- transport ----------------------------------------------------------------

    def socket(self, source=None):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._sockets.append(s)
        s.bind((source or self.source, 0))
        s.settimeout(self.timeout)
        return s

    def send(self, sock, data):
        sock.sendto(data, self.server)

    def recv(self, sock, what):
        """The next connectionless datagram from the server; channel datagrams are skipped."""
        deadline = time.monotonic() + self.timeout
        while True:
            sock.settimeout(max(0.001, deadline - time.monotonic()))
            try:
                data, addr = sock.recvfrom(4096)
            except socket.timeout:
                raise Fail("no %s within %.1f s" % (what, self.timeout)) from None
            if addr == self.server and op.is_connectionless(data):
                return data

    def exchange(self, sock, packet, what):
        self.send(sock, packet)
        return self.recv(sock, what)

    def fence(self, sock):
        """Every connectionless datagram the server sent to sock before answering a fence."""
        self._fences += 1
        tag = "fence%d" % self._fences
        self.send(sock, op.build_challenge_request(tag))
        before = []
        while True:
            data = self.recv(sock, "reply to the fence request")
            if data[4] == op.S2C_CHALLENGE:
                try:
                    if op.parse_challenge_reply(data).text == tag:
                        return before
                except op.WireError:
                    pass
            before.append(data)

    # --- shared checks -----------------------------------------------------------

    def challenge(self, sock, text="connect0x00000000"):
        data = self.exchange(sock, op.build_challenge_request(text), "challenge reply")
        try:
            reply = op.parse_challenge_reply(data)
        except op.WireError as e:
            raise Fail("%s (%s)" % (e, data.hex())) from None
        problems = []
        if not 0 <= reply.challenge < CHALLENGE_RANGE:
            problems.append("challenge %d outside 0..2^28-1" % reply.challenge)
        if reply.type_word not in CHALLENGE_TYPE_WORDS:
            problems.append("type word %d, expected 2 or 3" % reply.type_word)
        if (reply.word16, reply.long64, reply.byte8) != (1, 0, 0):
            problems.append("fixed fields %d, %d, %d, expected 1, 0, 0" % (reply.word16, reply.long64, reply.byte8))
        if reply.text != text[:255]:
            problems.append("echoed %r, expected %r" % (reply.text, text))
        if reply.has_connect_fields:
            if self.protocol is not None and reply.protocol != self.protocol:
                problems.append("protocol %d, expected %d" % (reply.protocol, self.protocol))
            if reply.lobby_type != "":
                problems.append("lobby type %r, expected empty" % reply.lobby_type)
            local = sock.getsockname()[0] == "127.0.0.1"
            if reply.password_required not in ((0,) if local else (0, 1)):
                problems.append("password byte %d%s" % (reply.password_required, " for 127.0.0.1" if local else ""))
        if problems:
            raise Fail("challenge reply to %r: %s" % (text, "; ".join(problems)))
        self.challenge_nr = reply.challenge
        return reply

    def ensure_protocol(self, sock):
        if self.protocol is None:
            self.protocol = self.challenge(sock).protocol

    def connect_request(self, sock, **changes):
        """Sends a connect request built from a fresh challenge, with changes to its fields."""
        reply = self.challenge(sock)
        if self.protocol is None:
            self.protocol = reply.protocol
        settings = [("name", self.name)]
        if reply.cookie:
            settings.append(("cl_session", "$%x" % reply.cookie))
        req = op.ConnectRequest(protocol=reply.protocol, reserved=reply.type_word, challenge=reply.challenge,
                                name=self.name, password=self.password, players=[settings],
                                low_violence=0, cookie=reply.cookie, platform=1)
        for key, value in changes.items():
            setattr(req, key, value)
        return self.exchange(sock, op.build_connect_request(req), "answer to the connect request")

    def expect_reject(self, data, reason, what):
        if data[4:5] == bytes([op.S2C_CONNECTION]):
            raise Fail("%s was accepted; expected the rejection %r" % (what, reason))
        try:
            got = op.parse_reject(data)
        except op.WireError as e:
            raise Fail("%s: %s (%s)" % (what, e, data.hex())) from None
        if got != reason:
            raise Fail("%s: rejected with %r, expected %r" % (what, got, reason))

    def reserve_reply(self, data, what):
        try:
            protocol, granted = op.parse_reserve_reply(data)
        except op.WireError as e:
            raise Fail("%s: %s (%s)" % (what, e, data.hex())) from None
        if protocol != self.protocol:
            raise Fail("%s: protocol %d, expected %d" % (what, protocol, self.protocol))
        return granted

    # --- steps ----------------------------------------------------------------------

    def step_ping(self):
        data = self.exchange(self.socket(), op.build_ping(), "ping reply")
        if data != op.build_ack():
            raise Fail("ping reply %s (%d bytes), expected %s (20 bytes)" % (data.hex(), len(data), op.build_ack().hex()))

    def step_ignored(self):
        s = self.socket()
        for packet in (op.build_ack(), op.text_packet(0), op.text_packet(ord("l"), "hello"), op.text_packet(ord("t")),
                       op.build_validate_session(self.protocol or 0, 1, 2)):
            self.send(s, packet)
        answered = self.fence(s)
        if answered:
            raise Fail("answered %s" % ", ".join(d.hex() for d in answered))

    def step_challenge(self):
        first, second = self.socket(), self.socket()
        reply = self.challenge(first, "connect0x00000000")
        if not reply.has_connect_fields:
            raise Fail("reply to \"connect0x00000000\" lacks the connect fields")
        plain = self.challenge(second, "getchallenge")
        if plain.has_connect_fields:
            raise Fail("reply to \"getchallenge\" has the connect fields")
        if plain.challenge != reply.challenge:
            raise Fail("ports of one address got challenges %d and %d" % (reply.challenge, plain.challenge))
        upper = self.challenge(second, "CONNECT")
        if not upper.has_connect_fields:
            raise Fail("reply to \"CONNECT\" lacks the connect fields")
        self.protocol = reply.protocol

    def step_servchallenge(self):
        s = self.socket()
        expected = self.challenge(s, "getchallenge").challenge
        data = self.exchange(s, op.build_server_challenge_request(), "server challenge reply")
        try:
            got = op.parse_server_challenge_reply(data)
        except op.WireError as e:
            raise Fail("%s (%s)" % (e, data.hex())) from None
        if got != expected:
            raise Fail("challenge %d, expected %d" % (got, expected))

    def step_badprotocol(self):
        s = self.socket()
        self.ensure_protocol(s)
        p = self.protocol
        for client, form in ((p + 1, "an older"), (p - 1, "a newer")):
            reason = "This server is using %s protocol ( %i ) than your client ( %i ).\n" % (form, p, client)
            self.expect_reject(self.connect_request(s, protocol=client), reason, "protocol %d" % client)

    def step_badplatform(self):
        s = self.socket()
        for platform in (0, 4):
            self.expect_reject(self.connect_request(s, platform=platform), "Invalid cross-play platform id\n",
                               "platform code %d" % platform)

    def step_badchallenge(self):
        s = self.socket()
        wrong = (self.challenge(s).challenge + 1) % CHALLENGE_RANGE
        data = self.connect_request(s, challenge=wrong)
        self.expect_reject(data, "Bad challenge.\n", "challenge %d" % wrong)
        if data != op.build_reject("Bad challenge.\n"):
            raise Fail("rejection %s, expected %s" % (data.hex(), op.build_reject("Bad challenge.\n").hex()))

    def step_reserve_bogus(self):
        s = self.socket()
        self.ensure_protocol(s)
        for size in (12, 1028):
            packet = op.build_reserve_request(self.protocol, 0, 0, payload=bytes(size))
            data = self.exchange(s, packet, "reservation reply to a %d-byte payload" % size)
            if self.reserve_reply(data, "reservation reply to a %d-byte payload" % size):
                raise Fail("a %d-byte payload was granted" % size)

    def step_reserve(self):
        s = self.socket()
        self.ensure_protocol(s)
        reply = self.challenge(s, "reserve0000000")
        if reply.has_connect_fields:
            raise Fail("reply to \"reserve0000000\" has the connect fields")
        self.send(s, op.build_reserve_request(self.protocol, reply.challenge, self.reserve_cookie,
                                              marker=self.marker, key_words=self.key_words))
        answered = self.fence(s)
        if self.reserve_expect == "pending":
            if answered:
                raise Fail("expected the reply to wait for a map load; got %s" % ", ".join(d.hex() for d in answered))
            return
        if len(answered) != 1:
            raise Fail("expected one reservation reply, got %d datagrams" % len(answered))
        granted = self.reserve_reply(answered[0], "reservation reply")
        if granted != (self.reserve_expect == "granted"):
            raise Fail("reservation %s, expected %s" % ("granted" if granted else "refused", self.reserve_expect))

    def step_info(self):
        info = parse_info_reply(self.exchange(self.socket(), INFO_QUERY, "info reply"))
        if info["type"] not in "dlp":
            raise Fail("server type %r" % info["type"])
        if self.expect_type and info["type"] != self.expect_type:
            raise Fail("server type %r, expected %r" % (info["type"], self.expect_type))
        if info["type"] == "p" and info.get("relay_port") != self.server[1]:
            raise Fail("relay reply names relay port %s, queried on %d" % (info.get("relay_port"), self.server[1]))
        if info["os"] != "w":
            raise Fail("os byte %r" % info["os"])

    def step_connect(self):
        data = self.connect_request(self.socket())
        if data[4] == op.S2C_CONNECT_REJECT:
            try:
                reason = op.parse_reject(data)
            except op.WireError:
                reason = data[5:]
            raise Fail("rejected: %r" % reason)
        try:
            op.parse_accept(data)
        except op.WireError as e:
            raise Fail("%s (%s)" % (e, data.hex())) from None

    def step_rate(self):
        burst = self.socket(self.rate_source)
        for _ in range(self.rate_limit + 1):
            self.send(burst, op.build_ping())
        self.fence(self.socket(self.fence_source))
        burst.setblocking(False)
        answered = 0
        while True:
            try:
                data, addr = burst.recvfrom(4096)
            except BlockingIOError:
                break
            answered += data == op.build_ack()
        if answered != self.rate_limit:
            raise Fail("%d of %d pings from %s answered, expected %d" %
                       (answered, self.rate_limit + 1, self.rate_source, self.rate_limit))

    def wait_until_up(self):
        """Pings from an address of its own (so that the steps' rate budget stays whole)
        until the server answers: it drops everything until its level is active."""
        s = self.socket(self.wait_source)
        deadline = time.monotonic() + self.wait
        while True:
            self.send(s, op.build_ping())
            s.settimeout(self.wait_interval)
            try:
                while True:
                    data, addr = s.recvfrom(4096)
                    if addr == self.server and data == op.build_ack():
                        return
            except socket.timeout:
                pass
            if time.monotonic() >= deadline:
                raise Fail("no answer to a ping within %.1f s" % self.wait)

    def run(self, steps, out=sys.stdout):
        """Runs the steps, printing one line each; returns the names of those that failed."""
        if self.wait:
            try:
                self.wait_until_up()
            except (Fail, OSError) as e:
                print("FAILED: server up: %s" % e, file=out)
                self.close()
                return list(steps)
        failed = []
        for step in steps:
            try:
                getattr(self, "step_" + step.replace("-", "_"))()
                print("ok: %s" % step, file=out)
            except (Fail, OSError) as e:
                failed.append(step)
                print("FAILED: %s: %s" % (step, e), file=out)
        self.close()
        return failed


def parse_endpoint(text):
    host, sep, port = text.rpartition(":")
    if not sep:
        raise ValueError("expected HOST:PORT, got %r" % text)
    host = "127.0.0.1" if host == "localhost" else host
    if not ipaddress.ip_address(host).is_loopback:
        raise ValueError("the probe only talks to loopback addresses, not %s" % host)
    port = int(port)
    if not 0 < port < 65536:
        raise ValueError("port %d out of range" % port)
    return host, port


def run_fake_server(args, parser):
    """Serves until a client was accepted and its first channel datagram decoded, or --timeout."""
    from oob_fake_server import FakeServer
    if args.protocol is None:
        parser.error("--fake-server needs --protocol (the client's network protocol version)")
    if not 0 < args.fake_server < 65536:
        parser.error("port %d out of range" % args.fake_server)
    try:
        server = FakeServer(mp=not args.sp, echo=True, port=args.fake_server, protocol=args.protocol,
                            password=args.password)
    except OSError as e:
        print("oob_probe: port %d: %s" % (args.fake_server, e.strerror), file=sys.stderr)
        return 2
    print("fake server on 127.0.0.1:%d, protocol %d" % (server.port, args.protocol), flush=True)
    with server:
        done = server.done.wait(args.timeout)
    ok = done and not server.faults_seen
    print("oob_probe: fake server: %s" % ("handshake complete" if ok else "%d faults%s" % (
        len(server.faults_seen), "" if done else ", no complete handshake within %.1f s" % args.timeout)))
    return 0 if ok else 1


def main(argv):
    p = argparse.ArgumentParser(description="Check a game server's connectionless packets.")
    mode = p.add_mutually_exclusive_group(required=True)
    mode.add_argument("--selftest", action="store_true")
    mode.add_argument("--probe", metavar="HOST:PORT")
    mode.add_argument("--fake-server", type=int, metavar="PORT",
                      help="answer a real client's handshake on 127.0.0.1:PORT and check what it sends")
    p.add_argument("--steps", default=",".join(DEFAULT_STEPS))
    p.add_argument("--timeout", type=float, default=5.0, help="seconds to wait for each awaited reply")
    p.add_argument("--wait", type=float, default=0.0, help="seconds to wait for the server to answer pings first")
    p.add_argument("--protocol", type=int, help="the server's network protocol version (default: taken from its reply)")
    p.add_argument("--name", default="oobprobe")
    p.add_argument("--password", default="")
    p.add_argument("--reserve-marker", type=lambda t: int(t, 16), default=op.RESERVE_MARKER)
    p.add_argument("--reserve-keys", default="%08x,%08x" % op.RESERVE_KEY_WORDS, help="two hex words")
    p.add_argument("--reserve-cookie", type=lambda t: int(t, 16), default=0x0123456789ABCDEF)
    p.add_argument("--reserve-expect", choices=("pending", "granted", "refused"), default="pending")
    p.add_argument("--rate-limit", type=int, default=90)
    p.add_argument("--rate-source", default="127.0.0.3")
    p.add_argument("--source", default="127.0.0.1", help="loopback address the steps send from")
    p.add_argument("--expect-type", choices=("d", "l", "p"), help="info: the server type the reply must name")
    p.add_argument("--sp", action="store_true", help="fake server: channel datagrams without checksum")
    args = p.parse_args(argv)

    if args.selftest:
        import oob_selftest
        return oob_selftest.run()
    if args.fake_server is not None:
        return run_fake_server(args, p)
    try:
        host, port = parse_endpoint(args.probe)
        steps = ALL_STEPS if args.steps == "all" else [s for s in args.steps.split(",") if s]
        unknown = [s for s in steps if s not in ALL_STEPS]
        if unknown:
            raise ValueError("unknown steps %s (known: %s)" % (", ".join(unknown), ", ".join(ALL_STEPS)))
        key_words = tuple(int(k, 16) for k in args.reserve_keys.split(","))
        if len(key_words) != 2:
            raise ValueError("--reserve-keys takes two hex words")
    except ValueError as e:
        print("oob_probe: %s" % e, file=sys.stderr)
        return 2
    if not ipaddress.ip_address(args.source).is_loopback:
        print("oob_probe: the probe only sends from loopback addresses, not %s" % args.source, file=sys.stderr)
        return 2
    probe = Probe(host, port, timeout=args.timeout, source=args.source, protocol=args.protocol, name=args.name, password=args.password,
                  marker=args.reserve_marker, key_words=key_words, reserve_cookie=args.reserve_cookie,
                  reserve_expect=args.reserve_expect, rate_limit=args.rate_limit, rate_source=args.rate_source,
                  wait=args.wait)
    probe.expect_type = args.expect_type
    failed = probe.run(steps)
    print("oob_probe: %d passed, %d failed" % (len(steps) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
