// The checks shared by the targets of compressed containers (LZSS, LZMA),
// whose bounded decoders take the input with its size and the output with
// its capacity, and return the size the header promises or 0.
#pragma once

#include "fuzz_support.h"

#include <algorithm>

using FuzzDecodeFn = unsigned int (*)(const unsigned char *pInput, unsigned int inputSize,
                                      unsigned char *pOutput, unsigned int outputCapacity);

// Decodes with room for the promise (promises beyond maxOutput get only
// maxOutput, and must fail) and a canary behind it: the result is 0 or the
// promise, and nothing past the promise is written. A success repeats with
// exactly the room it needs and fails with one byte less; a failure also
// fails with less room. Returns the decoded bytes, empty on failure.
inline std::vector<uint8_t> FuzzCheckBoundedDecode(FuzzDecodeFn decode, const uint8_t *data,
                                                   unsigned int inputSize, unsigned int promised,
                                                   unsigned int maxOutput) {
  constexpr size_t kCanary = 64;
  constexpr uint8_t kCanaryByte = 0xa5;
  const unsigned int room = std::min(promised, maxOutput);
  std::vector<uint8_t> out(size_t(room) + kCanary, kCanaryByte);
  const unsigned int got = decode(data, inputSize, out.data(), unsigned(out.size()));
  FUZZ_CHECK(got == 0 || got == promised);
  FUZZ_CHECK(got <= room);
  for (size_t i = room; i < out.size(); ++i)
    FUZZ_CHECK(out[i] == kCanaryByte);

  if (got == 0) {
    std::vector<uint8_t> less(room / 2);
    FUZZ_CHECK(decode(data, inputSize, less.data(), unsigned(less.size())) == 0);
    return {};
  }
  out.resize(got);
  std::vector<uint8_t> exact(got);
  FUZZ_CHECK(decode(data, inputSize, exact.data(), got) == got);
  FUZZ_CHECK(exact == out);
  std::vector<uint8_t> shorter(got - 1);
  FUZZ_CHECK(decode(data, inputSize, shorter.data(), got - 1) == 0);
  return out;
}
