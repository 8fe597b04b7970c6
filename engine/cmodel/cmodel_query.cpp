// Point, leaf and box questions about the collision tree: which leaf holds a
// point and what is there, which leaves a box touches, and what a submodel
// or brush is made of.
#include "cmodel_local.h"

#include "mathlib/mathlib.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

float PlaneDistance(const cplane_t &plane, const Vector &point) {
  if (plane.type < 3)
    return point[plane.type] - plane.dist;
  return plane.normal.Dot(point) - plane.dist;
}

bool ValidLeaf(const CollisionBSPData &bsp, int leaf) { return leaf >= 0 && leaf < int(bsp.leafs.size()); }

} // namespace

int CM_PointLeafnumFromNode(const Vector &point, int node) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (node >= bsp.NumNodes())
    return 0;
  while (node >= 0) {
    const cnode_t &n = bsp.nodes[node];
    node = PlaneDistance(*n.plane, point) < 0.0f ? n.children[1] : n.children[0];
  }
  return -1 - node;
}

int CM_PointLeafnum(const Vector &point) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (bsp.NumPlanes() == 0 || bsp.NumNodes() == 0)
    return 0;
  return CM_PointLeafnumFromNode(point, 0);
}

int CM_PointContents(const Vector &point, int headNode, int mask) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (bsp.NumNodes() == 0 || !(mask & bsp.allLeafContents))
    return 0;
  return bsp.leafs[CM_PointLeafnumFromNode(point, headNode)].contents;
}

int CM_TransformedPointContents(const Vector &point, int headNode, const Vector &origin,
                                const QAngle &angles) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (bsp.NumNodes() == 0)
    return 0;
  Vector local = point - origin;
  if (angles.x != 0.0f || angles.y != 0.0f || angles.z != 0.0f) {
    Vector forward, right, up;
    AnglesToVectors(angles, &forward, &right, &up);
    local = Vector(local.Dot(forward), -local.Dot(right), local.Dot(up));
  }
  return bsp.leafs[CM_PointLeafnumFromNode(local, headNode)].contents;
}

int CM_NumLeafs() { return GetCollisionBSPData().numLeafs; }

int CM_LeafContents(int leaf) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  return ValidLeaf(bsp, leaf) ? bsp.leafs[leaf].contents : 0;
}

int CM_LeafCluster(int leaf) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  return ValidLeaf(bsp, leaf) ? bsp.leafs[leaf].cluster : -1;
}

int CM_LeafArea(int leaf) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  return ValidLeaf(bsp, leaf) ? LeafArea(bsp.leafs[leaf]) : 0;
}

int CM_LeafFlags(int leaf) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  return ValidLeaf(bsp, leaf) ? LeafFlags(bsp.leafs[leaf]) : 0;
}

int CM_BoxLeafnumsFromNode(const Vector &centre, const Vector &halfSize, int headNode, int *pList,
                           int capacity, int *pTopNode) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  int count = 0, topNode = -1;
  if (headNode >= bsp.NumNodes()) {
    if (pTopNode)
      *pTopNode = topNode;
    return 0;
  }
  // Breadth-first: the far sides of straddled planes wait in a ring.
  constexpr int RING = 1024;
  int ring[RING];
  int ringHead = 0, ringCount = 0;
  int node = headNode, lastNode = -1;
  for (;;) {
    while (node >= 0) {
      const cnode_t &n = bsp.nodes[node];
      const cplane_t &plane = *n.plane;
      const float d = plane.normal.Dot(centre) - plane.dist;
      const float r = std::fabs(plane.normal.x * halfSize.x) + std::fabs(plane.normal.y * halfSize.y) +
                      std::fabs(plane.normal.z * halfSize.z);
      lastNode = node;
      if (d >= r) {
        node = n.children[0];
      } else {
        if (d >= -r) {
          if (topNode == -1)
            topNode = node;
          if (ringCount < RING)
            ring[(ringHead + ringCount++) % RING] = n.children[0];
        }
        node = n.children[1];
      }
    }
    if (topNode == -1)
      topNode = lastNode;
    if (count < capacity)
      pList[count++] = -1 - node;
    if (ringCount == 0)
      break;
    node = ring[ringHead];
    ringHead = (ringHead + 1) % RING;
    --ringCount;
  }
  if (pTopNode)
    *pTopNode = topNode;
  return count;
}

