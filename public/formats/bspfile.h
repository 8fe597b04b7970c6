// The compiled map file ("maps/<name>.bsp") as it lies on disk: the header,
// its directory of 64 lumps, the lump override file beside a map, and the
// record of every lump the engine's loaders and the map generator share.
//
// Everything is little-endian; these structs are the byte images of the
// records on this (little-endian) machine and are read and written whole.
// Each is packed and its size and every fixed offset is asserted, so the
// layout is stated once, here. Pointer-free; no field depends on the
// platform's word size.
#pragma once

#include "bspflags.h"

#include <cstddef>
#include <cstdint>

// "MBSP" read as one little-endian 32-bit value.
constexpr int32_t IDBSPHEADER = ('P' << 24) | ('S' << 16) | ('B' << 8) | 'M';
constexpr int32_t MINBSPVERSION = 19;
constexpr int32_t BSPVERSION = 21;

constexpr int HEADER_LUMPS = 64;

// Lump ids. Ids without a name here (11, 24, 25, 27, 32, 47, 49, 57, 62)
// hold nothing the engine interprets.
enum : int {
  LUMP_ENTITIES = 0,
  LUMP_PLANES = 1,
  LUMP_TEXDATA = 2,
  LUMP_VERTEXES = 3,
  LUMP_VISIBILITY = 4,
  LUMP_NODES = 5,
  LUMP_TEXINFO = 6,
  LUMP_FACES = 7,
  LUMP_LIGHTING = 8,
  LUMP_OCCLUSION = 9,
  LUMP_LEAFS = 10,
  LUMP_EDGES = 12,
  LUMP_SURFEDGES = 13,
  LUMP_MODELS = 14,
  LUMP_WORLDLIGHTS = 15,
  LUMP_LEAFFACES = 16,
  LUMP_LEAFBRUSHES = 17,
  LUMP_BRUSHES = 18,
  LUMP_BRUSHSIDES = 19,
  LUMP_AREAS = 20,
  LUMP_AREAPORTALS = 21,
  LUMP_FACEBRUSHES = 22,
  LUMP_FACEBRUSHLISTS = 23,
  LUMP_DISPINFO = 26,
  LUMP_PHYSDISP = 28,
  LUMP_PHYSCOLLIDE = 29,
  LUMP_VERTNORMALS = 30,
  LUMP_VERTNORMALINDICES = 31,
  LUMP_DISP_VERTS = 33,
  LUMP_DISP_LIGHTMAP_SAMPLE_POSITIONS = 34,
  LUMP_GAME_LUMP = 35,
  LUMP_LEAFWATERDATA = 36,
  LUMP_PRIMITIVES = 37,
  LUMP_PRIMVERTS = 38,
  LUMP_PRIMINDICES = 39,
  LUMP_PAKFILE = 40,
  LUMP_CLIPPORTALVERTS = 41,
  LUMP_CUBEMAPS = 42,
  LUMP_TEXDATA_STRING_DATA = 43,
  LUMP_TEXDATA_STRING_TABLE = 44,
  LUMP_OVERLAYS = 45,
  LUMP_LEAFMINDISTTOWATER = 46,
  LUMP_DISP_TRIS = 48,
  LUMP_WATEROVERLAYS = 50,
  LUMP_LEAF_AMBIENT_INDEX_HDR = 51,
  LUMP_LEAF_AMBIENT_INDEX = 52,
  LUMP_LIGHTING_HDR = 53,
  LUMP_WORLDLIGHTS_HDR = 54,
  LUMP_LEAF_AMBIENT_LIGHTING_HDR = 55,
  LUMP_LEAF_AMBIENT_LIGHTING = 56,
  LUMP_FACES_HDR = 58,
  LUMP_MAP_FLAGS = 59,
  LUMP_OVERLAY_FADES = 60,
  LUMP_OVERLAY_SYSTEM_LEVELS = 61,
  LUMP_DISP_MULTIBLEND = 63,
};

