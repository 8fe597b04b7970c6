"""Builders and parsers of the connectionless packets between a client and a
game server before a network channel exists.

Every packet is the 32-bit marker -1 (FF FF FF FF), one type byte, then fields
written with the bit writer of oob_bits: little-endian, least significant bit
first, unaligned after any field that is not a whole number of bytes. A packet
written with the bit writer is sent in (bits + 7) / 8 bytes; a text packet is
the marker, the text and its zero byte.

Parsers raise WireError for anything they cannot take; replies a server sends
are checked strictly (type, fixed values, exact length), requests are read as
the server reads them (fields past the end read as zero, overflow reported).
"""
from dataclasses import dataclass, field

from oob_bits import BitReader, BitWriter
from oob_ice import IceKey

MARKER = b"\xff\xff\xff\xff"

# Type bytes.
A2A_PING = ord("i")
A2A_ACK = ord("j")
C2S_CHALLENGE = ord("q")
A2S_SERVER_CHALLENGE = ord("W")
C2S_VALIDATE_SESSION = ord("8")
C2S_CONNECT = ord("k")
C2S_RESERVE = ord("n")
S2C_CHALLENGE = ord("A")
S2C_CONNECT_REJECT = ord("9")
S2C_CONNECTION = ord("B")
S2C_RESERVE_REPLY = ord("p")

# Message type of a split-player record inside a connect request (the
# client-to-server split-player-connect message).
SPLIT_PLAYER_CONNECT = 17

# Reservation-block constants. Client and server only have to agree; the
# engine keeps them in settings with these defaults.
RESERVE_MARKER = 0x5346524D
RESERVE_KEY_WORDS = (0x3A9C5E17, 0xD46B2F81)

PAYLOAD_MIN, PAYLOAD_MAX = 8, 1024
SETTINGS_MAX = 600

# String limits of the readers (characters kept = limit - 1).
TEXT_LIMIT = 256      # challenge request text, player name, password
CONVAR_LIMIT = 260    # user-setting names and values
REASON_LIMIT = 1200   # a client reads rejection reasons up to 1200 bytes


class WireError(Exception):
    pass


def _reader(data, type_byte, what):
    data = bytes(data)
    if len(data) < 5:
        raise WireError("%s: %d bytes, too short for the marker and type" % (what, len(data)))
    if data[:4] != MARKER:
        raise WireError("%s: marker %s, expected ffffffff" % (what, data[:4].hex()))
    if type_byte is not None and data[4] != type_byte:
        raise WireError("%s: type byte 0x%02x, expected '%c'" % (what, data[4], type_byte))
    return BitReader(data, 40)


def _writer(type_byte):
    w = BitWriter()
    w.raw(MARKER)
    w.byte(type_byte)
    return w


