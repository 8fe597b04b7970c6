// The collision lumps of a map, read into the collision model in the fixed
// order: textures, texture info, leaves, leaf brushes, planes, brushes,
// brush sides, submodels, nodes, areas, area portals, visibility, entity
// text, physics. Every count and index is checked before it is used, so a
// malformed map is refused with a message naming the loader and the fault.
#include "cmodel_bsp_local.h"

#include "basis0/dbg.h"
#include "basis1/strtools.h"
#include "bsp/maploadhelper.h"
#include "host/host.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

namespace {

// Ends the level load with the message (the host's error path) and tells
// the caller to stop.
bool Refuse(const char *pFormat, ...) FMTFUNC(1, 2);
bool Refuse(const char *pFormat, ...) {
  char message[512];
  va_list args;
  va_start(args, pFormat);
  Q_vsnprintf(message, sizeof(message), pFormat, args);
  va_end(args);
  Host_Error("%s", message);
  return false;
}

// The lump as an array of records; a size that is no multiple of the record
// is refused with the loader's message.
template <class T>
bool RecordsOf(const CMapLoadHelper &lump, const char *pFunnyMessage, const T *&pRecords, int &count) {
  if (lump.LumpSize() < 0 || lump.LumpSize() % int(sizeof(T)) != 0)
    return Refuse("%s", pFunnyMessage);
  count = lump.LumpSize() / int(sizeof(T));
  pRecords = reinterpret_cast<const T *>(lump.LumpBase());
  return true;
}

int32_t ReadInt32(const uint8_t *p) {
  int32_t value;
  std::memcpy(&value, p, sizeof(value));
  return value;
}

// The map's texture-data index of a texture info, -1 when it has none.
int SurfaceOfTexInfo(const CollisionBSPData &bsp, const texinfo_t *pTexInfo, int texInfo) {
  if (texInfo < 0)
    return -1;
  const int texData = pTexInfo[texInfo].texdata;
  return texData >= 0 && texData < int(bsp.surfaces.size()) ? texData : -1;
}

bool LoadTextures(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_TEXDATA);
  CMapLoadHelper stringData(LUMP_TEXDATA_STRING_DATA);
  CMapLoadHelper stringTable(LUMP_TEXDATA_STRING_TABLE);
  if (stringTable.LumpSize() % 4 != 0)
    return Refuse("CMod_LoadTextures: funny lump size");
  const dtexdata_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadTextures: funny lump size", pIn, count))
    return false;
  if (count < 1)
    return Refuse("Map with no textures");
  if (count > MAX_MAP_TEXDATA)
    return Refuse("Map has too many textures");

  // The names are copied whole with one terminator more, so that every
  // offset inside the block reads a terminated name.
  const char *pNames = reinterpret_cast<const char *>(stringData.LumpBase());
  bsp.textureNames.assign(pNames, pNames + std::max(stringData.LumpSize(), 0));
  bsp.textureNames.push_back('\0');
  const int nTableEntries = stringTable.LumpSize() / 4;
  bsp.surfaces.assign(size_t(count), csurface_t{});
  for (int i = 0; i < count; ++i) {
    const int nameIndex = pIn[i].nameStringTableID;
    if (nameIndex < 0 || nameIndex >= nTableEntries)
      return Refuse("CMod_LoadTextures: texture %d has no name", i);
    const int32_t offset = ReadInt32(stringTable.LumpBase() + 4 * nameIndex);
    if (offset < 0 || offset >= int(bsp.textureNames.size()))
      return Refuse("CMod_LoadTextures: texture %d names a string outside the name data", i);
    // The physics surface property comes from the material's $surfaceprop
    // once materials carry their variables; until then every surface has 0.
    bsp.surfaces[i] = csurface_t{bsp.textureNames.data() + offset, 0, 0};
  }
  return true;
}

void LoadTexInfo(CollisionBSPData &bsp, const texinfo_t *pTexInfo, int nTexInfo) {
  for (int i = 0; i < nTexInfo; ++i) {
    int texData = pTexInfo[i].texdata;
    if (texData < 0 || texData >= int(bsp.surfaces.size()))
      texData = 0;
    bsp.surfaces[texData].flags |= uint16(pTexInfo[i].flags & 0xFFFF);
  }
}

