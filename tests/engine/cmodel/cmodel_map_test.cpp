// The collision model of a generated map: loading, traces and queries.
#include "cmodel_map_test.h"

#include "cmodel/cmodel_bsp.h"
#include "ienginetrace.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

const Vector kPlayerStart(-256, 0, 16);
const Vector kHullMins(-16, -16, 0), kHullMaxs(16, 16, 72);

trace_t Line(const Vector &start, const Vector &end, int mask = MASK_ALL) {
  Ray_t ray;
  ray.Init(start, end);
  trace_t tr;
  CM_BoxTrace(ray, 0, mask, true, tr);
  return tr;
}

trace_t Hull(const Vector &start, const Vector &end, const Vector &mins, const Vector &maxs) {
  Ray_t ray;
  ray.Init(start, end, mins, maxs);
  trace_t tr;
  CM_BoxTrace(ray, 0, MASK_ALL, true, tr);
  return tr;
}

TEST_F(CollisionMapTest, LoadsTheWorldAndTheDoor) {
  const cmodel_t *pModels = Load(BuildTestImage());
  ASSERT_NE(pModels, nullptr) << m_Output;
  EXPECT_EQ(CM_NumInlineModels(), 2);
  EXPECT_STREQ(CM_MapName(), "maps/cmtest.bsp");
  EXPECT_EQ(CM_LeafContents(0), CONTENTS_SOLID);
  EXPECT_GE(CM_NumClusters(), 1);
  EXPECT_NE(std::string(CM_EntityString()).find("info_player_start"), std::string::npos);
  // The door: its own tree, solid inside its box, empty beside it.
  const cmodel_t *pDoor = CM_InlineModelNumber(1);
  ASSERT_NE(pDoor, nullptr);
  EXPECT_EQ(CM_PointContents(Vector(456, 0, 64), pDoor->headNode, MASK_ALL), CONTENTS_SOLID);
  EXPECT_EQ(CM_PointContents(Vector(400, 0, 64), pDoor->headNode, MASK_ALL), CONTENTS_EMPTY);
  EXPECT_EQ(CM_InlineModelContents(1), CONTENTS_SOLID);
  EXPECT_EQ(CM_InlineModelNumber(2), nullptr);
  // The same name with reuse allowed keeps what is loaded.
  EXPECT_EQ(CM_LoadMap("maps/cmtest.bsp", true, nullptr, 0), pModels);
}

TEST_F(CollisionMapTest, RayDownFromThePlayerStartHitsTheFloor) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  const trace_t tr = Line(kPlayerStart, kPlayerStart - Vector(0, 0, 1000));
  EXPECT_FALSE(tr.startSolid);
  EXPECT_LT(tr.fraction, 1.0f);
  // Stopped the collision epsilon above z = 0.
  EXPECT_NEAR(tr.endPos.z, 0.0f, 0.032f);
  EXPECT_GE(tr.endPos.z, 0.0f);
  EXPECT_EQ(tr.plane.normal, Vector(0, 0, 1));
  EXPECT_EQ(tr.plane.dist, 0.0f);
  EXPECT_EQ(tr.plane.type, PLANE_Z);
  EXPECT_EQ(tr.contents, CONTENTS_SOLID);
  EXPECT_STREQ(tr.surface.name, "marrowfen/floor01");
}

