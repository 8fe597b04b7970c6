"""Bit streams as the engine's bit writer and reader lay them out.

Bit i of a stream is bit (i mod 8), counted from the least significant bit, of
byte (i div 8); every field goes least significant bit first and nothing is
aligned, so after a 1- or 6-bit field the following bytes straddle byte
boundaries. A reader that runs past the data yields zeros and sets a sticky
overflow flag, which callers check once after a message.
"""


class BitWriter:
    def __init__(self):
        self._value = 0
        self.bits = 0

    def ubits(self, value, n):
        if not 0 <= value < (1 << n):
            raise ValueError("%d does not fit in %d bits" % (value, n))
        self._value |= value << self.bits
        self.bits += n

    def sbits(self, value, n):
        if not -(1 << (n - 1)) <= value < (1 << (n - 1)):
            raise ValueError("%d does not fit in %d signed bits" % (value, n))
        self.ubits(value & ((1 << n) - 1), n)

    def bit(self, b):
        self.ubits(1 if b else 0, 1)

    def byte(self, v):
        self.ubits(v & 0xFF, 8)

    def word(self, v):
        self.ubits(v & 0xFFFF, 16)

    def long(self, v):
        """32 bits; signed and unsigned values are both taken modulo 2^32."""
        self.ubits(v & 0xFFFFFFFF, 32)

    def longlong(self, v):
        """64 bits, low word first (the same as 64 bits least significant first)."""
        self.ubits(v & 0xFFFFFFFFFFFFFFFF, 64)

    def raw(self, data):
        for b in bytes(data):
            self.ubits(b, 8)

    def string(self, text):
        data = text.encode("latin-1") if isinstance(text, str) else bytes(text)
        if 0 in data:
            raise ValueError("a string on the wire cannot hold a zero byte")
        self.raw(data + b"\0")

    def ubitvar(self, v):
        """A 6-bit head (value bits 0-3, selector in bits 4-5), then v >> 4 in 0, 4, 8 or 28 bits."""
        if v < 16:
            sel, rest = 0, 0
        elif v < 256:
            sel, rest = 1, 4
        elif v < 4096:
            sel, rest = 2, 8
        else:
            sel, rest = 3, 28
        self.ubits((v & 15) | (sel << 4), 6)
        if rest:
            self.ubits(v >> 4, rest)

    def data(self):
        """The stream in (bits + 7) / 8 bytes, as a sender puts it on the wire."""
        return self._value.to_bytes((self.bits + 7) // 8, "little")


class BitReader:
    def __init__(self, data, start_bit=0):
        self._data = bytes(data)
        self._value = int.from_bytes(self._data, "little")
        self.total = len(self._data) * 8
        self.pos = start_bit
        self.overflowed = False

    def bits_left(self):
        return self.total - self.pos

    def ubits(self, n):
        if self.pos + n > self.total:
            self.overflowed = True
            self.pos = self.total
            return 0
        v = (self._value >> self.pos) & ((1 << n) - 1)
        self.pos += n
        return v

    def sbits(self, n):
        v = self.ubits(n)
        return v - (1 << n) if v & (1 << (n - 1)) else v

    def bit(self):
        return self.ubits(1)

    def byte(self):
        return self.ubits(8)

    def word(self):
        return self.ubits(16)

    def long(self):
        return self.sbits(32)

    def ulong(self):
        return self.ubits(32)

    def longlong(self):
        return self.ubits(64)

    def raw(self, n):
        return bytes(self.ubits(8) for _ in range(n))

    def ubitvar(self):
        head = self.ubits(6)
        rest = (0, 4, 8, 28)[head >> 4]
        return (head & 15) | (self.ubits(rest) << 4 if rest else 0)

    def string(self, limit):
        """Reads up to the zero byte; keeps at most limit - 1 characters.

        Returns (text, complete): complete is False when characters were
        dropped or the data ended before the terminator (which also sets the
        overflow flag)."""
        kept = bytearray()
        complete = True
        while True:
            if self.bits_left() < 8:
                self.overflowed = True
                self.pos = self.total
                return kept.decode("latin-1"), False
            c = self.ubits(8)
            if c == 0:
                return kept.decode("latin-1"), complete
            if len(kept) < limit - 1:
                kept.append(c)
            else:
                complete = False
