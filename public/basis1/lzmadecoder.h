// CLZMA: reads raw LZMA streams behind a small header of the engine's own,
// as tools write them offline (a map's network string-table dictionary, for
// one). Decoding only; the LZMA itself is the LZMA SDK's decoder. Every
// failure returns 0 and nothing is written beyond the uncompressed size.
// Stateless; safe from any thread.
//
// Container (little-endian), a 17-byte header:
//   0   4  "LZMA"
//   4   4  uncompressed size (uint32)
//   8   4  size of the LZMA stream (uint32)
//   12  5  LZMA properties: (pb * 5 + lp) * 9 + lc, then the dictionary size (uint32)
//   17  .. the raw LZMA stream
#pragma once

#include "basis0/platform.h"

constexpr unsigned int LZMA_HEADER_SIZE = 17;

class CLZMA {
public:
  // These read the first 4 (IsCompressed) or 8 bytes; the forms with an input
  // size check it first and are the ones for outside bytes.
  static bool IsCompressed(const unsigned char *pInput);
  static bool IsCompressed(const unsigned char *pInput, unsigned int inputSize);
  // The uncompressed size from the header; 0 without the magic.
  static unsigned int GetActualSize(const unsigned char *pInput);
  static unsigned int GetActualSize(const unsigned char *pInput, unsigned int inputSize);

  // Decodes into pOutput, which holds at least the uncompressed size, and
  // returns that size; 0 unless the stream decodes without error to exactly
  // that many bytes. Trusts the header's stream size.
  static unsigned int Uncompress(const unsigned char *pInput, unsigned char *pOutput);
  // The form for outside bytes: also fails when the header's stream reaches
  // beyond inputSize or its uncompressed size beyond outputCapacity.
  static unsigned int SafeUncompress(const unsigned char *pInput, unsigned int inputSize,
                                     unsigned char *pOutput, unsigned int outputCapacity);
};
