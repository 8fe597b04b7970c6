// Writing map images and lump override files, and listing their lumps.
#include "mapwrite.h"

#include <cstdio>

namespace mapwrite {

namespace {

template <typename T> void Append(std::vector<uint8_t> &out, const T &value) {
  const auto *p = reinterpret_cast<const uint8_t *>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

struct LumpInfo {
  int id;
  const char *name;
  size_t recordSize; // 0: not an array of fixed records
};

const LumpInfo g_LumpInfo[] = {
    {LUMP_ENTITIES, "entities", 0},
    {LUMP_PLANES, "planes", sizeof(dplane_t)},
    {LUMP_TEXDATA, "texdata", sizeof(dtexdata_t)},
    {LUMP_VERTEXES, "vertexes", sizeof(dvertex_t)},
    {LUMP_VISIBILITY, "visibility", 0},
    {LUMP_NODES, "nodes", sizeof(dnode_t)},
    {LUMP_TEXINFO, "texinfo", sizeof(texinfo_t)},
    {LUMP_FACES, "faces", sizeof(dface_t)},
    {LUMP_LIGHTING, "lighting", sizeof(ColorRGBExp32)},
    {LUMP_OCCLUSION, "occlusion", 0},
    {LUMP_LEAFS, "leafs", sizeof(dleaf_t)},
    {LUMP_EDGES, "edges", sizeof(dedge_t)},
    {LUMP_SURFEDGES, "surfedges", sizeof(int32_t)},
    {LUMP_MODELS, "models", sizeof(dmodel_t)},
    {LUMP_WORLDLIGHTS, "worldlights", sizeof(dworldlight_t)},
    {LUMP_LEAFFACES, "leaffaces", sizeof(uint16_t)},
    {LUMP_LEAFBRUSHES, "leafbrushes", sizeof(uint16_t)},
    {LUMP_BRUSHES, "brushes", sizeof(dbrush_t)},
    {LUMP_BRUSHSIDES, "brushsides", sizeof(dbrushside_t)},
    {LUMP_AREAS, "areas", sizeof(darea_t)},
    {LUMP_AREAPORTALS, "areaportals", sizeof(dareaportal_t)},
    {LUMP_PHYSCOLLIDE, "physcollide", 0},
    {LUMP_VERTNORMALS, "vertnormals", sizeof(dvertex_t)},
    {LUMP_VERTNORMALINDICES, "vertnormalindices", sizeof(uint16_t)},
    {LUMP_GAME_LUMP, "gamelumps", 0},
    {LUMP_TEXDATA_STRING_DATA, "texdatastringdata", 0},
    {LUMP_TEXDATA_STRING_TABLE, "texdatastringtable", sizeof(int32_t)},
    {LUMP_LEAF_AMBIENT_INDEX, "leafambientindex", sizeof(dleafambientindex_t)},
    {LUMP_LEAF_AMBIENT_LIGHTING, "leafambientlighting", sizeof(dleafambientlighting_t)},
    {LUMP_MAP_FLAGS, "mapflags", sizeof(dflagslump_t)},
};

} // namespace

std::vector<uint8_t> WriteBsp(const BspImage &image) {
  BSPHeader_t header = {};
  header.ident = image.ident;
  header.m_nVersion = image.version;
  header.mapRevision = image.mapRevision;
  std::vector<uint8_t> out(sizeof(header));
  for (int id = 0; id < HEADER_LUMPS; ++id) {
    const BspLump &lump = image.lumps[size_t(id)];
    if (lump.bytes.empty())
      continue;
    out.resize((out.size() + 3) & ~size_t(3));
    header.lumps[id].fileofs = int32_t(out.size());
    header.lumps[id].filelen = int32_t(lump.bytes.size());
    header.lumps[id].version = lump.version;
    out.insert(out.end(), lump.bytes.begin(), lump.bytes.end());
  }
  memcpy(out.data(), &header, sizeof(header));
  return out;
}

std::vector<uint8_t> WriteLumpFile(int32_t lumpId, int32_t lumpVersion, const std::vector<uint8_t> &bytes,
                                   int32_t mapRevision) {
  LumpFileHeader header = {};
  header.lumpOffset = int32_t(sizeof(header));
  header.lumpID = lumpId;
  header.lumpVersion = lumpVersion;
  header.lumpLength = int32_t(bytes.size());
  header.mapRevision = mapRevision;
  std::vector<uint8_t> out;
  Append(out, header);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

std::string DumpLumps(const BspImage &image) {
  std::string out;
  char line[160];
  snprintf(line, sizeof(line), "version %d, revision %d\n", image.version, image.mapRevision);
  out += line;
  for (int id = 0; id < HEADER_LUMPS; ++id) {
    const BspLump &lump = image.lumps[size_t(id)];
    if (lump.bytes.empty())
      continue;
    const char *pName = "";
    size_t recordSize = 0;
    for (const LumpInfo &info : g_LumpInfo) {
      if (info.id == id) {
        pName = info.name;
        recordSize = info.recordSize;
      }
    }
    // Leaves and world lights change their record size with the version.
    if (id == LUMP_LEAFS && lump.version == LUMP_LEAFS_VERSION_0)
      recordSize = sizeof(dleaf_version_0_t);
    if (id == LUMP_WORLDLIGHTS && lump.version == LUMP_WORLDLIGHTS_VERSION_0)
      recordSize = sizeof(dworldlight_version_0_t);
    if (recordSize)
      snprintf(line, sizeof(line), "%2d %-20s v%d %8zu bytes %7zu records\n", id, pName, lump.version,
               lump.bytes.size(), lump.bytes.size() / recordSize);
    else
      snprintf(line, sizeof(line), "%2d %-20s v%d %8zu bytes\n", id, pName, lump.version, lump.bytes.size());
    out += line;
  }
  return out;
}

} // namespace mapwrite
