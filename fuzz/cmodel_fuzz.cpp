// The collision model's loaders over broken maps: the box room's collision
// lumps edited at random (counts by cutting or growing a lump, indices and
// values by overwriting words, versions), or a whole map file from the
// input. A map is either refused, leaving nothing loaded, or loaded and
// then traced and queried without reading outside its tables.
//
// Input: byte 0 even: edits, each {lump, op, position (2 bytes), value (4
// bytes)}; odd: the rest is the map file itself.
#include "fuzz_support.h"

#include "appframework/baseappsystem.h"
#include "basis1/interface_connect.h"
#include "bsp/maploadhelper.h"
#include "cmodel/cmodel.h"
#include "cmodel/cmodel_bsp.h"
#include "fuzz_memfs.h"
#include "host/host_local.h"
#include "host/host_recovery.h"
#include "host/host_state.h"
#include "host/sys.h"
#include "mapwrite.h"

#include <array>
#include <cstring>

namespace {

// Every lump the collision model reads, texture infos included.
constexpr int kCollisionLumps[] = {LUMP_TEXDATA,
                                   LUMP_TEXDATA_STRING_DATA,
                                   LUMP_TEXDATA_STRING_TABLE,
                                   LUMP_TEXINFO,
                                   LUMP_LEAFS,
                                   LUMP_LEAFBRUSHES,
                                   LUMP_PLANES,
                                   LUMP_BRUSHES,
                                   LUMP_BRUSHSIDES,
                                   LUMP_MODELS,
                                   LUMP_NODES,
                                   LUMP_AREAS,
                                   LUMP_AREAPORTALS,
                                   LUMP_VISIBILITY,
                                   LUMP_ENTITIES,
                                   LUMP_PHYSCOLLIDE};
constexpr int kNumLumps = int(sizeof(kCollisionLumps) / sizeof(kCollisionLumps[0]));

enum EditOp { OP_SET, OP_ADD, OP_CUT, OP_GROW, OP_VERSION, OP_COUNT };

constexpr const char *kRoomText = R"(map fuzz 21
room  -512 -512 0  512 512 256  floor=f wall=w ceiling=c
brush -64 -64 0  64 64 64  crate
brush 64 -64 0  192 64 32  crate
entity info_player_start origin="-256 0 16" angles="0 0 0"
entity func_door targetname=door1 {
  brush 448 -64 0  464 64 128  door
}
)";

const mapwrite::BspImage &RoomImage() {
  static const mapwrite::BspImage s_Image = [] {
    mapwrite::BspImage image;
    std::string error;
    FUZZ_CHECK(mapwrite::BuildMapFromText(kRoomText, image, error));
    // A physics record so that lump's reader has something to walk.
    const uint8_t phys[] = {0, 0,   0,   0, 4, 0, 0, 0,    2,    0,    0,    0, 1, 0, 0, 0, 1, 2, 3,
                            4, 'k', '}', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    image.SetBytes(LUMP_PHYSCOLLIDE, phys, sizeof(phys));
    return image;
  }();
  return s_Image;
}

// The physics module's collision sets, as far as the loader hands them on:
// kept by size only, so that every record's bounds are still exercised.
class CFuzzPhysics final : public CBaseAppSystem<IPhysicsCollision> {
public:
  void VCollideLoad(vcollide_t *pOutput, int solidCount, const char *, int dataSize, int keySize) override {
    FUZZ_CHECK(dataSize > 0 && keySize >= 0);
    *pOutput = vcollide_t{};
    pOutput->solidCount = solidCount > 0 ? 1 : 0;
  }
  void VCollideUnload(vcollide_t *pVCollide) override { *pVCollide = vcollide_t{}; }
};
class CFuzzSurfaceProps final : public CBaseAppSystem<IPhysicsSurfaceProps> {
public:
  int GetSurfaceIndex(const char *) const override { return -1; }
};

void *PhysicsFactory(const char *pName, int *pReturnCode) {
  static CFuzzPhysics s_Collision;
  static CFuzzSurfaceProps s_Props;
  if (pReturnCode)
    *pReturnCode = 0;
  if (!strcmp(pName, MPHYSICS_COLLISION_INTERFACE_VERSION))
    return static_cast<IPhysicsCollision *>(&s_Collision);
  if (!strcmp(pName, MPHYSICS_SURFACEPROPS_INTERFACE_VERSION))
    return static_cast<IPhysicsSurfaceProps *>(&s_Props);
  return nullptr;
}

CFuzzMemoryFileSystem &FileSystem() {
  static CFuzzMemoryFileSystem s_FileSystem;
  return s_FileSystem;
}

uint32_t Word(FuzzInput &in) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= uint32_t(in.Byte()) << (8 * i);
  return value;
}

