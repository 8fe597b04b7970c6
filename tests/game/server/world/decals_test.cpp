// The map's decal entities and the game-event proxy in a small world:
// unnamed decals place theirs at activation and go, named ones wait to be
// used; the proxy fires its event when told to or when a player sees it.
#include "game/server/util/player_world.h"
#include "game/server/util/stub_enginetrace.h"
#include "game/warning_recorder.h"

#include "entityfactory/entityfactory.h"
#include "entityio/variant_t.h"
#include "lifecycle/entitycreation.h"
#include "mapentities/visibilitymonitor.h"
#include "strings/gamestringpool.h"
#include "tempents/itempentsystem.h"
#include "util/util.h"
#include "world/decals.h"

#include "igameevents.h"
#include "irecipientfilter.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct PlacedDecal {
  Vector position;
  int index, entity, model;
  bool lowPriority;
};

class DecalEngine final : public RecordingEngine {
public:
  int PrecacheDecal(const char *pName, bool) override {
    return std::string(pName) == "decals/known" ? 7 : -1;
  }
  void StaticDecal(const Vector &origin, int decalIndex, int entityIndex, int modelIndex,
                   bool bLowPriority) override {
    m_Placed.push_back({origin, decalIndex, entityIndex, modelIndex, bLowPriority});
  }
  // Entities created by name take the next free slot from 10 on.
  edict_t *CreateEdict(int) override {
    edict_t *pEdict = &gpGlobals->pEdicts[m_nNextSlot++];
    pEdict->m_fStateFlags = 0;
    return pEdict;
  }
  std::vector<PlacedDecal> m_Placed;
  int m_nNextSlot = 10;
};

struct SentDecal {
  std::string kind;
  Vector position;
  int entity, index;
  float distance;
  bool reliable;
  int recipients;
};

class RecordingTempEnts final : public ITempEntsSystem {
public:
  void BSPDecal(IRecipientFilter &filter, float, const Vector *pos, int entity, int index) override {
    m_Sent.push_back({"bsp", *pos, entity, index, 0.0f, filter.IsReliable(), filter.GetRecipientCount()});
  }
  void ProjectedDecal(IRecipientFilter &filter, float, const Vector *pos, const QAngle *, float distance,
                      int index) override {
    m_Sent.push_back(
        {"projected", *pos, 0, index, distance, filter.IsReliable(), filter.GetRecipientCount()});
  }
  void Decal(IRecipientFilter &filter, float, const Vector *pos, const Vector *, int entity, int,
             int index) override {
    m_Sent.push_back({"decal", *pos, entity, index, 0.0f, filter.IsReliable(), filter.GetRecipientCount()});
  }
  void WorldDecal(IRecipientFilter &filter, float, const Vector *pos, int index) override {
    m_Sent.push_back({"world", *pos, 0, index, 0.0f, filter.IsReliable(), filter.GetRecipientCount()});
  }
  std::vector<SentDecal> m_Sent;
};

// Events are declared by name; a fired event is kept with its keys.
class RecordingEvent final : public IGameEvent {
public:
  explicit RecordingEvent(const char *pName) : m_Name(pName) {}
  const char *GetName() const override { return m_Name.c_str(); }
  bool IsReliable() const override { return true; }
  bool IsLocal() const override { return false; }
  bool IsEmpty(const char *) override { return m_Ints.empty(); }
  bool GetBool(const char *, bool d) override { return d; }
  int GetInt(const char *k, int d) override { return m_Ints.count(k) ? m_Ints[k] : d; }
  uint64 GetUint64(const char *, uint64 d) override { return d; }
  float GetFloat(const char *, float d) override { return d; }
  const char *GetString(const char *, const char *d) override { return d; }
  void SetBool(const char *, bool) override {}
  void SetInt(const char *k, int v) override { m_Ints[k] = v; }
  void SetUint64(const char *, uint64) override {}
  void SetFloat(const char *, float) override {}
  void SetString(const char *, const char *) override {}
  std::string m_Name;
  std::map<std::string, int> m_Ints;
};

class RecordingEvents final : public IGameEventManager2 {
public:
  int LoadEventsFromFile(const char *) override { return 0; }
  void Reset() override {}
  bool AddListener(IGameEventListener2 *, const char *, bool) override { return false; }
  bool FindListener(IGameEventListener2 *, const char *) override { return false; }
  void RemoveListener(IGameEventListener2 *) override {}
  IGameEvent *CreateEvent(const char *name, bool, int *) override {
    return std::string(name) == "proxy_seen" ? new RecordingEvent(name) : nullptr;
  }
  bool FireEvent(IGameEvent *event, bool bDontBroadcast) override {
    m_Fired.push_back(*static_cast<RecordingEvent *>(event));
    m_bLastBroadcast = !bDontBroadcast;
    delete event;
    return true;
  }
  bool FireEventClientSide(IGameEvent *) override { return false; }
  IGameEvent *DuplicateEvent(IGameEvent *) override { return nullptr; }
  void FreeEvent(IGameEvent *event) override { delete event; }
  bool SerializeEvent(IGameEvent *, bf_write *) override { return false; }
  IGameEvent *UnserializeEvent(bf_read *) override { return nullptr; }
  std::vector<RecordingEvent> m_Fired;
  bool m_bLastBroadcast = false;
};