bool LoadLeafs(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_LEAFS);
  int recordSize;
  switch (lump.LumpVersion()) {
  case LUMP_LEAFS_VERSION_0:
    recordSize = int(sizeof(dleaf_version_0_t));
    break;
  case LUMP_LEAFS_VERSION_1:
    recordSize = int(sizeof(dleaf_t));
    break;
  default:
    return Refuse("Unknown LUMP_LEAFS version");
  }
  if (lump.LumpSize() < 0 || lump.LumpSize() % recordSize != 0)
    return Refuse("CollisionBSPData_LoadLeafs: funny lump size");
  const int count = lump.LumpSize() / recordSize;
  if (count < 1)
    return Refuse("Map with no leafs");
  if (count > MAX_MAP_LEAFS)
    return Refuse("Map has too many leafs");

  // The real leaves, then the empty leaf.
  bsp.leafs.assign(size_t(count) + 1, cleaf_t{});
  int maxCluster = -1;
  bsp.allLeafContents = 0;
  for (int i = 0; i < count; ++i) {
    // Both versions share the first 30 bytes.
    dleaf_t in;
    std::memcpy(&in, lump.LumpBase() + size_t(i) * size_t(recordSize), offsetof(dleaf_t, padding));
    cleaf_t &out = bsp.leafs[i];
    out.contents = in.contents;
    out.cluster = in.cluster;
    out.areaFlags = in.areaFlags;
    out.firstLeafBrush = in.firstleafbrush;
    out.numLeafBrushes = in.numleafbrushes;
    maxCluster = std::max(maxCluster, int(in.cluster));
    bsp.allLeafContents |= in.contents;
  }
  bsp.numClusters = maxCluster + 1;
  bsp.numLeafs = count;
  bsp.emptyLeaf = count;
  bsp.solidLeaf = 0;
  if (bsp.leafs[0].contents != CONTENTS_SOLID)
    return Refuse("Map leaf 0 is not CONTENTS_SOLID");
  return true;
}

bool LoadLeafBrushes(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_LEAFBRUSHES);
  const uint16_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadLeafBrushes: funny lump size", pIn, count))
    return false;
  if (count < 1)
    return Refuse("Map with no leafbrushes");
  if (count > MAX_MAP_LEAFBRUSHES)
    return Refuse("Map has too many leafbrushes");
  bsp.leafBrushes.resize(size_t(count));
  std::memcpy(bsp.leafBrushes.data(), pIn, size_t(count) * sizeof(uint16_t));
  for (int i = 0; i < bsp.numLeafs; ++i) {
    const cleaf_t &leaf = bsp.leafs[i];
    if (leaf.firstLeafBrush + leaf.numLeafBrushes > count)
      return Refuse("CMod_LoadLeafBrushes: leaf %d lists brushes past the end", i);
  }
  return true;
}

bool LoadPlanes(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_PLANES);
  const dplane_t *pIn;
  int count;
  if (!RecordsOf(lump, "CollisionBSPData_LoadPlanes: funny lump size", pIn, count))
    return false;
  if (count < 1)
    return Refuse("Map with no planes");
  if (count > MAX_MAP_PLANES)
    return Refuse("Map has too many planes");
  bsp.planes.assign(size_t(count), cplane_t{});
  for (int i = 0; i < count; ++i) {
    cplane_t &out = bsp.planes[i];
    uint8 signBits = 0;
    for (int axis = 0; axis < 3; ++axis) {
      out.normal[axis] = pIn[i].normal[axis];
      if (out.normal[axis] < 0.0f)
        signBits |= uint8(1 << axis);
    }
    out.dist = pIn[i].dist;
    out.type = uint8(pIn[i].type & 0xFF);
    out.signbits = signBits;
  }
  return true;
}

bool LoadBrushes(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_BRUSHES);
  const dbrush_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadBrushes: funny lump size", pIn, count))
    return false;
  if (count > MAX_MAP_BRUSHES)
    return Refuse("Map has too many brushes");
  bsp.brushes.assign(size_t(count), cbrush_t{});
  for (int i = 0; i < count; ++i) {
    // Side ranges are checked against the sides when those load; the count
    // must stay clear of the box-brush mark.
    if (pIn[i].firstside < 0 || pIn[i].numsides < 0 || pIn[i].numsides >= BOX_BRUSH_SIDES ||
        pIn[i].firstside > MAX_MAP_BRUSHSIDES)
      return Refuse("CMod_LoadBrushes: brush %d has a bad side range", i);
    bsp.brushes[i] = cbrush_t{pIn[i].contents, uint16(pIn[i].numsides), uint16(pIn[i].firstside)};
  }
  for (size_t i = 0; i < bsp.leafBrushes.size(); ++i)
    if (bsp.leafBrushes[i] >= count)
      return Refuse("CMod_LoadBrushes: leaf brush %d is no brush", int(i));
  return true;
}

