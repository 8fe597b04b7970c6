"""Self-test of the connectionless-packet tools: known answers worked out by
hand from the layouts, round trips through every builder and parser, parsers
fed cut and random bytes, and the probe against the stand-in server with and
without faults. Run through `oob_probe.py --selftest`."""
import io
import random
import struct
import sys

import oob_packets as op
from oob_bits import BitReader, BitWriter
from oob_ice import IceKey
from oob_probe import ALL_STEPS, Probe, parse_endpoint
from oob_responder import Responder

P, C, COOKIE = 14000, 0x0ABC1234, 0x0123456789ABCDEF
HEAD = b"\xff\xff\xff\xff"


def check(cond, message):
    if not cond:
        raise AssertionError(message)


def equal(got, expected, what):
    check(got == expected, "%s: got %r, expected %r" % (what, got, expected))


# --- known answers -------------------------------------------------------------

def test_ice_known_answers():
    plain = bytes.fromhex("fedcba9876543210")
    for level, key, cipher in ((0, "deadbeef01234567", "de240d83a00a9cc0"),
                               (1, "deadbeef01234567", "7d6ef1ef30d47a96"),
                               (2, "00112233445566778899aabbccddeeff", "f94840d86972f21c")):
        ice = IceKey(level, bytes.fromhex(key))
        equal(ice.encrypt(plain).hex(), cipher, "ICE level %d" % level)
        equal(ice.decrypt(bytes.fromhex(cipher)), plain, "ICE level %d decipher" % level)
    rng = random.Random(7)
    for level in range(4):
        ice = IceKey(level, bytes(rng.randrange(256) for _ in range(8 * max(1, level))))
        data = bytes(rng.randrange(256) for _ in range(64))
        equal(ice.decrypt_blocks(ice.encrypt_blocks(data)), data, "ICE level %d round trip" % level)


def test_bit_layout():
    for value, bits in ((15, 6), (16, 10), (255, 10), (256, 14), (4095, 14), (4096, 34)):
        w = BitWriter()
        w.ubitvar(value)
        equal(w.bits, bits, "bit-var %d width" % value)
        equal(BitReader(w.data()).ubitvar(), value, "bit-var %d read back" % value)
    w = BitWriter()
    w.ubitvar(300)
    equal(int.from_bytes(w.data(), "little"), 0x4AC, "bit-var 300")
    w = BitWriter()
    w.sbits(-1, 5)
    equal(w.data(), b"\x1f", "signed -1 in 5 bits")
    equal(BitReader(w.data()).sbits(5), -1, "signed -1 read back")
    r = BitReader(b"\x01\x02\x03\x04\x05")
    equal([r.byte() for _ in range(5)], [1, 2, 3, 4, 5], "five bytes in stream order")
    check(not r.overflowed, "40 bits of 5 bytes overflow")
    equal(r.bit(), 0, "bit 41")
    check(r.overflowed, "bit 41 does not overflow")
    r = BitReader(b"hello\0x")
    equal(r.string(4), ("hel", False), "\"hello\" into 4 bytes")
    equal(r.byte(), ord("x"), "byte after the dropped characters")
    # A 1-bit field shifts everything after it.
    w = BitWriter()
    w.bit(1)
    w.byte(0xFF)
    equal(w.data(), b"\xff\x01", "byte after one bit")