// Record versions that have more than one layout.
constexpr int LUMP_LEAFS_VERSION_0 = 0; // 56-byte leaves with an ambient cube
constexpr int LUMP_LEAFS_VERSION_1 = 1; // 32-byte leaves
constexpr int LUMP_WORLDLIGHTS_VERSION_0 = 0;
constexpr int LUMP_WORLDLIGHTS_VERSION_1 = 1;
constexpr int LUMP_OCCLUSION_VERSION_2 = 2;
constexpr int LUMP_LEAF_AMBIENT_LIGHTING_VERSION_1 = 1;

// Limits the loaders enforce.
constexpr int MAX_MAP_TEXDATA = 2048;
constexpr int MAX_MAP_TEXINFO = 12288;
constexpr int MAX_MAP_PLANES = 65536;
constexpr int MAX_MAP_NODES = 65536;
constexpr int MAX_MAP_LEAFS = 65536;
constexpr int MAX_MAP_LEAFBRUSHES = 65536;
constexpr int MAX_MAP_BRUSHES = 8192;
constexpr int MAX_MAP_BRUSHSIDES = 65536;
constexpr int MAX_MAP_MODELS = 1024;
constexpr int MAX_MAP_AREAS = 256;
constexpr int MAX_MAP_AREAPORTALS = 1024;
constexpr int MAX_MAP_SURFEDGES = 511999;
constexpr int MAX_MAP_VISIBILITY = 16 * 1024 * 1024;

// Contents bits, texinfo flags and plane types: bspflags.h.

// A light style slot that holds no style.
constexpr uint8_t LIGHTSTYLE_NONE = 255;

#pragma pack(push, 1)

// One directory entry: where a lump lies; a length of 0 means absent.
struct lump_t {
  int32_t fileofs;
  int32_t filelen;
  int32_t version;
  char fourCC[4]; // kept in the file, never read
};
static_assert(sizeof(lump_t) == 16);
static_assert(offsetof(lump_t, fileofs) == 0);
static_assert(offsetof(lump_t, filelen) == 4);
static_assert(offsetof(lump_t, version) == 8);
static_assert(offsetof(lump_t, fourCC) == 12);

// The file header at offset 0.
struct BSPHeader_t {
  int32_t ident;      // IDBSPHEADER
  int32_t m_nVersion; // MINBSPVERSION .. BSPVERSION
  lump_t lumps[HEADER_LUMPS];
  int32_t mapRevision; // stamped by the compiler on each build
};
static_assert(sizeof(BSPHeader_t) == 1036);
static_assert(offsetof(BSPHeader_t, ident) == 0);
static_assert(offsetof(BSPHeader_t, m_nVersion) == 4);
static_assert(offsetof(BSPHeader_t, lumps) == 8);
static_assert(offsetof(BSPHeader_t, mapRevision) == 1032);

// Head of a lump override file "<map without extension>_l_<n>.lmp".
struct LumpFileHeader {
  int32_t lumpOffset; // of the lump's bytes inside this file
  int32_t lumpID;     // 0 .. 63
  int32_t lumpVersion;
  int32_t lumpLength;
  int32_t mapRevision; // recorded, not compared
};
static_assert(sizeof(LumpFileHeader) == 20);
static_assert(offsetof(LumpFileHeader, lumpOffset) == 0);
static_assert(offsetof(LumpFileHeader, lumpID) == 4);
static_assert(offsetof(LumpFileHeader, lumpVersion) == 8);
static_assert(offsetof(LumpFileHeader, lumpLength) == 12);
static_assert(offsetof(LumpFileHeader, mapRevision) == 16);

// LUMP_PLANES. Types (PLANE_*): 0-2 the normal is that axis; 3 and up any other.
struct dplane_t {
  float normal[3];
  float dist;
  int32_t type;
};
static_assert(sizeof(dplane_t) == 20);
static_assert(offsetof(dplane_t, normal) == 0);
static_assert(offsetof(dplane_t, dist) == 12);
static_assert(offsetof(dplane_t, type) == 16);

