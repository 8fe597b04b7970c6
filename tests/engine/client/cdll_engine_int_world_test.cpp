// The engine-client interface's world questions over a real map: the
// visibility sets, the areas of leaves, the entity text and the chapter.
#include "engine/cmodel/cmodel_map_test.h"

#include "client/cdll_engine_int.h"
#include "host/sys.h"

#include <cstring>
#include <string>

namespace {

using EngineClientWorld = CollisionMapTest;

TEST_F(EngineClientWorld, BoxesAreSeenThroughTheCurrentAndTheViewsVisibility) {
  ASSERT_NE(Load(BuildTestImage()), nullptr);
  CEngineClient &engine = EngineClient();
  const Vector mins(-300, -40, 8), maxs(-280, -20, 24);
  unsigned char *pPVS = Map_VisCurrentPVS();
  std::memset(pPVS, 0, CM_ClusterPVSSize());
  EXPECT_FALSE(engine.IsBoxVisible(mins, maxs));
  std::memset(pPVS, 0xff, CM_ClusterPVSSize());
  EXPECT_TRUE(engine.IsBoxVisible(mins, maxs));
  std::memset(pPVS, 0, CM_ClusterPVSSize());

  // Without a view cluster nothing is in it; the room's own cluster sees the box.
  Map_VisViewClusterCount() = 0;
  EXPECT_FALSE(engine.IsBoxInViewCluster(mins, maxs));
  Map_VisViewClusterCount() = 1;
  Map_VisViewClusters()[0].cluster = -1;
  EXPECT_FALSE(engine.IsBoxInViewCluster(mins, maxs));
  Map_VisViewClusters()[0].cluster = CM_LeafCluster(CM_PointLeafnum(Vector(-290, -30, 16)));
  ASSERT_GE(Map_VisViewClusters()[0].cluster, 0);
  EXPECT_TRUE(engine.IsBoxInViewCluster(mins, maxs));
  Map_VisViewClusterCount() = 0;
}

TEST_F(EngineClientWorld, LeavesShareAnAreaOrHaveNone) {
  ASSERT_NE(Load(BuildTestImage()), nullptr);
  const unsigned short room = static_cast<unsigned short>(CM_PointLeafnum(Vector(-290, -30, 16)));
  const unsigned short outside = static_cast<unsigned short>(CM_PointLeafnum(Vector(2000, 2000, 2000)));
  ASSERT_NE(CM_LeafArea(room), CM_LeafArea(outside));
  const struct {
    std::vector<unsigned short> leaves;
    int area;
  } cases[] = {{{}, -1}, {{room}, CM_LeafArea(room)}, {{room, room}, CM_LeafArea(room)}, {{room, outside}, -1}};
  for (const auto &c : cases) {
    std::vector<unsigned short> leaves = c.leaves;
    EXPECT_EQ(EngineClient().GetLeavesArea(leaves.data(), int(leaves.size())), c.area) << leaves.size();
  }
}

TEST_F(EngineClientWorld, TheMapsEntityTextAndChapter) {
  EXPECT_STREQ(EngineClient().GetMapEntitiesString(), "");
  ASSERT_NE(Load(BuildTestImage()), nullptr);
  EXPECT_NE(std::string(EngineClient().GetMapEntitiesString()).find("info_player_start"), std::string::npos);
  // Without a server library there is no chapter to name.
  ASSERT_EQ(serverGameDLL, nullptr);
  char chapter[64] = "stale";
  EngineClient().GetChapterName(chapter, sizeof(chapter));
  EXPECT_STREQ(chapter, "");
}

} // namespace
