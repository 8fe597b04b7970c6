"""Fields of the server-to-client (svc_) and client-to-server (clc_) messages,
read after their 6-bit type number. Opaque payloads are skipped by their
stated bit length; string-table contents are parsed when they use no
dictionary. Every reader raises chan_decode.Malformed on bad input.

read(r, t, side) -> (name, fields, text) or None for a type the side does
not know; side is "svc" for what a server sends, "clc" for what a client
sends.
"""
import struct

from chan_decode import (SERVER_NAMES, CLIENT_NAMES, BitReader, Malformed, StringTable, parse_update, show,
                         unpack_payload)
from wirelib import get_coord


def signed(v, n):
    return v - (1 << n) if v >> (n - 1) else v


def s(r, n):
    return signed(r.field(n), n)


def text(r, limit):
    return r.string(limit)[0]


def payload(r, length):
    """Skips length bits; the payload's own reader."""
    if length < 0 or length > r.remaining():
        raise Malformed("payload of %d bits passes the end (%d bits left)" % (length, r.remaining()))
    inner = BitReader(r.data, r.pos + length)
    inner.pos = r.pos
    r.pos += length
    return inner


def width(count):
    return max(count, 1).bit_length()  # floor(log2(count)) + 1


# ---- server to client -------------------------------------------------------

def server_info(r):
    f = {"protocol": s(r, 16), "server_count": s(r, 32), "relay": r.bit(), "dedicated": r.bit(),
         "client_crc": r.field(32), "dict_crc": r.field(32), "classes": r.field(16), "map_crc": r.field(32),
         "slot": r.field(8), "max_clients": r.field(8),
         "tick_interval": struct.unpack("<f", struct.pack("<I", r.field(32)))[0], "os": s(r, 8)}
    for key in ("game", "map", "sky", "host"):
        f[key] = text(r, 260)
    return f, 'game "%s", map "%s", max %d, slot %d, classes %d, protocol %d' % (
        show(f["game"]), show(f["map"]), f["max_clients"], f["slot"], f["classes"], f["protocol"])