class MapDecals : public ::testing::Test {
protected:
  void SetUp() override {
    m_World.m_Globals.curtime = 10.0f;
    m_pOldTe = te;
    te = &m_TempEnts;
    m_pOldEvents = gameeventmanager;
    gameeventmanager = &m_Events;
    engine = &m_Engine;
  }
  void TearDown() override {
    for (CBaseEntity *pEntity : m_Created)
      UTIL_Remove(pEntity);
    gEntList.CleanupDeleteList();
    te = m_pOldTe;
    gameeventmanager = m_pOldEvents;
  }

  // Created by map class name with its keys, then spawned.
  CBaseEntity *Spawn(const char *pClass, std::vector<std::pair<const char *, const char *>> keys) {
    CBaseEntity *pEntity = CreateEntityByName(pClass);
    if (!pEntity)
      return nullptr;
    for (const auto &[key, value] : keys)
      pEntity->KeyValue(key, value);
    pEntity->Spawn();
    if (!pEntity->IsEFlagSet(EFL_KILLME))
      m_Created.push_back(pEntity);
    return pEntity;
  }

  // The engine outlives the world, whose entities it releases.
  DecalEngine m_Engine;
  PlayerWorld m_World{4};
  RecordingTempEnts m_TempEnts;
  RecordingEvents m_Events;
  std::vector<CBaseEntity *> m_Created;

private:
  ITempEntsSystem *m_pOldTe = nullptr;
  IGameEventManager2 *m_pOldEvents = nullptr;
};

TEST_F(MapDecals, SpawnKeepsOnlyDecalsWithAKnownTextureAllowedInThisGame) {
  struct Case {
    const char *cls, *texture, *spawnflags;
    bool deathmatch, kept;
  } cases[] = {
      {"infodecal", "decals/known", "0", false, true},
      {"infodecal", "decals/missing", "0", false, false},
      {"infodecal", "decals/known", "2048", true, false},
      {"infodecal", "decals/known", "2048", false, true},
      {"infodecal", "decals/known", "0", true, true},
      {"info_projecteddecal", "decals/missing", "0", false, false},
      {"info_projecteddecal", "decals/known", "2048", true, false},
  };
  for (const Case &c : cases) {
    m_World.m_Globals.deathmatch = c.deathmatch;
    CGameWarningRecorder warnings;
    CBaseEntity *pDecal = Spawn(c.cls, {{"texture", c.texture}, {"spawnflags", c.spawnflags}});
    ASSERT_NE(pDecal, nullptr);
    EXPECT_EQ(!pDecal->IsEFlagSet(EFL_KILLME), c.kept) << c.cls << " " << c.texture << " " << c.spawnflags;
    const bool bMissing = std::string(c.texture) == "decals/missing";
    EXPECT_EQ(warnings.text.find("Can't find decal decals/missing\n") != std::string::npos, bMissing);
  }
}

TEST_F(MapDecals, UnnamedInfoDecalIsPlacedOnTheWorldAtActivationAndGoes) {
  auto *pDecal =
      static_cast<CDecal *>(Spawn("infodecal", {{"texture", "decals/known"}, {"LowPriority", "1"}}));
  pDecal->SetAbsOrigin(Vector(1, 2, 3));
  pDecal->Activate();
  ASSERT_EQ(m_Engine.m_Placed.size(), 1u);
  const PlacedDecal &placed = m_Engine.m_Placed[0];
  EXPECT_EQ(placed.position, Vector(1, 2, 3));
  EXPECT_EQ(placed.index, 7);
  EXPECT_EQ(placed.entity, 0);
  EXPECT_EQ(placed.model, 0);
  EXPECT_TRUE(placed.lowPriority);
  EXPECT_TRUE(pDecal->IsEFlagSet(EFL_KILLME));
}

