// Lump order for the map checksum.
#include "mapcrc_lumporder.h"

#include "basis0/dbg.h"

#include <algorithm>

namespace {
const BSPHeader_t *g_pLumpOrderHeader = nullptr;

int32_t LumpOffset(int lump) {
  Assert(g_pLumpOrderHeader && lump >= 0 && lump < HEADER_LUMPS);
  if (!g_pLumpOrderHeader || lump < 0 || lump >= HEADER_LUMPS)
    return 0;
  return g_pLumpOrderHeader->lumps[lump].fileofs;
}
} // namespace

void SetLumpOrderHeader(const BSPHeader_t *pHeader) { g_pLumpOrderHeader = pHeader; }

int CompareLumpFileOffsets(const int *pLumpA, const int *pLumpB) {
  // Offsets come from the file: compare in 64 bits and fold to the sign, so
  // that offsets far apart cannot overflow into the wrong order.
  const int64_t diff = int64_t(LumpOffset(*pLumpA)) - int64_t(LumpOffset(*pLumpB));
  return diff < 0 ? -1 : diff > 0 ? 1 : 0;
}

void SortLumpsByFileOffset(const BSPHeader_t &header, int order[HEADER_LUMPS]) {
  SetLumpOrderHeader(&header);
  for (int i = 0; i < HEADER_LUMPS; ++i)
    order[i] = i;
  // Stable, so lumps at the same offset keep their index order.
  std::stable_sort(order, order + HEADER_LUMPS,
                   [](int a, int b) { return CompareLumpFileOffsets(&a, &b) < 0; });
  SetLumpOrderHeader(nullptr);
}
