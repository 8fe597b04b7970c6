// Placing a prop where its model fits: the model's box swept from the start
// towards the end, the prop created where the sweep stops; nothing for an
// unknown model or a start inside solid.
#include "game/server/util/player_world.h"
#include "game/server/util/stub_enginetrace.h"
#include "game/server/util/stub_modelinfo.h"

#include "props/propplacement.h"
#include "util/util.h"

#include "ray.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One precached model, index 3, with a 16-unit box.
class OneModelInfo final : public StubModelInfo {
public:
  const model_t *GetModel(int modelindex) override {
    return modelindex == 3 ? reinterpret_cast<const model_t *>(&m_Model) : nullptr;
  }
  int GetModelIndex(const char *name) override { return std::string(name) == "models/crate.mdl" ? 3 : -1; }
  void GetModelBounds(const model_t *, Vector &mins, Vector &maxs) override {
    mins = Vector(-8, -8, 0);
    maxs = Vector(8, 8, 16);
  }
  int m_Model = 0;
};

// Stops every sweep halfway, or reports it starting in solid.
class HalfwayTrace final : public StubEngineTrace {
public:
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pFilter, trace_t *pTrace) override {
    pTrace->Clear();
    m_Extents = ray.m_Extents;
    m_Mask = mask;
    m_bIgnoredSkipped = m_pIgnore && !pFilter->ShouldHitEntity(m_pIgnore, int(mask));
    pTrace->fraction = 0.5f;
    pTrace->endPos = ray.m_Start + ray.m_StartOffset + ray.m_Delta * 0.5f;
    pTrace->startSolid = m_bStartSolid;
  }
  bool m_bStartSolid = false;
  IHandleEntity *m_pIgnore = nullptr;
  Vector m_Extents;
  unsigned int m_Mask = 0;
  bool m_bIgnoredSkipped = false;
};

class PropPlacement : public ::testing::Test {
protected:
  void SetUp() override {
    m_pOldModelInfo = modelinfo;
    m_pOldTrace = enginetrace;
    modelinfo = &m_ModelInfo;
    enginetrace = &m_Trace;
  }
  void TearDown() override {
    gEntList.CleanupDeleteList();
    modelinfo = m_pOldModelInfo;
    enginetrace = m_pOldTrace;
  }

  PlayerWorld m_World{2};
  OneModelInfo m_ModelInfo;
  HalfwayTrace m_Trace;
  IVModelInfo *m_pOldModelInfo = nullptr;
  IEngineTrace *m_pOldTrace = nullptr;
};

TEST_F(PropPlacement, PlacedWhereTheSweepOfItsBoxStops) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  m_Trace.m_pIgnore = pPlayer;
  CBaseEntity *pProp = CreatePhysicsPropInPlace("models/crate.mdl", Vector(0, 0, 100), Vector(200, 0, 100),
                                                pPlayer, false, "info_target");
  ASSERT_NE(pProp, nullptr);
  EXPECT_EQ(pProp->GetAbsOrigin(), Vector(100, 0, 100));
  EXPECT_EQ(pProp->GetOwnerEntity(), pPlayer);
  EXPECT_STREQ(STRING(pProp->m_iClassname), "info_target");
  EXPECT_EQ(m_Trace.m_Extents, Vector(8, 8, 8)) << "the model's box";
  EXPECT_EQ(m_Trace.m_Mask, 0x200400Bu);
  EXPECT_TRUE(m_Trace.m_bIgnoredSkipped);
  UTIL_Remove(pProp);
}

TEST_F(PropPlacement, NothingWithoutAModelOrRoom) {
  struct Case {
    const char *model;
    bool startSolid;
    const char *cls;
  } cases[] = {{"models/unknown.mdl", false, "info_target"},
               {"models/crate.mdl", true, "info_target"},
               {"models/crate.mdl", false, "no_such_class"}};
  for (const Case &c : cases) {
    m_Trace.m_bStartSolid = c.startSolid;
    EXPECT_EQ(CreatePhysicsPropInPlace(c.model, Vector(0, 0, 0), Vector(100, 0, 0), nullptr, false, c.cls),
              nullptr)
        << c.model << " " << c.startSolid << " " << c.cls;
  }
}

} // namespace
