// Entity utilities: spawning through the dispatcher (also entities that
// remove themselves), dropping to the floor, class precaching once per
// level, and the small orientation and text helpers.
#include "../../warning_recorder.h"
#include "../entity/entity_slots.h"
#include "stub_enginetrace.h"

#include "entityfactory/entityfactory.h"
#include "gameinterface/engineinterfaces.h"
#include "gamesystems/igamesystem.h"
#include "lifecycle/entitycreation.h"
#include "strings/gamestringpool.h"
#include "util/util.h"

#include "mathlib/quaternion.h"
#include "mathlib/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class CMasterTestEntity : public CTestEntity {
public:
  int ObjectCaps() override { return CTestEntity::ObjectCaps() | FCAP_MASTER; }
  bool MasterAllowsActivation(CBaseEntity *pActivator) override { return pActivator == m_pAllowed; }
  CBaseEntity *m_pAllowed = nullptr;
};

TEST(EntityUtil, MastersDecideActivationAndAnythingElseAllows) {
  EntitySlots slots;
  CTestEntity *pActivator = slots.Networked();
  auto *pMaster = slots.Networked<CMasterTestEntity>();
  pMaster->SetName(AllocPooledString("gate"));
  pMaster->m_pAllowed = pActivator;
  slots.Networked()->SetName(AllocPooledString("plain"));
  const struct {
    const char *master;
    CBaseEntity *activator;
    bool allowed;
    bool warned;
  } kCases[] = {
      {nullptr, pActivator, true, false}, {"gate", pActivator, true, false}, {"gate", pMaster, false, false},
      {"plain", pMaster, true, true},     {"nobody", pMaster, true, true},
  };
  for (const auto &c : kCases) {
    CGameWarningRecorder warnings;
    const string_t name = c.master ? AllocPooledString(c.master) : NULL_STRING;
    EXPECT_EQ(UTIL_IsMasterTriggered(name, c.activator), c.allowed) << (c.master ? c.master : "null");
    EXPECT_EQ(warnings.text == "Master was null or not a master!\n", c.warned) << warnings.text;
  }
}

TEST(EntityUtil, ParentSpaceWithQuaternionsMatchesAngles) {
  EntitySlots slots;
  CTestEntity *pEntity = slots.Networked();
  pEntity->SetAbsOrigin(Vector(10, 0, 0));
  pEntity->SetAbsAngles(QAngle(0, 90, 0));

  Vector position(1, 0, 0);
  QAngle angles(0, 0, 0);
  UTIL_TransformFromParentSpace(pEntity, position, angles);
  Vector qPosition(1, 0, 0);
  Quaternion rotation = quat_identity;
  UTIL_ParentToWorldAngles(pEntity, qPosition, rotation);
  Quaternion expected;
  AnglesToQuaternion(angles, expected);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(qPosition[i], position[i], 1e-4f) << i;
    EXPECT_NEAR(qPosition[i], Vector(10, 1, 0)[i], 1e-4f) << i;
  }
  EXPECT_NEAR(std::fabs(QuaternionDot(rotation, expected)), 1.0f, 1e-4f);

  UTIL_WorldToParentAngles(pEntity, qPosition, rotation);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(qPosition[i], Vector(1, 0, 0)[i], 1e-4f) << i;
  EXPECT_NEAR(std::fabs(QuaternionDot(rotation, quat_identity)), 1.0f, 1e-4f) << "back where it started";
}

enum class SpawnAction { Stay, Remove, RemoveImmediate };

class CSpawnTestEntity : public CTestEntity {
public:
  void Spawn() override {
    ++m_nSpawns;
    if (m_Action == SpawnAction::Remove)
      UTIL_Remove(this);
    else if (m_Action == SpawnAction::RemoveImmediate)
      UTIL_RemoveImmediate(this);
  }
  SpawnAction m_Action = SpawnAction::Stay;
  int m_nSpawns = 0;
};

