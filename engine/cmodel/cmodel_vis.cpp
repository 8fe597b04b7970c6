// The current visibility set and the view clusters it was built from.
#include "cmodel.h"

#include "basis0/dbg.h"

namespace {
uint8_t s_CurrentPVS[CM_ClusterPVSSize()];
VisViewCluster_t s_ViewClusters[MAX_VIS_LEAVES];
int s_nViewClusters = 0;
} // namespace

VisViewCluster_t *Map_VisViewClusters() { return s_ViewClusters; }
int &Map_VisViewClusterCount() { return s_nViewClusters; }
uint8_t *Map_VisCurrentPVS() { return s_CurrentPVS; }

void Map_VisSortViewClusters() {
  Assert(s_nViewClusters >= 0 && s_nViewClusters <= MAX_VIS_LEAVES);
  // Insertion sort of a handful of rows; only the cluster column moves.
  for (int i = 1; i < s_nViewClusters; ++i) {
    const int cluster = s_ViewClusters[i].cluster;
    int j = i;
    for (; j > 0 && s_ViewClusters[j - 1].cluster > cluster; --j)
      s_ViewClusters[j].cluster = s_ViewClusters[j - 1].cluster;
    s_ViewClusters[j].cluster = cluster;
  }
}

bool Map_VisAnyLeafVisible(const worldbrushdata_t *pBrushData, const int *pLeafList, int nLeafCount) {
  if (nLeafCount <= 0)
    return false;
  for (int i = 0; i < nLeafCount; ++i) {
    const int leaf = pLeafList[i];
    // A leaf index from outside the map is simply not visible.
    if (leaf < 0 || leaf >= pBrushData->numleafs)
      continue;
    const int cluster = pBrushData->leafs[leaf].cluster;
    if (cluster < 0) // -1: no cluster; other negatives are corrupt
      continue;
    if (s_CurrentPVS[cluster >> 3] & (1 << (cluster & 7)))
      return true;
  }
  return false;
}