TEST_F(CollisionMapTest, BoxStopsAtTheCratesFace) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  // The hull's +x face meets the crate's -x face (x = -64) when its origin
  // is at x = -80: 176 of 256 units, less the epsilon.
  const trace_t tr = Hull(kPlayerStart, Vector(0, 0, 16), kHullMins, kHullMaxs);
  EXPECT_FALSE(tr.startSolid);
  EXPECT_NEAR(tr.fraction, 176.0f / 256.0f, 0.001f);
  EXPECT_LE(tr.fraction, 176.0f / 256.0f);
  EXPECT_NEAR(tr.endPos.x, -80.0f, 0.04f);
  EXPECT_EQ(tr.endPos.z, 16.0f);
  EXPECT_EQ(tr.plane.normal, Vector(-1, 0, 0));
  EXPECT_EQ(tr.plane.dist, 64.0f);
  EXPECT_EQ(tr.contents, CONTENTS_SOLID);
  // A box of no size is a ray: it stops at the face itself.
  const trace_t point = Hull(kPlayerStart, Vector(0, 0, 16), Vector(0, 0, 0), Vector(0, 0, 0));
  const trace_t line = Line(kPlayerStart, Vector(0, 0, 16));
  EXPECT_EQ(point.fraction, line.fraction);
  EXPECT_EQ(point.endPos, line.endPos);
  EXPECT_NEAR(line.endPos.x, -64.0f, 0.04f);
}

TEST_F(CollisionMapTest, StartInsideABrush) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  const struct {
    Vector start, end;
    bool allSolid;
    float leftSolid; // where the sweep left the solid
  } cases[] = {
      {Vector(0, 0, 32), Vector(0, 0, 96), false, 0.5f},      // leaves the crate's top half way
      {Vector(0, 0, 16), Vector(0, 0, 48), true, 1.0f},       // never leaves the crate
      {Vector(-520, 0, 64), Vector(-520, 0, 96), true, 1.0f}, // along the inside of a wall
  };
  for (const auto &c : cases) {
    const trace_t tr = Line(c.start, c.end);
    EXPECT_TRUE(tr.startSolid) << c.start.x << " " << c.start.z;
    EXPECT_EQ(tr.allSolid, c.allSolid);
    EXPECT_NEAR(tr.fractionLeftSolid, c.leftSolid, 0.001f);
    if (c.allSolid) {
      EXPECT_EQ(tr.fraction, 0.0f);
      EXPECT_EQ(tr.endPos, c.start);
    } else {
      EXPECT_EQ(tr.fraction, 1.0f);
      EXPECT_NEAR(tr.startPos.z, 64.0f, 0.04f); // moved to where it left
    }
  }
  // A stationary box overlapping the crate is all solid; one in the room is
  // not.
  EXPECT_TRUE(Hull(Vector(-70, 0, 16), Vector(-70, 0, 16), kHullMins, kHullMaxs).allSolid);
  EXPECT_FALSE(Hull(Vector(-200, 0, 16), Vector(-200, 0, 16), kHullMins, kHullMaxs).startSolid);
}

TEST_F(CollisionMapTest, PointAndLeafQueries) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  EXPECT_EQ(CM_PointContents(Vector(-520, 0, 100), 0, MASK_ALL),
            CONTENTS_SOLID); // in the -x wall
  EXPECT_EQ(CM_PointContents(Vector(0, 0, 32), 0, MASK_ALL),
            CONTENTS_SOLID); // in the crate
  EXPECT_EQ(CM_PointContents(Vector(200, 200, 128), 0, MASK_ALL), CONTENTS_EMPTY);
  EXPECT_EQ(CM_PointContents(Vector(200, 200, 128), 0, 0),
            0); // mask shares nothing
  EXPECT_EQ(CM_PointContents(Vector(-520, 0, 100), 0, CONTENTS_SOLID | 0x8), CONTENTS_SOLID);
  const int roomLeaf = CM_PointLeafnum(Vector(200, 200, 128));
  EXPECT_GE(CM_LeafCluster(roomLeaf), 0);
  EXPECT_EQ(CM_LeafCluster(CM_PointLeafnum(Vector(5000, 0, 0))), -1);
  EXPECT_EQ(CM_PointLeafnum(Vector(5000, 0, 0)),
            0); // outside the bounds: the solid leaf

  // Cached leaves follow the point.
  CM_LeafCache_t cache;
  EXPECT_EQ(CM_PointLeafnumCached(cache, Vector(200, 200, 128)), roomLeaf);
  EXPECT_EQ(CM_PointLeafnumCached(cache, Vector(201, 200, 128)), CM_PointLeafnum(Vector(201, 200, 128)));
  EXPECT_EQ(CM_PointLeafnumCached(cache, Vector(-520, 0, 100)), CM_PointLeafnum(Vector(-520, 0, 100)));

  // A box straddling many leaves; capacity limits the list.
  int leafs[256];
  int top = -2;
  const int all = CM_BoxLeafnums(Vector(-100, -100, 1), Vector(100, 100, 100), leafs, 256, &top);
  EXPECT_GT(all, 2);
  EXPECT_GE(top, 0);
  EXPECT_EQ(CM_BoxLeafnums(Vector(-100, -100, 1), Vector(100, 100, 100), leafs, 2, nullptr), 2);
  EXPECT_EQ(CM_BoxLeafnums(Vector(0, 0, 0), Vector(1, 1, 1), leafs, 256, nullptr, 7), 0);

  // Snapping moves a point out of the wall into the room's leaf.
  Vector snapped(-520, 0, 100);
  CM_SnapPointToReferenceLeaf(Vector(-400, 0, 100), 0.5f, snapped);
  EXPECT_EQ(CM_PointContents(snapped, 0, MASK_ALL), CONTENTS_EMPTY);
}