int CM_BoxLeafnums(const Vector &mins, const Vector &maxs, int *pList, int capacity, int *pTopNode,
                   int submodel) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (submodel < 0 || submodel >= bsp.NumModels() || bsp.NumNodes() == 0)
    return 0;
  const Vector centre = (mins + maxs) * 0.5f;
  return CM_BoxLeafnumsFromNode(centre, maxs - centre, bsp.models[submodel].headNode, pList, capacity,
                                pTopNode);
}

int CM_NumInlineModels() { return GetCollisionBSPData().NumModels(); }

cmodel_t *CM_InlineModelNumber(int index) {
  CollisionBSPData &bsp = GetCollisionBSPData();
  if (index < 0 || index >= bsp.NumModels())
    return nullptr;
  return &bsp.models[index];
}

int CM_InlineModelContents(int index) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (index < 0 || index >= bsp.NumModels() || bsp.NumNodes() == 0)
    return 0;
  int contents = 0;
  std::vector<int> pending{bsp.models[index].headNode};
  while (!pending.empty()) {
    const int node = pending.back();
    pending.pop_back();
    if (node >= 0) {
      pending.push_back(bsp.nodes[node].children[1]);
      pending.push_back(bsp.nodes[node].children[0]);
      continue;
    }
    const cleaf_t &leaf = bsp.leafs[-1 - node];
    for (int i = 0; i < leaf.numLeafBrushes; ++i)
      contents |= bsp.brushes[bsp.leafBrushes[leaf.firstLeafBrush + i]].contents;
  }
  return contents;
}

void CM_SnapPointToReferenceLeaf(const Vector &reference, float epsilon, Vector &point) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (bsp.NumPlanes() == 0 || bsp.NumNodes() == 0)
    return;
  int node = 0;
  while (node >= 0) {
    const cnode_t &n = bsp.nodes[node];
    const cplane_t &plane = *n.plane;
    const float a = plane.normal.Dot(reference) - plane.dist;
    const float b = plane.normal.Dot(point) - plane.dist;
    if (a < 0.0f) {
      node = n.children[1];
      if (b > 0.0f)
        point -= plane.normal * (b + epsilon);
    } else {
      node = n.children[0];
      if (b < 0.0f)
        point += plane.normal * (epsilon - b);
    }
  }
}

int CM_PointLeafnumCached(CM_LeafCache_t &cache, const Vector &point) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (ValidLeaf(bsp, cache.leaf) && point.DistToSqr(cache.point) <= cache.distSqr)
    return cache.leaf;
  if (bsp.NumNodes() == 0)
    return 0;
  float nearestSqr = 1e24f;
  int node = 0;
  while (node >= 0) {
    const cnode_t &n = bsp.nodes[node];
    const float d = PlaneDistance(*n.plane, point);
    nearestSqr = std::min(nearestSqr, d * d);
    node = d < 0.0f ? n.children[1] : n.children[0];
  }
  cache.leaf = -1 - node;
  cache.point = point;
  cache.distSqr = nearestSqr;
  return cache.leaf;
}

int CM_GetBrushInfo(int brushIndex, int *pContents, BrushSideInfo_t *pSides, int capacity) {
  const CollisionBSPData &bsp = GetCollisionBSPData();
  if (brushIndex < 0 || brushIndex >= bsp.NumBrushes())
    return 0;
  const cbrush_t &brush = bsp.brushes[brushIndex];
  if (pContents)
    *pContents = brush.contents;
  if (brush.IsBox()) {
    if (!pSides || capacity < 6)
      return -6;
    const cboxbrush_t &box = bsp.boxBrushes[brush.firstSide];
    // Sides 0-2 face +x, +y, +z; 3-5 face -x, -y, -z. The thin bits run
    // -x, -y, -z, +x, +y, +z.
    for (int i = 0; i < 6; ++i) {
      const int axis = i % 3;
      const bool bPositive = i < 3;
      BrushSideInfo_t &side = pSides[i];
      side = BrushSideInfo_t{};
      side.plane.normal.Zero();
      side.plane.normal[axis] = bPositive ? 1.0f : -1.0f;
      side.plane.dist = bPositive ? box.maxs[axis] : -box.mins[axis];
      side.bevel = 0;
      side.thin = (box.thinMask >> (bPositive ? axis + 3 : axis)) & 1;
    }
    return 6;
  }
  if (!pSides || capacity < brush.numSides)
    return -brush.numSides;
  for (int i = 0; i < brush.numSides; ++i) {
    const cbrushside_t &source = bsp.brushSides[brush.firstSide + i];
    pSides[i] = BrushSideInfo_t{};
    pSides[i].plane = *source.plane;
    pSides[i].bevel = source.bevel;
    pSides[i].thin = source.thin;
  }
  return brush.numSides;
}
