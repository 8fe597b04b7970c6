#include "cmodel/cmodel.h"
#include "cmodel/cmodel_local.h"
#include "ray.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

TEST(RayReciprocalDelta, ZeroOfEitherSignGivesTheLargestFloat) {
  const struct {
    Vector delta;
    Vector expected;
  } cases[] = {
      {Vector(2.0f, -4.0f, 0.5f), Vector(0.5f, -0.25f, 2.0f)},
      {Vector(0.0f, -0.0f, 1.0f), Vector(FLT_MAX, FLT_MAX, 1.0f)},
      {Vector(-0.0f, 8.0f, 0.0f), Vector(FLT_MAX, 0.125f, FLT_MAX)},
  };
  for (const auto &c : cases) {
    Ray_t ray;
    ray.Init(Vector(1.0f, 1.0f, 1.0f), Vector(1.0f, 1.0f, 1.0f) + c.delta);
    ray.m_Delta = c.delta; // exactly, with the sign of each zero
    Vector out;
    EXPECT_EQ(&ray.ReciprocalDelta(out), &out);
    EXPECT_EQ(out, c.expected);
  }
  EXPECT_EQ(FLT_MAX, 3.4028235e38f);
}

TEST(RayInit, BoxRayCentresTheSweep) {
  Ray_t ray;
  ray.Init(Vector(0, 0, 0), Vector(10, 0, 0), Vector(-1, -2, 0), Vector(1, 2, 4));
  EXPECT_EQ(ray.m_Start, Vector(0, 0, 2));
  EXPECT_EQ(ray.m_StartOffset, Vector(0, 0, -2));
  EXPECT_EQ(ray.m_Extents, Vector(1, 2, 2));
  EXPECT_FALSE(ray.m_IsRay);
  EXPECT_TRUE(ray.m_IsSwept);
  ray.Init(Vector(3, 3, 3), Vector(3, 3, 3));
  EXPECT_TRUE(ray.m_IsRay);
  EXPECT_FALSE(ray.m_IsSwept);
}

TEST(TraceCheck, EndClosesTheLevelTheBeginOpened) {
  TraceInfo_t info;
  CM_BeginTraceCheck(&info);
  EXPECT_EQ(info.m_nCheckDepth, 0);
  EXPECT_EQ(info.m_Count[0], 1);
  CM_BeginTraceCheck(&info);
  CM_EndTraceCheck(&info);
  CM_EndTraceCheck(&info);
  EXPECT_EQ(info.m_nCheckDepth, -1);
  EXPECT_EQ(info.m_Count[0], 1);
  EXPECT_EQ(info.m_Count[1], 1);
}

TEST(VisViewClusters, SortMovesOnlyTheClusterColumn) {
  const int clusters[] = {7, 3, 7, -1, 5};
  VisViewCluster_t *pRows = Map_VisViewClusters();
  for (int i = 0; i < 5; ++i)
    pRows[i] = VisViewCluster_t{Vector(float(i), 0, 0), clusters[i], 100 + i};
  Map_VisViewClusterCount() = 5;
  Map_VisSortViewClusters();
  const int sorted[] = {-1, 3, 5, 7, 7};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pRows[i].cluster, sorted[i]);
    EXPECT_EQ(pRows[i].origin, Vector(float(i), 0, 0));
    EXPECT_EQ(pRows[i].oldCluster, 100 + i);
  }
  Map_VisViewClusterCount() = 0;
}

TEST(VisAnyLeafVisible, TrueForTheFirstLeafInAVisibleCluster) {
  std::vector<mleaf_t> leaves(4);
  const int16_t clusters[] = {-1, 9, 16, 1000};
  for (int i = 0; i < 4; ++i)
    leaves[i].cluster = clusters[i];
  worldbrushdata_t world;
  world.numleafs = 4;
  world.leafs = leaves.data();
  uint8_t *pPVS = Map_VisCurrentPVS();
  std::fill(pPVS, pPVS + CM_ClusterPVSSize(), 0);
  pPVS[16 >> 3] |= 1 << (16 & 7);

  const struct {
    std::vector<int> leafList;
    int nCount;
    bool bVisible;
  } cases[] = {
      {{0, 1, 2}, 3, true}, {{0, 1}, 2, false}, {{2}, 0, false},
      {{2}, -3, false},     {{3}, 1, false},    {{-5, 7}, 2, false}, // indexes outside the map are skipped
  };
  for (const auto &c : cases)
    EXPECT_EQ(Map_VisAnyLeafVisible(&world, c.leafList.data(), c.nCount), c.bVisible);
  // Cluster -1 never reads the set, even with every bit on.
  std::fill(pPVS, pPVS + CM_ClusterPVSSize(), 0xFF);
  const int onlyOutside[] = {0};
  EXPECT_FALSE(Map_VisAnyLeafVisible(&world, onlyOutside, 1));
  std::fill(pPVS, pPVS + CM_ClusterPVSSize(), 0);
}