// Six axial sides, each exactly +1 or -1 on its axis and each face once.
bool IsBoxBrush(const CollisionBSPData &bsp, const dbrushside_t *pSides, const cbrush_t &brush) {
  if (brush.numSides != 6)
    return false;
  int faces = 0;
  for (int i = 0; i < 6; ++i) {
    const cplane_t &plane = bsp.planes[pSides[brush.firstSide + i].planenum];
    if (plane.type > 2)
      return false;
    const float n = plane.normal[plane.type];
    if (n != 1.0f && n != -1.0f)
      return false;
    faces |= 1 << (n > 0.0f ? plane.type + 3 : plane.type);
  }
  return faces == 0x3F;
}

bool LoadBrushSides(CollisionBSPData &bsp, const texinfo_t *pTexInfo, int nTexInfo) {
  CMapLoadHelper lump(LUMP_BRUSHSIDES);
  const dbrushside_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadBrushSides: funny lump size", pIn, count))
    return false;
  if (count > MAX_MAP_BRUSHSIDES)
    return Refuse("Map has too many brushsides");
  for (int i = 0; i < count; ++i) {
    if (pIn[i].planenum >= bsp.NumPlanes())
      return Refuse("CMod_LoadBrushSides: side %d has a bad plane", i);
    if (pIn[i].texinfo >= nTexInfo || pIn[i].texinfo < -1)
      return Refuse("Bad brushside texinfo");
  }
  // The brushes still hold their side ranges from the brush lump; a first
  // side of 65536 wraps to 0 but is only accepted with no sides.
  for (int i = 0; i < bsp.NumBrushes(); ++i)
    if (bsp.brushes[i].firstSide + bsp.brushes[i].numSides > count)
      return Refuse("CMod_LoadBrushSides: brush %d has sides past the end", i);

  bsp.boxBrushes.clear();
  bsp.brushSides.clear();
  for (int i = 0; i < bsp.NumBrushes(); ++i) {
    cbrush_t &brush = bsp.brushes[i];
    const int firstSide = brush.firstSide;
    if (IsBoxBrush(bsp, pIn, brush)) {
      cboxbrush_t box{};
      for (int s = 0; s < 6; ++s) {
        const dbrushside_t &side = pIn[firstSide + s];
        const cplane_t &plane = bsp.planes[side.planenum];
        const int axis = plane.type;
        int face;
        if (plane.normal[axis] > 0.0f) {
          box.maxs[axis] = plane.dist;
          face = axis + 3;
        } else {
          box.mins[axis] = -plane.dist;
          face = axis;
        }
        box.surfaceIndex[face] = int16(SurfaceOfTexInfo(bsp, pTexInfo, side.texinfo));
        if (side.thin)
          box.thinMask |= uint16(1 << face);
      }
      brush.numSides = BOX_BRUSH_SIDES;
      brush.firstSide = uint16(bsp.boxBrushes.size());
      bsp.boxBrushes.push_back(box);
      continue;
    }
    brush.firstSide = uint16(bsp.brushSides.size());
    for (int s = 0; s < brush.numSides; ++s) {
      const dbrushside_t &side = pIn[firstSide + s];
      bsp.brushSides.push_back(cbrushside_t{&bsp.planes[side.planenum],
                                            int16(SurfaceOfTexInfo(bsp, pTexInfo, side.texinfo)), side.bevel,
                                            side.thin});
    }
  }
  if (bsp.brushSides.size() > size_t(MAX_MAP_BRUSHSIDES))
    return Refuse("Map has too many brushsides");
  return true;
}

bool LoadSubmodels(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_MODELS);
  const dmodel_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadSubmodels: funny lump size", pIn, count))
    return false;
  if (count < 1)
    return Refuse("Map with no models");
  if (count > MAX_MAP_MODELS)
    return Refuse("Map has too many models");
  bsp.models.assign(size_t(count), cmodel_t{});
  for (int i = 0; i < count; ++i) {
    cmodel_t &out = bsp.models[i];
    for (int axis = 0; axis < 3; ++axis) {
      out.mins[axis] = pIn[i].mins[axis] - 1.0f;
      out.maxs[axis] = pIn[i].maxs[axis] + 1.0f;
      out.origin[axis] = pIn[i].origin[axis];
    }
    out.headNode = pIn[i].headnode;
  }
  return true;
}

