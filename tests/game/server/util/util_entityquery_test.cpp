// Entity queries through the engine's spatial partition (the real one, from
// the engine module loaded by name): entities join the partition when the
// dirty list flushes before a query, follow their moves, and are reported
// by box and sphere, filtered by flags and capped by the caller's array.
// The partition's console commands draw through the debug overlay.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"
#include "../gameinterface/fake_engine.h"
#include "player_world.h"
#include "recording_overlay.h"

#include "gamesystems/igamesystem.h"
#include "util/util.h"
#include "util/util_entityquery.h"

#include "basis1/interface.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

ISpatialPartition *EnginePartition() {
  return static_cast<ISpatialPartition *>(
      FakeEngine::EngineModuleFactory()(INTERFACEVERSION_SPATIALPARTITION, nullptr));
}

class EntityQueries : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldPartition = partition;
    partition = EnginePartition();
    ASSERT_NE(partition, nullptr);
    ASSERT_TRUE(IGameSystem::InitAllSystems()); // the dirty list hooks the partition's queries
  }
  void TearDown() override {
    IGameSystem::ShutdownAllSystems();
    partition = m_pOldPartition;
  }
  // A solid 16-unit cube at the point.
  CTestEntity *Cube(EntitySlots &slots, const Vector &at, int flags = 0) {
    CTestEntity *pEntity = slots.Networked();
    pEntity->CollisionProp()->SetSolid(SOLID_BBOX);
    pEntity->CollisionProp()->SetCollisionBounds(Vector(-8, -8, -8), Vector(8, 8, 8));
    pEntity->SetAbsOrigin(at);
    if (flags)
      pEntity->AddFlag(flags);
    return pEntity;
  }
  static std::set<CBaseEntity *> InBox(const Vector &mins, const Vector &maxs, int flagMask = 0) {
    CBaseEntity *list[16];
    CFlaggedEntitiesEnum enumerator(list, 16, flagMask);
    const int count = UTIL_EntitiesInBox(mins, maxs, &enumerator);
    return std::set<CBaseEntity *>(list, list + count);
  }

  ISpatialPartition *m_pOldPartition = nullptr;
};

