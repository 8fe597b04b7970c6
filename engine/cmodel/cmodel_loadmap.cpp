// CM_LoadMap: the collision model of a map file, read through the map-file
// layer; a refused load leaves no map behind.
#include "cmodel_bsp_local.h"

#include "basis1/strtools.h"
#include "bsp/maploadhelper.h"

#include <cctype>
#include <cstring>

namespace {

// The empty record a load starts from: one solid leaf (and the empty leaf
// after it), one area, one cluster.
void ResetRecord(CollisionBSPData &bsp) {
  CM_ReleaseMap();
  bsp.leafs.assign(2, cleaf_t{});
  bsp.leafs[0].contents = CONTENTS_SOLID;
  bsp.leafs[0].cluster = -1;
  bsp.numLeafs = 1;
  bsp.emptyLeaf = 1;
  bsp.solidLeaf = 0;
  bsp.areas.assign(1, carea_t{});
  bsp.numClusters = 1;
}

// "paintinmap" followed by a value beginning with 1 marks a paintable map.
bool ReadPaintFlag(const std::string &entities) {
  const char *pText = Q_stristr(entities.c_str(), "paintinmap");
  if (!pText)
    return false;
  pText += strlen("paintinmap");
  if (*pText == '"')
    ++pText;
  while (*pText && std::isspace(static_cast<unsigned char>(*pText)))
    ++pText;
  if (*pText == '"')
    ++pText;
  return *pText == '1';
}

} // namespace

cmodel_t *CM_LoadMap(const char *pName, bool bAllowReuse, const texinfo_t *pTexInfo, int nTexInfo) {
  CollisionBSPData &bsp = GetCollisionBSPData();
  if (bAllowReuse && pName && bsp.mapName == pName)
    return bsp.models.data();

  CollisionBSPData_PreLoad();
  ResetRecord(bsp);
  if (!pName || !*pName)
    return bsp.models.data();

  // Whatever way the load ends early (a refused lump returns false; a host
  // error may unwind instead), no half-loaded map stays behind.
  struct ReleaseUnlessLoaded {
    bool bLoaded = false;
    ~ReleaseUnlessLoaded() {
      if (!bLoaded)
        CM_ReleaseMap();
    }
  } guard;
  {
    // The reference is dropped however the load ends, also when opening the
    // file itself raises the host error.
    struct MapFileReference {
      ~MapFileReference() { CMapLoadHelper::Shutdown(); }
    } mapFile;
    CMapLoadHelper::Init(nullptr, pName);
    if (!CMapLoadHelper::IsMapOpen() || !CollisionBSPData_Load(pName, bsp, pTexInfo, nTexInfo))
      return nullptr;
  }
  // Displacements are linked to their leaves, area portals closed and areas
  // flooded by their own loaders when those are built.
  bsp.paintInMap = ReadPaintFlag(bsp.entityText);
  guard.bLoaded = true;
  return bsp.models.data();
}
