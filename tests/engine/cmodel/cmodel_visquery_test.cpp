// Visibility rows of a loaded map as the engine-server interface hands them
// to the server library: run-length rows decoded per cluster, the PVS size
// and point checks, and damaged visibility data read as "sees everything".
#include "engine/cmodel/cmodel_map_test.h"

#include "eiface.h"
#include "formats/bspfile.h"

#include <cstring>

namespace {

template <typename T> void Append(std::vector<uint8_t> &out, T value) {
  const auto *p = reinterpret_cast<const uint8_t *>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

class VisQueryTest : public CollisionMapTest {
protected:
  // The test room with its open leaves moved to cluster 9 of ten, and a
  // visibility lump whose cluster 0 sees cluster 0 and cluster 9 sees
  // cluster 9 (each row opens with a run of zero bytes or ends with one).
  static mapwrite::BspImage TenClusterImage() {
    mapwrite::BspImage image = BuildTestImage();
    std::vector<dleaf_t> leaves = image.Records<dleaf_t>(LUMP_LEAFS);
    for (dleaf_t &leaf : leaves)
      if (leaf.cluster == 0)
        leaf.cluster = 9;
    image.SetRecords(LUMP_LEAFS, leaves, image.lumps[LUMP_LEAFS].version);

    std::vector<uint8_t> vis;
    Append(vis, int32_t(10));
    const int32_t rows = 4 + 10 * 8;
    for (int cluster = 0; cluster < 10; ++cluster) {
      Append(vis, int32_t(cluster == 9 ? rows + 3 : rows));
      Append(vis, int32_t(cluster == 9 ? rows + 3 : rows));
    }
    for (uint8_t byte : {0x01, 0x00, 0x01})
      vis.push_back(byte); // cluster 0: 0x01, then one zero byte
    for (uint8_t byte : {0x00, 0x01, 0x02})
      vis.push_back(byte); // cluster 9: one zero byte, then 0x02
    image.lumps[LUMP_VISIBILITY].bytes = vis;
    return image;
  }

  IVEngineServer *Engine() {
    return static_cast<IVEngineServer *>(CreateInterfaceInternal(INTERFACEVERSION_VENGINESERVER, nullptr));
  }
};

TEST_F(VisQueryTest, RowsAreDecodedPerCluster) {
  ASSERT_NE(Load(TenClusterImage()), nullptr) << m_Output;
  IVEngineServer *pEngine = Engine();
  const Vector inside(-256, 0, 16);
  EXPECT_EQ(pEngine->GetClusterForOrigin(inside), 9);
  EXPECT_EQ(pEngine->GetPVSForOrigin(9, 0, nullptr), 2);

  unsigned char pvs[2] = {0xAA, 0xAA};
  EXPECT_EQ(pEngine->GetPVSForOrigin(9, sizeof(pvs), pvs), 2);
  EXPECT_EQ(pvs[0], 0x00);
  EXPECT_EQ(pvs[1], 0x02);
  EXPECT_TRUE(pEngine->CheckOriginInPVS(inside, pvs, sizeof(pvs)));
  EXPECT_TRUE(pEngine->CheckBoxInPVS(Vector(-300, -20, 8), Vector(-200, 20, 40), pvs, sizeof(pvs)));

  EXPECT_EQ(pEngine->GetPVSForOrigin(0, sizeof(pvs), pvs), 2);
  EXPECT_EQ(pvs[0], 0x01);
  EXPECT_EQ(pvs[1], 0x00);
  EXPECT_FALSE(pEngine->CheckOriginInPVS(inside, pvs, sizeof(pvs)));
  EXPECT_FALSE(pEngine->CheckBoxInPVS(Vector(-300, -20, 8), Vector(-200, 20, 40), pvs, sizeof(pvs)));
}

TEST_F(VisQueryTest, DamagedRowsSeeEverything) {
  struct Case {
    const char *what;
    void (*damage)(std::vector<uint8_t> &vis);
    unsigned char expected; // both bytes
  } cases[] = {
      {"a row offset past the lump",
       [](std::vector<uint8_t> &vis) { std::memset(vis.data() + 4 + 9 * 8, 0x7F, 4); }, 0xFF},
      {"a negative row offset",
       [](std::vector<uint8_t> &vis) { std::memset(vis.data() + 4 + 9 * 8, 0xFF, 4); }, 0xFF},
      {"a cluster count past the lump", [](std::vector<uint8_t> &vis) { vis[1] = 0x7F; }, 0xFF},
      {"a lump cut short", [](std::vector<uint8_t> &vis) { vis.resize(3); }, 0xFF},
      // The row stops where its data does; what it did not reach stays clear.
      {"a row cut inside a zero run", [](std::vector<uint8_t> &vis) { vis.resize(vis.size() - 2); }, 0x00},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    mapwrite::BspImage image = TenClusterImage();
    c.damage(image.lumps[LUMP_VISIBILITY].bytes);
    ASSERT_NE(Load(image), nullptr) << m_Output;
    unsigned char pvs[2] = {0x55, 0x55};
    CM_Vis(pvs, sizeof(pvs), 9, DVIS_PVS);
    EXPECT_EQ(pvs[0], c.expected);
    EXPECT_EQ(pvs[1], c.expected);
    CM_ReleaseMap();
  }
}

} // namespace