TEST_F(EntityQueries, BoxAndSphereFindEntitiesWhereTheyAre) {
  EntitySlots slots;
  CBaseEntity *pA = Cube(slots, Vector(0, 0, 0));
  CBaseEntity *pB = Cube(slots, Vector(100, 0, 0), FL_NPC);
  CBaseEntity *pC = Cube(slots, Vector(0, 300, 0), FL_NPC | FL_CLIENT);
  const struct {
    Vector mins, maxs;
    int flagMask;
    std::set<CBaseEntity *> expected;
  } kCases[] = {
      {Vector(-4, -4, -4), Vector(4, 4, 4), 0, {pA}},
      {Vector(-10, -10, -10), Vector(95, 10, 10), 0, {pA, pB}}, // touching B's face
      {Vector(-500, -500, -500), Vector(500, 500, 500), 0, {pA, pB, pC}},
      {Vector(-500, -500, -500), Vector(500, 500, 500), FL_NPC, {pB, pC}},
      {Vector(-500, -500, -500), Vector(500, 500, 500), FL_CLIENT | FL_GODMODE, {pC}},
      {Vector(200, 200, 200), Vector(210, 210, 210), 0, {}},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(InBox(c.mins, c.maxs, c.flagMask), c.expected) << c.mins.x << " " << c.maxs.x << " " << c.flagMask;

  // A move shows in the next query; the sphere finds it at its new place.
  pA->SetAbsOrigin(Vector(0, 0, 1000));
  EXPECT_EQ(InBox(Vector(-4, -4, -4), Vector(4, 4, 4)), std::set<CBaseEntity *>{});
  CEntitySphereQuery sphere(Vector(0, 0, 1000), 20.0f);
  EXPECT_EQ(sphere.GetCurrentEntity(), pA);
  sphere.NextEntity();
  EXPECT_EQ(sphere.GetCurrentEntity(), nullptr);

  // A removed entity leaves the partition with its handle.
  UTIL_RemoveImmediate(pB);
  EXPECT_EQ(InBox(Vector(-500, -500, -500), Vector(500, 500, 500)), (std::set<CBaseEntity *>{pC}));
}

TEST_F(EntityQueries, AFullArrayStopsTheQuery) {
  EntitySlots slots(700);
  for (int i = 0; i < 600; ++i)
    Cube(slots, Vector(float(i % 10), 0, 0));
  CEntitySphereQuery query(Vector(0, 0, 0), 32.0f);
  EXPECT_EQ(query.Count(), CEntitySphereQuery::kMaxEntities);
  int walked = 0;
  for (; query.GetCurrentEntity(); query.NextEntity())
    ++walked;
  EXPECT_EQ(walked, 512);

  CBaseEntity *list[3];
  CFlaggedEntitiesEnum three(list, 3, 0);
  EXPECT_EQ(UTIL_EntitiesInSphere(Vector(0, 0, 0), 32.0f, &three), 3);
}

TEST_F(EntityQueries, OnlySolidsTriggersAndEntitiesAskingForItAreListed) {
  EntitySlots slots;
  auto notSolid = [&](bool bUsePartition) {
    CTestEntity *pEntity = slots.Networked();
    if (!bUsePartition)
      pEntity->RemoveEFlags(EFL_USE_PARTITION_WHEN_NOT_SOLID);
    pEntity->CollisionProp()->SetCollisionBounds(Vector(-8, -8, -8), Vector(8, 8, 8));
    pEntity->SetAbsOrigin(Vector(0, 0, 0));
    return pEntity;
  };
  notSolid(false);
  CTestEntity *pAsking = notSolid(true);
  CTestEntity *pTrigger = Cube(slots, Vector(0, 0, 0));
  pTrigger->CollisionProp()->SetSolidFlags(FSOLID_TRIGGER | FSOLID_NOT_SOLID);
  EXPECT_EQ(InBox(Vector(-1, -1, -1), Vector(1, 1, 1)), (std::set<CBaseEntity *>{pAsking, pTrigger}));
}

// The partition's console commands, with a listen-server host to see the
// lines and a recording overlay.
class PartitionCommands : public ::testing::Test {
protected:
  void SetUp() override {
    // Registered once for the whole program, as the library registers.
    g_pCVar = TestCvarService();
    ConVar_Register();
    m_pOldOverlay = debugoverlay;
    debugoverlay = &m_Overlay;
    m_pOldPartition = partition;
    partition = EnginePartition();
    ASSERT_NE(partition, nullptr);
    ASSERT_TRUE(IGameSystem::InitAllSystems());
    m_World.emplace(1);
    m_World->AddPlayer(1, Vector(0, 0, 0));
  }
  void TearDown() override {
    m_World.reset(); // the entities leave the partition with their handles
    IGameSystem::ShutdownAllSystems();
    partition = m_pOldPartition;
    debugoverlay = m_pOldOverlay;
  }
  RecordingOverlay m_Overlay;
  std::optional<PlayerWorld> m_World;
  IVDebugOverlay *m_pOldOverlay = nullptr;
  ISpatialPartition *m_pOldPartition = nullptr;
};

TEST_F(PartitionCommands, SphereAndBoxDrawTheirCubesInRed) {
  EXPECT_EQ(RunCapturedCommand("voxeltree_sphere 0 0 0 64"),
            "VoxelTreeSphere - (0.000000 0.000000 0.000000), 64.000000\n");
  ASSERT_EQ(m_Overlay.Count("line"), 12);
  Vector lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  for (const QueuedOverlay &line : m_Overlay.m_Queued) {
    EXPECT_TRUE(line.r == 255 && line.g == 0 && line.b == 0 && line.noDepthTest && line.duration == 3.0f);
    const Vector edge = line.points[1] - line.points[0];
    EXPECT_FLOAT_EQ(edge.Length(), 128.0f) << "each edge is one side of the cube";
    for (const Vector &p : line.points) {
      VectorMin(lo, p, lo);
      VectorMax(hi, p, hi);
    }
  }
  EXPECT_EQ(lo, Vector(-64, -64, -64));
  EXPECT_EQ(hi, Vector(64, 64, 64));

  m_Overlay.m_Queued.clear();
  const struct {
    const char *line;
    const char *printed;
    int lines;
  } kCases[] = {
      {"voxeltree_box 1 2 3 4 5", "VoxelTreeBox - (1.000000 2.000000 3.000000) to (4.000000 5.000000 0.000000)\n",
       12},
      {"voxeltree_box 1 2 3 4", "", 0},
      {"voxeltree_sphere 1 2", "", 0},
      {"voxeltree_sphere 1 2 3", "VoxelTreeSphere - (1.000000 2.000000 3.000000), 0.000000\n", 12},
      {"voxeltree_view", "VoxelTreeView\n", 0},
      {"voxeltree_playerview", "VoxelTreePlayerView\n", 0},
  };
  for (const auto &c : kCases) {
    m_Overlay.m_Queued.clear();
    EXPECT_EQ(RunCapturedCommand(c.line), c.printed) << c.line;
    EXPECT_EQ(m_Overlay.Count("line"), c.lines) << c.line;
  }
}

TEST_F(PartitionCommands, KdTreeTestCountsTheEntitiesItMeets) {
  // The test points lie 1024 units from the player in every direction: an
  // entity spanning the whole space is met by each box and each sphere.
  CTestEntity *pBig = m_World->Place(new CTestEntity, 2);
  pBig->CollisionProp()->SetSolid(SOLID_BBOX);
  pBig->CollisionProp()->SetCollisionBounds(Vector(-2000, -2000, -2000), Vector(2000, 2000, 2000));
  pBig->SetAbsOrigin(Vector(0, 0, 0));
  const std::string box = RunCapturedCommand("kdtree_test 2");
  const std::string sphere = RunCapturedCommand("kdtree_test 3");
  // The player itself is not solid here: only the big entity counts.
  EXPECT_EQ(box, "Testing kd-tree entity queries.Count = 2500\n");
  // r steps by 95.5 modulo 128, so every 256th point has r 0: it lies at
  // the origin, and a sphere of radius 0 meets nothing.
  EXPECT_EQ(sphere, "Testing kd-tree entity queries.Count = 2491\n");
  EXPECT_EQ(RunCapturedCommand("kdtree_test"), "Testing kd-tree entity queries.");
  EXPECT_EQ(RunCapturedCommand("collision_test"), "") << "no physics environment";
}

} // namespace
