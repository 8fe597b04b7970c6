// The collision model of the loaded map: the compiled map reduced to what
// traces, point queries, visibility and areas read. One record in the
// engine, filled by CM_LoadMap and emptied by CM_FreeMap; read-only while a
// map is loaded, so any thread may read it then. Load and free belong to the
// main thread.
#pragma once

#include "trace.h"

#include "basis0/platform.h"
#include "mathlib/vector.h"
#include "mphysics/imphysics.h"

#include <string>
#include <vector>

struct cnode_t {
  const cplane_t *plane;
  int children[2]; // >= 0 a node; < 0 the leaf -1 - child
};

struct cleaf_t {
  int contents;
  int16 cluster;   // -1: in no cluster
  int16 areaFlags; // area in the low 9 bits (signed), flags in the high 7
  uint16 firstLeafBrush;
  uint16 numLeafBrushes;
  uint16 dispListStart; // displacement links, none until displacements load
  uint16 dispCount;
};

// A brush whose side count is BOX_BRUSH_SIDES is a box brush: firstSide
// then indexes the box brushes.
constexpr uint16 BOX_BRUSH_SIDES = 0xFFFF;
struct cbrush_t {
  int contents;
  uint16 numSides;
  uint16 firstSide;
  bool IsBox() const { return numSides == BOX_BRUSH_SIDES; }
};

struct cbrushside_t {
  const cplane_t *plane;
  int16 surfaceIndex; // -1: none
  uint8 bevel;
  uint8 thin;
};

// Faces in the order -x, -y, -z, +x, +y, +z.
struct cboxbrush_t {
  alignas(16) Vector mins;
  alignas(16) Vector maxs;
  int16 surfaceIndex[6];
  uint16 thinMask; // bit per face, same order
  uint16 pad;
};

struct cmodel_t {
  Vector mins, maxs; // grown by 1 on every axis
  Vector origin;
  int headNode;
  vcollide_t collision; // the physics module's set, filled from the map
};

struct carea_t {
  int numAreaPortals;
  int firstAreaPortal;
  int floodNum;
  int floodValid;
};

struct careaportal_t {
  uint16 portalKey;
  uint16 otherArea;
  uint16 firstClipPortalVert;
  uint16 numClipPortalVerts;
  int planeNum;
};

struct CollisionBSPData {
  std::string mapName; // at most 95 characters

  std::vector<cbrushside_t> brushSides;
  std::vector<cboxbrush_t> boxBrushes;
  std::vector<cplane_t> planes;
  std::vector<cnode_t> nodes;
  std::vector<cleaf_t> leafs; // numLeafs real leaves, then the empty leaf
  int numLeafs = 0;
  int emptyLeaf = 0;
  int solidLeaf = 0;
  std::vector<uint16> leafBrushes;
  std::vector<cmodel_t> models;
  std::vector<cbrush_t> brushes;
  std::vector<uint8> visibility;
  std::string entityText;
  std::vector<carea_t> areas;
  std::vector<careaportal_t> areaPortals; // count + 1
  std::vector<uint8> portalOpen;          // count + 1, all closed at load
  int numClusters = 0;
  std::vector<char> textureNames; // every texture name, NUL-separated
  std::vector<csurface_t> surfaces;
  int floodValid = 0;
  int allLeafContents = 0; // the union of every leaf's contents
  int numDisplacements = 0;
  bool paintInMap = false;

  int NumNodes() const { return int(nodes.size()); }
  int NumPlanes() const { return int(planes.size()); }
  int NumBrushes() const { return int(brushes.size()); }
  int NumModels() const { return int(models.size()); }
};

// The loaded map's collision model.
CollisionBSPData &GetCollisionBSPData();

// The packed area of a leaf (sign-extended 9 bits) and its flags.
inline int LeafArea(const cleaf_t &leaf) { return int16(uint16(leaf.areaFlags) << 7) >> 7; }
inline int LeafFlags(const cleaf_t &leaf) { return leaf.areaFlags >> 9; }
