// Trace filters skip entities by rule; the trace functions hand the engine
// the right ray, mask and filter; the water level search, the violence
// settings and the decal and impact helpers act on a trace's result.
#include "../../../basis1/convar_fixture.h"
#include "../entity/entity_slots.h"
#include "stub_enginetrace.h"

#include "gameinterface/engineinterfaces.h"
#include "util/util_trace.h"

#include "basis1/convar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kMaskShot = 0x4600400B; // includes the entity bit 0x2000000
constexpr int kMaskSolid = 0x200400B;

class CTraceTestEntity : public CTestEntity {
public:
  bool ShouldCollide(int collisionGroup, int contentsMask) const override { return m_bCollides; }
  bool IsNPC() const override { return m_bNPC; }
  int Classify() override { return m_iClass; }
  void DecalTrace(trace_t *, const char *decalName) override { m_Decals.push_back(decalName); }
  void ImpactTrace(trace_t *, int, const char *) override { ++m_nImpacts; }

  bool m_bCollides = true;
  bool m_bNPC = false;
  int m_iClass = 0;
  std::vector<std::string> m_Decals;
  int m_nImpacts = 0;
};

class Traces : public ::testing::Test {
protected:
  CTraceTestEntity *Make() { return m_Slots.Networked<CTraceTestEntity>(); }
  EntitySlots m_Slots;
};

TEST_F(Traces, SimpleFilterSkipsThePassEntityItsOwnerAndWhatItOwns) {
  CTraceTestEntity *pPass = Make();
  CTraceTestEntity *pOwner = Make();
  CTraceTestEntity *pOwned = Make();
  CTraceTestEntity *pStranger = Make();
  pPass->SetOwnerEntity(pOwner);
  pOwned->SetOwnerEntity(pPass);

  CTraceFilterSimple filter(pPass, 0);
  struct Case {
    CBaseEntity *entity;
    bool hit;
  };
  const Case cases[] = {{pPass, false}, {pOwner, false}, {pOwned, false}, {pStranger, true}};
  for (const Case &c : cases)
    EXPECT_EQ(filter.ShouldHitEntity(c.entity, kMaskShot), c.hit) << c.entity->entindex();

  CTraceFilterSimple noPass(nullptr, 0);
  for (const Case &c : cases)
    EXPECT_TRUE(noPass.ShouldHitEntity(c.entity, kMaskShot));

  pStranger->m_bCollides = false;
  EXPECT_FALSE(filter.ShouldHitEntity(pStranger, kMaskShot)) << "the entity's own collision rules";
}

TEST_F(Traces, StandardRulesReadTheMaskBits) {
  CTraceTestEntity *pCrate = Make();
  CTraceTestEntity *pDoor = Make();
  pDoor->SetMoveType(MOVETYPE_PUSH);
  struct Case {
    CBaseEntity *entity;
    int mask;
    bool hit;
  };
  const Case cases[] = {
      {pCrate, kMaskShot, true},
      {pCrate, 0x1, false}, // a model that is not a solid brush needs the entity bit
      {pDoor, kMaskShot, true},
      {pDoor, kMaskShot & ~0x4000, false}, // pushers need the moveable bit
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(StandardFilterRules(c.entity, c.mask), c.hit);
    CTracePassFilter pass(nullptr);
    EXPECT_EQ(pass.ShouldHitEntity(c.entity, c.mask), c.hit);
  }
  EXPECT_TRUE(StandardFilterRules(nullptr, 0)) << "what is not a server entity is hit";
}