void ApplyEdits(FuzzInput &in, mapwrite::BspImage &image) {
  while (in.Remaining() >= 8) {
    const int lump = kCollisionLumps[in.Byte() % kNumLumps];
    const int op = in.Byte() % OP_COUNT;
    const size_t position = size_t(in.Byte()) | size_t(in.Byte()) << 8;
    const uint32_t value = Word(in);
    std::vector<uint8_t> &bytes = image.lumps[size_t(lump)].bytes;
    switch (op) {
    case OP_SET:
    case OP_ADD:
      if (bytes.size() >= 4) {
        const size_t at = position % (bytes.size() - 3);
        uint32_t word;
        memcpy(&word, &bytes[at], 4);
        word = op == OP_SET ? value : word + value;
        memcpy(&bytes[at], &word, 4);
      }
      break;
    case OP_CUT:
      bytes.resize(bytes.empty() ? 0 : position % (bytes.size() + 1));
      break;
    case OP_GROW: // repeats the lump's first bytes, or its value
      for (size_t i = 0, n = value % 4096; i < n; ++i)
        bytes.push_back(bytes.empty() ? uint8_t(value) : bytes[i % bytes.size()]);
      break;
    case OP_VERSION:
      image.lumps[size_t(lump)].version = int32_t(value % 4);
      break;
    }
  }
}

