#!/usr/bin/env python3
"""Network-channel datagrams, built and decoded independently of the engine.

Datagram (bit-packed, least significant bit first):
  sequence 32, acknowledgement 32, flags 8, [checksum 16, multiplayer only],
  incoming reliable state 8, [choked count 8 when flag 0x10],
  [subchannel block when flag 0x01], messages (6-bit type + fields) until
  fewer than 6 bits remain.
Flags: 0x01 subchannel block, 0x10 choked count, bits 5-7 the number of
one-bits filling the last byte; the other bits are 0.
Checksum: CRC-32 of bytes 11..end folded as (c ^ c >> 16) & 0xFFFF.
Padding: net_NOP (six zero bits) until the datagram has 16 bytes, one more
net_NOP when the last byte then holds 1 or 2 bits, then one-bits to the byte
end, so a reader never takes the fill for a message type.

Subchannel block: index 3; per stream (0 messages, 1 files) a data bit and,
when set, a form bit. Multi-block (1): start fragment 18, count 3 and, at
start 0, a header: file bit [transfer ID 32, name, demo bit], compressed bit
[uncompressed size 26], size 26. Single block (0): compressed bit
[uncompressed size 26], size 17. Then the fragment bytes (256 per fragment,
the block's last one only size % 256 when not 0), not byte-aligned.

Control messages: 0 net_NOP, 1 net_Disconnect, 2 net_File, 3
net_SplitScreenUser (no bits), 4 net_Tick, 5 net_StringCmd, 6 net_SetConVar,
7 net_SignonState. Types 8 and up depend on the direction and are only named.

String-table payloads: the entry pass of create and update messages, with
index runs, the 32-text prefix history, dictionary texts and user data.

Usage:
  chan_decode.py build-stringcmd --seq N --ack M [--mp] [--reliable] [-o FILE] TEXT
  chan_decode.py decode FILE [FILE...] [--mp] [--strict]
  chan_decode.py strings FILE --max N --entries K [--fixed-size BYTES --fixed-bits BITS]
                 [--compressed] [--dict FILE]
  chan_decode.py capture FILE [--sp] [--expect signon|LIST] [--verbose]
                 a udp_relay capture: every datagram of both directions
                 (handshake, split and compressed packets, channel datagrams
                 with their messages), checksums, reliable states, and the
                 events expected in order (signon_capture.py)
  chan_decode.py selftest

decode exits 0 for a valid datagram, 1 for a bad checksum, a malformed
datagram or one a channel would reject, 2 for a usage error. Several files
are decoded as consecutive datagrams of one channel, so fragments continue.
"""
import argparse
import random
import struct
import sys
import zlib

from wirelib import Reader, Writer, lzss_compress, lzss_decompress

FLAG_RELIABLE = 0x01
FLAG_CHOKED = 0x10
PAD_SHIFT = 5
KNOWN_FLAGS = FLAG_RELIABLE | FLAG_CHOKED | (7 << PAD_SHIFT)
MIN_DATAGRAM = 16
MAX_DATAGRAM = 96016
CHECKSUM_FROM = 11  # first byte after the checksum field

FRAGMENT = 256
SUBCHANNELS = 8
INDEX_BITS = 3
START_BITS = 18
COUNT_BITS = 3
SIZE_BITS = 26
SINGLE_SIZE_BITS = 17
MAX_MULTI_COUNT = (1 << COUNT_BITS) - 1
MAX_FILE_SIZE = (1 << SIZE_BITS) - 1
MAX_MESSAGE_BLOCK = 96000
MAX_FILE_NAME = 260
MP_PAYLOAD = 1200  # "net_maxfragments" default: 4 fragments per datagram
SP_PAYLOAD = 96000

TYPE_BITS = 6
NOP, DISCONNECT, FILE, SPLITSCREEN, TICK, STRINGCMD, SETCONVAR, SIGNONSTATE = range(8)
NAMES = ["net_NOP", "net_Disconnect", "net_File", "net_SplitScreenUser", "net_Tick", "net_StringCmd",
         "net_SetConVar", "net_SignonState"]
SERVER_NAMES = {8: "svc_ServerInfo", 9: "svc_SendTable", 10: "svc_ClassInfo", 11: "svc_SetPause",
                12: "svc_CreateStringTable", 13: "svc_UpdateStringTable", 14: "svc_VoiceInit",
                15: "svc_VoiceData", 16: "svc_Print", 17: "svc_Sounds", 18: "svc_SetView", 19: "svc_FixAngle",
                20: "svc_CrosshairAngle", 21: "svc_BSPDecal", 22: "svc_SplitScreen", 23: "svc_UserMessage",
                24: "svc_EntityMessage", 25: "svc_GameEvent", 26: "svc_PacketEntities", 27: "svc_TempEntities",
                28: "svc_Prefetch", 29: "svc_Menu", 30: "svc_GameEventList", 31: "svc_GetCvarValue",
                32: "svc_CmdKeyValues", 33: "svc_PaintmapData"}
CLIENT_NAMES = {8: "clc_ClientInfo", 9: "clc_Move", 10: "clc_VoiceData", 11: "clc_BaselineAck",
                12: "clc_ListenEvents", 13: "clc_RespondCvarValue", 14: "clc_FileCRCCheck",
                16: "clc_LoadingProgress", 17: "clc_SplitPlayerConnect", 18: "clc_CmdKeyValues"}
TEXT_LIMIT = 1024  # reason, file name and command buffers
CVAR_LIMIT = 260
MAX_PLAYER_LIST = 4160
MAX_LEVEL_NAME = 32
FRAME_TIME_SCALE = 100000


class Malformed(Exception):
    """The bytes break the format (or a rule a receiver enforces)."""


class BadChecksum(Malformed):
    pass


class Incomplete(Malformed):
    """Needs an earlier datagram of the channel to be decoded."""


class BitWriter(Writer):
    @property
    def pos(self):
        return len(self.bits)

    def string(self, text):
        for b in text:
            self.field(b, 8)
        self.field(0, 8)

    def raw(self, data):
        for b in data:
            self.field(b, 8)

    def append(self, other):
        self.bits.extend(other.bits)