TEST_F(CollisionMapTest, BrushInfoAndBrushesInABox) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  auto *pTrace =
      static_cast<IEngineTrace *>(Sys_GetFactoryThis()(INTERFACEVERSION_ENGINETRACE_SERVER, nullptr));
  ASSERT_NE(pTrace, nullptr);
  CBrushQuery query;
  pTrace->GetBrushesInAABB(Vector(-10, -10, 10), Vector(10, 10, 20), query, MASK_ALL, 0);
  ASSERT_EQ(query.count, 1); // the crate alone
  EXPECT_EQ(query.maxBrushSides, 6);
  int contents = 0;
  BrushSideInfo_t sides[6];
  EXPECT_EQ(pTrace->GetBrushInfo(query.brushes[0], &contents, sides, 2), -6);
  EXPECT_EQ(contents, CONTENTS_SOLID);
  ASSERT_EQ(pTrace->GetBrushInfo(query.brushes[0], &contents, sides, 6), 6);
  EXPECT_EQ(sides[0].plane.normal, Vector(1, 0, 0));
  EXPECT_EQ(sides[0].plane.dist, 64.0f);
  EXPECT_EQ(sides[5].plane.normal, Vector(0, 0, -1));
  EXPECT_EQ(sides[5].plane.dist, 0.0f);
  query.Release();
  EXPECT_EQ(pTrace->GetBrushInfo(99999, &contents, sides, 6), 0);

  // The trace service answers with the world's traces.
  Ray_t ray;
  ray.Init(kPlayerStart, kPlayerStart - Vector(0, 0, 1000));
  trace_t tr;
  pTrace->TraceRay(ray, MASK_ALL, nullptr, &tr);
  EXPECT_NEAR(tr.endPos.z, 0.0f, 0.032f);
  EXPECT_EQ(pTrace->GetStatByIndex(0, true), 1);
  EXPECT_EQ(pTrace->GetStatByIndex(0, false), 0);
  EXPECT_EQ(pTrace->GetStatByIndex(3, true), 0);
  EXPECT_TRUE(pTrace->PointOutsideWorld(Vector(5000, 0, 0)));
  EXPECT_FALSE(pTrace->PointOutsideWorld(Vector(200, 200, 128)));
  EXPECT_EQ(pTrace->GetPointContents_WorldOnly(Vector(-520, 0, 100), MASK_ALL), CONTENTS_SOLID);
}