TEST(EntityUtil, DispatchSpawnReportsEntitiesThatRemovedThemselves) {
  EntitySlots slots;
  struct Case {
    SpawnAction action;
    int result;
  };
  const Case cases[] = {
      {SpawnAction::Stay, 0}, {SpawnAction::Remove, -1}, {SpawnAction::RemoveImmediate, -1}};
  for (const Case &c : cases) {
    auto *pEntity = slots.Networked<CSpawnTestEntity>();
    pEntity->m_Action = c.action;
    // The immediate removal deletes the entity inside Spawn: the dispatcher
    // must not touch it afterwards.
    EXPECT_EQ(DispatchSpawn(pEntity), c.result) << int(c.action);
  }
  EXPECT_EQ(DispatchSpawn(nullptr), 0);
}

TEST(EntityUtil, RemoveImmediateInsideADeferredSectionWaitsForTheDeleteList) {
  EntitySlots slots;
  CTestEntity *pEntity = slots.Networked();
  const CBaseHandle handle = pEntity->GetRefEHandle();
  UTIL_DisableRemoveImmediate();
  UTIL_RemoveImmediate(pEntity);
  UTIL_EnableRemoveImmediate();
  EXPECT_EQ(gEntList.LookupEntity(handle), pEntity) << "still there until the frame's deletions";
  EXPECT_TRUE(pEntity->IsEFlagSet(EFL_KILLME));
  gEntList.CleanupDeleteList();
  EXPECT_EQ(gEntList.LookupEntity(handle), nullptr);
}

// A floor at height 0 under the whole world, belonging to m_pFloor.
class FloorTrace : public StubEngineTrace {
public:
  void SweepCollideable(ICollideable *, const Vector &start, const Vector &end, const QAngle &, unsigned int,
                        ITraceFilter *, trace_t *pTrace) override {
    pTrace->Clear();
    pTrace->startPos = start;
    pTrace->endPos = end;
    if (start.z < 0) {
      pTrace->fraction = 0.0f;
      pTrace->startSolid = pTrace->allSolid = true;
      pTrace->endPos = start;
    } else if (end.z < 0) {
      pTrace->fraction = start.z / (start.z - end.z);
      pTrace->endPos = Vector(end.x, end.y, 0);
      pTrace->entity = m_pFloor;
    }
  }
  IHandleEntity *m_pFloor = nullptr;
};

TEST(EntityUtil, DropToFloorPlacesOnlyWithinReach) {
  EntitySlots slots;
  FloorTrace floor;
  CTestEntity *pFloor = slots.Networked();
  floor.m_pFloor = pFloor;
  IEngineTrace *pOld = enginetrace;
  enginetrace = &floor;
  struct Case {
    float height;
    int result;
    float endHeight;
  };
  const Case cases[] = {{-5.0f, -1, -5.0f}, {300.0f, 0, 300.0f}, {100.0f, 1, 0.0f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.height);
    CTestEntity *pEntity = slots.Networked();
    pEntity->SetAbsOrigin(Vector(10, 20, c.height));
    EXPECT_EQ(UTIL_DropToFloor(pEntity, 0x200400B), c.result);
    EXPECT_EQ(pEntity->GetAbsOrigin().z, c.endHeight);
    EXPECT_EQ(pEntity->GetGroundEntity(), c.result == 1 ? pFloor : nullptr);
  }
  enginetrace = pOld;
}

int g_nPrecaches = 0;
class CPrecacheCounter : public CTestEntity {
public:
  void Precache() override { ++g_nPrecaches; }
};