def send_table(r):
    needs, length = r.bit(), s(r, 16)
    payload(r, length)
    return {"needs_decoder": needs, "length": length}, "needs decoder %s, bytes %d" % (
        "yes" if needs else "no", (length + 7) // 8)


def class_info(r):
    count = s(r, 16)
    if count < 1:
        raise Malformed("svc_ClassInfo: bad class count %d" % count)
    on_client = r.bit()
    classes = []
    if not on_client:
        for _ in range(count):
            classes.append((r.field(width(count)), text(r, 256), text(r, 256)))
    return {"count": count, "create_on_client": on_client, "classes": classes}, "num %d, %s" % (
        count, "use client classes" if on_client else "full update")


def create_string_table(r):
    name = text(r, 256)
    max_entries = r.field(16)
    entries = r.field(width(max_entries))
    length = r.field(20)
    fixed = r.bit()
    size, bits = (r.field(12), r.field(4)) if fixed else (0, 0)
    compressed, file_names = r.bit(), r.bit()
    inner = payload(r, length)
    f = {"name": name, "max": max_entries, "entries": entries, "length": length, "compressed": compressed,
         "file_names": file_names, "user_size": size, "user_bits": bits}
    note = ""
    if max_entries and not max_entries & (max_entries - 1) and max_entries <= 32768 and bits <= 14:
        data = inner.raw(length // 8) + (bytes([inner.field(length % 8)]) if length % 8 else b"")
        if compressed:
            data = unpack_payload(data)
        r2 = BitReader(data, None if compressed else length)
        if entries and r2.remaining() and not r2.data[0] & 1:  # no dictionary texts
            table = StringTable(name, max_entries, size if fixed else 0, bits)
            parse_update(r2, table, entries, [])
            f["texts"] = [e.text for e in table.entries]
            note = ", parsed"
        elif entries:
            note = ", dictionary texts not parsed"
    else:
        raise Malformed("svc_CreateStringTable %s: maximum entries %d" % (show(name), max_entries))
    return f, 'table %s, entries %d, bytes %d%s%s' % (show(name), entries, (length + 7) // 8,
                                                       " compressed" if compressed else "", note)


def update_string_table(r):
    table = r.field(5)
    changed = r.field(16) if r.bit() else 1
    length = r.field(20)
    payload(r, length)
    return {"table": table, "changed": changed, "length": length}, "table %d, changed %d, bytes %d" % (
        table, changed, (length + 7) // 8)


def voice_init(r):
    codec = text(r, 260)
    return {"codec": codec, "quality": r.field(8)}, 'codec "%s"' % show(codec)


def voice_data(r):
    sender, proximity, length, hearing = r.field(8), r.field(8), r.field(16), r.bit()
    payload(r, length)
    return {"sender": sender, "length": length}, "client %d, bytes %d" % (sender, (length + 7) // 8)


def print_(r):
    t, fits = r.string(2048)
    if not fits:
        raise Malformed("svc_Print text of 2048 bytes or more")
    return {"text": t}, '"%s"' % show(t)


def sounds(r):
    reliable = r.bit()
    count = 1 if reliable else r.field(8)
    length = r.field(8 if reliable else 16)
    payload(r, length)
    return {"reliable": reliable, "count": count, "length": length}, "number %d, bytes %d" % (
        count, (length + 7) // 8)


def set_view(r):
    entity = r.field(11)
    return {"entity": entity}, "view entity %d" % entity


def angles(r, n):
    return [r.field(16) * 360.0 / 65536 for _ in range(n)]


def fix_angle(r):
    relative = r.bit()
    return {"relative": relative, "angles": angles(r, 3)}, "relative" if relative else "absolute"


def bsp_decal(r):
    present = [r.bit() for _ in range(3)]
    pos = [get_coord(r) if p else 0.0 for p in present]
    tex, has_ent = r.field(9), r.bit()
    ent, model = (r.field(11), r.field(11)) if has_ent else (0, 0)
    return {"pos": pos, "tex": tex, "ent": ent, "model": model, "low": r.bit()}, "tex %d, ent %d" % (tex, ent)


def split_screen(r):
    action = r.bit()
    return {"action": action, "player": r.field(11)}, "adduser" if action == 0 else "removeuser"


def with_length(fields, length_bits, head):
    def read(r):
        f = {k: (s(r, n) if signed_ else r.field(n)) for k, n, signed_ in fields}
        f["length"] = r.field(length_bits)
        payload(r, f["length"])
        return f, head % f + ", bytes %d" % ((f["length"] + 7) // 8)
    return read


def packet_entities(r):
    f = {"max": r.field(11), "is_delta": r.bit()}
    f["delta_from"] = s(r, 32) if f["is_delta"] else -1
    f["baseline"], f["updated"], f["length"], f["update_baseline"] = r.bit(), r.field(11), r.field(20), r.bit()
    payload(r, f["length"])
    return f, "delta %d, max %d, changed %d,%s bytes %d" % (
        f["delta_from"], f["max"], f["updated"], " BL update," if f["update_baseline"] else "", (f["length"] + 7) // 8)


def menu(r):
    kind, n = s(r, 16), r.field(16)
    r.raw(n)
    return {"kind": kind, "bytes": n}, "%d (len:%d)" % (kind, n)


def key_values(r):
    n = s(r, 32)
    if n < 0 or 8 * n > r.remaining():
        raise Malformed("key-value byte count %d does not fit the rest of the packet" % n)
    r.raw(n)
    return {"bytes": n}, "%d bytes" % n


def paintmap(r):
    length = s(r, 32)
    payload(r, length)
    return {"length": length}, "bytes %d" % ((length + 7) // 8)


SVC = {
    8: server_info, 9: send_table, 10: class_info,
    11: lambda r: ({"paused": r.bit()}, ""), 12: create_string_table, 13: update_string_table, 14: voice_init,
    15: voice_data, 16: print_, 17: sounds, 18: set_view,
    19: fix_angle, 20: lambda r: ({"angles": angles(r, 3)}, ""), 21: bsp_decal, 22: split_screen,
    23: with_length([("type", 8, False)], 12, "type %(type)d"),
    24: with_length([("entity", 11, False), ("class", 9, False)], 11, "entity %(entity)d, class %(class)d"),
    25: with_length([], 11, "event"), 26: packet_entities,
    27: with_length([("count", 8, False)], 17, "number %(count)d"),
    28: lambda r: ({"index": r.field(13)}, ""), 29: menu,
    30: with_length([("count", 9, False)], 20, "number %(count)d"),
    31: lambda r: (lambda c: ({"cookie": c, "name": text(r, 256)}, "cookie %d" % c))(s(r, 32)),
    32: key_values, 33: paintmap,
}


# ---- client to server -------------------------------------------------------

def client_info(r):
    f = {"server_count": s(r, 32), "send_table_crc": r.field(32), "relay": r.bit(), "account": r.field(32),
         "name": text(r, 32)}
    f["files"] = [r.field(32) if r.bit() else 0 for _ in range(4)]
    return f, 'count %d, SendTableCRC %d, name "%s"' % (f["server_count"], f["send_table_crc"], show(f["name"]))


def move(r):
    new, backup, length = r.field(4), r.field(3), r.field(16)
    payload(r, length)
    return {"new": new, "backup": backup, "length": length}, "backup %d, new %d, bytes %d" % (
        backup, new, (length + 7) // 8)


def clc_voice(r):
    length = r.field(16)
    r.field(32), r.field(32)
    payload(r, length)
    return {"length": length}, "%d bytes" % ((length + 7) // 8)


def respond_cvar(r):
    cookie, status = s(r, 32), s(r, 4)
    return {"cookie": cookie, "status": status, "name": text(r, 256), "value": text(r, 256)}, "status %d" % status


def file_crc(r):
    r.bit()
    code = r.field(2)
    if code == 3:
        raise Malformed("clc_FileCRCCheck: path id code 3")
    path = text(r, 260) if code == 0 else (b"GAME", b"MOD")[code - 1]
    prefix = r.field(3)
    if prefix > 4:
        raise Malformed("clc_FileCRCCheck: file prefix code %d" % prefix)
    name = text(r, 260)
    if prefix:
        name = (b"materials", b"models", b"sounds", b"scripts")[prefix - 1] + b"\\" + name
    return {"path": path, "name": name, "crc": r.field(32)}, 'path: %s, file: %s' % (show(path), show(name))


def cvars(r):
    pairs = [(text(r, 260), text(r, 260)) for _ in range(r.field(8))]
    return {"cvars": pairs}, "%d userinfo vars" % len(pairs)


CLC = {
    8: client_info, 9: move, 10: clc_voice,
    11: lambda r: (lambda t: ({"tick": t, "baseline": r.bit()}, "tick %d" % t))(s(r, 32)),
    12: lambda r: (lambda w: ({"events": w}, "registered events %d" % sum(bin(x).count("1") for x in w)))(
        [r.field(32) for _ in range(16)]),
    13: respond_cvar, 14: file_crc, 16: lambda r: ({"progress": r.field(8)}, "LoadingProgress"), 17: cvars,
    18: key_values,
}


def read(r, t, side):
    table, names = (SVC, SERVER_NAMES) if side == "svc" else (CLC, CLIENT_NAMES)
    reader = table.get(t)
    if reader is None:
        return None
    fields, detail = reader(r)
    return names[t], fields, detail