// Used twice within 0.1 s, a named decal sends twice; then it goes.
TEST_F(MapDecals, NamedInfoDecalWaitsToBeUsed) {
  m_World.AddPlayer(1);
  m_World.AddPlayer(2);
  auto *pDecal =
      static_cast<CDecal *>(Spawn("infodecal", {{"texture", "decals/known"}, {"targetname", "mark"}}));
  pDecal->SetAbsOrigin(Vector(4, 5, 6));
  pDecal->Activate();
  EXPECT_TRUE(m_Engine.m_Placed.empty());
  EXPECT_TRUE(m_TempEnts.m_Sent.empty());
  EXPECT_FALSE(pDecal->IsEFlagSet(EFL_KILLME));

  pDecal->Use(nullptr, nullptr, USE_TOGGLE, 0);
  inputdata_t input;
  pDecal->InputActivate(input);
  ASSERT_EQ(m_TempEnts.m_Sent.size(), 2u);
  for (const SentDecal &sent : m_TempEnts.m_Sent) {
    EXPECT_EQ(sent.kind, "bsp");
    EXPECT_EQ(sent.position, Vector(4, 5, 6));
    EXPECT_EQ(sent.entity, 0);
    EXPECT_EQ(sent.index, 7);
    EXPECT_EQ(sent.recipients, 2) << "every player";
  }
  EXPECT_NEAR(pDecal->GetNextThink(), 10.1f, m_World.m_Globals.interval_per_tick) << "on the tick";
}

TEST_F(MapDecals, ProjectedDecalSendsReliablyWhenUnnamedAndUnreliablyWhenUsed) {
  m_World.AddPlayer(1);
  CBaseEntity *pStatic = Spawn("info_projecteddecal", {{"texture", "decals/known"}, {"Distance", "64"}});
  pStatic->Activate();
  CBaseEntity *pNamed =
      Spawn("info_projecteddecal", {{"texture", "decals/known"}, {"Distance", "32"}, {"targetname", "proj"}});
  pNamed->Activate();
  ASSERT_EQ(m_TempEnts.m_Sent.size(), 1u);
  EXPECT_TRUE(pStatic->IsEFlagSet(EFL_KILLME));
  EXPECT_TRUE(pNamed->AcceptInput("Activate", nullptr, nullptr, variant_t(), 0));
  ASSERT_EQ(m_TempEnts.m_Sent.size(), 2u);
  EXPECT_EQ(m_TempEnts.m_Sent[0].kind, "projected");
  EXPECT_TRUE(m_TempEnts.m_Sent[0].reliable);
  EXPECT_FLOAT_EQ(m_TempEnts.m_Sent[0].distance, 64.0f);
  EXPECT_FALSE(m_TempEnts.m_Sent[1].reliable);
  EXPECT_FLOAT_EQ(m_TempEnts.m_Sent[1].distance, 32.0f);
  EXPECT_FALSE(pNamed->IsEFlagSet(EFL_KILLME)) << "goes 0.1 s later";
}

// Every trace meets one entity halfway, when the filter lets it.
class OneEntityTrace final : public StubEngineTrace {
public:
  void TraceRay(const Ray_t &ray, unsigned int mask, ITraceFilter *pFilter, trace_t *pTrace) override {
    pTrace->Clear();
    m_Masks.push_back(mask);
    if (m_pEntity && pFilter->ShouldHitEntity(m_pEntity, int(mask))) {
      pTrace->fraction = 0.5f;
      pTrace->endPos = ray.m_Start + ray.m_Delta * 0.5f;
      pTrace->entity = m_pEntity;
    }
  }
  IHandleEntity *m_pEntity = nullptr;
  std::vector<unsigned int> m_Masks;
};

// A prop takes no map decal: the static decal goes on the world at its own
// origin. A used decal's plain trace runs under the standard filter rules,
// which pass over an entity without a solid brush model under the triggered
// decal mask (it holds no monster contents), so it lands on the world too.
TEST_F(MapDecals, MapDecalsPassOverAPhysicsProp) {
  m_World.AddPlayer(1);
  OneEntityTrace trace;
  IEngineTrace *pOldTrace = enginetrace;
  enginetrace = &trace;
  CBaseEntity *pProp = Spawn("info_target", {});
  pProp->m_iClassname = AllocPooledString("prop_physics");
  trace.m_pEntity = pProp;

  CBaseEntity *pStatic = Spawn("infodecal", {{"texture", "decals/known"}});
  pStatic->SetAbsOrigin(Vector(10, 0, 0));
  pStatic->Activate();
  CBaseEntity *pUsed = Spawn("infodecal", {{"texture", "decals/known"}, {"targetname", "used"}});
  pUsed->SetAbsOrigin(Vector(10, 0, 0));
  pUsed->Activate();
  pUsed->Use(nullptr, nullptr, USE_TOGGLE, 0);
  enginetrace = pOldTrace;

  ASSERT_EQ(m_Engine.m_Placed.size(), 1u);
  EXPECT_EQ(m_Engine.m_Placed[0].entity, 0);
  EXPECT_EQ(m_Engine.m_Placed[0].position, Vector(10, 0, 0));
  ASSERT_EQ(m_TempEnts.m_Sent.size(), 1u);
  EXPECT_EQ(m_TempEnts.m_Sent[0].entity, 0);
  EXPECT_EQ(trace.m_Masks, (std::vector<unsigned int>{0x200400B, 0x400B}));
}

