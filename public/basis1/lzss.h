// CLZSS: the engine's small LZ77-family compressor with a self-describing
// header. The network layer compresses packets and voice payloads with it
// (window 4096) and the in-memory save store its state files (window 2048).
// Compression allocates nothing (its search tables live on the stack) and
// gives up as soon as the output would not be clearly smaller than the input;
// callers then keep the data uncompressed. Decoders return 0 for any failure.
//
// Container (little-endian):
//   0  4  "LZSS"
//   4  4  uncompressed size (uint32)
//   8  .. groups of a control byte and up to eight items; bit k of the
//         control byte (from bit 0) describes item k:
//           0: a literal byte;
//           1: a reference b1 b2: distance - 1 = b1 * 16 + (b2 >> 4)
//              (1..4096), length - 1 = b2 & 15; length bytes are copied one
//              by one from distance bytes back (overlap repeats a pattern).
//              Length 1 (the encoder writes 0 0) ends the stream.
//
// Objects hold only the window size; every call is independent, so one
// object may be used from several threads at once.
#pragma once

#include "basis0/platform.h"

constexpr int LZSS_WINDOW_SIZE = 4096; // the largest window; the network's
constexpr unsigned int LZSS_HEADER_SIZE = 8;

class CLZSS {
public:
  // nWindowSize: a power of two no larger than 4096.
  explicit CLZSS(int nWindowSize = LZSS_WINDOW_SIZE);

  // Compresses into pOutput, which holds at least inputLength bytes. Returns
  // pOutput with *pOutputSize (header included) set, or null when the input
  // is 16 bytes or shorter or would not shrink by more than 16 bytes.
  unsigned char *CompressNoAlloc(const unsigned char *pInput, unsigned int inputLength,
                                 unsigned char *pOutput, unsigned int *pOutputSize);
  // As CompressNoAlloc into a new block of inputLength bytes from g_pMemAlloc,
  // which the caller releases with g_pMemAlloc->Free; null on failure.
  unsigned char *Compress(const unsigned char *pInput, unsigned int inputLength, unsigned int *pOutputSize);

  // These read the first 4 (IsCompressed) or 8 bytes; the forms with an input
  // size check it first and are the ones for outside bytes.
  static bool IsCompressed(const unsigned char *pInput);
  static bool IsCompressed(const unsigned char *pInput, unsigned int inputSize);
  // The uncompressed size from the header; 0 without the magic.
  static unsigned int GetActualSize(const unsigned char *pInput);
  static unsigned int GetActualSize(const unsigned char *pInput, unsigned int inputSize);

  // Decode into pOutput and return the header's size, or 0 when the data is
  // not a valid container. The output never grows beyond the header's size
  // (Uncompress: pOutput must hold that much) nor beyond unBufSize.
  // Uncompress and the three-argument SafeUncompress trust the input to be
  // complete; for bytes from outside use the form with inputSize, which never
  // reads beyond it.
  static unsigned int Uncompress(const unsigned char *pInput, unsigned char *pOutput);
  static unsigned int SafeUncompress(const unsigned char *pInput, unsigned char *pOutput,
                                     unsigned int unBufSize);
  static unsigned int SafeUncompress(const unsigned char *pInput, unsigned int inputSize,
                                     unsigned char *pOutput, unsigned int unBufSize);

private:
  int m_nWindowSize;
};