// LUMP_TEXDATA.
struct dtexdata_t {
  float reflectivity[3];
  int32_t nameStringTableID; // index into LUMP_TEXDATA_STRING_TABLE
  int32_t width, height;
  int32_t view_width, view_height;
};
static_assert(sizeof(dtexdata_t) == 32);
static_assert(offsetof(dtexdata_t, reflectivity) == 0);
static_assert(offsetof(dtexdata_t, nameStringTableID) == 12);
static_assert(offsetof(dtexdata_t, width) == 16);
static_assert(offsetof(dtexdata_t, height) == 20);
static_assert(offsetof(dtexdata_t, view_width) == 24);
static_assert(offsetof(dtexdata_t, view_height) == 28);

// LUMP_VERTEXES, LUMP_VERTNORMALS, LUMP_PRIMVERTS, LUMP_CLIPPORTALVERTS.
struct dvertex_t {
  float point[3];
};
static_assert(sizeof(dvertex_t) == 12);

// LUMP_NODES. A child c >= 0 is node c; c < 0 is leaf -1-c.
struct dnode_t {
  int32_t planenum;
  int32_t children[2];
  int16_t mins[3];
  int16_t maxs[3];
  uint16_t firstface;
  uint16_t numfaces;
  int16_t area;
  int16_t padding;
};
static_assert(sizeof(dnode_t) == 32);
static_assert(offsetof(dnode_t, planenum) == 0);
static_assert(offsetof(dnode_t, children) == 4);
static_assert(offsetof(dnode_t, mins) == 12);
static_assert(offsetof(dnode_t, maxs) == 18);
static_assert(offsetof(dnode_t, firstface) == 24);
static_assert(offsetof(dnode_t, numfaces) == 26);
static_assert(offsetof(dnode_t, area) == 28);

// LUMP_TEXINFO. Each vector is x, y, z, offset; lightmap vectors are in
// luxels per world unit.
struct texinfo_t {
  float textureVecsTexelsPerWorldUnits[2][4];
  float lightmapVecsLuxelsPerWorldUnits[2][4];
  int32_t flags;   // SURF_*; the low 16 bits are kept
  int32_t texdata; // negative: none
};
static_assert(sizeof(texinfo_t) == 72);
static_assert(offsetof(texinfo_t, textureVecsTexelsPerWorldUnits) == 0);
static_assert(offsetof(texinfo_t, lightmapVecsLuxelsPerWorldUnits) == 32);
static_assert(offsetof(texinfo_t, flags) == 64);
static_assert(offsetof(texinfo_t, texdata) == 68);

// LUMP_FACES and LUMP_FACES_HDR.
constexpr int MAXLIGHTMAPS = 4;
struct dface_t {
  uint16_t planenum;
  uint8_t side;      // non-zero: the face lies on the back of its plane
  uint8_t onNode;    // non-zero: the face lies on a node
  int32_t firstedge; // into LUMP_SURFEDGES
  int16_t numedges;
  int16_t texinfo;
  int16_t dispinfo;             // -1: none
  int16_t surfaceFogVolumeID;   // not read
  uint8_t styles[MAXLIGHTMAPS]; // LIGHTSTYLE_NONE: unused slot
  int32_t lightofs;             // into LUMP_LIGHTING; -1: unlit
  float area;                   // not read
  int32_t m_LightmapTextureMinsInLuxels[2];
  int32_t m_LightmapTextureSizeInLuxels[2]; // size minus one
  int32_t origFace;                         // not read
  uint16_t m_NumPrims;                      // low 15 bits the count; bit 15: takes no shadows
  uint16_t firstPrimID;
  uint32_t smoothingGroups; // not read
};
static_assert(sizeof(dface_t) == 56);
static_assert(offsetof(dface_t, planenum) == 0);
static_assert(offsetof(dface_t, side) == 2);
static_assert(offsetof(dface_t, onNode) == 3);
static_assert(offsetof(dface_t, firstedge) == 4);
static_assert(offsetof(dface_t, numedges) == 8);
static_assert(offsetof(dface_t, texinfo) == 10);
static_assert(offsetof(dface_t, dispinfo) == 12);
static_assert(offsetof(dface_t, surfaceFogVolumeID) == 14);
static_assert(offsetof(dface_t, styles) == 16);
static_assert(offsetof(dface_t, lightofs) == 20);
static_assert(offsetof(dface_t, area) == 24);
static_assert(offsetof(dface_t, m_LightmapTextureMinsInLuxels) == 28);
static_assert(offsetof(dface_t, m_LightmapTextureSizeInLuxels) == 36);
static_assert(offsetof(dface_t, origFace) == 44);
static_assert(offsetof(dface_t, m_NumPrims) == 48);
static_assert(offsetof(dface_t, firstPrimID) == 50);
static_assert(offsetof(dface_t, smoothingGroups) == 52);

