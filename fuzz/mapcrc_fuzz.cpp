// The map checksum over any bytes: it either refuses the file or accepts
// only a map whose identifier and version are known and whose counted lumps
// all lie inside the file; the same bytes always give the same answer.
//
// Input: the bytes of "maps/fuzz.bsp".
#include "cmodel/mapcrc.h"

#include "basis1/interface_connect.h"
#include "formats/bspfile.h"
#include "fuzz_memfs.h"
#include "fuzz_support.h"
#include "mapwrite.h"

#include <cstring>

namespace {

constexpr char kMap[] = "maps/fuzz.bsp";

CFuzzMemoryFileSystem &FileSystem() {
  static CFuzzMemoryFileSystem s_FileSystem;
  return s_FileSystem;
}

bool LumpsInside(const uint8_t *data, size_t size) {
  BSPHeader_t header;
  memcpy(&header, data, sizeof(header));
  if (header.ident != IDBSPHEADER || header.m_nVersion < MINBSPVERSION || header.m_nVersion > BSPVERSION)
    return false;
  for (int i = 0; i < HEADER_LUMPS; ++i) {
    const lump_t &lump = header.lumps[i];
    if (i == LUMP_ENTITIES || lump.filelen <= 0)
      continue;
    if (lump.fileofs < 0 || uint64_t(lump.fileofs) + uint64_t(lump.filelen) > size)
      return false;
  }
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FileSystem().Clear();
  FileSystem().SetFile(kMap, std::vector<uint8_t>(data, data + size));
  g_pFullFileSystem = &FileSystem();
  CRC32_t first, second;
  CRC32_Init(&first);
  CRC32_Init(&second);
  const bool bAccepted = CRC_MapFile(&first, kMap);
  FUZZ_CHECK(CRC_MapFile(&second, kMap) == bAccepted);
  if (bAccepted) {
    FUZZ_CHECK(first == second);
    FUZZ_CHECK(size >= sizeof(BSPHeader_t) && LumpsInside(data, size));
  }
  g_pFullFileSystem = nullptr;
  return 0;
}

std::vector<FuzzSeed> FuzzMakeSeeds() {
  mapwrite::BspImage image;
  std::string error;
  FUZZ_CHECK(mapwrite::BuildMapFromText("map seed\n"
                                        "room 0 0 0 128 128 64 floor=f wall=w ceiling=c\n"
                                        "entity info_player_start origin=\"16 16 16\"\n",
                                        image, error));
  const std::vector<uint8_t> map = mapwrite::WriteBsp(image);
  std::vector<uint8_t> pastTheEnd = map;
  const int32_t length = int32_t(map.size());
  memcpy(pastTheEnd.data() + 8 + 16 * LUMP_PLANES + 4, &length, sizeof(length));
  return {
      FuzzSeed{"map", map},
      FuzzSeed{"short-header", std::vector<uint8_t>(map.begin(), map.begin() + 100)},
      FuzzSeed{"lump-past-the-end", pastTheEnd},
  };
}
