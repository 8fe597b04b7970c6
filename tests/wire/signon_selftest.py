"""Self-test of the capture decoder and the relay: a synthetic sign-on, built
with writers of the messages written here from the message tables, decoded
as it is, sent through a real relay and decoded from its capture, and then
with each of a table of faults that the decoder must report.
"""
import os
import random
import socket
import struct
import tempfile

import chan_decode as cd
import oob_packets as op
import packet_entities as pe
import signon_capture as sc
import split
from udp_relay import Relay, capture_line

# ---- message writers --------------------------------------------------------


def put_server_info(w, slot=1, classes=2):
    cd.put_type(w, 8)
    w.field(24, 16), w.field(3, 32), w.bit(0), w.bit(1), w.field(0, 32), w.field(0, 32)
    w.field(classes, 16), w.field(0x1234, 32), w.field(slot, 8), w.field(4, 8)
    w.field(struct.unpack("<I", struct.pack("<f", 0.015))[0], 32), w.field(ord("w"), 8)
    for text in (b"marrowfen", b"boxroom", b"sky", b"host"):
        w.string(text)


def put_print(w, text):
    cd.put_type(w, 16)
    w.string(text)


def put_create_string_table(w, name, texts, max_entries=64, compressed=False):
    table = cd.StringTable(name, max_entries)
    for t in texts:
        table.add(t)
    body = cd.BitWriter()
    cd.write_update(table, body, -1, False)
    data, length = body.bits, body.pos
    if compressed:
        packed = cd.compressed_payload(body.data())
        assert packed is not None
        inner = cd.BitWriter()
        inner.raw(packed)
        data, length = inner.bits, inner.pos
    cd.put_type(w, 12)
    w.string(name)
    w.field(max_entries, 16)
    w.field(len(texts), max_entries.bit_length())
    w.field(length, 20)
    w.bit(0)
    w.bit(compressed)
    w.bit(0)
    w.bits.extend(data)


def put_class_info(w, count):
    cd.put_type(w, 10)
    w.field(count, 16)
    w.bit(1)


def put_voice_init(w):
    cd.put_type(w, 14)
    w.string(b"vaudio_celt")
    w.field(5, 8)


def put_payload(w, t, head, length_bits, payload_bits):
    cd.put_type(w, t)
    for v, n in head:
        w.field(v, n)
    w.field(len(payload_bits), length_bits)
    w.bits.extend(payload_bits)