// A shared-exponent colour: value = byte * 2^exponent / 255. The lighting
// lumps are arrays of these; ambient cubes hold six.
struct ColorRGBExp32 {
  uint8_t r, g, b;
  int8_t exponent;
};
static_assert(sizeof(ColorRGBExp32) == 4);

// One colour per face of an axis-aligned cube (+x, -x, +y, -y, +z, -z).
struct CompressedLightCube {
  ColorRGBExp32 m_Color[6];
};
static_assert(sizeof(CompressedLightCube) == 24);

// LUMP_LEAFS, version 1. The 16-bit word at 6 holds the area in its low
// 9 bits and the leaf flags in its high 7 bits, both signed.
constexpr int LEAF_AREA_BITS = 9;
constexpr int LEAF_AREA_MASK = (1 << LEAF_AREA_BITS) - 1;
struct dleaf_t {
  int32_t contents;
  int16_t cluster; // -1: in no cluster
  int16_t areaFlags;
  int16_t mins[3];
  int16_t maxs[3];
  uint16_t firstleafface;
  uint16_t numleaffaces;
  uint16_t firstleafbrush;
  uint16_t numleafbrushes;
  int16_t leafWaterDataID; // -1: dry
  int16_t padding;
};
static_assert(sizeof(dleaf_t) == 32);
static_assert(offsetof(dleaf_t, contents) == 0);
static_assert(offsetof(dleaf_t, cluster) == 4);
static_assert(offsetof(dleaf_t, areaFlags) == 6);
static_assert(offsetof(dleaf_t, mins) == 8);
static_assert(offsetof(dleaf_t, maxs) == 14);
static_assert(offsetof(dleaf_t, firstleafface) == 20);
static_assert(offsetof(dleaf_t, numleaffaces) == 22);
static_assert(offsetof(dleaf_t, firstleafbrush) == 24);
static_assert(offsetof(dleaf_t, numleafbrushes) == 26);
static_assert(offsetof(dleaf_t, leafWaterDataID) == 28);

// The area of a leaf's packed word, sign-extended from its 9 bits.
constexpr int DLeafArea(int16_t areaFlags) {
  return static_cast<int16_t>(static_cast<uint16_t>(areaFlags) << 7) >> 7;
}
// The flags of a leaf's packed word: its high 7 bits, arithmetic shift.
constexpr int DLeafFlags(int16_t areaFlags) { return areaFlags >> LEAF_AREA_BITS; }
// The packed word from an area and flags.
constexpr int16_t DLeafAreaFlags(int area, int flags) {
  return static_cast<int16_t>(static_cast<uint16_t>((area & LEAF_AREA_MASK) | (flags << LEAF_AREA_BITS)));
}

// LUMP_LEAFS, version 0: the version-1 record's first 30 bytes, then an
// ambient cube and two bytes of padding.
struct dleaf_version_0_t {
  int32_t contents;
  int16_t cluster;
  int16_t areaFlags;
  int16_t mins[3];
  int16_t maxs[3];
  uint16_t firstleafface;
  uint16_t numleaffaces;
  uint16_t firstleafbrush;
  uint16_t numleafbrushes;
  int16_t leafWaterDataID;
  CompressedLightCube m_AmbientLighting;
  int16_t padding;
};
static_assert(sizeof(dleaf_version_0_t) == 56);
static_assert(offsetof(dleaf_version_0_t, leafWaterDataID) == 28);
static_assert(offsetof(dleaf_version_0_t, m_AmbientLighting) == 30);

// LUMP_EDGES: two vertex indices. Edge 0 is never referenced (its sign
// could not be told apart).
struct dedge_t {
  uint16_t v[2];
};
static_assert(sizeof(dedge_t) == 4);