TEST(EntityUtil, PrecacheOtherBuildsAClassOncePerLevel) {
  static CEntityFactory<CPrecacheCounter> s_Factory("test_precache_counter");
  ASSERT_TRUE(IGameSystem::InitAllSystems());
  g_nPrecaches = 0;
  UTIL_PrecacheOther("test_precache_counter");
  UTIL_PrecacheOther("test_precache_counter");
  EXPECT_EQ(g_nPrecaches, 1);
  IGameSystem::LevelShutdownPostEntityAllSystems();
  IGameSystem::LevelInitPreEntityAllSystems("next");
  UTIL_PrecacheOther("test_precache_counter");
  EXPECT_EQ(g_nPrecaches, 2) << "a new level builds it again";
  UTIL_PrecacheOther("no_such_class"); // a warning, nothing else
  IGameSystem::ShutdownAllSystems();
}

TEST(EntityUtil, StringToFloatArrayFillsWhatItCannotRead) {
  struct Case {
    const char *text;
    float expected[3];
  };
  const Case cases[] = {{"1 2", {1, 2, 0}},     {"", {0, 0, 0}},      {"1.5 -2 3 4", {1.5f, -2, 3}},
                        {"  7 8 9", {7, 8, 9}}, {"4,5,6", {4, 0, 0}}, {"4, 5, 6", {4, 5, 6}}};
  for (const Case &c : cases) {
    float out[3] = {-1, -1, -1};
    UTIL_StringToFloatArray(out, 3, c.text);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(out[i], c.expected[i]) << '"' << c.text << "\" " << i;
  }
}

TEST(EntityUtil, SnapDirectionToAxisTakesTheFirstAxisWithinTolerance) {
  struct Case {
    Vector in;
    float tolerance;
    Vector out;
  };
  const Case cases[] = {{{0.05f, -0.999f, 0}, 0.01f, {0, -1, 0}},
                        {{0.7f, 0.7f, 0}, 0.01f, {0.7f, 0.7f, 0}},
                        {{0, 0, 0.9995f}, 0.002f, {0, 0, 1}}};
  for (const Case &c : cases) {
    Vector v = c.in;
    UTIL_SnapDirectionToAxis(v, c.tolerance);
    EXPECT_EQ(v, c.out) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(EntityUtil, SmallHelpers) {
  struct Colour {
    int disposition, r, g, b;
  };
  const Colour colours[] = {{1, 255, 0, 0}, {2, 255, 255, 0},   {3, 0, 255, 0},
                            {4, 0, 0, 255}, {0, 255, 255, 255}, {9, 255, 255, 255}};
  for (const Colour &c : colours) {
    int r = -1, g = -1, b = -1;
    UTIL_RelationshipDebugColour(c.disposition, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }

  struct Copy {
    const char *text;
    const char *copied;
    const char *rest; // null for a null result
  };
  const Copy copies[] = {
      {"ab;cd", "ab", "cd"}, {"abc", "abc", ""}, {"", "", nullptr}, {nullptr, "", nullptr}, {";x", "", "x"}};
  for (const Copy &c : copies) {
    char out[8] = "junk";
    const char *rest = UTIL_CopyUntilSeparator(out, sizeof(out), c.text, ';');
    EXPECT_STREQ(out, c.copied);
    if (c.rest)
      EXPECT_STREQ(rest, c.rest);
    else
      EXPECT_EQ(rest, nullptr);
  }
  char small[4];
  EXPECT_STREQ(UTIL_CopyUntilSeparator(small, sizeof(small), "abcdefg;h", ';'), "h");
  EXPECT_STREQ(small, "abc") << "cut to the buffer";
  char hashless[16];
  UTIL_CopyUntilHash("name#comment", hashless, sizeof(hashless));
  EXPECT_STREQ(hashless, "name");

  for (const char *unset : {"", "0"}) {
    string_t name = AllocPooledString(unset);
    UTIL_DefaultSoundNameIfUnset(name, "Default.Sound");
    EXPECT_STREQ(STRING(name), "Default.Sound");
  }
  string_t set = AllocPooledString("Own.Sound");
  UTIL_DefaultSoundNameIfUnset(set, "Default.Sound");
  EXPECT_STREQ(STRING(set), "Own.Sound");

  EXPECT_STREQ(UTIL_VarArgs("%d-%s", 7, "x"), "7-x");
}

} // namespace