TEST_F(MapDecals, DecalTargetFilterSkipsPropsWeaponsItemsAndHiddenEntities) {
  struct Case {
    const char *cls;
    int effects;
  } cases[] = {{"prop_physics", 0}, {"weapon_crowbar", 0}, {"item_healthkit", 0},
               {"npc_bullseye", 0}, {"prop_ragdoll", 0},   {"func_brush", 0x20}};
  for (const Case &c : cases) {
    CBaseEntity *pEntity = Spawn("info_target", {});
    ASSERT_NE(pEntity, nullptr);
    pEntity->m_iClassname = AllocPooledString(c.cls);
    pEntity->AddEffects(c.effects);
    EXPECT_FALSE(DecalTarget_ShouldHit(pEntity)) << c.cls;
  }
}

TEST_F(MapDecals, GameEventProxyFiresOnInputWithThePlayerWhenThereIsOne) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1);
  m_Engine.m_UserIds[pPlayer->edict()] = 31;
  CBaseEntity *pProxy = Spawn("info_game_event_proxy", {{"event_name", "proxy_seen"}});
  CBaseEntity *pOther = Spawn("info_game_event_proxy", {{"event_name", "not_declared"}});
  ASSERT_NE(pProxy, nullptr);
  EXPECT_TRUE(pProxy->AcceptInput("GenerateGameEvent", pPlayer, pPlayer, variant_t(), 0));
  EXPECT_TRUE(pProxy->AcceptInput("GenerateGameEvent", pOther, pOther, variant_t(), 0));
  EXPECT_TRUE(pOther->AcceptInput("GenerateGameEvent", pPlayer, pPlayer, variant_t(), 0));
  ASSERT_EQ(m_Events.m_Fired.size(), 2u) << "an undeclared event fires nothing";
  EXPECT_EQ(m_Events.m_Fired[0].GetInt("userid", -100), 31);
  EXPECT_EQ(m_Events.m_Fired[0].GetInt("subject", -100), pProxy->entindex());
  EXPECT_GT(pProxy->entindex(), 0);
  EXPECT_EQ(m_Events.m_Fired[1].GetInt("userid", -100), -100) << "no player, no user id";
}

// Seen once within its range while enabled: one event, broadcast, and the
// watch ends.
TEST_F(MapDecals, GameEventProxyFiresOnceWhenAPlayerSeesIt) {
  CBasePlayer *pPlayer = m_World.AddPlayer(1, Vector(0, 0, 0));
  m_Engine.m_UserIds[pPlayer->edict()] = 5;
  CBaseEntity *pFar =
      Spawn("info_game_event_proxy", {{"event_name", "proxy_seen"}, {"range", "100"}, {"spawnflags", "1"}});
  CBaseEntity *pOff =
      Spawn("info_game_event_proxy",
            {{"event_name", "proxy_seen"}, {"range", "500"}, {"spawnflags", "1"}, {"StartDisabled", "1"}});
  CBaseEntity *pNear =
      Spawn("info_game_event_proxy", {{"event_name", "proxy_seen"}, {"range", "500"}, {"spawnflags", "1"}});
  CBaseEntity *pBehind =
      Spawn("info_game_event_proxy", {{"event_name", "proxy_seen"}, {"range", "500"}, {"spawnflags", "1"}});
  pFar->SetAbsOrigin(Vector(300, 0, 0));
  pOff->SetAbsOrigin(Vector(200, 0, 0));
  pNear->SetAbsOrigin(Vector(200, 10, 0));
  pBehind->SetAbsOrigin(Vector(-200, 0, 0));
  const int before = VisibilityMonitor_Count();
  VisibilityMonitor_Update();
  VisibilityMonitor_Update();
  ASSERT_EQ(m_Events.m_Fired.size(), 1u);
  EXPECT_EQ(m_Events.m_Fired[0].GetInt("subject", -1), pNear->entindex());
  EXPECT_EQ(m_Events.m_Fired[0].GetInt("userid", -1), 5);
  EXPECT_TRUE(m_Events.m_bLastBroadcast);
  EXPECT_EQ(VisibilityMonitor_Count(), before - 1) << "the seen proxy is no longer watched";

  EXPECT_TRUE(pOff->AcceptInput("Enable", nullptr, nullptr, variant_t(), 0));
  VisibilityMonitor_Update();
  EXPECT_EQ(m_Events.m_Fired.size(), 2u);
  for (CBaseEntity *pEntity : {pFar, pOff, pNear, pBehind})
    VisibilityMonitor_RemoveEntity(pEntity);
}

} // namespace
