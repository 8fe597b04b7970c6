// The brushes a box touches, listed in storage borrowed from a trace
// context until the caller releases the list.
#include "cmodel_local.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int CONTENTS_MASK_EVERY_BRUSH = 0x40000;

void ReleaseBrushQuery(CBrushQuery *pQuery) {
  TraceInfo_t *pTraceInfo = static_cast<TraceInfo_t *>(pQuery->data);
  if (pTraceInfo)
    EndTrace(pTraceInfo);
}
} // namespace

void CM_GetBrushesInAABB(const Vector &mins, const Vector &maxs, CBrushQuery &query, int contentsMask,
                         int submodel) {
  query.Release();
  TraceInfo_t *pTraceInfo = BeginTrace();
  const CollisionBSPData &bsp = *pTraceInfo->m_pBSPData;
  // The world model keeps no face-brush lists yet, so this mask means every
  // brush.
  if (contentsMask == CONTENTS_MASK_EVERY_BRUSH)
    contentsMask = MASK_ALL;

  Ray_t box;
  const Vector centre = (mins + maxs) * 0.5f;
  box.Init(centre, centre, centre - maxs, maxs - centre);
  CM_SetupTrace(pTraceInfo, box, contentsMask);
  pTraceInfo->m_trace.Clear();

  std::vector<int> leafs(size_t(std::max(bsp.numLeafs, 1)));
  const int nLeafs = CM_BoxLeafnums(mins, maxs, leafs.data(), int(leafs.size()), nullptr, submodel);

  std::vector<int> &out = pTraceInfo->m_BrushList;
  out.resize(size_t(bsp.NumBrushes()));
  int count = 0, maxSides = 0;
  for (int i = 0; i < nLeafs; ++i) {
    const cleaf_t &leaf = bsp.leafs[leafs[i]];
    for (int b = 0; b < leaf.numLeafBrushes; ++b) {
      const int brushIndex = bsp.leafBrushes[leaf.firstLeafBrush + b];
      if (!pTraceInfo->VisitBrush(brushIndex))
        continue;
      const cbrush_t &brush = bsp.brushes[brushIndex];
      if (!(brush.contents & contentsMask))
        continue;
      CM_TestBoxInBrush(pTraceInfo, brush);
      if (!pTraceInfo->m_trace.allSolid)
        continue;
      out[count++] = brushIndex;
      maxSides = std::max(maxSides, brush.IsBox() ? 6 : int(brush.numSides));
      pTraceInfo->m_trace.allSolid = false;
    }
  }
  query.count = count;
  query.brushes = out.data();
  query.maxBrushSides = maxSides;
  query.releaseFunc = ReleaseBrushQuery;
  query.data = pTraceInfo;
}