def test_packet_known_answers():
    chal_head = HEAD + b"A" + struct.pack("<iiHQB", C, 2, 1, 0, 0)
    connect_tail = struct.pack("<i", P) + b"\0" + b"\x01" + struct.pack("<Q", COOKIE)
    cases = [
        ("ping", op.build_ping(), "ffffffff69"),
        ("ping reply", op.build_ack(), "ffffffff6a" + "30" * 14 + "00"),
        ("accept", op.build_accept(), "ffffffff42" + "30" * 14 + "00"),
        ("reject", op.build_reject("Bad challenge.\n"), (HEAD + b"9Bad challenge.\n\0").hex()),
        ("challenge request", op.build_challenge_request("connect0x0000BEEF"), (HEAD + b"qconnect0x0000BEEF\0").hex()),
        ("challenge reply", op.build_challenge_reply(op.ChallengeReply(C, 2, "getchallenge")),
         (chal_head + b"getchallenge\0").hex()),
        ("connect challenge reply",
         op.build_challenge_reply(op.ChallengeReply(C, 2, "connect0x00000000", protocol=P, lobby_type="",
                                                    password_required=1, cookie=COOKIE)),
         (chal_head + b"connect0x00000000\0" + connect_tail).hex()),
        ("server challenge", op.build_server_challenge_request(), "ffffffff57"),
        ("server challenge reply", op.build_server_challenge_reply(C), "ffffffff413412bc0a"),
        ("reserve granted", op.build_reserve_reply(P, 1), "ffffffff70b036000001"),
        ("reserve refused", op.build_reserve_reply(P, 0), "ffffffff70b036000000"),
        ("validate session", op.build_validate_session(P, 1, 2),
         (HEAD + b"8" + struct.pack("<iQQ", P, 1, 2)).hex()),
        # No players: the flag bit, then the cookie and the platform shifted by one bit.
        ("connect, no players",
         op.build_connect_request(op.ConnectRequest(P, 2, C, "ann", "", [], 1, COOKIE, 1)),
         "ffffffff6b" "b0360000" "02000000" "3412bc0a" "616e6e00" "00" "00" "df9b5713cf8a46020200"),
    ]
    for what, got, hexed in cases:
        equal(got.hex(), hexed, what)
    equal(len(op.build_ack()), 20, "ping reply length")

    # One player: 6-bit type 17, the variable list, then flag, cookie and platform, all unaligned.
    req = op.ConnectRequest(P, 3, C, "ann", "pw", [[("name", "ann")]], 0, COOKIE, 2)
    prefix = HEAD + b"k" + struct.pack("<iii", P, 3, C) + b"ann\0pw\0" + b"\x01"
    tail = 17 | (1 << 6) | (int.from_bytes(b"name\0ann\0", "little") << 14)
    at = 14 + 72
    tail |= (0 << at) | (COOKIE << (at + 1)) | (2 << (at + 65))
    equal(op.build_connect_request(req).hex(), (prefix + tail.to_bytes((at + 73 + 7) // 8, "little")).hex(),
          "connect, one player")

    # Key words and marker chosen so that the reservation key is deadbeef01234567
    # and the first block fedcba9876543210: the published level-1 vector.
    challenge = 0x12345678
    words = (challenge ^ 0xEFBEADDE, challenge ^ 0x67452301)
    equal(op.reservation_key(challenge, words).hex(), "deadbeef01234567", "reservation key")
    packet = op.build_reserve_request(P, challenge, 0x10325476, marker=0x98BADCFE, key_words=words)
    equal(packet[:13].hex(), "ffffffff6eb036000010000000", "reservation request head")
    equal(packet[13:21].hex(), "7d6ef1ef30d47a96", "reservation first block")
    equal(len(packet), 13 + 16, "reservation request length")


# --- round trips ------------------------------------------------------------------

def test_round_trips():
    requests = [
        op.ConnectRequest(P, 2, C, "ann", "", [], 0, 0, 1),
        op.ConnectRequest(P, 3, C, "Ann", "secret", [[("name", "Ann"), ("cl_session", "$abc")]], 1, COOKIE, 3),
        op.ConnectRequest(-1, 0, 0, "x" * 255, "y" * 255,
                          [[("a", "1")], [], [("b" * 259, "c" * 259)]], 1, (1 << 64) - 1, 255, [17, 0, 63]),
    ]
    for req in requests:
        got = op.parse_connect_request(op.build_connect_request(req))
        check(not got.overflowed, "connect request overflowed")
        for attr in ("protocol", "reserved", "challenge", "name", "password", "players", "low_violence", "cookie",
                     "platform"):
            equal(getattr(got, attr), getattr(req, attr), "connect request %s" % attr)
        equal(got.record_types, req.record_types or [17] * len(req.players), "record types")
    # The server keeps 255 characters of a longer name and 259 of a longer setting.
    long_req = op.ConnectRequest(P, 2, C, "n" * 300, "", [[("k" * 300, "v")]], 1, COOKIE, 1)
    got = op.parse_connect_request(op.build_connect_request(long_req))
    equal((len(got.name), len(got.players[0][0][0]), got.cookie, got.platform), (255, 259, COOKIE, 1), "long fields")
    # A cut request reads as zeros.
    got = op.parse_connect_request(op.build_connect_request(requests[1])[:-3])
    check(got.overflowed and got.platform == 0, "cut connect request")

    for reply in (op.ChallengeReply(C, 2, "getchallenge"), op.ChallengeReply(C, 3, ""),
                  op.ChallengeReply(C, 2, "reserve0000000"),
                  op.ChallengeReply(C, 3, "CONNECT", protocol=P, lobby_type="", password_required=0, cookie=COOKIE)):
        equal(op.parse_challenge_reply(op.build_challenge_reply(reply)), reply, "challenge reply %r" % reply.text)
    equal(op.parse_challenge_request(op.build_challenge_request("q" * 300)), "q" * 255, "challenge text kept")
    equal(op.parse_server_challenge_reply(op.build_server_challenge_reply(C)), C, "server challenge reply")
    equal(op.parse_reject(op.build_reject("Invalid cross-play platform id\n")), "Invalid cross-play platform id\n",
          "reject")
    equal(op.parse_reserve_reply(op.build_reserve_reply(P, 1)), (P, 1), "reserve reply")
    equal(op.parse_validate_session(op.build_validate_session(P, 5, 6)), (P, 5, 6), "validate session")

    # Reservation payloads: sizes, settings, marker.
    for settings, kept in ((b"", None), (b"\x01", b"\x01"), (bytes(600), bytes(600)), (bytes(601), None),
                           (bytes(1008), None)):
        packet = op.build_reserve_request(P, C, COOKIE, settings)
        got = op.parse_reserve_request(packet, C)
        equal((got.refusal, got.cookie, got.settings), (None, COOKIE, kept), "%d settings bytes" % len(settings))
        equal(got.size % 8, 0, "payload size multiple of 8")
    equal(op.parse_reserve_request(op.build_reserve_request(P, C, COOKIE, bytes(1008)), C).size, 1024,
          "largest payload")
    for size in (0, 12, 1028, -8):
        packet = op.build_reserve_request(P, C, COOKIE, payload=bytes(max(size, 0)), size=size)
        equal(op.parse_reserve_request(packet, C).refusal, "bogus payload size", "payload size %d" % size)
    packet = op.build_reserve_request(P, C, COOKIE)
    equal(op.parse_reserve_request(packet, C + 1).refusal, "bogus payload data", "another challenge's key")
    equal(op.parse_reserve_request(packet, C, marker=op.RESERVE_MARKER ^ 1).refusal, "bogus payload data",
          "another marker")


# --- parsers against any bytes -------------------------------------------------------

STRICT_REPLIES = [
    (op.parse_ack, op.build_ack()),
    (op.parse_accept, op.build_accept()),
    (op.parse_reject, op.build_reject("Bad challenge.\n")),
    (op.parse_challenge_reply, op.build_challenge_reply(
        op.ChallengeReply(C, 2, "connect0x00000000", protocol=P, lobby_type="", password_required=0, cookie=COOKIE))),
    (op.parse_challenge_reply, op.build_challenge_reply(op.ChallengeReply(C, 2, "getchallenge"))),
    (op.parse_server_challenge_reply, op.build_server_challenge_reply(C)),
    (op.parse_reserve_reply, op.build_reserve_reply(P, 1)),
]
LENIENT_REQUESTS = [
    (op.parse_challenge_request, op.build_challenge_request("connect0x00000000")),
    (op.parse_validate_session, op.build_validate_session(P, 1, 2)),
    (op.parse_connect_request, op.build_connect_request(
        op.ConnectRequest(P, 2, C, "ann", "pw", [[("name", "ann")], [("rate", "80000")]], 1, COOKIE, 1))),
    (lambda d: op.parse_reserve_request(d, C), op.build_reserve_request(P, C, COOKIE, b"abc")),
]


def test_parsers_survive_any_bytes():
    for parse, sample in STRICT_REPLIES:
        for n in range(len(sample)):
            try:
                parse(sample[:n])
            except op.WireError:
                continue
            raise AssertionError("%s took a reply cut to %d of %d bytes" % (parse.__name__, n, len(sample)))
        try:
            parse(sample + b"\0")
        except op.WireError:
            pass
        else:
            raise AssertionError("%s took a reply with a byte too many" % parse.__name__)
    rng = random.Random(22)
    for parse, sample in STRICT_REPLIES + LENIENT_REQUESTS:
        inputs = [sample[:n] for n in range(len(sample))]
        for _ in range(300):
            data = bytearray(sample)
            for _ in range(rng.randrange(1, 4)):
                data[rng.randrange(len(data))] = rng.randrange(256)
            inputs.append(bytes(data))
            inputs.append(HEAD + bytes(rng.randrange(256) for _ in range(rng.randrange(48))))
        for data in inputs:
            try:
                parse(data)
            except op.WireError:
                pass


# --- the probe against the stand-in server ----------------------------------------------

FAULTS = [
    ("ping_no_zero", "ping"),
    ("info_bad_flags", "info"),
    ("answers_ack", "ignored"),
    ("challenge_no_word16", "challenge"),
    ("challenge_extras_always", "challenge"),
    ("challenge_per_port", "challenge"),
    ("server_challenge_10", "servchallenge"),
    ("protocol_texts_swapped", "badprotocol"),
    ("accept_any_platform", "badplatform"),
    ("skip_challenge_check", "badchallenge"),
    ("reject_no_zero", "badchallenge"),
    ("reserve_reply_9", "reserve-bogus"),
    ("reserve_keys_swapped", "reserve"),
    ("connect_aligned_after_flag", "connect"),
    ("no_rate_limit", "rate"),
]


def run_probe(responder, steps, **options):
    out = io.StringIO()
    failed = Probe("127.0.0.1", responder.port, timeout=2.0, **options).run(steps, out)
    return failed, out.getvalue()


def test_probe_passes_a_sound_server():
    with Responder(protocol=P) as server:
        failed, out = run_probe(server, ALL_STEPS, protocol=P)
        check(not failed, "probe failed against the stand-in:\n" + out)
        equal(server.cookie, 0x0123456789ABCDEF, "reservation cookie the server deciphered")
        check(server.pending_reply is not None and server.pending_reply[1], "reservation not pending as granted")
        check(("oobprobe" in server.clients.values()), "probe's player not admitted")
    with Responder(protocol=P) as server:
        failed, out = run_probe(server, ["reserve"], reserve_expect="granted")
        check(failed == ["reserve"], "a pending reservation passed for granted:\n" + out)


def test_probe_catches_faults():
    for fault, step in FAULTS:
        with Responder(protocol=P, faults=[fault]) as server:
            failed, out = run_probe(server, [step])
            check(failed == [step], "fault %s not caught by step %s:\n%s" % (fault, step, out))


def test_probe_waits_for_the_server():
    with Responder(protocol=P, inactive_for=3) as server:
        failed, out = run_probe(server, ["ping"], wait=5.0, wait_interval=0.02)
        check(not failed, "probe did not wait for the server:\n" + out)


def exchange(sock, port, packet):
    """Sends packet and returns the server's next answer (a ping fence when packet gets none)."""
    sock.sendto(packet, ("127.0.0.1", port))
    return sock.recvfrom(4096)[0]


def fake_connect(server, sock, text="connect0x00000000", **changes):
    reply = op.parse_challenge_reply(exchange(sock, server.port, op.build_challenge_request(text)))
    req = op.ConnectRequest(protocol=P, reserved=reply.type_word, challenge=reply.challenge, name="c", password="",
                            players=[[("name", "c")]], cookie=reply.cookie)
    extra = changes.pop("extra", b"")
    for key, value in changes.items():
        setattr(req, key, value)
    return exchange(sock, server.port, op.build_connect_request(req) + extra)


# (what the client does wrong, how, text of the fault)
CLIENT_FAULTS = [
    ("lower-case challenge text", lambda s, f: exchange(f, s.port, op.build_challenge_request("connect0x0000beef")),
     "upper-case hex"),
    ("a challenge never given", lambda s, f: exchange(f, s.port, op.build_challenge_request("connect0x0000BEEF")),
     "did not give"),
    ("challenge word 2 not echoed", lambda s, f: fake_connect(s, f, reserved=7), "word 2 is 7"),
    ("wrong challenge", lambda s, f: fake_connect(s, f, challenge=5), "challenge 5, the reply gave"),
    ("platform 0", lambda s, f: fake_connect(s, f, platform=0), "platform 0"),
    ("a byte too many", lambda s, f: fake_connect(s, f, extra=b"\0"), "bytes sent, its fields fill"),
    ("player record type 16", lambda s, f: fake_connect(s, f, record_types=[16]), "record types [16]"),
    ("connect without a challenge", lambda s, f: exchange(f, s.port, op.build_connect_request(op.ConnectRequest(
        protocol=P, reserved=2, challenge=1, name="c", password="", players=[[]]))), "before any challenge reply"),
]


def test_fake_server_takes_a_sound_client():
    import chan_decode as cd
    from oob_fake_server import FakeServer
    with FakeServer(protocol=P) as server:
        probe = Probe("127.0.0.1", server.port, timeout=2.0, protocol=P)
        try:
            probe.step_connect()
            sock = probe._sockets[-1]
            sock.sendto(cd.build_datagram(1, 0, True, messages=cd.messages_of(lambda w: cd.put_signonstate(w, 2, -1))),
                        ("127.0.0.1", server.port))
            check(server.done.wait(2.0), "handshake not complete:\n" + "\n".join(server.out))
        finally:
            probe.close()
        check(not server.faults_seen, "faults of a sound client: %r" % server.faults_seen)
        check(any("channel datagram sequence 1: net_SignonState" in line for line in server.out),
              "channel datagram not decoded: %r" % server.out)


def test_fake_server_finds_client_faults():
    import socket
    from oob_fake_server import FakeServer
    for what, act, text in CLIENT_FAULTS:
        with FakeServer(protocol=P) as server:
            sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            sock.bind(("127.0.0.1", 0))
            sock.settimeout(2.0)
            try:
                act(server, sock)
            finally:
                sock.close()
            check(any(text in f for f in server.faults_seen), "%s: faults %r" % (what, server.faults_seen))
            check(not server.done.is_set(), "%s: handshake counted as complete" % what)
    # A channel datagram that fails its checksum after acceptance.
    with FakeServer(protocol=P) as server:
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.bind(("127.0.0.1", 0))
        sock.settimeout(2.0)
        try:
            check(fake_connect(server, sock) == op.build_accept(), "sound connect not accepted")
            import chan_decode as cd
            bad = bytearray(cd.build_datagram(1, 0, True))
            bad[-1] ^= 1
            sock.sendto(bytes(bad), ("127.0.0.1", server.port))
            exchange(sock, server.port, op.build_ping())
        finally:
            sock.close()
        check(any("checksum" in f for f in server.faults_seen), "bad checksum: %r" % server.faults_seen)


def test_endpoints():
    equal(parse_endpoint("127.0.0.1:27015"), ("127.0.0.1", 27015), "loopback endpoint")
    equal(parse_endpoint("localhost:27016"), ("127.0.0.1", 27016), "localhost endpoint")
    for text in ("10.0.0.1:27015", "8.8.8.8:53", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000"):
        try:
            parse_endpoint(text)
        except ValueError:
            continue
        raise AssertionError("endpoint %r taken" % text)


TESTS = [test_ice_known_answers, test_bit_layout, test_packet_known_answers, test_round_trips,
         test_parsers_survive_any_bytes, test_probe_passes_a_sound_server, test_probe_catches_faults, test_probe_waits_for_the_server,
         test_fake_server_takes_a_sound_client, test_fake_server_finds_client_faults, test_endpoints]


def run():
    failed = 0
    for test in TESTS:
        try:
            test()
            print("ok: %s" % test.__name__)
        except Exception as e:  # a broken check is reported, not raised
            failed += 1
            print("FAILED: %s: %s: %s" % (test.__name__, type(e).__name__, e))
    print("oob_probe selftest: %d passed, %d failed" % (len(TESTS) - failed, failed))
    sys.stdout.flush()
    return 1 if failed else 0