// LUMP_SURFEDGES: i32; a negative value names edge -value walked backwards.
// LUMP_LEAFFACES, LUMP_LEAFBRUSHES, LUMP_VERTNORMALINDICES, LUMP_PRIMINDICES:
// u16 each. LUMP_TEXDATA_STRING_TABLE: i32 offsets into
// LUMP_TEXDATA_STRING_DATA, which holds NUL-terminated names.

// LUMP_MODELS. Model 0 is the world; model n is brush model "*n".
struct dmodel_t {
  float mins[3], maxs[3];
  float origin[3];
  int32_t headnode;
  int32_t firstface, numfaces;
};
static_assert(sizeof(dmodel_t) == 48);
static_assert(offsetof(dmodel_t, mins) == 0);
static_assert(offsetof(dmodel_t, maxs) == 12);
static_assert(offsetof(dmodel_t, origin) == 24);
static_assert(offsetof(dmodel_t, headnode) == 36);
static_assert(offsetof(dmodel_t, firstface) == 40);
static_assert(offsetof(dmodel_t, numfaces) == 44);

// LUMP_WORLDLIGHTS and LUMP_WORLDLIGHTS_HDR, version 1.
constexpr int32_t EMIT_POINT = 1;
constexpr int32_t EMIT_SPOTLIGHT = 2;
struct dworldlight_t {
  float origin[3];
  float intensity[3]; // linear colour
  float normal[3];    // direction
  float shadow_cast_offset[3];
  int32_t cluster;         // -1: none
  int32_t type;            // EMIT_*
  int32_t style;           // 0: unstyled
  float stopdot, stopdot2; // cone values
  float exponent;
  float radius; // below 1: derived at load
  float constant_attn, linear_attn, quadratic_attn;
  int32_t lightingValues[3]; // read by the lighting code, not by the loader
};
static_assert(sizeof(dworldlight_t) == 100);
static_assert(offsetof(dworldlight_t, origin) == 0);
static_assert(offsetof(dworldlight_t, intensity) == 12);
static_assert(offsetof(dworldlight_t, normal) == 24);
static_assert(offsetof(dworldlight_t, shadow_cast_offset) == 36);
static_assert(offsetof(dworldlight_t, cluster) == 48);
static_assert(offsetof(dworldlight_t, type) == 52);
static_assert(offsetof(dworldlight_t, style) == 56);
static_assert(offsetof(dworldlight_t, stopdot) == 60);
static_assert(offsetof(dworldlight_t, stopdot2) == 64);
static_assert(offsetof(dworldlight_t, exponent) == 68);
static_assert(offsetof(dworldlight_t, radius) == 72);
static_assert(offsetof(dworldlight_t, constant_attn) == 76);
static_assert(offsetof(dworldlight_t, linear_attn) == 80);
static_assert(offsetof(dworldlight_t, quadratic_attn) == 84);
static_assert(offsetof(dworldlight_t, lightingValues) == 88);

// Version 0: no shadow_cast_offset; everything after it moves up 12 bytes.
struct dworldlight_version_0_t {
  float origin[3];
  float intensity[3];
  float normal[3];
  int32_t cluster;
  int32_t type;
  int32_t style;
  float stopdot, stopdot2;
  float exponent;
  float radius;
  float constant_attn, linear_attn, quadratic_attn;
  int32_t lightingValues[3];
};
static_assert(sizeof(dworldlight_version_0_t) == 88);
static_assert(offsetof(dworldlight_version_0_t, cluster) == 36);
static_assert(offsetof(dworldlight_version_0_t, lightingValues) == 76);

// LUMP_BRUSHES.
struct dbrush_t {
  int32_t firstside;
  int32_t numsides;
  int32_t contents;
};
static_assert(sizeof(dbrush_t) == 12);
static_assert(offsetof(dbrush_t, firstside) == 0);
static_assert(offsetof(dbrush_t, numsides) == 4);
static_assert(offsetof(dbrush_t, contents) == 8);

