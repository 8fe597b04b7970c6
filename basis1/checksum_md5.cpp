// MD5 as RFC 1321 defines it. Words are assembled from bytes explicitly, so
// the digest does not depend on the host's byte order.
#include "basis1/checksum_md5.h"

#include "basis0/dbg.h"

#include <cstring>

namespace {

inline uint32 RotateLeft(uint32 x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32 LoadLE32(const uint8 *p) {
  return uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24;
}

inline void StoreLE32(uint8 *p, uint32 v) {
  p[0] = uint8(v);
  p[1] = uint8(v >> 8);
  p[2] = uint8(v >> 16);
  p[3] = uint8(v >> 24);
}

// Per-step constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32 kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Transform(uint32 state[4], const uint8 block[64]) {
  uint32 x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = LoadLE32(block + 4 * i);

  uint32 a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    const int round = i / 16;
    uint32 f;
    int g;
    switch (round) {
    case 0:
      f = (b & c) | (~b & d);
      g = i;
      break;
    case 1:
      f = (d & b) | (~d & c);
      g = (5 * i + 1) & 15;
      break;
    case 2:
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
      break;
    default:
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
      break;
    }
    const uint32 next = b + RotateLeft(a + f + kSine[i] + x[g], kShift[round][i & 3]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

} // namespace

void MD5Init(MD5Context *ctx) {
  ctx->buf[0] = 0x67452301;
  ctx->buf[1] = 0xefcdab89;
  ctx->buf[2] = 0x98badcfe;
  ctx->buf[3] = 0x10325476;
  ctx->bits[0] = 0;
  ctx->bits[1] = 0;
}

void MD5Update(MD5Context *ctx, const void *pData, int nLength) {
  Assert(nLength >= 0);
  if (nLength <= 0)
    return;
  const uint8 *p = static_cast<const uint8 *>(pData);
  uint32 len = uint32(nLength);

  // Bytes already waiting in the block.
  uint32 used = (ctx->bits[0] >> 3) & 63;

  const uint32 lowBefore = ctx->bits[0];
  ctx->bits[0] += len << 3;
  if (ctx->bits[0] < lowBefore)
    ctx->bits[1]++;
  ctx->bits[1] += len >> 29;

  if (used) {
    const uint32 room = 64 - used;
    if (len < room) {
      memcpy(ctx->in + used, p, len);
      return;
    }
    memcpy(ctx->in + used, p, room);
    Transform(ctx->buf, ctx->in);
    p += room;
    len -= room;
  }
  for (; len >= 64; p += 64, len -= 64)
    Transform(ctx->buf, p);
  memcpy(ctx->in, p, len);
}

void MD5Final(uint8 digest[MD5_DIGEST_LENGTH], MD5Context *ctx) {
  uint32 used = (ctx->bits[0] >> 3) & 63;

  // A 0x80 byte, zeros up to 56 bytes into a block, then the bit length.
  ctx->in[used++] = 0x80;
  if (used > 56) {
    memset(ctx->in + used, 0, 64 - used);
    Transform(ctx->buf, ctx->in);
    used = 0;
  }
  memset(ctx->in + used, 0, 56 - used);
  StoreLE32(ctx->in + 56, ctx->bits[0]);
  StoreLE32(ctx->in + 60, ctx->bits[1]);
  Transform(ctx->buf, ctx->in);

  for (int i = 0; i < 4; ++i)
    StoreLE32(digest + 4 * i, ctx->buf[i]);
  // Nothing of the message stays behind in the caller's context.
  memset(ctx, 0, sizeof(*ctx));
}

const char *MD5DigestToHex(const uint8 *digest, int nLength) {
  static thread_local char s_text[64];
  static const char kHex[] = "0123456789abcdef";
  constexpr int kMaxBytes = (sizeof(s_text) - 1) / 2;
  if (nLength > kMaxBytes)
    nLength = kMaxBytes;
  int out = 0;
  for (int i = 0; i < nLength; ++i) {
    s_text[out++] = kHex[digest[i] >> 4];
    s_text[out++] = kHex[digest[i] & 15];
  }
  s_text[out] = 0;
  return s_text;
}

uint32 PseudoRandomFromMd5(int nValue) {
  uint8 bytes[4];
  StoreLE32(bytes, uint32(nValue));
  MD5Context ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, bytes, sizeof(bytes));
  uint8 digest[MD5_DIGEST_LENGTH];
  MD5Final(digest, &ctx);
  return LoadLE32(digest + 6);
}
