// Helpers shared by the bit-stream writer and reader.
#pragma once

#include <cmath>
#include <cstring>

#include "basis0/platform.h"
#include "basis1/bitbuf.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bit streams are handled as little-endian words");

namespace bitbuf_detail {

// 2^n - 1 for n in 0..32.
constexpr uint32 LowMask(int n) { return uint32((uint64(1) << n) - 1); }

// Caller buffers need not be 4-byte aligned, so words go through memcpy
// (a plain load or store on this target).
inline uint32 LoadWord(const unsigned char *p) {
  uint32 w;
  memcpy(&w, p, sizeof(w));
  return w;
}
inline void StoreWord(unsigned char *p, uint32 w) { memcpy(p, &w, sizeof(w)); }

// Truncation toward zero that is defined for every input: NaN gives 0 and
// values beyond the int64 range saturate. The encodings only define results
// for values in range; this keeps the others deterministic.
inline int64 TruncToInt64(double x) {
  if (!(x == x))
    return 0;
  if (x >= 9223372036854775808.0)
    return INT64_MAX;
  if (x <= -9223372036854775808.0)
    return INT64_MIN;
  return int64(x);
}

// |truncation of x|, saturated to 32 bits (fields are at most 32 bits wide).
inline uint32 AbsTrunc(double x) {
  int64 v = TruncToInt64(x);
  uint64 mag = v < 0 ? uint64(0) - uint64(v) : uint64(v);
  return mag > UINT32_MAX ? UINT32_MAX : uint32(mag);
}

// Calls the installed error hook, if any.
void ReportBitBufError(BitBufErrorType errorType, const char *pDebugName);

// Largest buffer whose bit positions (plus a word) fit an int.
constexpr int kMaxBufferBytes = INT32_MAX / 8 - 8;

} // namespace bitbuf_detail