def put_packet_entities(w, name):
    nbits, data = pe.write_message(pe.sample(name), 2)
    w.bits.extend((data[i // 8] >> (i % 8)) & 1 for i in range(nbits))


def put_client_info(w):
    cd.put_type(w, 8)
    w.field(3, 32), w.field(0xBEEF, 32), w.bit(0), w.field(0, 32)
    w.string(b"player")
    for _ in range(4):
        w.bit(0)


def put_move(w, nbits):
    cd.put_type(w, 9)
    w.field(1, 4), w.field(2, 3)
    w.field(nbits, 16)
    w.bits.extend([1, 0, 1] * (nbits // 3) + [0] * (nbits % 3))


def msgs(*puts):
    return cd.messages_of(*puts)

# ---- a sign-on ----------------------------------------------------------------


def models():
    return [b"models/%08x.mdl" % (i * 2654435761 & 0xFFFFFFFF) for i in range(100)]


class Side:
    def __init__(self):
        self.seq = 0
        self.received = 0      # highest sequence received from the other side
        self.in_state = 0      # reliable state of what was received
        self.next_sub = 0


def signon(client=("127.0.0.1", 40001)):
    """[(direction, bytes)] of one client's sign-on; the large datagrams are
    sent as split pieces and one as a compressed packet."""
    c, s = Side(), Side()
    out = []

    def send(direction, reliable=None, messages=None, compress=False, split_it=False):
        me, peer = (c, s) if direction == "c2s" else (s, c)
        me.seq += 1
        sub = None
        if reliable is not None:
            block = cd.Block(reliable.data())
            sub = (me.next_sub, [(block, 0, block.fragments), None])
            me.next_sub = (me.next_sub + 1) % 8
        data = cd.build_datagram(me.seq, me.received, True, me.in_state, subchannel=sub, messages=messages)
        peer.received = me.seq
        if sub:
            peer.in_state ^= 1 << sub[0]
        if compress:
            packed = split.compress_packet(data)
            assert packed is not None
            out.append((direction, packed))
        elif split_it:
            out.extend((direction, piece) for piece in split.split_packet(data, me.seq))
        else:
            out.append((direction, data))

    out.append(("c2s", op.build_challenge_request("connect0x00000000")))
    reply = op.ChallengeReply(challenge=48879, type_word=2, text="connect0x00000000", protocol=24, lobby_type="",
                              password_required=0, cookie=0)
    out.append(("s2c", op.build_challenge_reply(reply)))
    out.append(("c2s", op.build_connect_request(op.ConnectRequest(
        protocol=24, reserved=2, challenge=48879, name="player", password="", players=[[("name", "player")]]))))
    out.append(("s2c", op.build_accept()))
    send("c2s", reliable=msgs(lambda w: cd.put_signonstate(w, 2, -1)))
    send("s2c", reliable=msgs(lambda w: put_print(w, b"\nMarrowfen\nMap: boxroom\n"), put_server_info,
                              lambda w: cd.put_tick(w, 100, 0, 0),
                              lambda w: put_create_string_table(w, b"modelprecache", models(), 1024),
                              lambda w: put_create_string_table(w, b"instancebaseline", [b"1"], 1024, False),
                              lambda w: put_create_string_table(w, b"soundprecache", models(), 1024, True),
                              lambda w: cd.put_signonstate(w, 3, 3)),
         split_it=True)
    send("c2s", reliable=msgs(put_client_info, lambda w: cd.put_signonstate(w, 3, 3)))
    send("s2c", reliable=msgs(lambda w: put_class_info(w, 2), put_voice_init,
                              lambda w: put_payload(w, 30, [(3, 9)], 20, [1, 0, 0, 0, 0, 0, 0, 0] * 400),
                              lambda w: cd.put_signonstate(w, 4, 3)), compress=True)
    send("c2s", reliable=msgs(lambda w: cd.put_signonstate(w, 4, 3)))
    send("s2c", reliable=msgs(lambda w: cd.put_tick(w, 101, 0.015, 0.001), lambda w: cd.put_signonstate(w, 5, 3)),
         messages=msgs(lambda w: put_packet_entities(w, "full_0_1_5")))
    send("c2s", messages=msgs(lambda w: cd.put_tick(w, 101, 0.015, 0), lambda w: put_move(w, 200)))
    send("s2c", messages=msgs(lambda w: cd.put_tick(w, 102, 0.015, 0.001),
                              lambda w: put_packet_entities(w, "delta_change")))
    return [(d, client, data) for d, data in out]


def lines_of(datagrams):
    return [capture_line(d, peer, data) for d, peer, data in datagrams]

# ---- checks ------------------------------------------------------------------


def decode(datagrams, expect=sc.SIGNON):
    dec = sc.decode_lines(lines_of(datagrams))
    missing = sc.missing_from(dec.events, expect)
    return dec, missing


def recompute_checksum(data):
    data = bytearray(data)
    struct.pack_into("<H", data, 9, cd.checksum(bytes(data[cd.CHECKSUM_FROM:])))
    return bytes(data)


def channel_index(datagrams, direction, k):
    """Index of the k-th plain channel datagram of a direction."""
    found = [i for i, (d, _, data) in enumerate(datagrams)
             if d == direction and struct.unpack_from("<i", data)[0] not in (-1, -2, -3)]
    return found[k]


def change(datagrams, i, fn):
    d = list(datagrams)
    direction, peer, data = d[i]
    d[i] = (direction, peer, fn(data))
    return d


def flip(data, at):
    data = bytearray(data)
    data[at] ^= 0x10
    return bytes(data)


def set_state(data, state):
    data = bytearray(data)
    data[11] = state
    return recompute_checksum(data)


def set_ack(data, ack):
    data = bytearray(data)
    struct.pack_into("<I", data, 4, ack)
    return recompute_checksum(data)


def faults(base):
    """(what, datagrams, text the report must hold)."""
    c1 = channel_index(base, "c2s", 1)
    s_last = channel_index(base, "s2c", 1)
    split_first = next(i for i, (_, _, x) in enumerate(base) if x[:4] == split.marker(split.SPLIT))
    packed = next(i for i, (_, _, x) in enumerate(base) if x[:4] == split.marker(split.COMPRESSED))
    return [
        ("a flipped payload byte", change(base, s_last, lambda x: flip(x, 20)), "checksum BAD"),
        ("a wrong reliable state", change(base, c1, lambda x: set_state(x, x[11] ^ 1)), "reliable state 0x"),
        ("an acknowledgement of the future", change(base, c1, lambda x: set_ack(x, 9)), "acknowledges 9"),
        ("a lost split piece", base[:split_first + 1] + base[split_first + 2:], "not found from: s2c svc_ServerInfo"),
        ("a damaged compressed packet", change(base, packed, lambda x: x[:-4]), "does not decode"),
        ("no acceptance", [x for x in base if not (x[0] == "s2c" and x[2][4:5] == b"B")],
         "not found from: s2c oob B"),
        ("a bad challenge reply", change(base, 1, lambda x: x + b"\0"), "challenge reply"),
        ("entity data past the datagram", change(base, s_last, lambda x: recompute_checksum(x[:-3])), "s2c"),
    ]


def through_relay(datagrams, capture_path):
    """Sends each datagram from its side through a relay, each received before the next is sent."""
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind(("127.0.0.1", 0))
    client = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    client.bind(("127.0.0.1", 0))
    received = []
    try:
        with open(capture_path, "w", encoding="ascii") as capture:
            with Relay(("127.0.0.1", 0), server.getsockname(), capture) as relay:
                for s in (server, client):
                    s.settimeout(5)
                relay_peer = None
                for direction, _, data in datagrams:
                    if direction == "c2s":
                        client.sendto(data, relay.address)
                        got, relay_peer = server.recvfrom(70000)
                    else:
                        server.sendto(data, relay_peer)
                        got, src = client.recvfrom(70000)
                        assert src == relay.address, src
                    received.append(got)
    finally:
        server.close()
        client.close()
    return received


def run():
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    # Known answers: the server information's fixed fields take 218 bits;
    # clc_Move 9, new 1, backup 2, 200 bits is 6 + 4 + 3 + 16 bits of header.
    import game_messages
    w = msgs(put_server_info)
    expect(w.pos == 6 + 218 + 8 * (10 + 8 + 4 + 5), "svc_ServerInfo of %d bits" % w.pos)
    r = cd.BitReader(w.data(), w.pos)
    r.field(6)
    name, fields, _ = game_messages.read(r, 8, "svc")
    expect(r.pos == w.pos and fields["map"] == b"boxroom" and fields["max_clients"] == 4
           and abs(fields["tick_interval"] - 0.015) < 1e-9, "svc_ServerInfo read back %r" % fields)
    move = bytes([9 | 1 << 6, 2 << 2 | (200 & 7) << 5, (200 >> 3) & 0xFF, 200 >> 11]) + bytes(25)
    r = cd.BitReader(move, 29 + 200)
    r.field(6)
    name, fields, _ = game_messages.read(r, 9, "clc")
    expect((name, fields["new"], fields["backup"], fields["length"], r.pos) == ("clc_Move", 1, 2, 200, 229),
           "clc_Move known answer %r" % fields)

    base = signon()
    dec, missing = decode(base)
    expect(not dec.failures and not missing, "the sign-on decodes: %s\n%s" % (
        "; ".join(dec.failures + missing), "\n".join(dec.lines)))
    expect("s2c svc_UpdateStringTable" not in dec.events and dec.events.count("s2c svc_CreateStringTable") == 3,
           "three string tables: %r" % dec.events)
    expect(any("split piece (packet complete)" in line for line in dec.lines), "split pieces put together")
    expect(any("compressed packet" in line for line in dec.lines), "compressed packet expanded")
    tables = [f for d, name, f in dec.messages if name == "svc_CreateStringTable"]
    expect([t.get("texts") for t in tables] == [models(), [b"1"], models()], "string table texts parsed")

    for what, datagrams, text in faults(base):
        dec, missing = decode(datagrams)
        report = "\n".join(dec.failures) + ("\nnot found from: " + ", ".join(missing) if missing else "")
        expect((dec.failures or missing) and text in report, "fault not reported: %s (%s)" % (what, report))

    # Through a real relay: every datagram arrives unchanged and the capture decodes the same.
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "capture.txt")
        try:
            received = through_relay(base, path)
            expect(received == [data for _, _, data in base], "the relay changed datagrams")
            with open(path, encoding="ascii") as f:
                lines = f.read().splitlines()
            expect(len(lines) == len(base), "%d capture lines for %d datagrams" % (len(lines), len(base)))
            dec = sc.decode_lines(lines)
            expect(not dec.failures and not sc.missing_from(dec.events, sc.SIGNON),
                   "the relay's capture decodes: %s" % "; ".join(dec.failures))
            expect(sc.run(path, expect=sc.SIGNON) == 0, "the command line passes the capture")
        except (OSError, AssertionError) as e:
            failures.append("relay: %r" % e)

    # Any bytes: a failure line, never a crash.
    rng = random.Random(4)
    for _ in range(60):
        d = list(base)
        i = rng.randrange(len(d))
        data = bytearray(d[i][2])
        for _ in range(rng.randrange(1, 5)):
            data[rng.randrange(len(data))] = rng.randrange(256)
        if rng.random() < 0.5 and len(data) > 12 and data[:4] not in (b"\xff\xff\xff\xff", split.marker(-2)):
            data = bytearray(recompute_checksum(data))
        d[i] = (d[i][0], d[i][1], bytes(data[:rng.randrange(len(data) + 1)] if rng.random() < 0.3 else data))
        try:
            sc.decode_lines(lines_of(d))
        except Exception as e:  # noqa: BLE001 - any exception is the failure
            failures.append("datagram %d as %s raised %r" % (i, bytes(data).hex(), e))
            break
    import game_messages
    for _ in range(3000):
        side = rng.choice(("svc", "clc"))
        t = rng.randrange(8, 34)
        data = bytes(rng.randrange(256) for _ in range(rng.randrange(40)))
        try:
            game_messages.read(cd.BitReader(data), t, side)
        except cd.Malformed:
            pass
        except Exception as e:  # noqa: BLE001 - any other exception is the failure
            failures.append("%s type %d of %s raised %r" % (side, t, data.hex(), e))
            break
    for bad in ("c2s 127.0.0.1:1 zz", "x2y 127.0.0.1:1 00", "c2s nohost 00", "c2s"):
        expect(sc.decode_lines([bad]).failures, "bad capture line accepted: %s" % bad)

    for what in failures:
        print("FAILED:", what)
    print("signon_capture: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return 1 if failures else 0