// The deepest chain of nodes a sweep may recurse through.
constexpr int MAX_TREE_DEPTH = 1024;

// Every node must lead down to leaves: no node with two parents (shared
// subtrees would make every walk exponential in depth), no loop back to a
// node above, and no chain deeper than the sweeps' recursion allows.
bool CheckTreeShape(const CollisionBSPData &bsp) {
  const int count = bsp.NumNodes();
  std::vector<uint8_t> hasParent(size_t(count), 0);
  for (const cnode_t &node : bsp.nodes)
    for (int child : node.children)
      if (child >= 0 && hasParent[child]++)
        return Refuse("CollisionBSPData_LoadNodes: node %d has two parents", child);
  std::vector<int> height(size_t(count), -1); // -1 unseen, -2 on the path
  std::vector<std::pair<int, int>> stack;     // node, next child to visit
  for (int root = 0; root < count; ++root) {
    if (height[root] != -1)
      continue;
    stack.push_back({root, 0});
    height[root] = -2;
    while (!stack.empty()) {
      auto &[node, next] = stack.back();
      if (next < 2) {
        const int child = bsp.nodes[node].children[next++];
        if (child < 0)
          continue;
        if (height[child] == -2)
          return Refuse("CollisionBSPData_LoadNodes: node %d leads back to itself", child);
        if (height[child] == -1) {
          height[child] = -2;
          stack.push_back({child, 0});
        }
        continue;
      }
      int h = 1;
      for (int child : bsp.nodes[node].children)
        if (child >= 0)
          h = std::max(h, height[child] + 1);
      if (h > MAX_TREE_DEPTH)
        return Refuse("CollisionBSPData_LoadNodes: tree deeper than %d nodes", MAX_TREE_DEPTH);
      height[node] = h;
      stack.pop_back();
    }
  }
  return true;
}

bool LoadNodes(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_NODES);
  const dnode_t *pIn;
  int count;
  if (!RecordsOf(lump, "CollisionBSPData_LoadNodes: funny lump size", pIn, count))
    return false;
  if (count < 1)
    return Refuse("Map has no nodes");
  if (count > MAX_MAP_NODES)
    return Refuse("Map has too many nodes");
  bsp.nodes.assign(size_t(count), cnode_t{});
  for (int i = 0; i < count; ++i) {
    if (pIn[i].planenum < 0 || pIn[i].planenum >= bsp.NumPlanes())
      return Refuse("CollisionBSPData_LoadNodes: node %d has a bad plane", i);
    bsp.nodes[i].plane = &bsp.planes[pIn[i].planenum];
    for (int side = 0; side < 2; ++side) {
      const int child = pIn[i].children[side];
      if (child >= count || (child < 0 && -1 - child >= bsp.numLeafs))
        return Refuse("CollisionBSPData_LoadNodes: node %d has a child outside the tree", i);
      bsp.nodes[i].children[side] = child;
    }
  }
  if (!CheckTreeShape(bsp))
    return false;
  for (int i = 0; i < bsp.NumModels(); ++i)
    if (bsp.models[i].headNode < 0 || bsp.models[i].headNode >= count)
      return Refuse("CMod_LoadSubmodels: model %d has a bad head node", i);
  return true;
}

bool LoadAreas(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_AREAS);
  const darea_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadAreas: funny lump size", pIn, count))
    return false;
  if (count > MAX_MAP_AREAS)
    return Refuse("Map has too many areas");
  bsp.areas.assign(size_t(count), carea_t{});
  for (int i = 0; i < count; ++i)
    bsp.areas[i] = carea_t{pIn[i].numareaportals, pIn[i].firstareaportal, 0, 0};
  return true;
}