TEST_F(Traces, DerivedFiltersAddTheirOwnRules) {
  CTraceTestEntity *pA = Make();
  CTraceTestEntity *pB = Make();
  CTraceTestEntity *pNPC = Make();
  pNPC->m_bNPC = true;
  CTraceTestEntity *pPlayer = Make();
  pPlayer->m_bPlayer = true;
  CTraceTestEntity *pClassTwo = Make();
  pClassTwo->m_iClass = 2;
  CTraceTestEntity *pSeeThrough = Make();
  pSeeThrough->AddEFlags(EFL_DONTBLOCKLOS);

  CTraceFilterSkipTwoEntities skipTwo(pA, pB, 0);
  EXPECT_FALSE(skipTwo.ShouldHitEntity(pA, kMaskShot));
  EXPECT_FALSE(skipTwo.ShouldHitEntity(pB, kMaskShot));
  EXPECT_TRUE(skipTwo.ShouldHitEntity(pNPC, kMaskShot));
  skipTwo.ChangeSecondPassEntity(nullptr);
  EXPECT_TRUE(skipTwo.ShouldHitEntity(pB, kMaskShot));

  CTraceFilterLOS los(pA, 0);
  EXPECT_FALSE(los.ShouldHitEntity(pSeeThrough, kMaskShot));
  EXPECT_TRUE(los.ShouldHitEntity(pB, kMaskShot));

  CTraceFilterSimpleList list(0);
  list.AddEntityToIgnore(pA);
  list.AddEntityToIgnore(pNPC);
  EXPECT_FALSE(list.ShouldHitEntity(pA, kMaskShot));
  EXPECT_FALSE(list.ShouldHitEntity(pNPC, kMaskShot));
  EXPECT_TRUE(list.ShouldHitEntity(pB, kMaskShot));

  CTraceFilterOnlyNPCsAndPlayer only(nullptr, 0);
  CTraceFilterNoNPCsOrPlayer none(nullptr, 0);
  EXPECT_EQ(only.GetTraceType(), TRACE_ENTITIES_ONLY);
  struct Case {
    CBaseEntity *entity;
    bool onlyHits;
    bool noneHits;
  };
  const Case cases[] = {
      {pA, false, true}, {pNPC, true, false}, {pPlayer, true, false}, {pClassTwo, false, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(only.ShouldHitEntity(c.entity, kMaskShot), c.onlyHits) << c.entity->entindex();
    EXPECT_EQ(none.ShouldHitEntity(c.entity, kMaskShot), c.noneHits) << c.entity->entindex();
  }
}

TEST_F(Traces, EntityFilterSkipsItsOwnHierarchyAndWhatItOwns) {
  CTraceTestEntity *pMover = Make();
  CTraceTestEntity *pOwned = Make();
  CTraceTestEntity *pOther = Make();
  CTraceTestEntity *pExtra = Make();
  pOwned->SetOwnerEntity(pMover);

  CTraceFilterEntity filter(pMover, 0);
  EXPECT_FALSE(filter.ShouldHitEntity(pMover, kMaskShot));
  EXPECT_FALSE(filter.ShouldHitEntity(pOwned, kMaskShot));
  EXPECT_TRUE(filter.ShouldHitEntity(pOther, kMaskShot));

  CTraceFilterEntityIgnoreOther ignoreOther(pMover, pExtra, 0);
  EXPECT_FALSE(ignoreOther.ShouldHitEntity(pExtra, kMaskShot));
  EXPECT_TRUE(ignoreOther.ShouldHitEntity(pOther, kMaskShot));
}

// Records what the trace functions ask of the engine; water fills the
// world below m_flWaterTop.
class RecordingTrace : public StubEngineTrace {
public:
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pFilter, trace_t *pTrace) override {
    m_Ray = ray;
    m_Mask = mask;
    m_pFilter = pFilter;
    ++m_nTraces;
    pTrace->Clear();
    pTrace->startPos = ray.m_Start;
    pTrace->endPos = ray.m_Start + ray.m_Delta;
    if (m_pProbe)
      m_bProbeHit = pFilter->ShouldHitEntity(m_pProbe, int(mask));
  }
  void ClipRayToEntity(const Ray_t &ray, unsigned int mask, IHandleEntity *pEntity,
                       trace_t *pTrace) override {
    m_Ray = ray;
    m_pClipped = pEntity;
    pTrace->Clear();
    pTrace->fraction = 0.5f;
  }
  int GetPointContents(const Vector &point, int, IHandleEntity **) override {
    ++m_nContentsQueries;
    return point.z <= m_flWaterTop ? 0x20 : 0;
  }

  Ray_t m_Ray;
  unsigned int m_Mask = 0;
  ITraceFilter *m_pFilter = nullptr;
  int m_nTraces = 0;
  IHandleEntity *m_pProbe = nullptr;
  bool m_bProbeHit = false;
  IHandleEntity *m_pClipped = nullptr;
  float m_flWaterTop = -1e9f;
  int m_nContentsQueries = 0;
};

class EngineTraces : public Traces {
protected:
  void SetUp() override {
    m_pOld = enginetrace;
    enginetrace = &m_Engine;
  }
  void TearDown() override { enginetrace = m_pOld; }
  RecordingTrace m_Engine;
  IEngineTrace *m_pOld = nullptr;
};

TEST_F(EngineTraces, LinesAndHullsReachTheEngineWithASimpleFilter) {
  CTraceTestEntity *pShooter = Make();
  m_Engine.m_pProbe = pShooter;
  trace_t tr;
  UTIL_TraceLine(Vector(0, 0, 0), Vector(100, 0, 0), kMaskShot, pShooter, 0, &tr);
  EXPECT_TRUE(m_Engine.m_Ray.m_IsRay);
  EXPECT_EQ(m_Engine.m_Ray.m_Delta, Vector(100, 0, 0));
  EXPECT_EQ(m_Engine.m_Mask, unsigned(kMaskShot));
  EXPECT_FALSE(m_Engine.m_bProbeHit) << "the entity to skip";
  EXPECT_EQ(tr.endPos, Vector(100, 0, 0));

  UTIL_TraceHull(Vector(0, 0, 0), Vector(0, 0, -50), Vector(-16, -16, 0), Vector(16, 16, 72), kMaskSolid,
                 nullptr, 0, &tr);
  EXPECT_FALSE(m_Engine.m_Ray.m_IsRay);
  EXPECT_EQ(m_Engine.m_Ray.m_Extents, Vector(16, 16, 36));
  EXPECT_TRUE(m_Engine.m_bProbeHit);

  UTIL_TraceLineAsEntity(pShooter, Vector(0, 0, 0), Vector(10, 0, 0), kMaskShot, 0, &tr);
  EXPECT_FALSE(m_Engine.m_bProbeHit) << "an entity does not collide with itself";
}

