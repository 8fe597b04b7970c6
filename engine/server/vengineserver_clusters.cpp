// Entity cluster lists: where an entity lies in the map's visibility
// clusters and areas, kept by the server library per networked entity.
// Up to four clusters live inline; more take a 128-byte block of the
// "pvsinfopool"; more than 64 (or 128 leaves) mean "everywhere" (-1).
#include "vengineserver_local.h"

#include "sv_vis.h"
#include "vengineserver_neighbours.h"

#include "basis0/dbg.h"
#include "basis1/mempool.h"
#include "cmodel/cmodel.h"
#include "edict.h"
#include "iserverunknown.h"
#include "server.h"

#include <algorithm>

namespace {

constexpr int kMaxLeaves = 128;

CMemoryPool &PVSInfoPool() {
  static CMemoryPool s_Pool(MAX_ENT_CLUSTERS * sizeof(uint16_t), 8192, CMemoryPool::GROW_SLOW, "pvsinfopool");
  return s_Pool;
}

// Appends a cluster; false once the list overflowed (it then means
// "everywhere").
bool AppendCluster(EntityClusterInfo &info, int cluster) {
  if (info.m_nClusterCount == MAX_FAST_ENT_CLUSTERS) {
    auto *pBlock = static_cast<uint16_t *>(PVSInfoPool().Alloc());
    std::copy_n(info.m_pClustersInline, MAX_FAST_ENT_CLUSTERS, pBlock);
    info.m_pClusters = pBlock;
  } else if (info.m_nClusterCount == MAX_ENT_CLUSTERS) {
    PVSInfoPool().Free(info.m_pClusters);
    info.m_nClusterCount = -1;
    info.m_pClusters = nullptr;
    return false;
  }
  info.m_pClusters[info.m_nClusterCount++] = static_cast<uint16_t>(cluster);
  return true;
}

} // namespace

void SV_BuildClusterListForBounds(const Vector &mins, const Vector &maxs, EntityClusterInfo &info) {
  int leaves[kMaxLeaves];
  int headNode = -1;
  const int nLeaves = CM_BoxLeafnums(mins, maxs, leaves, kMaxLeaves, &headNode);

  bool bThirdArea = false;
  int area1 = 0;
  int area2 = 0;
  int clusters[kMaxLeaves];
  for (int i = 0; i < nLeaves; ++i) {
    clusters[i] = CM_LeafCluster(leaves[i]);
    const int area = CM_LeafArea(leaves[i]);
    if (area == 0)
      continue;
    if (area1 == 0 || area1 == area) {
      area1 = area;
      continue;
    }
    if (!bThirdArea && area2 && area2 != area) {
      bThirdArea = true;
      if (sv.IsLoading())
        ConDMsg("Object touching 3 areas at %f %f %f\n", mins.x, mins.y, mins.z);
    }
    area2 = area;
  }

  const Vector centre = (mins + maxs) * 0.5f;
  if (bThirdArea) {
    const int centreArea = CM_LeafArea(CM_PointLeafnum(centre));
    if (centreArea != area1 && centreArea != area2)
      area1 = centreArea;
  }
  info.m_nAreaNum = static_cast<int16_t>(area1);
  info.m_nAreaNum2 = static_cast<int16_t>(area2);
  info.m_nHeadNode = static_cast<int16_t>(headNode);
  info.m_vCenter = centre;

  if (nLeaves >= kMaxLeaves) {
    info.m_nClusterCount = -1;
    return;
  }
  info.m_pClusters = info.m_pClustersInline;
  if (nLeaves >= 16) {
    std::sort(clusters, clusters + nLeaves);
    for (int i = 0; i < nLeaves; ++i)
      if (clusters[i] != -1 && (i == 0 || clusters[i] != clusters[i - 1]) &&
          !AppendCluster(info, clusters[i]))
        return;
    return;
  }
  for (int i = 0; i < nLeaves; ++i) {
    if (clusters[i] == -1)
      continue;
    bool bSeen = false;
    for (int j = 0; j < i && !bSeen; ++j)
      bSeen = clusters[j] == clusters[i];
    if (!bSeen && !AppendCluster(info, clusters[i]))
      return;
  }
}

void CVEngineServer::BuildEntityClusterList(edict_t *pEdict, EntityClusterInfo *pInfo) {
  CleanUpEntityClusterList(pInfo);
  pInfo->m_nClusterCount = 0;
  pInfo->m_pClusters = nullptr;
  pInfo->m_nAreaNum = 0;
  pInfo->m_nAreaNum2 = 0;
  if (!pEdict || !(pEdict->m_fStateFlags & FL_EDICT_FULL) || !pEdict->m_pUnk)
    return;
  ICollideable *pCollide = pEdict->m_pUnk->GetCollideable();
  Vector mins, maxs;
  if (!pCollide || !Collideable_WorldSpaceSurroundingBounds(pCollide, mins, maxs))
    return;
  SV_BuildClusterListForBounds(mins, maxs, *pInfo);
}

void CVEngineServer::CleanUpEntityClusterList(EntityClusterInfo *pInfo) {
  if (pInfo->m_nClusterCount > MAX_FAST_ENT_CLUSTERS) {
    PVSInfoPool().Free(pInfo->m_pClusters);
    pInfo->m_pClusters = nullptr;
    pInfo->m_nClusterCount = 0;
  }
}