def _exact(r, what):
    """A reply written with the bit writer ends within its last byte."""
    if r.overflowed:
        raise WireError("%s: cut short" % what)
    if r.bits_left() >= 8:
        raise WireError("%s: %d bytes too many" % (what, r.bits_left() // 8))


def starts_with_connect(text):
    return text[:7].lower() == "connect"


# --- Text packets -------------------------------------------------------------

def text_packet(type_byte, text=""):
    return MARKER + bytes([type_byte]) + text.encode("latin-1") + b"\0"


def parse_text_packet(data, type_byte, what, limit):
    r = _reader(data, type_byte, what)
    text, complete = r.string(limit)
    if r.overflowed:
        raise WireError("%s: text has no terminating zero" % what)
    if not complete:
        raise WireError("%s: text longer than %d characters" % (what, limit - 1))
    _exact(r, what)
    return text


ZEROS14 = "0" * 14


def build_ping():
    return MARKER + bytes([A2A_PING])


def build_ack():
    """The ping reply: 'j' and fourteen '0' as a text packet (20 bytes)."""
    return text_packet(A2A_ACK, ZEROS14)


def parse_ack(data):
    if parse_text_packet(data, A2A_ACK, "ping reply", TEXT_LIMIT) != ZEROS14:
        raise WireError("ping reply: text %r, expected fourteen '0'" % data[5:])


def build_accept():
    """Connection accepted: 'B' and fourteen '0' as a text packet (20 bytes)."""
    return text_packet(S2C_CONNECTION, ZEROS14)


def parse_accept(data):
    if parse_text_packet(data, S2C_CONNECTION, "connect accept", TEXT_LIMIT) != ZEROS14:
        raise WireError("connect accept: text %r, expected fourteen '0'" % data[5:])


def build_reject(reason):
    return text_packet(S2C_CONNECT_REJECT, reason)


def parse_reject(data):
    return parse_text_packet(data, S2C_CONNECT_REJECT, "connect reject", REASON_LIMIT)


# --- Challenges ---------------------------------------------------------------

def build_challenge_request(text):
    return text_packet(C2S_CHALLENGE, text)


def parse_challenge_request(data):
    """The server keeps at most 255 characters of the request text."""
    r = _reader(data, C2S_CHALLENGE, "challenge request")
    text, _ = r.string(TEXT_LIMIT)
    return text


@dataclass
class ChallengeReply:
    challenge: int
    type_word: int
    text: str
    word16: int = 1
    long64: int = 0
    byte8: int = 0
    # Present only when the request text began with "connect" (any case).
    protocol: int = None
    lobby_type: str = None
    password_required: int = None
    cookie: int = None

    @property
    def has_connect_fields(self):
        return self.protocol is not None


def build_challenge_reply(reply):
    w = _writer(S2C_CHALLENGE)
    w.long(reply.challenge)
    w.long(reply.type_word)
    w.word(reply.word16)
    w.longlong(reply.long64)
    w.byte(reply.byte8)
    w.string(reply.text)
    if reply.has_connect_fields:
        w.long(reply.protocol)
        w.string(reply.lobby_type)
        w.byte(reply.password_required)
        w.longlong(reply.cookie)
    return w.data()


def parse_challenge_reply(data):
    what = "challenge reply"
    r = _reader(data, S2C_CHALLENGE, what)
    reply = ChallengeReply(challenge=r.long(), type_word=r.long(), text="")
    reply.word16 = r.word()
    reply.long64 = r.longlong()
    reply.byte8 = r.byte()
    if r.overflowed:
        raise WireError("%s: cut short in its fixed fields" % what)
    reply.text, complete = r.string(TEXT_LIMIT)
    if r.overflowed or not complete:
        raise WireError("%s: echoed text unterminated or longer than 255 characters" % what)
    if starts_with_connect(reply.text):
        reply.protocol = r.long()
        reply.lobby_type, complete = r.string(16)
        if not complete:
            raise WireError("%s: lobby type unterminated or too long" % what)
        reply.password_required = r.byte()
        reply.cookie = r.longlong()
    _exact(r, what)
    return reply


def build_server_challenge_request():
    return MARKER + bytes([A2S_SERVER_CHALLENGE])


def build_server_challenge_reply(challenge):
    w = _writer(S2C_CHALLENGE)
    w.long(challenge)
    return w.data()


def parse_server_challenge_reply(data):
    """'W' is answered with the marker, 'A' and the challenge: exactly 9 bytes."""
    if len(data) != 9:
        raise WireError("server challenge reply: %d bytes, expected 9" % len(data))
    r = _reader(data, S2C_CHALLENGE, "server challenge reply")
    return r.long()


def build_validate_session(protocol, first, second):
    w = _writer(C2S_VALIDATE_SESSION)
    w.long(protocol)
    w.longlong(first)
    w.longlong(second)
    return w.data()


def parse_validate_session(data):
    r = _reader(data, C2S_VALIDATE_SESSION, "validate session")
    values = (r.long(), r.longlong(), r.longlong())
    if r.overflowed:
        raise WireError("validate session: cut short")
    return values


# --- Connect request ------------------------------------------------------------

@dataclass
class ConnectRequest:
    protocol: int
    reserved: int
    challenge: int
    name: str
    password: str
    # One list of (name, value) user settings per player; the first is the
    # connecting player's own.
    players: list = field(default_factory=list)
    low_violence: int = 0
    cookie: int = 0
    platform: int = 1
    record_types: list = None   # the 6-bit type of each record; 17 when None
    overflowed: bool = False    # set by the parser: the request was cut short
    flag_bit: int = None        # set by the parser: stream position of the low-violence bit


def build_connect_request(req):
    w = _writer(C2S_CONNECT)
    w.long(req.protocol)
    w.long(req.reserved)
    w.long(req.challenge)
    w.string(req.name)
    w.string(req.password)
    w.byte(len(req.players))
    for i, settings in enumerate(req.players):
        w.ubits(req.record_types[i] if req.record_types else SPLIT_PLAYER_CONNECT, 6)
        w.byte(len(settings))
        for name, value in settings:
            w.string(name)
            w.string(value)
    # From here on nothing is byte-aligned.
    w.bit(req.low_violence)
    w.longlong(req.cookie)
    w.byte(req.platform)
    return w.data()


def parse_connect_request(data):
    """Reads as the server does: short data reads as zeros and sets overflowed."""
    r = _reader(data, C2S_CONNECT, "connect request")
    protocol, reserved, challenge = r.long(), r.long(), r.long()
    name, _ = r.string(TEXT_LIMIT)
    password, _ = r.string(TEXT_LIMIT)
    req = ConnectRequest(protocol, reserved, challenge, name, password, record_types=[])
    for _ in range(r.byte()):
        req.record_types.append(r.ubits(6))
        settings = []
        for _ in range(r.byte()):
            key, _ = r.string(CONVAR_LIMIT)
            value, _ = r.string(CONVAR_LIMIT)
            settings.append((key, value))
        req.players.append(settings)
    req.flag_bit = r.pos
    req.low_violence = r.bit()
    req.cookie = r.longlong()
    req.platform = r.byte()
    req.overflowed = r.overflowed
    return req


# --- Reservations ------------------------------------------------------------------

def reservation_key(challenge, key_words=RESERVE_KEY_WORDS):
    """Eight key bytes: challenge ^ first word, then challenge ^ second word, each little-endian."""
    c = challenge & 0xFFFFFFFF
    return (c ^ key_words[0]).to_bytes(4, "little") + (c ^ key_words[1]).to_bytes(4, "little")


def build_reserve_payload(cookie, settings=b"", marker=RESERVE_MARKER):
    w = BitWriter()
    w.long(marker)
    w.longlong(cookie)
    w.long(len(settings))
    w.raw(settings)
    plain = w.data()
    return plain + b"\0" * (-len(plain) % 8)


def build_reserve_request(protocol, challenge, cookie, settings=b"", marker=RESERVE_MARKER,
                          key_words=RESERVE_KEY_WORDS, payload=None, size=None):
    """payload replaces the enciphered block and size its stated length (for bogus requests)."""
    if payload is None:
        payload = IceKey(1, reservation_key(challenge, key_words)).encrypt_blocks(
            build_reserve_payload(cookie, settings, marker))
    w = _writer(C2S_RESERVE)
    w.long(protocol)
    w.long(len(payload) if size is None else size)
    w.raw(payload)
    return w.data()


@dataclass
class ReserveRequest:
    protocol: int
    size: int
    # After deciphering; None when the size or the marker was refused.
    cookie: int = None
    settings: bytes = None
    refusal: str = None


def parse_reserve_request(data, challenge, marker=RESERVE_MARKER, key_words=RESERVE_KEY_WORDS):
    r = _reader(data, C2S_RESERVE, "reservation request")
    req = ReserveRequest(protocol=r.long(), size=r.long())
    if req.size < PAYLOAD_MIN or req.size > PAYLOAD_MAX or req.size % 8:
        req.refusal = "bogus payload size"
        return req
    block = r.raw(req.size)
    plain = IceKey(1, reservation_key(challenge, key_words)).decrypt_blocks(block)
    p = BitReader(plain)
    if p.ulong() != marker:
        req.refusal = "bogus payload data"
        return req
    req.cookie = p.longlong()
    n = p.ulong()
    if 0 < n <= SETTINGS_MAX:
        req.settings = p.raw(n)
    return req


def build_reserve_reply(protocol, granted):
    w = _writer(S2C_RESERVE_REPLY)
    w.long(protocol)
    w.bit(granted)
    return w.data()


def parse_reserve_reply(data):
    """The protocol version and one result bit, sent in exactly 10 bytes."""
    if len(data) != 10:
        raise WireError("reservation reply: %d bytes, expected 10" % len(data))
    r = _reader(data, S2C_RESERVE_REPLY, "reservation reply")
    return r.long(), r.bit()


def is_connectionless(data):
    return len(data) >= 5 and data[:4] == MARKER