class BitReader(Reader):
    def __init__(self, data, end_bits=None):
        super().__init__(data)
        self.end = len(data) * 8 if end_bits is None else end_bits

    def remaining(self):
        return self.end - self.pos

    def bit(self):
        if self.pos >= self.end:
            raise Malformed("read past the end at bit %d" % self.pos)
        return super().bit()

    def field(self, n):
        if self.pos + n > self.end:
            raise Malformed("a %d-bit field at bit %d passes the end (%d bits)" % (n, self.pos, self.end))
        return super().field(n)

    def raw(self, n):
        if n < 0 or self.pos + 8 * n > self.end:
            raise Malformed("%d bytes at bit %d pass the end (%d bits)" % (n, self.pos, self.end))
        if self.pos % 8 == 0:
            out = self.data[self.pos // 8:self.pos // 8 + n]
            self.pos += 8 * n
            return bytes(out)
        return bytes(self.field(8) for _ in range(n))

    def string(self, limit):
        """(text, fits): reads through the zero byte, keeps at most limit - 1 bytes."""
        out = bytearray()
        while True:
            b = self.field(8)
            if b == 0:
                break
            out.append(b)
        return bytes(out[:limit - 1]), len(out) <= limit - 1


def checksum(data):
    crc = zlib.crc32(data) & 0xFFFFFFFF
    return (crc ^ (crc >> 16)) & 0xFFFF


def show(text):
    return text.decode("latin-1").encode("unicode_escape").decode("ascii").replace('"', '\\"')

# ---- messages ------------------------------------------------------------


def put_type(w, t):
    w.field(t, TYPE_BITS)


def put_nop(w):
    put_type(w, NOP)


def put_disconnect(w, reason):
    put_type(w, DISCONNECT)
    w.string(reason)


def put_file(w, transfer_id, name, demo, request):
    put_type(w, FILE)
    w.field(transfer_id, 32)
    w.string(name)
    w.bit(demo)
    w.bit(request)


def put_splitscreen(w):
    put_type(w, SPLITSCREEN)  # the slot takes no bits with one split-screen player


def frame_time_units(seconds):
    return max(0, min(65535, int(seconds * FRAME_TIME_SCALE)))


def put_tick(w, tick, frame_time, deviation):
    put_type(w, TICK)
    w.field(tick & 0xFFFFFFFF, 32)
    w.field(frame_time_units(frame_time), 16)
    w.field(frame_time_units(deviation), 16)


def put_stringcmd(w, text):
    put_type(w, STRINGCMD)
    w.string(text)


def put_setconvar(w, pairs):
    assert len(pairs) <= 255
    put_type(w, SETCONVAR)
    w.field(len(pairs), 8)
    for name, value in pairs:
        w.string(name)
        w.string(value)


def put_signonstate(w, state, spawn_count, players=0, player_list=b"", level=b""):
    put_type(w, SIGNONSTATE)
    w.field(state, 8)
    w.field(spawn_count & 0xFFFFFFFF, 32)
    w.field(players & 0xFFFFFFFF, 32)
    w.field(len(player_list), 32)
    w.raw(player_list)
    level_bytes = level + b"\0" if level else b""
    w.field(len(level_bytes), 32)
    w.raw(level_bytes)


def signed32(v):
    return v - (1 << 32) if v >> 31 else v


def read_message(r, t):
    """Fields of control message type t (already read) as a dict; None for types above 7."""
    if t == NOP or t == SPLITSCREEN:
        return {"slot": 0} if t == SPLITSCREEN else {}
    if t == DISCONNECT:
        reason, fits = r.string(TEXT_LIMIT)
        return {"reason": reason, "truncated": not fits}
    if t == FILE:
        transfer_id = r.field(32)
        name, fits = r.string(TEXT_LIMIT)
        return {"transfer_id": transfer_id, "name": name, "truncated": not fits, "demo": r.bit(),
                "request": r.bit()}
    if t == TICK:
        return {"tick": signed32(r.field(32)), "frame_time": r.field(16) / FRAME_TIME_SCALE,
                "deviation": r.field(16) / FRAME_TIME_SCALE}
    if t == STRINGCMD:
        text, fits = r.string(TEXT_LIMIT)
        if not fits:
            raise Malformed("net_StringCmd text longer than %d bytes" % (TEXT_LIMIT - 1))
        return {"text": text}
    if t == SETCONVAR:
        pairs = []
        for _ in range(r.field(8)):
            name, _ = r.string(CVAR_LIMIT)
            value, _ = r.string(CVAR_LIMIT)
            pairs.append((name, value))
        return {"cvars": pairs}
    if t == SIGNONSTATE:
        state, spawn, players = r.field(8), signed32(r.field(32)), signed32(r.field(32))
        n = signed32(r.field(32))
        if not 0 <= n <= MAX_PLAYER_LIST:
            raise Malformed("net_SignonState player list length %d outside 0..%d" % (n, MAX_PLAYER_LIST))
        player_list = r.raw(n)
        n = signed32(r.field(32))
        if not 0 <= n <= MAX_LEVEL_NAME:
            raise Malformed("net_SignonState level name length %d outside 0..%d" % (n, MAX_LEVEL_NAME))
        level = r.raw(n)
        return {"state": state, "spawn_count": spawn, "players": players, "player_list": player_list,
                "level": level.split(b"\0", 1)[0]}
    return None


def describe(t, f):
    if t == DISCONNECT:
        return 'net_Disconnect "%s"%s' % (show(f["reason"]), " (truncated)" if f["truncated"] else "")
    if t == FILE:
        return 'net_File %s id %d "%s" demo %d' % ("request" if f["request"] else "denial", f["transfer_id"],
                                                   show(f["name"]), f["demo"])
    if t == TICK:
        return "net_Tick tick %d frame_time %.5f deviation %.5f" % (f["tick"], f["frame_time"], f["deviation"])
    if t == STRINGCMD:
        return 'net_StringCmd "%s"' % show(f["text"])
    if t == SETCONVAR:
        return "net_SetConVar %d cvars %s" % (
            len(f["cvars"]), " ".join('"%s"="%s"' % (show(n), show(v)) for n, v in f["cvars"]))
    if t == SIGNONSTATE:
        return 'net_SignonState state %d count %d players %d list %d bytes level "%s"' % (
            f["state"], f["spawn_count"], f["players"], len(f["player_list"]), show(f["level"]))
    return NAMES[t]


def read_messages(r, out, side=None, sink=None):
    """Reads messages until fewer than 6 bits remain.

    side ("svc" or "clc") says who sent them, so that types 8 and up are
    decoded too (game_messages); sink, when given, collects (name, fields).
    Returns (messages, finished): finished is False when a disconnect or a
    type this tool does not decode ended the walk early."""
    messages = []
    while r.remaining() >= TYPE_BITS:
        at = r.pos
        t = r.field(TYPE_BITS)
        fields = read_message(r, t)
        if fields is None and side:
            import game_messages
            got = game_messages.read(r, t, side)
            if got is not None:
                name, fields, detail = got
                messages.append((t, fields))
                out.append("message %s%s" % (name, ": " + detail if detail else ""))
                if sink is not None:
                    sink.append((name, fields))
                continue
        if fields is None:
            out.append("message type %d (%s or %s) at bit %d: fields not decoded here" % (
                t, SERVER_NAMES.get(t, "none"), CLIENT_NAMES.get(t, "none"), at))
            messages.append((t, None))
            return messages, False
        messages.append((t, fields))
        if sink is not None and t != NOP:
            sink.append((NAMES[t], fields))
        if t != NOP:
            out.append("message " + describe(t, fields))
        if t == DISCONNECT:
            out.append("channel closes: the rest of the datagram is not read")
            return messages, False
    return messages, True

# ---- file names ----------------------------------------------------------


def extension(name):
    dot = name.rfind(b".")
    return name[dot:].lower() if dot >= 0 else b""


REFUSED = (b".cfg", b".lst", b".exe", b".vbs", b".com", b".bat", b".dll", b".ini", b".log")


def may_receive(name):
    """The rule for requested and received file names."""
    if b":" in name or b".." in name:
        return False
    ext = extension(name)
    if ext == b".layout":
        return True
    return len(ext) == 4 and ext not in REFUSED

# ---- subchannel blocks ---------------------------------------------------


class Block:
    """A block queued for sending: message bytes, or a file when name is set."""

    def __init__(self, data, name=None, transfer_id=0, demo=False, compress=False):
        self.name, self.transfer_id, self.demo = name, transfer_id, demo
        self.uncompressed = len(data)
        packed = lzss_compress(data) if compress else None
        self.compressed = packed is not None and len(packed) < len(data)
        self.data = packed if self.compressed else data
        self.fragments = (len(self.data) + FRAGMENT - 1) // FRAGMENT

    def single(self, start, count):
        return self.name is None and start == 0 and count == self.fragments


def put_block(w, block, start, count):
    """One stream's share of a subchannel block (after its data bit)."""
    single = block.single(start, count)
    w.bit(not single)
    if not single:
        assert 0 < count <= MAX_MULTI_COUNT and start + count <= block.fragments
        w.field(start, START_BITS)
        w.field(count, COUNT_BITS)
    if start == 0:
        if not single:
            w.bit(block.name is not None)
            if block.name is not None:
                w.field(block.transfer_id, 32)
                w.string(block.name)
                w.bit(block.demo)
        w.bit(block.compressed)
        if block.compressed:
            w.field(block.uncompressed, SIZE_BITS)
        w.field(len(block.data), SINGLE_SIZE_BITS if single else SIZE_BITS)
    w.raw(block.data[start * FRAGMENT:(start + count) * FRAGMENT])


def put_subchannel(w, index, streams):
    """streams: per stream None or (block, start fragment, count)."""
    w.field(index, INDEX_BITS)
    for share in streams:
        w.bit(share is not None)
        if share is not None:
            put_block(w, *share)


class ReceiveBlock:
    def __init__(self):
        self.name = None
        self.transfer_id = 0
        self.demo = 0
        self.compressed = False
        self.uncompressed = 0
        self.size = 0
        self.fragments = 0
        self.acknowledged = 0
        self.runs = {}


class Channel:
    """What a receiving channel keeps between datagrams."""

    def __init__(self):
        self.incoming_sequence = 0
        self.reliable_state = 0
        self.receiving = [None, None]
        self.completed = []  # (stream, name or None, bytes)


def read_stream_share(r, chan, stream, out):
    multi = r.bit()
    start, count = (r.field(START_BITS), r.field(COUNT_BITS)) if multi else (0, 0)
    if multi and count == 0:
        raise Malformed("stream %d: multi-block run with no fragments" % stream)
    if start == 0:
        block = ReceiveBlock()
        if multi and r.bit():
            block.transfer_id = r.field(32)
            block.name, fits = r.string(MAX_FILE_NAME + 1)
            if not fits:
                raise Malformed("stream %d: file name longer than %d bytes" % (stream, MAX_FILE_NAME))
            block.demo = r.bit()
        block.compressed = bool(r.bit())
        if block.compressed:
            block.uncompressed = r.field(SIZE_BITS)
        block.size = r.field(SIZE_BITS if multi else SINGLE_SIZE_BITS)
        if block.name is None and block.size >= MAX_MESSAGE_BLOCK:
            raise Malformed("stream %d: message block of %d bytes (limit %d)" % (stream, block.size,
                                                                                 MAX_MESSAGE_BLOCK))
        if block.compressed and not (0 < block.uncompressed and (block.name is not None
                                                                 or block.uncompressed < MAX_MESSAGE_BLOCK)):
            raise Malformed("stream %d: uncompressed size %d" % (stream, block.uncompressed))
        block.fragments = (block.size + FRAGMENT - 1) // FRAGMENT
        if chan.receiving[stream] is not None:
            old = chan.receiving[stream]
            out.append("stream %d: transmission aborted at %d/%d" % (stream, old.acknowledged, old.fragments))
        chan.receiving[stream] = block
        if not multi:
            count = block.fragments
        head = "file \"%s\" id %d demo %d" % (show(block.name), block.transfer_id, block.demo) \
            if block.name is not None else "messages"
        out.append("stream %d: %s block, %s, %d bytes%s, %d fragments" % (
            stream, "multi" if multi else "single", head, block.size,
            " (compressed from %d)" % block.uncompressed if block.compressed else "", block.fragments))
    block = chan.receiving[stream]
    if block is None:
        raise Incomplete("stream %d: fragments %d+%d of a block whose first fragment was not seen" % (
            stream, start, count))
    if start + count > block.fragments:
        raise Malformed("stream %d: fragments %d+%d pass the block's %d fragments" % (
            stream, start, count, block.fragments))
    length = count * FRAGMENT
    if start + count == block.fragments and block.size % FRAGMENT:
        length -= FRAGMENT - block.size % FRAGMENT
    block.runs[start] = r.raw(length)
    block.acknowledged += count
    out.append("stream %d: fragments start %d num %d (%d bytes)" % (stream, start, count, length))


def complete_block(chan, stream, out, strict, side=None, sink=None):
    block = chan.receiving[stream]
    if block is None or block.acknowledged < block.fragments:
        return True
    if block.acknowledged > block.fragments:
        raise Malformed("receiving failed: too many fragments %d/%d" % (block.acknowledged, block.fragments))
    chan.receiving[stream] = None
    data = b"".join(block.runs[k] for k in sorted(block.runs))
    if len(data) != block.size:
        raise Malformed("stream %d: fragments overlap or leave gaps (%d of %d bytes)" % (stream, len(data),
                                                                                       block.size))
    if block.compressed:
        size, data = lzss_decompress(data, block.uncompressed)
        if size != block.uncompressed:
            raise Malformed("stream %d: compressed block does not decode to %d bytes" % (stream,
                                                                                       block.uncompressed))
    chan.completed.append((stream, block.name, data))
    out.append("stream %d: complete, %d bytes" % (stream, len(data)))
    if block.name is not None:
        out.append('file "%s" %s' % (show(block.name), "received" if may_receive(block.name)
                                     else "refused: the name may not be written"))
        return True
    _, finished = read_messages(BitReader(data), out, side, sink)
    return finished or not strict

# ---- datagrams -----------------------------------------------------------


def build_datagram(seq, ack, mp, reliable_state=0, choked=0, subchannel=None, messages=None, min_size=MIN_DATAGRAM):
    """subchannel: (index, streams) for put_subchannel; messages: a BitWriter."""
    w = BitWriter()
    w.field(seq & 0xFFFFFFFF, 32)
    w.field(ack & 0xFFFFFFFF, 32)
    w.field(0, 8)  # flags, written below
    if mp:
        w.field(0, 16)
    w.field(reliable_state, 8)
    flags = 0
    if choked > 0:
        flags |= FLAG_CHOKED
        w.field(choked, 8)
    if subchannel is not None:
        flags |= FLAG_RELIABLE
        put_subchannel(w, *subchannel)
    if messages is not None:
        w.append(messages)
    while (w.pos + 7) // 8 < min_size:
        put_nop(w)
    if w.pos % 8 in (1, 2):
        put_nop(w)  # six or seven fill bits would read as a message type
    fill = (8 - w.pos % 8) % 8
    for _ in range(fill):
        w.bit(1)
    data = bytearray(w.data())
    data[8] = flags | (fill << PAD_SHIFT)
    if mp:
        struct.pack_into("<H", data, 9, checksum(bytes(data[CHECKSUM_FROM:])))
    return bytes(data)


def decode_datagram(data, mp, chan=None, strict=False, out=None, side=None, sink=None):
    """Lines describing the datagram (appended to out); raises Malformed (or a subclass).

    side and sink as for read_messages."""
    chan = chan or Channel()
    out = [] if out is None else out
    out.append("datagram %d bytes" % len(data))
    if len(data) > MAX_DATAGRAM:
        raise Malformed("datagram of %d bytes (at most %d)" % (len(data), MAX_DATAGRAM))
    header = 12 if mp else 10
    if len(data) < header:
        raise Malformed("%d bytes cannot hold the %d-byte header" % (len(data), header))
    r = BitReader(data)
    seq, ack, flags = r.field(32), r.field(32), r.field(8)
    out.append("sequence %d" % seq)
    out.append("ack %d" % ack)
    pad = flags >> PAD_SHIFT
    out.append("flags 0x%02x%s%s pad %d" % (flags, " reliable" if flags & FLAG_RELIABLE else "",
                                            " choked" if flags & FLAG_CHOKED else "", pad))
    if flags & ~KNOWN_FLAGS & 0xFF:
        raise Malformed("unknown flag bits 0x%02x" % (flags & ~KNOWN_FLAGS & 0xFF))
    if mp:
        stated, actual = r.field(16), checksum(data[CHECKSUM_FROM:])
        if stated != actual:
            out.append("checksum BAD: stated 0x%04x, bytes give 0x%04x" % (stated, actual))
            raise BadChecksum("checksum BAD: corrupted packet %d" % seq)
        out.append("checksum ok 0x%04x" % stated)
    state = r.field(8)
    out.append("reliable state 0x%02x" % state)
    choked = r.field(8) if flags & FLAG_CHOKED else 0
    if flags & FLAG_CHOKED:
        out.append("choked %d" % choked)
    if seq <= chan.incoming_sequence:
        raise Malformed("%s packet %d at %d" % ("duplicate" if seq == chan.incoming_sequence else "out of order",
                                                seq, chan.incoming_sequence))
    dropped = seq - (chan.incoming_sequence + choked + 1)
    if dropped > 0:
        out.append("dropped %d packets before %d" % (dropped, seq))
    chan.incoming_sequence = seq
    finished = True
    if flags & FLAG_RELIABLE:
        index = r.field(INDEX_BITS)
        out.append("subchannel %d" % index)
        for stream in (0, 1):
            if r.bit():
                read_stream_share(r, chan, stream, out)
        chan.reliable_state ^= 1 << index
        for stream in (0, 1):
            finished = complete_block(chan, stream, out, strict, side, sink) and finished
    _, done = read_messages(r, out, side, sink)
    finished = finished and done
    if done:
        fill = r.remaining()
        ones = r.field(fill) if fill else 0
        if fill != pad or ones != (1 << fill) - 1:
            raise Malformed("padding BAD: %d fill bits 0x%x, flags say %d one-bits" % (fill, ones, pad))
        out.append("padding ok")
    if strict and not finished:
        raise Malformed("strict: the datagram was not decoded to its end")
    return out

# ---- string tables -------------------------------------------------------

HISTORY = 32
HISTORY_TEXT = 31
PREFIX_BITS = 5
MIN_PREFIX = 3
USER_DATA_LENGTH_BITS = 14
MAX_USER_DATA = 16384
INVALID_INDEX = 65535


def entry_key(text):
    folded = text.replace(b"/", b"\\").lower()
    return zlib.crc32(folded + b"\0") & 0xFFFFFFFF


def dictionary_bits(dictionary):
    return len(dictionary).bit_length() if dictionary else 1


class Entry:
    def __init__(self, text, data, tick, dict_index):
        self.text, self.data, self.created, self.changed, self.dict_index = text, data, tick, tick, dict_index


class StringTable:
    def __init__(self, name, max_entries, fixed_size=0, fixed_bits=0, file_names=False, dictionary=()):
        if max_entries < 1 or max_entries & (max_entries - 1) or max_entries > 32768:
            raise ValueError("maximum entries must be a power of two in 1..32768")
        if fixed_bits > 14 or fixed_size > MAX_USER_DATA:
            raise ValueError("fixed user data too large")
        self.name, self.max_entries = name, max_entries
        self.entry_bits = max_entries.bit_length() - 1
        self.fixed_size, self.fixed_bits, self.file_names = fixed_size, fixed_bits, file_names
        self.dictionary = list(dictionary)
        self.entries = []
        self.keys = {}
        self.tick = 0

    def find(self, text):
        return self.keys.get(entry_key(text), -1)

    def add(self, text, data=None):
        """Index of text, adding it when new; INVALID_INDEX when the table is full."""
        index = self.find(text)
        if index < 0:
            if len(self.entries) >= self.max_entries:
                return INVALID_INDEX
            dict_index = self.dictionary.index(text) if self.file_names and text in self.dictionary else -1
            index = len(self.entries)
            self.entries.append(Entry(text, None, self.tick, dict_index))
            self.keys[entry_key(text)] = index
        if data is not None:
            self.set_data(index, data)
        return index

    def set_data(self, index, data):
        e = self.entries[index]
        if (e.data or b"") != (data or b""):
            e.data, e.changed = (data or None), self.tick


def common_prefix(a, b):
    n = 0
    while n < min(len(a), len(b), HISTORY_TEXT) and a[n] == b[n]:
        n += 1
    return n


def push_history(history, text):
    if len(history) == HISTORY:
        history.pop(0)
    history.append(text[:HISTORY_TEXT])


def write_update(table, w, tick, use_dictionary):
    """Writes every entry changed after tick (-1: all); returns how many."""
    w.bit(use_dictionary)
    last_index, last_dict, history, count = -1, -1, [], 0
    for index, e in enumerate(table.entries):
        if e.changed <= tick:
            continue
        count += 1
        if index == last_index + 1:
            w.bit(1)
        else:
            w.bit(0)
            w.field(index, table.entry_bits)
        last_index = index
        w.bit(e.created > tick)
        if e.created > tick:
            if use_dictionary:
                w.bit(e.dict_index != -1)
            if use_dictionary and e.dict_index != -1:
                w.bit(e.dict_index == last_dict + 1)
                if e.dict_index != last_dict + 1:
                    w.field(e.dict_index, dictionary_bits(table.dictionary))
                last_dict = e.dict_index
            else:
                best, best_len = 0, 0
                for slot, old in enumerate(history):
                    n = common_prefix(old, e.text)
                    if n > best_len:
                        best, best_len = slot, n
                w.bit(best_len >= MIN_PREFIX)
                if best_len >= MIN_PREFIX:
                    w.field(best, PREFIX_BITS)
                    w.field(best_len, PREFIX_BITS)
                    w.string(e.text[best_len:])
                else:
                    w.string(e.text)
        w.bit(bool(e.data))
        if e.data:
            if table.fixed_size:
                data = e.data.ljust(table.fixed_size, b"\0")
                w.field(int.from_bytes(data, "little") & ((1 << table.fixed_bits) - 1), table.fixed_bits)
            else:
                assert len(e.data) < MAX_USER_DATA
                w.field(len(e.data), USER_DATA_LENGTH_BITS)
                w.raw(e.data)
        push_history(history, e.text)
    return count


def parse_update(r, table, entries, out):
    """Applies entries entries to table, as a receiving client does."""
    use_dictionary = r.bit()
    last_index, last_dict, history = -1, -1, []
    for _ in range(entries):
        index = last_index + 1 if r.bit() else r.field(table.entry_bits)
        if index < 0 or index >= table.max_entries:
            raise Malformed("bogus string index %d for table %s" % (index, table.name))
        last_index = index
        text = None
        if r.bit():
            if use_dictionary and r.bit():
                last_dict = last_dict + 1 if r.bit() else r.field(dictionary_bits(table.dictionary))
                text = table.dictionary[last_dict] if last_dict < len(table.dictionary) else b""
            elif r.bit():
                slot, length = r.field(PREFIX_BITS), r.field(PREFIX_BITS)
                if slot >= len(history) or length > len(history[slot]):
                    raise Malformed("prefix of %d characters from history slot %d (%d held)" % (
                        length, slot, len(history)))
                rest, fits = r.string(TEXT_LIMIT)
                text = history[slot][:length] + rest
                if not fits or len(text) >= TEXT_LIMIT:
                    raise Malformed("entry text longer than %d bytes" % (TEXT_LIMIT - 1))
            else:
                text, fits = r.string(TEXT_LIMIT)
                if not fits:
                    raise Malformed("entry text longer than %d bytes" % (TEXT_LIMIT - 1))
        data = None
        if r.bit():
            if table.fixed_size:
                value = r.field(table.fixed_bits)
                data = value.to_bytes(table.fixed_size, "little")
            else:
                data = r.raw(r.field(USER_DATA_LENGTH_BITS))
        if index < len(table.entries):
            table.set_data(index, data)
            text = table.entries[index].text
            out.append("entry %d \"%s\" data %s" % (index, show(text), data.hex() if data else "-"))
        else:
            if text is None:
                out.append("entry %d arrived without text: added as the empty text" % index)
                text = b""
            got = table.add(text, data)
            if got != index:
                out.append("entry %d \"%s\" became index %d" % (index, show(text), got))
            out.append("entry %d \"%s\" data %s (new)" % (index, show(text), data.hex() if data else "-"))
        push_history(history, text)
    return r.pos


def compressed_payload(payload):
    """The create message's compressed form: sizes (32 bits each) and the container; None if it does not pay."""
    packed = lzss_compress(payload)
    if packed is None or len(packed) > len(payload):
        return None
    return struct.pack("<II", len(payload), len(packed)) + packed


def unpack_payload(data):
    if len(data) < 8:
        raise Malformed("compressed string table payload without its sizes")
    size, packed_size = struct.unpack_from("<II", data)
    if packed_size > len(data) - 8 or size > 2 * MAX_MESSAGE_BLOCK:
        raise Malformed("compressed string table sizes %d/%d do not fit %d bytes" % (size, packed_size, len(data)))
    got, payload = lzss_decompress(data[8:8 + packed_size], size)
    if got != size or size == 0:
        raise Malformed("compressed string table payload does not decode to %d bytes" % size)
    return payload

# ---- self-test -----------------------------------------------------------


class Check:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        if not ok:
            self.failures.append(what)

    def raises(self, kind, fn, what):
        try:
            fn()
        except kind:
            return
        except Exception as e:  # noqa: BLE001 - any other exception is the failure
            self.failures.append("%s: raised %r" % (what, e))
            return
        self.failures.append("%s: accepted" % what)


def messages_of(*puts):
    w = BitWriter()
    for put in puts:
        put(w)
    return w


def decoded_messages(data):
    r = BitReader(data)
    msgs, _ = read_messages(r, [])
    return [(t, f) for t, f in msgs if t != NOP]


def test_header_golden(c):
    # Hand-assembled: type 5 = 101000, 'h' 0x68, 'i' 0x69 and the zero byte
    # follow the 10-byte header; 110 bits grow by three net_NOPs to 128.
    sp = build_datagram(1, 0, False, messages=messages_of(lambda w: put_stringcmd(w, b"hi")))
    c.expect(sp == bytes.fromhex("0100000000000000 0000 055a1a000000"), "single-player golden %s" % sp.hex())
    # 118 bits -> one net_NOP -> 124: four one-bits, flags 4 << 5.
    sp = build_datagram(1, 0, False, messages=messages_of(lambda w: put_stringcmd(w, b"hi!")))
    c.expect(sp == bytes.fromhex("0100000000000000 8000 055a5a0800f0"), "fill golden %s" % sp.hex())
    # Multiplayer: 126 bits, two fill bits; the checksum covers bytes 11..15.
    mp = build_datagram(7, 5, True, reliable_state=0x81,
                        messages=messages_of(lambda w: put_stringcmd(w, b"hi")))
    body = bytes.fromhex("81055a1ac0")
    c.expect(mp[:9] == bytes.fromhex("070000000500000040") and mp[11:] == body,
             "multiplayer golden %s" % mp.hex())
    crc = zlib.crc32(body)
    c.expect(mp[9:11] == struct.pack("<H", (crc ^ (crc >> 16)) & 0xFFFF), "checksum bytes %s" % mp[9:11].hex())
    c.expect(checksum(b"123456789") == 0xCBF4 ^ 0x3926, "fold of the CRC-32 check value 0xCBF43926")
    lines = decode_datagram(mp, True)
    c.expect("checksum ok 0x%04x" % checksum(body) in lines and "reliable state 0x81" in lines
             and 'message net_StringCmd "hi"' in lines and "padding ok" in lines, "decode %r" % lines)
    # Choked count after the reliable state.
    ch = build_datagram(9, 8, False, choked=2)
    c.expect(ch[8] & FLAG_CHOKED and ch[9:11] == b"\0\2", "choked header %s" % ch.hex())
    c.expect("choked 2" in decode_datagram(ch, False), "choked decode")


def test_corruption(c):
    good = build_datagram(3, 2, True, messages=messages_of(lambda w: put_stringcmd(w, b"status"),
                                                           lambda w: put_tick(w, 77, 0.015, 0.001)))
    decode_datagram(good, True)
    for i in range(9, len(good)):
        bad = bytearray(good)
        bad[i] ^= 0x20
        c.raises(BadChecksum, lambda: decode_datagram(bytes(bad), True), "byte %d flipped" % i)
    c.raises(BadChecksum, lambda: decode_datagram(good + b"\0", True), "a byte appended")
    # Single-player datagrams have no checksum: the same bytes read differently.
    bad = bytearray(build_datagram(3, 2, False))
    bad[8] |= 0x04
    c.raises(Malformed, lambda: decode_datagram(bytes(bad), False), "unknown flag bit")
    bad = bytearray(build_datagram(3, 2, False, messages=messages_of(lambda w: put_stringcmd(w, b"hi!"))))
    bad[8] = 0x60
    c.raises(Malformed, lambda: decode_datagram(bytes(bad), False), "fill count disagrees")
    c.raises(Malformed, lambda: decode_datagram(good[:11], True), "short header")


def test_padding(c):
    # Every residue of the bits before the fill, from whole messages only: a
    # command (6 mod 8), k net_NOPs (6k) and a later multi-block fragment run
    # (27 bits of header). Never six or more fill bits; the fill matches the flags.
    f = Block(bytes(range(256)) * 3, name=b"a.wav")
    residues = set()
    for k in range(4):
        for later in (False, True):
            chan = Channel()
            decode_datagram(build_datagram(1, 0, False, subchannel=(0, [None, (f, 0, 1)])), False, chan)
            sub = (1, [None, (f, 1, 1)]) if later else None
            w = messages_of(*([lambda w: put_stringcmd(w, b"x" * 20)] + [put_nop] * k))
            bits = BitWriter()
            if sub:
                put_subchannel(bits, *sub)
            before = 80 + bits.pos + w.pos
            residues.add(before % 8)
            data = build_datagram(2, 1, False, subchannel=sub, messages=w)
            pad = data[8] >> PAD_SHIFT
            nop = 6 if before % 8 in (1, 2) else 0
            c.expect(len(data) * 8 == before + nop + pad and pad <= 5, "pad %d after %d bits" % (pad, before))
            c.expect(data[-1] >> (8 - pad) == (1 << pad) - 1, "one-bits fill %s" % data.hex())
            c.expect("padding ok" in decode_datagram(data, False, chan), "decode after %d bits" % before)
    c.expect(residues == set(range(8)), "residues covered %r" % residues)
    # Short datagrams grow to 16 bytes with net_NOPs.
    c.expect(len(build_datagram(1, 0, False)) == MIN_DATAGRAM and len(build_datagram(1, 0, True)) == MIN_DATAGRAM,
             "minimum size")


def test_control_messages(c):
    w = messages_of(lambda w: put_tick(w, -5, 0.7, -0.1), lambda w: put_tick(w, 1 << 20, 0.0123456, 0.65535),
                    put_splitscreen,
                    lambda w: put_setconvar(w, [(b"sv_cheats", b"0"), (b"name", b"a b")]),
                    lambda w: put_signonstate(w, 6, 3, level=b"c1a0"),
                    lambda w: put_file(w, 12, b"maps/x.bsp", 1, 1), lambda w: put_stringcmd(w, b"x" * 1023),
                    lambda w: put_disconnect(w, b"bye"))
    got = decoded_messages(w.data())
    c.expect([t for t, _ in got] == [TICK, TICK, SPLITSCREEN, SETCONVAR, SIGNONSTATE, FILE, STRINGCMD, DISCONNECT],
             "types %r" % [t for t, _ in got])
    if len(got) == 8:
        c.expect(got[0][1] == {"tick": -5, "frame_time": 0.65535, "deviation": 0.0}, "tick clamps %r" % got[0][1])
        c.expect(got[1][1]["tick"] == 1 << 20 and got[1][1]["frame_time"] == 1234 / FRAME_TIME_SCALE,
                 "tick truncates %r" % got[1][1])
        c.expect(got[3][1]["cvars"] == [(b"sv_cheats", b"0"), (b"name", b"a b")], "cvars %r" % got[3][1])
        c.expect(got[4][1]["state"] == 6 and got[4][1]["spawn_count"] == 3 and got[4][1]["level"] == b"c1a0",
                 "signon %r" % got[4][1])
        c.expect(got[5][1]["transfer_id"] == 12 and got[5][1]["name"] == b"maps/x.bsp" and got[5][1]["request"],
                 "file %r" % got[5][1])
        c.expect(len(got[6][1]["text"]) == 1023 and got[7][1]["reason"] == b"bye", "text limits")
    c.expect(messages_of(put_splitscreen).pos == TYPE_BITS, "net_SplitScreenUser carries no slot bits")
    c.expect(messages_of(lambda w: put_tick(w, 0, 0, 0)).pos == TYPE_BITS + 64, "net_Tick is 64 bits")
    c.raises(Malformed, lambda: decoded_messages(messages_of(lambda w: put_stringcmd(w, b"x" * 1024)).data()),
             "1024-byte command")
    over = messages_of(lambda w: put_signonstate(w, 3, 1, level=b"m" * 32))
    c.raises(Malformed, lambda: decoded_messages(over.data()), "level name length 33")
    fits = decoded_messages(messages_of(lambda w: put_signonstate(w, 3, 1, level=b"m" * 31)).data())
    c.expect(fits and fits[0][1]["level"] == b"m" * 31, "level name length 32")
    big = messages_of(lambda w: put_signonstate(w, 3, 1, player_list=b"\1" * (MAX_PLAYER_LIST + 1)))
    c.raises(Malformed, lambda: decoded_messages(big.data()), "player list of 4161 bytes")
    cut = messages_of(lambda w: put_stringcmd(w, b"status")).data()[:4]
    c.raises(Malformed, lambda: decoded_messages(cut), "unterminated command")
    # A type this tool does not know ends the walk without judging the rest.
    w = messages_of(lambda w: put_type(w, 11), lambda w: w.field(0x3FFFF, 18))
    lines = decode_datagram(build_datagram(2, 1, False, messages=w), False)
    c.expect(any("svc_SetPause or clc_BaselineAck" in s for s in lines) and "padding ok" not in lines,
             "unknown type %r" % lines)
    c.raises(Malformed, lambda: decode_datagram(build_datagram(2, 1, False, messages=w), False, strict=True),
             "strict mode on an unknown type")


def reliable_commands(size):
    w = BitWriter()
    k = 0
    while (w.pos + 7) // 8 < size - 12:
        put_stringcmd(w, b"cmd %05d" % k)
        k += 1
    while (w.pos + 7) // 8 < size:
        put_nop(w)
    return w.data()[:size], k


def test_single_block(c):
    data, commands = reliable_commands(1000)
    block = Block(data)
    c.expect(block.fragments == 4, "1000 bytes make %d fragments" % block.fragments)
    dgram = build_datagram(10, 9, True, subchannel=(5, [(block, 0, 4), None]),
                           messages=messages_of(lambda w: put_tick(w, 3, 0, 0)))
    # Header bits: index 101, data 1, form 0, compressed 0, size 1000 in 17 bits.
    r = BitReader(dgram)
    r.pos = 96
    c.expect(dgram[8] & FLAG_RELIABLE and [r.field(3), r.bit(), r.bit(), r.bit(), r.field(17)] == [5, 1, 0, 0, 1000],
             "single-block header bits")
    c.expect(r.raw(1000) == data and r.bit() == 0, "block bytes then stream 1 without data")
    chan = Channel()
    lines = decode_datagram(dgram, True, chan)
    got = [s for s in lines if s.startswith("message net_StringCmd")]
    c.expect(len(got) == commands and got[-1] == 'message net_StringCmd "cmd %05d"' % (commands - 1)
             and "message net_Tick tick 3 frame_time 0.00000 deviation 0.00000" in lines and "padding ok" in lines,
             "single block decode %r" % lines[:12])
    c.expect(chan.reliable_state == 1 << 5, "reliable state flipped for subchannel 5")
    # Compressed: the 26-bit uncompressed size sits before the 17-bit size.
    text = messages_of(*[lambda w, i=i: put_stringcmd(w, b"say hello world %d" % (i % 3))
                         for i in range(60)]).data()
    packed = Block(text, compress=True)
    c.expect(packed.compressed and len(packed.data) < len(text), "commands compress")
    dgram = build_datagram(11, 9, True, subchannel=(0, [(packed, 0, packed.fragments), None]))
    lines = decode_datagram(dgram, True)
    c.expect(lines.count('message net_StringCmd "say hello world 2"') == 20, "compressed block decodes")
    bad = bytearray(packed.data)
    bad[8:12] = b"\xff\xff\xff\xff"
    packed.data = bytes(bad)
    c.raises(Malformed, lambda: decode_datagram(build_datagram(12, 9, True, subchannel=(
        0, [(packed, 0, packed.fragments), None])), True), "broken compressed block")


def test_multi_block(c):
    content = bytes((i * 31 + 7) & 255 for i in range(3000))
    f = Block(content, name=b"maps/test.bsp", transfer_id=44, demo=False)
    c.expect(f.fragments == 12, "3000-byte file makes 12 fragments")
    dgrams = [build_datagram(20 + k, 3, True, subchannel=(k % 8, [None, (f, k, 1)])) for k in range(12)]
    r = BitReader(dgrams[0])
    r.pos = 96
    head = [r.field(3), r.bit(), r.bit(), r.bit(), r.field(18), r.field(3), r.bit(), r.field(32)]
    c.expect(head == [0, 0, 1, 1, 0, 1, 1, 44], "multi-block header %r" % head)
    c.expect(r.string(261) == (b"maps/test.bsp", True) and [r.bit(), r.bit(), r.field(26)] == [0, 0, 3000],
             "file header name, demo, compressed, size")
    r = BitReader(dgrams[1])
    r.pos = 96
    c.expect([r.field(3), r.bit(), r.bit(), r.bit(), r.field(18), r.field(3)] == [1, 0, 1, 1, 1, 1]
             and r.raw(256) == content[256:512], "later fragment has no header")
    # The last fragment carries 3000 % 256 bytes.
    c.expect(len(dgrams[11]) == 12 + (3 + 2 + 21 + 184 * 8 + 7) // 8, "last fragment length %d" % len(dgrams[11]))
    chan = Channel()
    c.raises(Incomplete, lambda: decode_datagram(dgrams[1], True, chan), "fragment before the header")
    chan = Channel()
    lines = []
    for d in dgrams:
        lines += decode_datagram(d, True, chan)
    c.expect(chan.completed == [(1, b"maps/test.bsp", content)] and 'file "maps/test.bsp" received' in lines,
             "file reassembled")
    # Message data over 4 fragments: 7-fragment runs are not needed, 4 + 4 go
    # in multi-block form with the header only at start 0.
    data, commands = reliable_commands(2000)
    block = Block(data)
    chan = Channel()
    lines = decode_datagram(build_datagram(1, 0, True, subchannel=(2, [(block, 0, 4), None])), True, chan)
    c.expect(not chan.completed and "stream 0: multi block, messages, 2000 bytes, 8 fragments" in lines,
             "first half %r" % lines)
    lines = decode_datagram(build_datagram(2, 0, True, subchannel=(3, [(block, 4, 4), None])), True, chan)
    c.expect(len(chan.completed) == 1 and chan.completed[0][2] == data and "stream 0: fragments start 4 num 4 "
             "(976 bytes)" in lines, "second half %r" % lines[:8])
    c.expect(sum(s.startswith("message net_StringCmd") for s in lines) == commands, "reliable messages decoded")
    c.expect(chan.reliable_state == (1 << 2) | (1 << 3), "two subchannels flipped")
    # Fragments beyond the announced count.
    chan = Channel()
    decode_datagram(build_datagram(1, 0, True, subchannel=(0, [(block, 0, 4), None])), True, chan)
    w = BitWriter()
    w.field(1, 3)
    w.bit(1)
    w.bit(1)
    w.field(6, 18)
    w.field(3, 3)
    w.raw(bytes(3 * 256 - (256 - 2000 % 256)))  # what a reader taking 6..8 as the last run would read
    over = build_datagram(2, 0, False, messages=w)
    over = over[:8] + bytes([over[8] | FLAG_RELIABLE]) + over[9:]
    try:
        decode_datagram(over, False, chan)
        c.failures.append("fragments past the block: accepted")
    except Malformed as e:
        c.expect("pass the block's 8 fragments" in str(e), "fragments past the block: %s" % e)
    names = [(b"maps/a.bsp", True), (b"sound/x.wav", True), (b"cfg/autoexec.cfg", False), (b"../x.bsp", False),
             (b"c:x.wav", False), (b"a.layout", True), (b"noext", False), (b"x.mdl.CFG", False), (b"x.vtf", True)]
    c.expect([may_receive(n) for n, _ in names] == [ok for _, ok in names], "file-name rule")
    # A received file whose name may not be written.
    evil = Block(b"x" * 10, name=b"../../autoexec.cfg", transfer_id=1)
    lines = decode_datagram(build_datagram(1, 0, True, subchannel=(0, [None, (evil, 0, 1)])), True)
    c.expect('file "../../autoexec.cfg" refused: the name may not be written' in lines, "refused name %r" % lines)


def test_sequences(c):
    chan = Channel()
    decode_datagram(build_datagram(5, 0, False), False, chan)
    lines = decode_datagram(build_datagram(9, 0, False, choked=2), False, chan)
    c.expect("dropped 1 packets before 9" in lines, "drop count %r" % lines)
    c.raises(Malformed, lambda: decode_datagram(build_datagram(9, 0, False), False, chan), "duplicate")
    c.raises(Malformed, lambda: decode_datagram(build_datagram(8, 0, False), False, chan), "out of order")


def table_with(texts, max_entries=64, **kw):
    t = StringTable("t", max_entries, **kw)
    for text in texts:
        t.add(text)
    return t


def test_string_tables(c):
    src = table_with([b"a", b"b", b"c"], max_entries=64)
    src.tick = 5
    src.add(b"models/props/table.mdl")
    src.add(b"models/props/chair.mdl", b"\1\2\3")
    src.entries[0].changed = 3
    w = BitWriter()
    # Ticks: entries 0-2 created at 0, entries 3-4 at 5; entry 1 unchanged.
    c.expect(write_update(src, w, -1, False) == 5, "full pass writes all")
    w = BitWriter()
    c.expect(write_update(src, w, 0, False) == 3, "update writes the changed ones")
    r = BitReader(w.data())
    # D, entry 0: run bit, no text (created at 0), no data.
    c.expect([r.bit(), r.bit(), r.bit(), r.bit()] == [0, 1, 0, 0], "entry 0 of the update")
    # Entry 3 after entry 0: clear run bit and 6 index bits.
    c.expect([r.bit(), r.field(6), r.bit(), r.bit()] == [0, 3, 1, 0] and r.string(1024) == (
        b"models/props/table.mdl", True) and r.bit() == 0, "entry 3 written whole")
    # Entry 4: run bit, text, prefix of slot 1 (entry 3), 13 characters, "chair.mdl".
    c.expect([r.bit(), r.bit(), r.bit(), r.field(5), r.field(5)] == [1, 1, 1, 1, 13]
             and r.string(1024) == (b"chair.mdl", True), "prefix reference")
    c.expect([r.bit(), r.field(14), r.raw(3)] == [1, 3, b"\1\2\3"], "variable user data")
    # The pass decodes into an empty table as the sender's.
    w = BitWriter()
    write_update(src, w, -1, False)
    dst = StringTable("t", 64)
    parse_update(BitReader(w.data()), dst, 5, [])
    c.expect([e.text for e in dst.entries] == [e.text for e in src.entries]
             and dst.entries[4].data == b"\1\2\3", "round trip")
    # Two shared characters: written whole; 31 characters at most.
    long_a, long_b = b"x" * 40 + b"a", b"x" * 40 + b"b"
    t = table_with([b"abcdef", b"abzzzz", long_a, long_b])
    w = BitWriter()
    write_update(t, w, -1, False)
    r = BitReader(w.data())
    r.bit()
    c.expect([r.bit(), r.bit(), r.bit(), r.string(1024)[0], r.bit()] == [1, 1, 0, b"abcdef", 0], "first text whole")
    c.expect([r.bit(), r.bit(), r.bit()] == [1, 1, 0] and r.string(1024)[0] == b"abzzzz", "two characters: whole")
    r.bit()
    c.expect([r.bit(), r.bit(), r.bit(), r.string(1024)[0], r.bit()] == [1, 1, 0, long_a, 0], "long text whole")
    c.expect([r.bit(), r.bit(), r.bit(), r.field(5), r.field(5)] == [1, 1, 1, 2, 31]
             and r.string(1024)[0] == b"x" * 9 + b"b", "prefix capped at 31")
    dst = StringTable("t", 64)
    parse_update(BitReader(w.data()), dst, 4, [])
    c.expect([e.text for e in dst.entries] == [b"abcdef", b"abzzzz", long_a, long_b], "long texts round trip")
    # Equal prefixes: the earliest slot wins.
    t = table_with([b"sound/a.wav", b"sound/b.wav", b"sound/c.wav"])
    w = BitWriter()
    write_update(t, w, -1, False)
    r = BitReader(w.data())
    r.pos = 1 + 3 + 8 * 12 + 1 + 3
    c.expect([r.field(5), r.field(5)] == [0, 6] and r.string(1024)[0] == b"b.wav", "tie keeps the oldest slot")
    r.pos += 1 + 3
    c.expect([r.field(5), r.field(5)] == [0, 6] and r.string(1024)[0] == b"c.wav", "tie among three")
    # Dictionary texts 7, 8, 9: 2 bits + width, then 2 bits each.
    words = [b"w%d" % i for i in range(12)]
    t = table_with([words[7], words[8], words[9]], file_names=True, dictionary=words)
    w = BitWriter()
    write_update(t, w, -1, True)
    width = dictionary_bits(words)
    c.expect(width == 4 and w.pos == 1 + (1 + 1 + 2 + width + 1) + 2 * (1 + 1 + 2 + 1), "dictionary bits %d" % w.pos)
    dst = StringTable("t", 64, file_names=True, dictionary=words)
    parse_update(BitReader(w.data()), dst, 3, [])
    c.expect([e.text for e in dst.entries] == words[7:10], "dictionary texts decode")
    # Fixed-size data: exactly the size bits.
    t = table_with([], fixed_size=2, fixed_bits=10)
    t.add(b"p", b"\xff\x07")
    w = BitWriter()
    write_update(t, w, -1, False)
    c.expect(w.pos == 1 + 1 + 1 + 1 + 16 + 1 + 10, "fixed data bits %d" % w.pos)
    dst = StringTable("t", 64, fixed_size=2, fixed_bits=10)
    parse_update(BitReader(w.data()), dst, 1, [])
    c.expect(dst.entries[0].data == b"\xff\x03", "fixed data keeps 10 bits")
    # An update naming an existing entry keeps its text and takes the data.
    dst = table_with([b"old"])
    w = BitWriter()
    w.bit(0)
    w.bit(1)
    w.bit(1)
    w.bit(0)
    w.string(b"new")
    w.bit(1)
    w.field(1, 14)
    w.raw(b"\x09")
    parse_update(BitReader(w.data()), dst, 1, [])
    c.expect(dst.entries[0].text == b"old" and dst.entries[0].data == b"\x09" and len(dst.entries) == 1,
             "existing entry")
    # Malformed passes.
    w = BitWriter()
    w.bit(0)
    w.bit(0)
    w.field(200, 8)
    c.raises(Malformed, lambda: parse_update(BitReader(w.data()), StringTable("t", 128), 1, []), "bogus index")
    w = BitWriter()
    w.bit(0)
    w.bit(1)
    w.bit(1)
    w.bit(1)
    w.field(0, 5)
    w.field(3, 5)
    w.string(b"x")
    c.raises(Malformed, lambda: parse_update(BitReader(w.data()), StringTable("t", 8), 1, []), "empty history slot")
    # Compressed create payload.
    t = table_with([b"models/props/thing%03d.mdl" % i for i in range(200)], max_entries=256)
    w = BitWriter()
    write_update(t, w, -1, False)
    payload = w.data()
    packed = compressed_payload(payload)
    c.expect(packed is not None and len(packed) < len(payload), "payload compresses")
    dst = StringTable("t", 256)
    parse_update(BitReader(unpack_payload(packed)), dst, 200, [])
    c.expect([e.text for e in dst.entries] == [e.text for e in t.entries], "compressed payload round trip")
    c.raises(Malformed, lambda: unpack_payload(packed[:-5]), "cut compressed payload")
    c.expect(table_with([b"models/foo.mdl", b"Models\\Foo.mdl"]).entries[-1].text == b"models/foo.mdl",
             "case and slash fold to one entry")


def test_survives_any_bytes(c):
    rng = random.Random(1234)
    data, _ = reliable_commands(700)
    samples = [build_datagram(1, 0, mp, subchannel=(1, [(Block(data), 0, 3), None]),
                              messages=messages_of(lambda w: put_signonstate(w, 2, 1)))
               for mp in (False, True)]
    for _ in range(400):
        mp = rng.random() < 0.5
        base = bytearray(samples[mp])
        kind = rng.randrange(3)
        if kind == 0:
            base = base[:rng.randrange(len(base))]
        elif kind == 1:
            for _ in range(rng.randrange(1, 4)):
                base[rng.randrange(len(base))] = rng.randrange(256)
            if mp and len(base) > CHECKSUM_FROM:
                struct.pack_into("<H", base, 9, checksum(bytes(base[CHECKSUM_FROM:])))
        else:
            base = bytearray(rng.randrange(256) for _ in range(rng.randrange(40)))
        try:
            decode_datagram(bytes(base), mp, strict=rng.random() < 0.5)
        except Malformed:
            pass
        except Exception as e:  # noqa: BLE001
            c.failures.append("random bytes %s raised %r" % (bytes(base).hex(), e))
            return
        table = StringTable("t", 1 << rng.randrange(16), fixed_size=rng.choice((0, 2)), fixed_bits=9)
        try:
            parse_update(BitReader(bytes(base[12:])), table, rng.randrange(1, 20), [])
        except Malformed:
            pass
        except Exception as e:  # noqa: BLE001
            c.failures.append("random string-table bytes %s raised %r" % (bytes(base[12:]).hex(), e))
            return


def selftest():
    c = Check()
    for test in (test_header_golden, test_corruption, test_padding, test_control_messages, test_single_block,
                 test_multi_block, test_sequences, test_string_tables, test_survives_any_bytes):
        before = len(c.failures)
        try:
            test(c)
        except Exception as e:  # noqa: BLE001 - a crash is one more failure
            c.failures.append("%s crashed: %r" % (test.__name__, e))
        if len(c.failures) > before:
            print("%s: %d failures" % (test.__name__, len(c.failures) - before))
    for what in c.failures:
        print("FAILED:", what)
    print("chan_decode: %s" % ("ok" if not c.failures else "%d failures" % len(c.failures)))
    return 1 if c.failures else 0

# ---- command line --------------------------------------------------------


def main(argv):
    p = argparse.ArgumentParser(description="Build and decode network-channel datagrams.")
    sub = p.add_subparsers(dest="command", required=True)
    b = sub.add_parser("build-stringcmd", help="a datagram carrying one net_StringCmd")
    b.add_argument("--seq", type=int, required=True)
    b.add_argument("--ack", type=int, required=True)
    b.add_argument("--mp", action="store_true", help="multiplayer: with the checksum")
    b.add_argument("--reliable", action="store_true", help="send it as a single-block subchannel (index 0)")
    b.add_argument("--state", type=int, default=0, help="incoming reliable state byte")
    b.add_argument("--choked", type=int, default=0)
    b.add_argument("-o", "--output", help="file to write (default: standard output)")
    b.add_argument("text")
    d = sub.add_parser("decode", help="print the fields of datagrams of one channel")
    d.add_argument("files", nargs="+")
    d.add_argument("--mp", action="store_true")
    d.add_argument("--strict", action="store_true", help="fail unless every message was decoded")
    s = sub.add_parser("strings", help="decode a string-table entry pass")
    s.add_argument("file")
    s.add_argument("--max", type=int, required=True, help="maximum entries (a power of two)")
    s.add_argument("--entries", type=int, required=True)
    s.add_argument("--fixed-size", type=int, default=0)
    s.add_argument("--fixed-bits", type=int, default=0)
    s.add_argument("--compressed", action="store_true", help="the create message's compressed form")
    s.add_argument("--dict", help="dictionary strings, one a line")
    sub.add_parser("selftest")
    cap = sub.add_parser("capture", help="decode a udp_relay capture and check a sign-on (signon_capture)")
    cap.add_argument("file")
    cap.add_argument("--sp", action="store_true", help="single-player channel datagrams (no checksum)")
    cap.add_argument("--expect", help="'signon' or a comma-separated list of events that must occur in order")
    cap.add_argument("--verbose", action="store_true")
    args = p.parse_args(argv)

    if args.command == "capture":
        import signon_capture
        return signon_capture.run(args.file, not args.sp, signon_capture.expectation(args.expect), args.verbose)

    if args.command == "selftest":
        return selftest()
    if args.command == "build-stringcmd":
        if not (0 <= args.seq < 1 << 32 and 0 <= args.ack < 1 << 32 and 0 <= args.state < 256
                and 0 <= args.choked < 256):
            p.error("a header field is out of range")
        text = args.text.encode("utf-8")
        msg = messages_of(lambda w: put_stringcmd(w, text))
        if args.reliable:
            data = build_datagram(args.seq, args.ack, args.mp, args.state, args.choked,
                                  subchannel=(0, [(Block(msg.data()), 0, Block(msg.data()).fragments), None]))
        else:
            data = build_datagram(args.seq, args.ack, args.mp, args.state, args.choked, messages=msg)
        if args.output:
            with open(args.output, "wb") as f:
                f.write(data)
        else:
            sys.stdout.buffer.write(data)
        return 0
    if args.command == "decode":
        chan = Channel()
        for name in args.files:
            try:
                with open(name, "rb") as f:
                    data = f.read(MAX_DATAGRAM + 1)
            except OSError as e:
                print("%s: %s" % (name, e.strerror), file=sys.stderr)
                return 2
            lines = []
            try:
                decode_datagram(data, args.mp, chan, args.strict, lines)
            except BadChecksum as e:
                print("\n".join(lines))
                print("%s: %s" % (name, e), file=sys.stderr)
                return 1
            except Malformed as e:
                print("\n".join(lines))
                print("%s: malformed: %s" % (name, e), file=sys.stderr)
                return 1
            print("\n".join(lines))
        return 0
    if args.command == "strings":
        try:
            with open(args.file, "rb") as f:
                data = f.read(4 * MAX_MESSAGE_BLOCK)
            words = []
            if args.dict:
                with open(args.dict, "rb") as f:
                    words = f.read().splitlines()
        except OSError as e:
            print("%s" % e, file=sys.stderr)
            return 2
        try:
            table = StringTable("table", args.max, args.fixed_size, args.fixed_bits, bool(words), words)
        except ValueError as e:
            p.error(str(e))
        out = []
        try:
            if args.compressed:
                data = unpack_payload(data)
            used = parse_update(BitReader(data), table, args.entries, out)
        except Malformed as e:
            print("\n".join(out))
            print("%s: malformed: %s" % (args.file, e), file=sys.stderr)
            return 1
        out.append("%d of %d bits read" % (used, len(data) * 8))
        print("\n".join(out))
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