bool LoadAreaPortals(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_AREAPORTALS);
  const dareaportal_t *pIn;
  int count;
  if (!RecordsOf(lump, "CMod_LoadAreaPortals: funny lump size", pIn, count))
    return false;
  if (count > MAX_MAP_AREAPORTALS)
    return Refuse("Map has too many area portals");
  bsp.areaPortals.assign(size_t(count) + 1, careaportal_t{});
  for (int i = 0; i < count; ++i)
    bsp.areaPortals[i] = careaportal_t{pIn[i].m_PortalKey, pIn[i].otherarea, pIn[i].m_FirstClipPortalVert,
                                       pIn[i].m_nClipPortalVerts, pIn[i].planenum};
  bsp.portalOpen.assign(size_t(count) + 1, 0);
  for (int i = 0; i < int(bsp.areas.size()); ++i) {
    const carea_t &area = bsp.areas[i];
    if (area.numAreaPortals < 0 || area.firstAreaPortal < 0 ||
        int64_t(area.firstAreaPortal) + area.numAreaPortals > count)
      return Refuse("CMod_LoadAreas: area %d lists portals past the end", i);
  }
  return true;
}

bool LoadVisibility(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_VISIBILITY);
  if (lump.LumpSize() > MAX_MAP_VISIBILITY)
    return Refuse("Map has too large visibility lump");
  if (lump.LumpSize() > 0)
    bsp.visibility.assign(lump.LumpBase(), lump.LumpBase() + lump.LumpSize());
  else
    bsp.visibility.clear();
  return true;
}

void LoadEntityString(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_ENTITIES);
  const char *pText = reinterpret_cast<const char *>(lump.LumpBase());
  const int size = std::max(lump.LumpSize(), 0);
  bsp.entityText.assign(pText, pText + strnlen(pText ? pText : "", size_t(size)));
}

// Records of {model, data size, key size, solid count}, each followed by its
// data and key text, up to one whose data size is not positive.
void LoadPhysics(CollisionBSPData &bsp) {
  CMapLoadHelper lump(LUMP_PHYSCOLLIDE);
  const uint8_t *pBase = lump.LumpBase();
  const int size = lump.LumpSize();
  int offset = 0;
  while (offset + int(sizeof(dphysmodel_t)) <= size) {
    dphysmodel_t head;
    std::memcpy(&head, pBase + offset, sizeof(head));
    offset += int(sizeof(head));
    if (head.dataSize <= 0)
      break;
    // A record running past the lump ends it: nothing beyond is read.
    if (head.keydataSize < 0 || int64_t(head.dataSize) + head.keydataSize > size - offset) {
      Warning("CollisionBSPData_LoadPhysics: model %d runs past the lump\n", head.modelIndex);
      break;
    }
    if (head.modelIndex >= 0 && head.modelIndex < bsp.NumModels()) {
      vcollide_t &collision = bsp.models[head.modelIndex].collision;
      if (collision.solidCount)
        CM_PhysCollision()->VCollideUnload(&collision);
      CM_PhysCollision()->VCollideLoad(&collision, head.solidCount,
                                       reinterpret_cast<const char *>(pBase + offset), head.dataSize,
                                       head.keydataSize);
    }
    offset += head.dataSize + head.keydataSize;
  }
}

} // namespace

bool CollisionBSPData_Load(const char *pName, CollisionBSPData &bsp, const texinfo_t *pTexInfo,
                           int nTexInfo) {
  bsp.mapName.assign(pName, strnlen(pName, 95));
  if (nTexInfo < 0 || (nTexInfo > 0 && !pTexInfo))
    nTexInfo = 0;

  COM_TimestampedLog("  CollisionBSPData_LoadTextures");
  if (!LoadTextures(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadTexinfo");
  LoadTexInfo(bsp, pTexInfo, nTexInfo);
  COM_TimestampedLog("  CollisionBSPData_LoadLeafs");
  if (!LoadLeafs(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadLeafBrushes");
  if (!LoadLeafBrushes(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadPlanes");
  if (!LoadPlanes(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadBrushes");
  if (!LoadBrushes(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadBrushSides");
  if (!LoadBrushSides(bsp, pTexInfo, nTexInfo))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadSubmodels");
  if (!LoadSubmodels(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadNodes");
  if (!LoadNodes(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadAreas");
  if (!LoadAreas(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadAreaPortals");
  if (!LoadAreaPortals(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadVisibility");
  if (!LoadVisibility(bsp))
    return false;
  COM_TimestampedLog("  CollisionBSPData_LoadEntityString");
  LoadEntityString(bsp);
  COM_TimestampedLog("  CollisionBSPData_LoadPhysics");
  LoadPhysics(bsp);
  // Displacement collision joins here when it is built.
  bsp.numDisplacements = 0;
  return true;
}
