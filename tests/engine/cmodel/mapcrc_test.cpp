// The map checksum over real map files in the test's game folder: every
// lump but the entity text counts; damaged files are refused, never read
// past their end.
#include "engine/console/console_fixture.h"

#include "cmodel/mapcrc.h"
#include "mapwrite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char *kMap = R"(map crcmap 21
room  -256 -256 0  256 256 128  floor=marrowfen/floor01 wall=marrowfen/wall01 ceiling=marrowfen/ceil01
entity info_player_start origin="0 0 16" angles="0 0 0"
)";

class MapCRCTest : public EngineCommandTest {
protected:
  void SetUp() override {
    EngineCommandTest::SetUp();
    std::string error;
    ASSERT_TRUE(mapwrite::BuildMapFromText(kMap, m_Image, error)) << error;
  }

  // The checksum of these bytes as "maps/crc.bsp"; false when refused.
  bool Checksum(const std::vector<uint8_t> &bytes, CRC32_t &crc) {
    WriteGameFile("maps/crc.bsp", std::string(bytes.begin(), bytes.end()));
    CRC32_Init(&crc);
    const bool bOk = CRC_MapFile(&crc, "maps/crc.bsp");
    crc = CRC32_Final(crc);
    return bOk;
  }

  mapwrite::BspImage m_Image;
};

TEST_F(MapCRCTest, EveryLumpButTheEntityTextCounts) {
  CRC32_t base = 0, again = 0, entities = 0, planes = 0;
  ASSERT_TRUE(Checksum(mapwrite::WriteBsp(m_Image), base));
  ASSERT_TRUE(Checksum(mapwrite::WriteBsp(m_Image), again));
  EXPECT_EQ(base, again);

  mapwrite::BspImage changed = m_Image;
  const std::string text = "{\n\"classname\" \"worldspawn\"\n}\n";
  changed.SetBytes(LUMP_ENTITIES, text.c_str(), text.size() + 1);
  ASSERT_TRUE(Checksum(mapwrite::WriteBsp(changed), entities));
  EXPECT_EQ(entities, base) << "the entity text is the server's to change";

  changed = m_Image;
  ASSERT_FALSE(changed.lumps[LUMP_PLANES].bytes.empty());
  changed.lumps[LUMP_PLANES].bytes[0] ^= 1;
  ASSERT_TRUE(Checksum(mapwrite::WriteBsp(changed), planes));
  EXPECT_NE(planes, base);
}

TEST_F(MapCRCTest, DamagedFilesAreRefused) {
  const std::vector<uint8_t> good = mapwrite::WriteBsp(m_Image);
  CRC32_t crc = 0;
  EXPECT_FALSE(CRC_MapFile(&crc, "maps/none.bsp")) << "missing";

  std::vector<uint8_t> bytes(good.begin(), good.begin() + 100);
  EXPECT_FALSE(Checksum(bytes, crc)) << "short header";

  bytes = good;
  bytes[0] = 'X';
  EXPECT_FALSE(Checksum(bytes, crc)) << "identifier";

  mapwrite::BspImage old = m_Image;
  old.version = 18;
  EXPECT_FALSE(Checksum(mapwrite::WriteBsp(old), crc)) << "version";

  bytes = good;
  bytes.resize(bytes.size() - 8);
  EXPECT_FALSE(Checksum(bytes, crc)) << "the last lump runs past the end";

  bytes = good;
  BSPHeader_t header;
  memcpy(&header, bytes.data(), sizeof(header));
  header.lumps[LUMP_PLANES].fileofs = -16;
  memcpy(bytes.data(), &header, sizeof(header));
  EXPECT_FALSE(Checksum(bytes, crc)) << "negative offset";

  // Random bodies behind a valid identifier and version: refused or read
  // within the file, never past it (the sanitizers watch).
  std::mt19937 random(7);
  for (int i = 0; i < 50; ++i) {
    bytes.assign(size_t(sizeof(BSPHeader_t)) + random() % 4096, 0);
    for (uint8_t &b : bytes)
      b = uint8_t(random());
    memcpy(bytes.data(), &good[0], 8);
    Checksum(bytes, crc);
  }
}

} // namespace
