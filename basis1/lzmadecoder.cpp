// CLZMA: the container around the LZMA SDK's one-call decoder.
#include "basis1/lzmadecoder.h"

#include <cstring>

#include "LzmaDec.h"
#include "basis0/memalloc.h"

namespace {

constexpr unsigned char kMagic[4] = {'L', 'Z', 'M', 'A'};
constexpr unsigned int kPropsOffset = 12;
static_assert(kPropsOffset + LZMA_PROPS_SIZE == LZMA_HEADER_SIZE);

uint32 LoadLE32(const unsigned char *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32(p[3]) << 24); }

// The decoder's probability table comes from the shared allocator.
void *SdkAlloc(void *, size_t size) { return size ? g_pMemAlloc->Alloc(size) : nullptr; }
void SdkFree(void *, void *address) {
  if (address)
    g_pMemAlloc->Free(address);
}
ISzAlloc g_SdkAlloc = {SdkAlloc, SdkFree};

unsigned int Decode(const unsigned char *pInput, size_t inputSize, unsigned char *pOutput,
                    size_t outputCapacity) {
  if (!pInput || inputSize < LZMA_HEADER_SIZE || memcmp(pInput, kMagic, sizeof(kMagic)) != 0)
    return 0;
  const uint32 actualSize = LoadLE32(pInput + 4);
  const uint32 streamSize = LoadLE32(pInput + 8);
  if (actualSize == 0 || actualSize > outputCapacity || !pOutput)
    return 0;
  if (streamSize > inputSize - LZMA_HEADER_SIZE)
    return 0;

  // A first property byte of 225 or more names no valid lc/lp/pb.
  CLzmaProps props;
  if (LzmaProps_Decode(&props, pInput + kPropsOffset, LZMA_PROPS_SIZE) != SZ_OK)
    return 0;

  SizeT outLen = actualSize;
  SizeT inLen = streamSize;
  ELzmaStatus status;
  const SRes res = LzmaDecode(pOutput, &outLen, pInput + LZMA_HEADER_SIZE, &inLen, pInput + kPropsOffset,
                              LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &status, &g_SdkAlloc);
  if (res != SZ_OK || outLen != actualSize)
    return 0;
  return actualSize;
}

} // namespace

bool CLZMA::IsCompressed(const unsigned char *pInput) {
  return pInput && memcmp(pInput, kMagic, sizeof(kMagic)) == 0;
}

bool CLZMA::IsCompressed(const unsigned char *pInput, unsigned int inputSize) {
  return inputSize >= sizeof(kMagic) && IsCompressed(pInput);
}

unsigned int CLZMA::GetActualSize(const unsigned char *pInput) {
  return IsCompressed(pInput) ? LoadLE32(pInput + 4) : 0;
}

unsigned int CLZMA::GetActualSize(const unsigned char *pInput, unsigned int inputSize) {
  return inputSize >= 8 ? GetActualSize(pInput) : 0;
}

unsigned int CLZMA::Uncompress(const unsigned char *pInput, unsigned char *pOutput) {
  return Decode(pInput, SIZE_MAX, pOutput, SIZE_MAX);
}

unsigned int CLZMA::SafeUncompress(const unsigned char *pInput, unsigned int inputSize,
                                   unsigned char *pOutput, unsigned int outputCapacity) {
  return Decode(pInput, inputSize, pOutput, outputCapacity);
}