TEST_F(EngineTraces, ClipToEntityOnlyWhenItCollides) {
  CTraceTestEntity *pTarget = Make();
  trace_t tr;
  UTIL_ClipTraceToEntity(Vector(0, 0, 0), Vector(64, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), pTarget, 0,
                         &tr);
  EXPECT_EQ(m_Engine.m_pClipped, pTarget);
  EXPECT_EQ(tr.fraction, 0.5f);

  m_Engine.m_pClipped = nullptr;
  pTarget->m_bCollides = false;
  UTIL_ClipTraceToEntity(Vector(0, 0, 0), Vector(64, 0, 0), Vector(-1, -1, -1), Vector(1, 1, 1), pTarget, 0,
                         &tr);
  EXPECT_EQ(m_Engine.m_pClipped, nullptr);
  EXPECT_EQ(tr.fraction, 1.0f);
  EXPECT_STREQ(tr.surface.name, "**empty**");
}

TEST_F(EngineTraces, WaterLevelSearchesTheColumnToAUnit) {
  struct Case {
    float waterTop;
    float expected;
    float tolerance;
  };
  const Case cases[] = {
      {-1e9f, 0.0f, 0.0f},  // dry: the low height
      {1e9f, 100.0f, 0.0f}, // under water to the top: the high height
      {37.3f, 37.3f, 1.0f}, // between: within a unit of the surface
  };
  for (const Case &c : cases) {
    m_Engine.m_flWaterTop = c.waterTop;
    EXPECT_NEAR(UTIL_WaterLevel(Vector(5, 5, 50), 0.0f, 100.0f), c.expected, c.tolerance) << c.waterTop;
  }
}

TEST_F(Traces, ViolenceSettingsHideBlood) {
  struct Case {
    int color;
    bool shown;
    const char *decal;
  };
  const Case normal[] = {{DONT_BLEED, false, nullptr},
                         {BLOOD_COLOR_RED, true, "Blood"},
                         {BLOOD_COLOR_GREEN, true, "GreenBlood"},
                         {BLOOD_COLOR_YELLOW, true, "YellowBlood"},
                         {BLOOD_COLOR_MECH, true, "YellowBlood"},
                         {7, true, "YellowBlood"}};
  CTraceTestEntity *pWall = Make();
  trace_t tr;
  tr.Clear();
  tr.entity = pWall;
  tr.fraction = 0.5f;
  EXPECT_FALSE(UTIL_IsLowViolence());
  for (const Case &c : normal) {
    SCOPED_TRACE(c.color);
    EXPECT_EQ(UTIL_IsBloodShown(c.color), c.shown);
    pWall->m_Decals.clear();
    UTIL_BloodDecalTrace(&tr, c.color);
    EXPECT_EQ(pWall->m_Decals, c.shown ? std::vector<std::string>{c.decal} : std::vector<std::string>{});
  }

  g_pCVar = TestCvarService();
  ConVar_Register();
  ConVar *pHBlood = g_pCVar->FindVar("violence_hblood");
  ASSERT_NE(pHBlood, nullptr);
  pHBlood->SetValue(0);
  EXPECT_TRUE(UTIL_IsLowViolence());
  EXPECT_FALSE(UTIL_IsBloodShown(BLOOD_COLOR_RED));
  EXPECT_TRUE(UTIL_IsBloodShown(BLOOD_COLOR_GREEN)) << "alien blood has its own setting";
  pWall->m_Decals.clear();
  UTIL_BloodDecalTrace(&tr, BLOOD_COLOR_RED);
  EXPECT_TRUE(pWall->m_Decals.empty());
  pHBlood->SetValue(1);
}

TEST_F(Traces, DecalsAndImpactsNeedAHit) {
  CTraceTestEntity *pWall = Make();
  struct Case {
    float fraction;
    int surfaceFlags;
    size_t decals;
    int impacts;
  };
  const Case cases[] = {{0.5f, 0, 1, 1}, {1.0f, 0, 0, 0}, {0.5f, 0x4, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.fraction << " " << c.surfaceFlags);
    pWall->m_Decals.clear();
    pWall->m_nImpacts = 0;
    trace_t tr;
    tr.Clear();
    tr.entity = pWall;
    tr.fraction = c.fraction;
    tr.surface.flags = uint16(c.surfaceFlags);
    UTIL_DecalTrace(&tr, "Scorch");
    UTIL_ImpactTrace(&tr, 2);
    EXPECT_EQ(pWall->m_Decals.size(), c.decals);
    EXPECT_EQ(pWall->m_nImpacts, c.impacts) << "no impacts on the sky";
  }
}

} // namespace