// LUMP_BRUSHSIDES. The plane faces out of the brush.
struct dbrushside_t {
  uint16_t planenum;
  int16_t texinfo;  // -1: none
  int16_t dispinfo; // -1: none
  uint8_t bevel;
  uint8_t thin;
};
static_assert(sizeof(dbrushside_t) == 8);
static_assert(offsetof(dbrushside_t, planenum) == 0);
static_assert(offsetof(dbrushside_t, texinfo) == 2);
static_assert(offsetof(dbrushside_t, dispinfo) == 4);
static_assert(offsetof(dbrushside_t, bevel) == 6);
static_assert(offsetof(dbrushside_t, thin) == 7);

// LUMP_AREAS.
struct darea_t {
  int32_t numareaportals;
  int32_t firstareaportal;
};
static_assert(sizeof(darea_t) == 8);
static_assert(offsetof(darea_t, numareaportals) == 0);
static_assert(offsetof(darea_t, firstareaportal) == 4);

// LUMP_AREAPORTALS.
struct dareaportal_t {
  uint16_t m_PortalKey;
  uint16_t otherarea;
  uint16_t m_FirstClipPortalVert; // into LUMP_CLIPPORTALVERTS
  uint16_t m_nClipPortalVerts;
  int32_t planenum;
};
static_assert(sizeof(dareaportal_t) == 12);
static_assert(offsetof(dareaportal_t, m_PortalKey) == 0);
static_assert(offsetof(dareaportal_t, otherarea) == 2);
static_assert(offsetof(dareaportal_t, m_FirstClipPortalVert) == 4);
static_assert(offsetof(dareaportal_t, m_nClipPortalVerts) == 6);
static_assert(offsetof(dareaportal_t, planenum) == 8);

// LUMP_VISIBILITY: a cluster count, then per cluster the byte offsets (from
// the lump's start) of its PVS and PAS rows; rows are run-length coded, a
// zero byte followed by a count of zero bytes.
constexpr int DVIS_PVS = 0;
constexpr int DVIS_PAS = 1;
struct dvisheader_t {
  int32_t numclusters;
  // then int32_t bitofs[numclusters][2]
};
static_assert(sizeof(dvisheader_t) == 4);

// LUMP_PHYSCOLLIDE: a run of these heads, each followed by dataSize bytes
// of collision solids and keydataSize bytes of key text; a head whose
// dataSize is 0 or less ends the lump.
struct dphysmodel_t {
  int32_t modelIndex;
  int32_t dataSize;
  int32_t keydataSize;
  int32_t solidCount;
};
static_assert(sizeof(dphysmodel_t) == 16);
static_assert(offsetof(dphysmodel_t, modelIndex) == 0);
static_assert(offsetof(dphysmodel_t, dataSize) == 4);
static_assert(offsetof(dphysmodel_t, keydataSize) == 8);
static_assert(offsetof(dphysmodel_t, solidCount) == 12);

// LUMP_GAME_LUMP: a count, then the entries. Offsets count from the start
// of the map file, not of the lump.
constexpr uint16_t GAMELUMPFLAG_COMPRESSED = 0x0001;
struct dgamelumpheader_t {
  int32_t lumpCount;
  // then GameLumpEntry[lumpCount]
};
static_assert(sizeof(dgamelumpheader_t) == 4);
struct GameLumpEntry {
  int32_t id; // four characters
  uint16_t flags;
  uint16_t version;
  int32_t fileofs;
  int32_t filelen; // uncompressed
};
static_assert(sizeof(GameLumpEntry) == 16);
static_assert(offsetof(GameLumpEntry, id) == 0);
static_assert(offsetof(GameLumpEntry, flags) == 4);
static_assert(offsetof(GameLumpEntry, version) == 6);
static_assert(offsetof(GameLumpEntry, fileofs) == 8);
static_assert(offsetof(GameLumpEntry, filelen) == 12);

// LUMP_LEAFWATERDATA.
struct dleafwaterdata_t {
  float surfaceZ;
  float minZ;
  int16_t surfaceTexInfoID;
  int16_t padding;
};
static_assert(sizeof(dleafwaterdata_t) == 12);
static_assert(offsetof(dleafwaterdata_t, surfaceZ) == 0);
static_assert(offsetof(dleafwaterdata_t, minZ) == 4);
static_assert(offsetof(dleafwaterdata_t, surfaceTexInfoID) == 8);

