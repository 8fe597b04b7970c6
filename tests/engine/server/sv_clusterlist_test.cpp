// Entity cluster lists over a loaded map: up to four clusters inline, a
// fifth moves the list to a pool block, and cleaning up frees only blocks.
// The precache operations refuse bad names by ending the frame.
#include "engine/cmodel/cmodel_map_test.h"

#include "eiface.h"
#include "formats/bspfile.h"
#include "host/host_recovery.h"
#include "server/sv_vis.h"

namespace {

class ClusterListTest : public CollisionMapTest {
protected:
  // The test room with its open leaves spread over k clusters.
  void LoadWithClusters(int k) {
    mapwrite::BspImage image = BuildTestImage();
    std::vector<dleaf_t> leaves = image.Records<dleaf_t>(LUMP_LEAFS);
    int open = 0;
    for (dleaf_t &leaf : leaves)
      if (leaf.cluster >= 0)
        leaf.cluster = int16_t(open++ % k);
    ASSERT_GE(open, k);
    image.SetRecords(LUMP_LEAFS, leaves, image.lumps[LUMP_LEAFS].version);
    ASSERT_NE(Load(image), nullptr) << m_Output;
  }
  IVEngineServer *Engine() {
    return static_cast<IVEngineServer *>(CreateInterfaceInternal(INTERFACEVERSION_VENGINESERVER, nullptr));
  }
};

TEST_F(ClusterListTest, FourClustersInlineFiveInABlock) {
  const Vector mins(-600, -600, -100), maxs(600, 600, 400); // the whole room
  for (int k : {4, 5}) {
    SCOPED_TRACE(k);
    LoadWithClusters(k);
    EntityClusterInfo info;
    SV_BuildClusterListForBounds(mins, maxs, info);
    ASSERT_EQ(info.m_nClusterCount, k);
    EXPECT_EQ(info.m_pClusters == info.m_pClustersInline, k <= MAX_FAST_ENT_CLUSTERS);
    for (int i = 0; i < k; ++i)
      EXPECT_EQ(info.m_pClusters[i], i); // ascending, each once
    Engine()->CleanUpEntityClusterList(&info);
    EXPECT_EQ(info.m_nClusterCount, k <= MAX_FAST_ENT_CLUSTERS ? k : 0);
    CM_ReleaseMap();
  }
}

TEST_F(ClusterListTest, PrecacheRefusesBadNames) {
  for (const char *pName : {"", " models/box.mdl", "\x80models/box.mdl"}) {
    SCOPED_TRACE(pName);
    hostStateRecoveryArmed = true;
    testing::internal::CaptureStdout();
    EXPECT_THROW(Engine()->PrecacheModel(pName, false), CHostRecoveryUnwind);
    const std::string out = testing::internal::GetCapturedStdout();
    hostStateRecoveryArmed = false;
    EXPECT_NE(out.find(std::string("Bad string: ") + pName), std::string::npos) << out;
  }
}

} // namespace