TEST_F(CollisionMapTest, EdgeCases) {
  ASSERT_NE(Load(BuildTestImage()), nullptr) << m_Output;
  // Exactly along the floor's plane: a line on a face counts as inside.
  const trace_t along = Line(Vector(-400, 0, 0), Vector(-300, 0, 0));
  EXPECT_TRUE(along.startSolid);
  // Just above it the same line runs free until the crate.
  const trace_t above = Line(Vector(-400, 0, 1), Vector(0, 0, 1));
  EXPECT_FALSE(above.startSolid);
  EXPECT_NEAR(above.endPos.x, -64.0f, 0.04f);
  // Grazing the edge where the room's floor meets its -x wall: stopped there,
  // by one of the two.
  const trace_t corner = Line(Vector(-256, 0, 200), Vector(-768, 0, -200));
  EXPECT_FALSE(corner.startSolid);
  EXPECT_NEAR(corner.endPos.x, -512.0f, 0.1f);
  EXPECT_NEAR(corner.endPos.z, 0.0f, 0.1f);
  // Grazing the edge between the two crates' tops: the lower crate's top
  // (z = 32) ends at the tall crate's +x face; a box sliding on it stops at
  // that face.
  const trace_t step = Hull(Vector(170, 0, 33), Vector(0, 0, 33), Vector(-8, -8, 0), Vector(8, 8, 8));
  EXPECT_FALSE(step.startSolid);
  EXPECT_NEAR(step.endPos.x, 72.0f, 0.04f);
  EXPECT_EQ(step.plane.normal, Vector(1, 0, 0));
  // Rotated brush models: the door turned 90 degrees about z stands across
  // the y axis.
  const cmodel_t *pDoor = CM_InlineModelNumber(1);
  Ray_t ray;
  ray.Init(Vector(0, 300, 64), Vector(0, 600, 64));
  trace_t tr;
  CM_TransformedBoxTrace(ray, pDoor->headNode, MASK_ALL, Vector(0, 0, 0), QAngle(0, 90, 0), tr);
  EXPECT_NEAR(tr.endPos.y, 448.0f, 0.04f);
  EXPECT_NEAR(tr.plane.normal.y, -1.0f, 1e-5f);
  EXPECT_EQ(
      CM_TransformedPointContents(Vector(0, 456, 64), pDoor->headNode, Vector(0, 0, 0), QAngle(0, 90, 0)),
      CONTENTS_SOLID);
}

// The shipped box room, as the build installed it into the run tree.
TEST_F(CollisionMapTest, TheShippedBoxRoom) {
  std::ifstream in(std::string(QUARN_ROOT) + "/marrowfen/maps/boxroom.bsp", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  WriteGameFile("maps/boxroom.bsp", bytes);
  // The texture infos come from the file, as the world loader passes them.
  std::vector<texinfo_t> texInfo;
  {
    CMapLoadScope scope(nullptr, "maps/boxroom.bsp");
    CMapLoadHelper lump(LUMP_TEXINFO);
    texInfo.resize(size_t(lump.LumpSize()) / sizeof(texinfo_t));
    lump.LoadLumpData(0, int(texInfo.size() * sizeof(texinfo_t)), texInfo.data());
  }
  ASSERT_NE(CM_LoadMap("maps/boxroom.bsp", false, texInfo.data(), int(texInfo.size())), nullptr);
  EXPECT_EQ(CM_NumInlineModels(), 2);

  const trace_t down = Line(kPlayerStart, kPlayerStart - Vector(0, 0, 1000));
  EXPECT_NEAR(down.endPos.z, 0.0f, 0.032f);
  EXPECT_EQ(down.plane.normal, Vector(0, 0, 1));
  EXPECT_EQ(down.contents, CONTENTS_SOLID);
  const trace_t crate = Hull(kPlayerStart, Vector(0, 0, 16), kHullMins, kHullMaxs);
  EXPECT_NEAR(crate.fraction, 176.0f / 256.0f, 0.001f);
  EXPECT_TRUE(Line(Vector(0, 0, 32), Vector(0, 0, 96)).startSolid);
  EXPECT_EQ(CM_PointContents(Vector(-520, 0, 100), 0, MASK_ALL), CONTENTS_SOLID);
  EXPECT_EQ(CM_PointContents(Vector(0, 300, 128), 0, MASK_ALL), CONTENTS_EMPTY);
}

} // namespace