// LUMP_PRIMITIVES.
struct dprimitive_t {
  uint8_t type;
  uint8_t padding;
  uint16_t firstIndex;
  uint16_t indexCount;
  uint16_t firstVert;
  uint16_t vertCount;
};
static_assert(sizeof(dprimitive_t) == 10);
static_assert(offsetof(dprimitive_t, type) == 0);
static_assert(offsetof(dprimitive_t, firstIndex) == 2);
static_assert(offsetof(dprimitive_t, indexCount) == 4);
static_assert(offsetof(dprimitive_t, firstVert) == 6);
static_assert(offsetof(dprimitive_t, vertCount) == 8);

// LUMP_CUBEMAPS.
struct dcubemapsample_t {
  int32_t origin[3]; // whole world units
  uint8_t size;
  uint8_t padding[3];
};
static_assert(sizeof(dcubemapsample_t) == 16);
static_assert(offsetof(dcubemapsample_t, origin) == 0);
static_assert(offsetof(dcubemapsample_t, size) == 12);

// LUMP_LEAF_AMBIENT_INDEX and _HDR: one per leaf.
struct dleafambientindex_t {
  uint16_t ambientSampleCount;
  uint16_t firstAmbientSample;
};
static_assert(sizeof(dleafambientindex_t) == 4);
static_assert(offsetof(dleafambientindex_t, ambientSampleCount) == 0);
static_assert(offsetof(dleafambientindex_t, firstAmbientSample) == 2);

// LUMP_LEAF_AMBIENT_LIGHTING and _HDR, version 1. x, y, z place the sample
// in its leaf's box: 0 at the minimum, 255 at the maximum.
struct dleafambientlighting_t {
  CompressedLightCube cube;
  uint8_t x, y, z;
  uint8_t pad;
};
static_assert(sizeof(dleafambientlighting_t) == 28);
static_assert(offsetof(dleafambientlighting_t, cube) == 0);
static_assert(offsetof(dleafambientlighting_t, x) == 24);
static_assert(offsetof(dleafambientlighting_t, y) == 25);
static_assert(offsetof(dleafambientlighting_t, z) == 26);

// LUMP_OCCLUSION is a stream: an occluder count and that many occluders,
// a polygon count and that many polygons, a vertex-index count and that
// many i32 indices into LUMP_VERTEXES. Version 1 occluders lack the area.
constexpr int32_t OCCLUDER_FLAGS_INACTIVE = 0x1;
struct doccluderdata_t {
  int32_t flags;
  int32_t firstpoly;
  int32_t polycount;
  float mins[3];
  float maxs[3];
  int32_t area;
};
static_assert(sizeof(doccluderdata_t) == 40);
static_assert(offsetof(doccluderdata_t, flags) == 0);
static_assert(offsetof(doccluderdata_t, firstpoly) == 4);
static_assert(offsetof(doccluderdata_t, polycount) == 8);
static_assert(offsetof(doccluderdata_t, mins) == 12);
static_assert(offsetof(doccluderdata_t, maxs) == 24);
static_assert(offsetof(doccluderdata_t, area) == 36);

struct doccluderdata_version_1_t {
  int32_t flags;
  int32_t firstpoly;
  int32_t polycount;
  float mins[3];
  float maxs[3];
};
static_assert(sizeof(doccluderdata_version_1_t) == 36);

struct doccluderpolydata_t {
  int32_t firstvertexindex;
  int32_t vertexcount;
  int32_t planenum;
};
static_assert(sizeof(doccluderpolydata_t) == 12);
static_assert(offsetof(doccluderpolydata_t, firstvertexindex) == 0);
static_assert(offsetof(doccluderpolydata_t, vertexcount) == 4);
static_assert(offsetof(doccluderpolydata_t, planenum) == 8);

// LUMP_MAP_FLAGS.
struct dflagslump_t {
  uint32_t m_LevelFlags; // bits 0 and 1 are read
};
static_assert(sizeof(dflagslump_t) == 4);

#pragma pack(pop)