void Exercise() {
  FUZZ_CHECK(CM_NumInlineModels() >= 1);
  const Vector points[] = {Vector(-256, 0, 16), Vector(0, 0, 32), Vector(-520, 0, 100), Vector(5000, 0, 0),
                           Vector(200, 200, 128)};
  for (const Vector &p : points) {
    trace_t tr;
    Ray_t ray;
    ray.Init(p, p - Vector(0, 0, 1000));
    CM_BoxTrace(ray, 0, MASK_ALL, true, tr);
    FUZZ_CHECK(tr.fraction >= 0.0f && tr.fraction <= 1.0f);
    ray.Init(p, p + Vector(700, 30, 5), Vector(-16, -16, 0), Vector(16, 16, 72));
    CM_BoxTrace(ray, 0, MASK_ALL, true, tr);
    ray.Init(p, p, Vector(-16, -16, 0), Vector(16, 16, 72));
    CM_BoxTrace(ray, 0, MASK_ALL, true, tr);
    const int leaf = CM_PointLeafnum(p);
    FUZZ_CHECK(leaf >= 0 && leaf < CM_NumLeafs());
    CM_PointContents(p, 0, MASK_ALL);
    CM_LeafArea(leaf);
    int leafs[64];
    const int n = CM_BoxLeafnums(p - Vector(100, 100, 100), p + Vector(100, 100, 100), leafs, 64, nullptr);
    for (int i = 0; i < n; ++i)
      FUZZ_CHECK(leafs[i] >= 0 && leafs[i] < CM_NumLeafs());
  }
  for (int model = 0; model < CM_NumInlineModels(); ++model) {
    CM_InlineModelContents(model);
    trace_t tr;
    Ray_t ray;
    ray.Init(Vector(0, 300, 64), Vector(0, 600, 64));
    CM_TransformedBoxTrace(ray, CM_InlineModelNumber(model)->headNode, MASK_ALL, Vector(0, 0, 0),
                           QAngle(0, 90, 0), tr);
  }
  CBrushQuery query;
  CM_GetBrushesInAABB(Vector(-100, -100, -100), Vector(100, 100, 100), query, MASK_ALL, 0);
  BrushSideInfo_t sides[8];
  for (int i = 0; i < query.count; ++i)
    CM_GetBrushInfo(query.brushes[i], nullptr, sides, 8);
  query.Release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  std::vector<uint8_t> file;
  std::vector<texinfo_t> texInfo;
  if (in.Byte() & 1) {
    file = in.Rest();
  } else {
    mapwrite::BspImage image = RoomImage();
    ApplyEdits(in, image);
    file = mapwrite::WriteBsp(image);
    texInfo = image.Records<texinfo_t>(LUMP_TEXINFO);
  }
  FileSystem().Clear();
  FileSystem().SetFile("maps/fuzz.bsp", std::move(file));
  g_pFullFileSystem = &FileSystem();
  g_AppSystemFactory = PhysicsFactory;
  g_HostStatus = HostStatus_t();
  // A refused map unwinds as inside a host frame.
  hostStateRecoveryArmed = true;
  if (texInfo.empty()) {
    // A whole map brings its own texture infos, read as the world loader
    // reads them before it asks for the collision model.
    try {
      struct MapFileReference {
        ~MapFileReference() { CMapLoadHelper::Shutdown(); }
      } mapFile;
      CMapLoadHelper::Init(nullptr, "maps/fuzz.bsp");
      if (CMapLoadHelper::IsMapOpen()) {
        CMapLoadHelper lump(LUMP_TEXINFO);
        const int count = lump.LumpSize() / int(sizeof(texinfo_t));
        if (lump.LumpSize() % int(sizeof(texinfo_t)) == 0 && count <= MAX_MAP_TEXINFO && count > 0) {
          texInfo.resize(size_t(count));
          memcpy(texInfo.data(), lump.LumpBase(), lump.LumpSize());
        }
      }
    } catch (const CHostRecoveryUnwind &) {
      FUZZ_CHECK(!CMapLoadHelper::IsMapOpen());
      hostStateRecoveryArmed = false;
      g_pFullFileSystem = nullptr;
      return 0;
    }
  }
  bool bLoaded = false;
  try {
    bLoaded = CM_LoadMap("maps/fuzz.bsp", false, texInfo.data(), int(texInfo.size())) != nullptr;
  } catch (const CHostRecoveryUnwind &) {
    FUZZ_CHECK(CM_NumInlineModels() == 0);
  }
  FUZZ_CHECK(!CMapLoadHelper::IsMapOpen());
  if (bLoaded)
    Exercise();
  CM_ReleaseMap();
  hostStateRecoveryArmed = false;
  g_pFullFileSystem = nullptr;
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  std::vector<FuzzSeed> seeds;
  auto edits = [](std::initializer_list<std::array<uint32_t, 4>> list) {
    std::vector<uint8_t> bytes{0};
    for (const auto &e : list) {
      bytes.push_back(uint8_t(e[0]));
      bytes.push_back(uint8_t(e[1]));
      bytes.push_back(uint8_t(e[2]));
      bytes.push_back(uint8_t(e[2] >> 8));
      for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(e[3] >> (8 * i)));
    }
    return bytes;
  };
  seeds.push_back({"room", {0}});
  // Lump selectors index kCollisionLumps.
  seeds.push_back({"node-child", edits({{10, OP_SET, 4, 0xFFFF0000u}})});
  seeds.push_back({"leaf-brush-range", edits({{4, OP_SET, 24, 0xFFFF0000u}})});
  seeds.push_back({"plane-count", edits({{6, OP_GROW, 0, 4000}, {6, OP_CUT, 7, 0}})});
  seeds.push_back({"brush-sides", edits({{7, OP_ADD, 0, 3}, {8, OP_SET, 2, 0x7FFF}})});
  seeds.push_back({"leaf-version", edits({{4, OP_VERSION, 0, 2}})});
  seeds.push_back({"models-headnode", edits({{9, OP_SET, 36, 1000}, {11, OP_SET, 0, 9}})});
  seeds.push_back({"physics", edits({{15, OP_SET, 4, 0x7FFFFFF0u}})});
  seeds.push_back({"texture-names", edits({{0, OP_SET, 12, 99}, {2, OP_SET, 0, 0x10000}})});
  mapwrite::BspImage image = RoomImage();
  std::vector<uint8_t> raw{1};
  const std::vector<uint8_t> file = mapwrite::WriteBsp(image);
  raw.insert(raw.end(), file.begin(), file.end());
  seeds.push_back({"room-file", raw});
  return seeds;
}
