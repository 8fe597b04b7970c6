// MD5 digests (RFC 1321) and their hexadecimal text form. A context belongs
// to its caller; only MD5DigestToHex keeps state (a per-thread text buffer).
#pragma once

#include "basis0/platform.h"

constexpr int MD5_DIGEST_LENGTH = 16;

struct MD5Context {
  uint32 buf[4];  // the running state words A, B, C, D
  uint32 bits[2]; // message length in bits: low word, high word
  uint8 in[64];   // the block being filled
};

void MD5Init(MD5Context *ctx);
void MD5Update(MD5Context *ctx, const void *pData, int nLength);
// Pads, appends the length and writes the 16-byte digest. The context must
// be initialised again before it is reused.
void MD5Final(uint8 digest[MD5_DIGEST_LENGTH], MD5Context *ctx);

// The digest as lower-case hex ("%02x" per byte) in a 64-byte buffer that
// the calling thread's next call overwrites. At most 31 bytes fit; longer
// lengths are cut there.
const char *MD5DigestToHex(const uint8 *digest, int nLength);

// A 32-bit value derived from an integer: the digest of its four
// little-endian bytes, digest bytes 6 to 9 read as a little-endian word.
// Both game libraries seed a user command's randomness with it.
uint32 PseudoRandomFromMd5(int nValue);
