// Index lists for simple primitive patterns. Indices wrap in 16 bits, as
// the index buffers that receive them do.
#include "basis1/indexpatterns.h"

namespace {

unsigned short Index(int vertex) { return static_cast<unsigned short>(vertex); }

} // namespace

int GenerateSequentialIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex) {
  if (!pIndices)
    return nIndexCount;
  for (int i = 0; i < nIndexCount; ++i)
    pIndices[i] = Index(nFirstVertex + i);
  return nIndexCount;
}

void GenerateQuadIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex) {
  if (!pIndices)
    return;
  for (int quad = 0, base = nFirstVertex; quad < nIndexCount / 6; ++quad, base += 4) {
    const unsigned short corners[6] = {Index(base), Index(base + 1), Index(base + 2),
                                       Index(base), Index(base + 2), Index(base + 3)};
    for (unsigned short corner : corners)
      *pIndices++ = corner;
  }
}

void GeneratePolygonIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex) {
  if (!pIndices)
    return;
  for (int i = 0; i < nIndexCount / 3; ++i) {
    *pIndices++ = Index(nFirstVertex);
    *pIndices++ = Index(nFirstVertex + i + 1);
    *pIndices++ = Index(nFirstVertex + i + 2);
  }
}

void GenerateLineStripIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex) {
  if (!pIndices)
    return;
  for (int i = 0; i < nIndexCount / 2; ++i) {
    *pIndices++ = Index(nFirstVertex + i);
    *pIndices++ = Index(nFirstVertex + i + 1);
  }
}

void GenerateLineLoopIndexBuffer(unsigned short *pIndices, int nIndexCount, int nFirstVertex) {
  const int vertexCount = nIndexCount / 2;
  if (!pIndices || vertexCount < 1)
    return;
  *pIndices++ = Index(nFirstVertex + vertexCount - 1);
  *pIndices++ = Index(nFirstVertex);
  GenerateLineStripIndexBuffer(pIndices, nIndexCount - 2, nFirstVertex);
}
