// Visibility sets and area connectivity of the loaded map.
//
// The visibility lump: int32 cluster count, then per cluster two int32
// offsets from the lump's start (seen, heard), each pointing at run-length
// bits: a non-zero byte is copied, a zero byte is followed by the number of
// zero bytes it stands for.
#include "cmodel.h"
#include "cmodel_bsp.h"

#include "formats/bspfile.h"

#include "mathlib/vplane.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

int32_t ReadInt32(const std::vector<uint8> &data, size_t offset) {
  int32_t value = 0;
  if (offset + 4 <= data.size())
    memcpy(&value, data.data() + offset, 4);
  return value;
}

bool ClusterBitSet(const unsigned char *pVis, int nVisLength, int cluster) {
  return cluster >= 0 && (cluster >> 3) < nVisLength && (pVis[cluster >> 3] & (1 << (cluster & 7)));
}

void CollectLeaves(const CollisionBSPData &bsp, int node, std::vector<int> &leaves) {
  std::vector<int> stack{node};
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    if (n < 0) {
      const int leaf = -1 - n;
      if (leaf < bsp.numLeafs)
        leaves.push_back(leaf);
      continue;
    }
    if (n >= bsp.NumNodes() || leaves.size() > size_t(bsp.numLeafs))
      continue;
    stack.push_back(bsp.nodes[n].children[0]);
    stack.push_back(bsp.nodes[n].children[1]);
  }
}

// Marks every area reachable from the area through open portals.
std::vector<bool> FloodFrom(const CollisionBSPData &bsp, int area) {
  std::vector<bool> reached(bsp.areas.size(), false);
  if (area <= 0 || area >= int(bsp.areas.size()))
    return reached;
  std::vector<int> stack{area};
  reached[area] = true;
  while (!stack.empty()) {
    const carea_t &current = bsp.areas[stack.back()];
    stack.pop_back();
    for (int i = 0; i < current.numAreaPortals; ++i) {
      const int portal = current.firstAreaPortal + i;
      const careaportal_t &p = bsp.areaPortals[portal];
      if (!bsp.portalOpen[portal] || p.otherArea >= bsp.areas.size() || reached[p.otherArea])
        continue;
      reached[p.otherArea] = true;
      stack.push_back(p.otherArea);
    }
  }
  return reached;
}

} // namespace

void CM_Vis(unsigned char *pBuffer, int nLength, int cluster, int kind) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  const int bytes = std::min(nLength, (bsp.numClusters + 7) / 8);
  if (bytes <= 0)
    return;
  memset(pBuffer, 0xFF, bytes);
  const std::vector<uint8> &vis = bsp.visibility;
  const int32_t count = ReadInt32(vis, 0);
  if (cluster < 0 || vis.size() < 4 || cluster >= count || size_t(count) > (vis.size() - 4) / 8)
    return;
  const int32_t offset = ReadInt32(vis, 4 + size_t(cluster) * 8 + (kind == DVIS_PAS ? 4 : 0));
  if (offset < 0 || size_t(offset) >= vis.size())
    return;
  memset(pBuffer, 0, bytes);
  size_t in = size_t(offset);
  int out = 0;
  while (out < bytes && in < vis.size()) {
    if (vis[in]) {
      pBuffer[out++] = vis[in++];
      continue;
    }
    if (in + 1 >= vis.size())
      break;
    out += vis[in + 1]; // the zero bytes are already cleared
    in += 2;
  }
}

bool CM_BoxVisible(const Vector &mins, const Vector &maxs, const unsigned char *pVis, int nVisLength) {
  int leaves[256];
  const int count = CM_BoxLeafnums(mins, maxs, leaves, 256, nullptr);
  for (int i = 0; i < count; ++i)
    if (ClusterBitSet(pVis, nVisLength, CM_LeafCluster(leaves[i])))
      return true;
  return false;
}

bool CM_HeadnodeVisible(int node, const unsigned char *pVis, int nVisLength) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  std::vector<int> leaves;
  CollectLeaves(bsp, node, leaves);
  for (int leaf : leaves)
    if (ClusterBitSet(pVis, nVisLength, bsp.leafs[leaf].cluster))
      return true;
  return false;
}

bool CM_AreasConnected(int area1, int area2) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (area1 <= 0 || area2 <= 0 || area1 >= int(bsp.areas.size()) || area2 >= int(bsp.areas.size()))
    return false;
  return area1 == area2 || FloodFrom(bsp, area1)[area2];
}

int CM_WriteAreaBits(unsigned char *pBuffer, int nLength, int area) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  const int bytes = std::min(nLength, int((bsp.areas.size() + 7) / 8));
  if (bytes <= 0)
    return 0;
  if (area <= 0 || area >= int(bsp.areas.size())) {
    memset(pBuffer, 0xFF, bytes);
    return bytes;
  }
  memset(pBuffer, 0, bytes);
  const std::vector<bool> reached = FloodFrom(bsp, area);
  for (int i = 0; i < int(reached.size()) && (i >> 3) < bytes; ++i)
    if (reached[i])
      pBuffer[i >> 3] |= static_cast<unsigned char>(1 << (i & 7));
  return bytes;
}

void CM_SetAreaPortalState(int portalKey, int isOpen) {
  CollisionBSPData &bsp = GetCollisionBSPData();
  // Both directions of a portal share its key.
  for (size_t i = 0; i + 1 < bsp.areaPortals.size(); ++i)
    if (bsp.areaPortals[i].portalKey == portalKey)
      bsp.portalOpen[i] = isOpen ? 1 : 0;
}

void CM_SetAreaPortalStates(const int *pPortalKeys, const int *pIsOpen, int nPortals) {
  for (int i = 0; i < nPortals; ++i)
    CM_SetAreaPortalState(pPortalKeys[i], pIsOpen[i]);
}

bool CM_GetAreaPortalPlane(const Vector &viewOrigin, int portalKey, VPlane *pPlane) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  for (size_t i = 0; i + 1 < bsp.areaPortals.size(); ++i) {
    const careaportal_t &portal = bsp.areaPortals[i];
    if (portal.portalKey != portalKey || portal.planeNum < 0 || portal.planeNum >= bsp.NumPlanes())
      continue;
    const cplane_t &plane = bsp.planes[portal.planeNum];
    VPlane result(plane.normal, plane.dist);
    if (result.DistTo(viewOrigin) < 0.0f)
      result = VPlane(-plane.normal, -plane.dist);
    *pPlane = result;
    return true;
  }
  return false;
}
