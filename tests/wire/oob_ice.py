"""The ICE block cipher (Information Concealment Engine), written from its
published description: 64-bit blocks, a key-dependent permutation, 8 rounds
for level 0 (Thin-ICE) and 16 x level rounds otherwise, an 8 x level byte key
(8 bytes for level 0). Blocks are read and written as two big-endian 32-bit
halves. No chaining: callers encipher longer data block by block.
"""

# S-box moduli and XOR constants, by box and row.
_SMOD = ((333, 313, 505, 369), (379, 375, 319, 391), (361, 445, 451, 397), (397, 425, 395, 505))
_SXOR = ((0x83, 0x85, 0x9B, 0xCD), (0xCC, 0xA7, 0xAD, 0x41), (0x4B, 0x2E, 0xD4, 0x33), (0xEA, 0xCB, 0x2E, 0x04))

# Where each bit of an S-box output word goes.
_PBOX = (
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000,
)

# Key rotations: the first eight build the forward schedule, the last eight the reverse one.
_KEYROT = (0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2)


def _gf_mult(a, b, m):
    res = 0
    while b:
        if b & 1:
            res ^= a
        a <<= 1
        b >>= 1
        if a >= 256:
            a ^= m
    return res


def _gf_exp7(b, m):
    if b == 0:
        return 0
    x = _gf_mult(b, b, m)
    x = _gf_mult(b, x, m)
    x = _gf_mult(x, x, m)
    return _gf_mult(b, x, m)


def _perm32(x):
    res = 0
    i = 0
    while x:
        if x & 1:
            res |= _PBOX[i]
        i += 1
        x >>= 1
    return res


def _build_sboxes():
    boxes = [[0] * 1024 for _ in range(4)]
    for i in range(1024):
        col = (i >> 1) & 0xFF
        row = (i & 1) | ((i & 0x200) >> 8)
        for box, shift in ((0, 24), (1, 16), (2, 8), (3, 0)):
            boxes[box][i] = _perm32(_gf_exp7(col ^ _SXOR[box][row], _SMOD[box][row]) << shift)
    return boxes


_SBOX = _build_sboxes()


def _round(p, sk):
    tl = ((p >> 16) & 0x3FF) | (((p >> 14) | (p << 18)) & 0xFFC00)
    tr = (p & 0x3FF) | ((p << 2) & 0xFFC00)
    al = sk[2] & (tl ^ tr)
    ar = al ^ tr
    al ^= tl
    al ^= sk[0]
    ar ^= sk[1]
    return _SBOX[0][al >> 10] | _SBOX[1][al & 0x3FF] | _SBOX[2][ar >> 10] | _SBOX[3][ar & 0x3FF]


class IceKey:
    def __init__(self, level, key):
        if level < 1:
            self.size, self.rounds = 1, 8
        else:
            self.size, self.rounds = level, 16 * level
        key = bytes(key)
        if len(key) != 8 * self.size:
            raise ValueError("ICE level %d needs a %d-byte key, got %d" % (level, 8 * self.size, len(key)))
        self.schedule = [None] * self.rounds
        if self.rounds == 8:
            self._build(self._key_words(key, 0), 0, _KEYROT[:8])
            return
        for i in range(self.size):
            kb = self._key_words(key, i)
            self._build(kb, i * 8, _KEYROT[:8])
            self._build(kb, self.rounds - 8 - i * 8, _KEYROT[8:])

    @staticmethod
    def _key_words(key, block):
        kb = [0] * 4
        for j in range(4):
            kb[3 - j] = (key[block * 8 + j * 2] << 8) | key[block * 8 + j * 2 + 1]
        return kb

    def _build(self, kb, n, keyrot):
        for i in range(8):
            kr = keyrot[i]
            sk = [0, 0, 0]
            for j in range(15):
                for k in range(4):
                    idx = (kr + k) & 3
                    bit = kb[idx] & 1
                    sk[j % 3] = ((sk[j % 3] << 1) | bit) & 0xFFFFFFFF
                    kb[idx] = (kb[idx] >> 1) | ((bit ^ 1) << 15)
            self.schedule[n + i] = tuple(sk)

    def encrypt(self, block):
        block = bytes(block)
        if len(block) != 8:
            raise ValueError("ICE works on 8-byte blocks")
        left = int.from_bytes(block[:4], "big")
        right = int.from_bytes(block[4:], "big")
        for i in range(0, self.rounds, 2):
            left ^= _round(right, self.schedule[i])
            right ^= _round(left, self.schedule[i + 1])
        return right.to_bytes(4, "big") + left.to_bytes(4, "big")

    def decrypt(self, block):
        block = bytes(block)
        if len(block) != 8:
            raise ValueError("ICE works on 8-byte blocks")
        left = int.from_bytes(block[:4], "big")
        right = int.from_bytes(block[4:], "big")
        for i in range(self.rounds - 1, 0, -2):
            left ^= _round(right, self.schedule[i])
            right ^= _round(left, self.schedule[i - 1])
        return right.to_bytes(4, "big") + left.to_bytes(4, "big")

    def encrypt_blocks(self, data):
        if len(data) % 8:
            raise ValueError("data is not a whole number of 8-byte blocks")
        return b"".join(self.encrypt(data[i:i + 8]) for i in range(0, len(data), 8))

    def decrypt_blocks(self, data):
        if len(data) % 8:
            raise ValueError("data is not a whole number of 8-byte blocks")
        return b"".join(self.decrypt(data[i:i + 8]) for i in range(0, len(data), 8))
