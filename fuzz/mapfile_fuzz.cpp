// The map file layer over any bytes: the header and directory checks, lump
// override files and every lump read, the record and range copies, and the
// game-lump directory with its reads. A map either stays closed or every
// lump it yields is exactly the bytes its directory (or override file)
// names inside that file; copies never write past their record; a game lump
// read whole equals the file's bytes there.
//
// Input: a byte (bit 0: an override file follows; bit 1: host errors unwind
// as inside a frame), then with bit 0 a 16-bit length and that many bytes of
// "maps/fuzz_l_0.lmp"; the rest is "maps/fuzz.bsp".
#include "bsp/maploadhelper.h"
#include "host/host_local.h"
#include "host/host_recovery.h"
#include "host/host_state.h"

#include "basis1/interface_connect.h"
#include "fuzz_memfs.h"
#include "fuzz_support.h"
#include "mapwrite.h"

#include <cstring>

namespace {

constexpr char kMap[] = "maps/fuzz.bsp";
constexpr char kOverride[] = "maps/fuzz_l_0.lmp";

CFuzzMemoryFileSystem &FileSystem() {
  static CFuzzMemoryFileSystem s_FileSystem;
  return s_FileSystem;
}

bool SameAsFile(const char *pName, int offset, const uint8_t *pData, int size) {
  const std::vector<uint8_t> *pFile = FileSystem().Find(pName);
  return pFile && offset >= 0 && size >= 0 && size_t(offset) + size_t(size) <= pFile->size() &&
         memcmp(pFile->data() + offset, pData, size_t(size)) == 0;
}

void CheckLump(int id) {
  CMapLoadHelper lump(id);
  const int size = lump.LumpSize();
  FUZZ_CHECK(size >= 0);
  FUZZ_CHECK((lump.LumpBase() != nullptr) == (size > 0));
  FUZZ_CHECK(CMapLoadHelper::LumpSize(id) == size || size == 0);
  if (size > 0)
    FUZZ_CHECK(SameAsFile(lump.GetLoadName(), lump.LumpOffset(), lump.LumpBase(), size));

  // Copies land inside a guarded record or not at all.
  uint8_t record[40 + 8];
  for (int elementSize : {1, 4, 12, 20, 32, 40}) {
    for (int index : {0, 1, size / elementSize - 1, size / elementSize, 0x7FFFFFFF / elementSize}) {
      memset(record, 0xA5, sizeof(record));
      lump.LoadLumpElement(index, elementSize, record);
      for (size_t i = size_t(elementSize); i < sizeof(record); ++i)
        FUZZ_CHECK(record[i] == 0xA5);
    }
  }
  for (int offset : {0, size - 8, size - 7, size, -1}) {
    memset(record, 0xA5, sizeof(record));
    lump.LoadLumpData(offset, 8, record);
    for (size_t i = 8; i < sizeof(record); ++i)
      FUZZ_CHECK(record[i] == 0xA5);
  }
}

void CheckGameLumps() {
  Mod_LoadGameLumpDict();
  CMapLoadHelper dir(LUMP_GAME_LUMP);
  dgamelumpheader_t header = {};
  dir.LoadLumpData(0, sizeof(header), &header);
  // Every entry the directory holds: a later one with the same id is the
  // one it answers with.
  const int nFit =
      dir.LumpSize() > int(sizeof(header)) ? int((dir.LumpSize() - sizeof(header)) / sizeof(GameLumpEntry)) : 0;
  std::vector<GameLumpEntry> entries;
  for (int i = 0; i < header.lumpCount && i < nFit; ++i) {
    GameLumpEntry entry = {};
    dir.LoadLumpData(int(sizeof(header) + size_t(i) * sizeof(entry)), sizeof(entry), &entry);
    entries.push_back(entry);
  }
  for (size_t n = 0; n < entries.size() && n < 16; ++n) {
    const GameLumpEntry &first = entries[n];
    // The directory answers with the last entry of an id.
    GameLumpEntry entry = first;
    for (const GameLumpEntry &other : entries) {
      if (other.id == first.id)
        entry = other;
    }
    const int size = Mod_GameLumpSize(entry.id);
    if (size <= 0 || size > (1 << 20))
      continue;
    FUZZ_CHECK(size == entry.filelen);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    if (Mod_LoadGameLump(entry.id, buffer.data(), size)) {
      FUZZ_CHECK(!(entry.flags & GAMELUMPFLAG_COMPRESSED));
      FUZZ_CHECK(SameAsFile(kMap, entry.fileofs, buffer.data(), size));
    }
  }
}

void Run() {
  CMapLoadScope scope(nullptr, kMap);
  if (!CMapLoadHelper::IsMapOpen())
    return;
  for (int id = 0; id < HEADER_LUMPS; ++id)
    CheckLump(id);
  CheckGameLumps();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t flags = in.Byte();
  FileSystem().Clear();
  if (flags & 1) {
    const size_t length = size_t(in.Byte()) | size_t(in.Byte()) << 8;
    size_t count = 0;
    const uint8_t *p = in.Take(length, &count);
    FileSystem().SetFile(kOverride, std::vector<uint8_t>(p, p + count));
  }
  FileSystem().SetFile(kMap, in.Rest());
  g_pFullFileSystem = &FileSystem();
  g_HostStatus = HostStatus_t();
  hostStateRecoveryArmed = (flags & 2) != 0;
  try {
    Run();
  } catch (const CHostRecoveryUnwind &) {
  }
  hostStateRecoveryArmed = false;
  FUZZ_CHECK(!CMapLoadHelper::IsMapOpen());
  g_pFullFileSystem = nullptr;
  return 0;
}

namespace {

const char kSeedMap[] = "map seed\n"
                        "room 0 0 0 128 128 64 floor=f wall=w ceiling=c\n"
                        "brush 32 32 0 64 64 32 crate\n"
                        "entity info_player_start origin=\"16 16 16\"\n"
                        "entity func_door { brush 96 0 0 112 32 48 door }\n";

mapwrite::BspImage SeedImage() {
  mapwrite::BspImage image;
  std::string error;
  FUZZ_CHECK(mapwrite::BuildMapFromText(kSeedMap, image, error));
  return image;
}

FuzzSeed Seed(const std::string &name, uint8_t flags, const std::vector<uint8_t> &map,
              const std::vector<uint8_t> &lumpFile = {}) {
  FuzzSeed seed{name, {flags}};
  if (flags & 1) {
    seed.bytes.push_back(uint8_t(lumpFile.size()));
    seed.bytes.push_back(uint8_t(lumpFile.size() >> 8));
    seed.bytes.insert(seed.bytes.end(), lumpFile.begin(), lumpFile.end());
  }
  seed.bytes.insert(seed.bytes.end(), map.begin(), map.end());
  return seed;
}

// The seed map with two game lumps after its last lump, one compressed.
std::vector<uint8_t> WithGameLumps(mapwrite::BspImage image) {
  std::vector<uint8_t> dir(sizeof(dgamelumpheader_t) + 2 * sizeof(GameLumpEntry));
  const int32_t count = 2;
  memcpy(dir.data(), &count, sizeof(count));
  image.SetBytes(LUMP_GAME_LUMP, dir.data(), dir.size());
  std::vector<uint8_t> file = mapwrite::WriteBsp(image);
  BSPHeader_t header;
  memcpy(&header, file.data(), sizeof(header));
  for (int i = 0; i < 2; ++i) {
    const GameLumpEntry entry{0x73707270 + i, uint16_t(i), 4, int32_t(file.size()), 8};
    memcpy(file.data() + header.lumps[LUMP_GAME_LUMP].fileofs + sizeof(dgamelumpheader_t) + i * sizeof(entry),
           &entry, sizeof(entry));
    file.insert(file.end(), 8, uint8_t(i + 1));
  }
  return file;
}

} // namespace

std::vector<FuzzSeed> FuzzMakeSeeds() {
  const mapwrite::BspImage image = SeedImage();
  const std::vector<uint8_t> map = mapwrite::WriteBsp(image);
  mapwrite::BspImage old = image;
  old.version = 18;
  std::vector<uint8_t> pastTheEnd = map;
  int32_t length = int32_t(map.size());
  memcpy(pastTheEnd.data() + 8 + 16 * LUMP_PLANES + 4, &length, sizeof(length));
  const std::vector<uint8_t> entities(kSeedMap, kSeedMap + 16);
  return {
      Seed("map", 0, map),
      Seed("map-unwinding", 2, map),
      Seed("override", 1, map, mapwrite::WriteLumpFile(LUMP_ENTITIES, 0, entities, 1)),
      Seed("override-bad-id", 3, map, mapwrite::WriteLumpFile(64, 0, entities, 1)),
      Seed("version-18", 2, mapwrite::WriteBsp(old)),
      Seed("lump-past-the-end", 0, pastTheEnd),
      Seed("game-lumps", 0, WithGameLumps(image)),
  };
}
