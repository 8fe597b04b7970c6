// mapwrite: builds compiled map files from a small text description of
// axis-aligned boxes (README.md describes the language), and writes map
// files and lump override files from lumps given by hand. The map
// generator (mapgen) is a thin program over it; engine tests use it to make
// maps, broken ones included, in memory.
//
// Plain values and free functions: no shared state, any thread.
#pragma once

#include "formats/bspfile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mapwrite {

// --- Map images: a header's fields and the bytes of every lump ----------

struct BspLump {
  std::vector<uint8_t> bytes; // empty: the lump is absent
  int32_t version = 0;
};

struct BspImage {
  int32_t ident = IDBSPHEADER;
  int32_t version = BSPVERSION;
  int32_t mapRevision = 1;
  std::array<BspLump, HEADER_LUMPS> lumps;

  // Replaces a lump with an array of records.
  template <typename T> void SetRecords(int id, const std::vector<T> &records, int32_t lumpVersion = 0) {
    SetBytes(id, records.data(), records.size() * sizeof(T), lumpVersion);
  }
  void SetBytes(int id, const void *pData, size_t size, int32_t lumpVersion = 0) {
    const auto *p = static_cast<const uint8_t *>(pData);
    lumps[size_t(id)].bytes.assign(p, p + size);
    lumps[size_t(id)].version = lumpVersion;
  }
  // A lump read back as records (a partial last record is dropped).
  template <typename T> std::vector<T> Records(int id) const {
    const std::vector<uint8_t> &bytes = lumps[size_t(id)].bytes;
    std::vector<T> records(bytes.size() / sizeof(T));
    if (!records.empty())
      memcpy(records.data(), bytes.data(), records.size() * sizeof(T));
    return records;
  }
};

// The map file: the header, then every present lump in id order, each
// starting on a 4-byte boundary. Absent lumps have offset and length 0.
std::vector<uint8_t> WriteBsp(const BspImage &image);

// A lump override file: its 20-byte head, then the lump's bytes.
std::vector<uint8_t> WriteLumpFile(int32_t lumpId, int32_t lumpVersion, const std::vector<uint8_t> &bytes,
                                   int32_t mapRevision);

// One line per present lump: id, name, version, length and record count.
std::string DumpLumps(const BspImage &image);

// --- The description --------------------------------------------------------

// An axis-aligned box on the 16-unit grid, in whole world units.
struct Box {
  int mins[3] = {};
  int maxs[3] = {};
};

// An empty box carved out of solid, with 16-unit walls around it.
struct Room {
  Box interior;
  std::string floor, wall, ceiling; // materials, chosen by a face's normal
};

// A solid box with one material on every side.
struct Brush {
  Box box;
  std::string material;
};

struct Light {
  float origin[3] = {};
  int color[3] = {255, 255, 255}; // 0..255
  float brightness = 0.0f;
  float attenuation[3] = {0.0f, 0.0f, 1.0f}; // constant, linear, quadratic
};

using KeyValue = std::pair<std::string, std::string>;

// A point entity, or a brush entity when it owns brushes.
struct Entity {
  std::string classname;
  std::vector<KeyValue> keys; // in the description's order
  std::vector<Brush> brushes;
};

struct MapDescription {
  std::string name;
  int version = BSPVERSION;
  int revision = 1;
  std::string sky;
  int luxel = 16; // world units per luxel
  int ambient[3] = {};
  std::vector<Room> rooms;
  std::vector<Brush> brushes; // solid boxes of the world
  std::vector<Light> lights;
  std::vector<Entity> entities;
};

// Reads a description; false with a message "line N: ..." on the first
// fault. Any bytes are safe.
bool ParseMapDescription(std::string_view text, MapDescription &out, std::string &error);

// --- Compiling ---------------------------------------------------------------

// Builds every lump of the map from a description: the world's box tree,
// its collision brushes, faces, texture mappings, visibility, areas, world
// lights, entity text, and a tree per brush entity. No lighting samples:
// every face has light offset -1. False with a message when the
// description cannot make a valid map (no room, a limit exceeded).
bool CompileMap(const MapDescription &desc, BspImage &image, std::string &error);

// ParseMapDescription then CompileMap.
bool BuildMapFromText(std::string_view text, BspImage &image, std::string &error);

} // namespace mapwrite
