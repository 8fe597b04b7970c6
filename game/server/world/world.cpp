#include "world/world.h"

#include "entityfactory/entityfactory.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "navigation/ai_editorlink.h"
#include "gamerules/skilldata.h"
#include "gameinterface/precache.h"
#include "gamesystems/igamesystem.h"
#include "recipients/recipientfilter.h"
#include "seams/library_systems_seam.h"
#include "seams/world_seam.h"
#include "sendtables/sendprop_server.h"
#include "serverclass/serverclasslist.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"
#include "tempents/itempentsystem.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "edict.h"
#include "eiface.h"
#include "globalvars.h"
#include "icvar.h"
#include "ivmodelinfo.h"

#include <cstddef>
#include <cstdio>

LINK_ENTITY_TO_CLASS(worldspawn, CWorld);

BEGIN_DATADESC(CWorld)
DEFINE_KEYFIELD(m_iszChapterTitle, FIELD_STRING, "chaptertitle"), DEFINE_FIELD(m_flWaveHeight, FIELD_FLOAT),
    DEFINE_FIELD(m_WorldMins, FIELD_VECTOR), DEFINE_FIELD(m_WorldMaxs, FIELD_VECTOR),
    DEFINE_KEYFIELD(m_bStartDark, FIELD_BOOLEAN, "startdark"),
    DEFINE_KEYFIELD(m_bDisplayTitle, FIELD_BOOLEAN, "gametitle"),
    DEFINE_KEYFIELD(m_flMaxOccludeeArea, FIELD_FLOAT, "maxoccludeearea"),
    DEFINE_KEYFIELD(m_flMinOccluderArea, FIELD_FLOAT, "minoccluderarea"),
    DEFINE_KEYFIELD(m_flMaxPropScreenSpaceWidth, FIELD_FLOAT, "maxpropscreenwidth"),
    DEFINE_KEYFIELD(m_flMinPropScreenSpaceWidth, FIELD_FLOAT, "minpropscreenwidth"),
    DEFINE_KEYFIELD(m_iszDetailSpriteMaterial, FIELD_STRING, "detailmaterial"),
    DEFINE_KEYFIELD(m_bColdWorld, FIELD_BOOLEAN, "coldworld"),
    END_DATADESC()

    // The level-wide settings the client receives; the wave height in eight
    // bits over [0, 8], the bounds exact.
    DATADESC_WARNINGS_OFF
#define WORLD_OFFSET(member) int(offsetof(CWorld, member))
#define WORLD_SIZE(member) int(sizeof(CWorld::member))
    BEGIN_SEND_TABLE(CWorld, DT_WORLD, DT_BaseEntity)
        SendPropFloat("m_flWaveHeight", WORLD_OFFSET(m_flWaveHeight), 4, 8, SPROP_OPEN_LOW, 0.0f, 8.0f),
    SendPropVector("m_WorldMins", WORLD_OFFSET(m_WorldMins), 12, -1, SPROP_COORDINATE),
    SendPropVector("m_WorldMaxs", WORLD_OFFSET(m_WorldMaxs), 12, -1, SPROP_COORDINATE),
    SendPropInt("m_bStartDark", WORLD_OFFSET(m_bStartDark), WORLD_SIZE(m_bStartDark), 1, SPROP_UNSIGNED),
    SendPropFloat("m_flMaxOccludeeArea", WORLD_OFFSET(m_flMaxOccludeeArea), 4, 0, SPROP_RAWBITS),
    SendPropFloat("m_flMinOccluderArea", WORLD_OFFSET(m_flMinOccluderArea), 4, 0, SPROP_RAWBITS),
    SendPropFloat("m_flMaxPropScreenSpaceWidth", WORLD_OFFSET(m_flMaxPropScreenSpaceWidth), 4, 0,
                  SPROP_RAWBITS),
    SendPropFloat("m_flMinPropScreenSpaceWidth", WORLD_OFFSET(m_flMinPropScreenSpaceWidth), 4, 0,
                  SPROP_RAWBITS),
    SendPropStringT("m_iszDetailSpriteMaterial", WORLD_OFFSET(m_iszDetailSpriteMaterial)),
    SendPropInt("m_bColdWorld", WORLD_OFFSET(m_bColdWorld), WORLD_SIZE(m_bColdWorld), 1, SPROP_UNSIGNED),
    END_SEND_TABLE()
#undef WORLD_OFFSET
#undef WORLD_SIZE
        DATADESC_WARNINGS_ON

    static CServerClassRecord g_CWorld_ClassReg("CWorld", &DT_WORLD::g_SendTable);

ServerClass *CWorld::GetServerClass() { return &g_CWorld_ClassReg; }

string_t g_iszFuncBrushClassname;

namespace {

CWorld *g_WorldEntity = nullptr;

const char *const kDefaultLightStyles[] = {
    "m",
    "mmnmmommommnonmmonqnmmo",
    "abcdefghijklmnopqrstuvwxyzyxwvutsrqponmlkjihgfedcba",
    "mmmmmaaaaammmmmaaaaaabcdefgabcdefg",
    "mamamamamama",
    "jklmnopqrstuvwxyzyxwvutsrqponmlkj",
    "nmonqnmomnmomomno",
    "mmmaaaabcdefgmmmmaaaammmaamm",
    "mmmaaammmaaammmabcdefaaaammmmabcdefmmmaaaa",
    "aaaaaaaazzzzzzzz",
    "mmamammmmammamamaaamammma",
    "abcdefghijklmnopqrrqponmlkjihgfedcba",
    "mmnnmmnnnmmnn",
};
constexpr int NUM_DEFAULT_LIGHTSTYLES = int(sizeof(kDefaultLightStyles) / sizeof(kDefaultLightStyles[0]));

void SetConVar(const char *pName, const char *pValue) {
  if (ConVar *pVar = g_pCVar ? g_pCVar->FindVar(pName) : nullptr)
    pVar->SetValue(pValue);
}

void SetLightStyle(int style, const char *pPattern) {
  if (engine)
    engine->LightStyle(style, pPattern);
}

} // namespace

CWorld *GetWorldEntity() { return g_WorldEntity; }

const char *GetDefaultLightstyleString(int styleIndex) {
  return styleIndex >= 0 && styleIndex < NUM_DEFAULT_LIGHTSTYLES ? kDefaultLightStyles[styleIndex] : "m";
}

CWorld::CWorld() {
  // The engine keeps edict 0 for the world.
  edict_t *pWorldEdict = gpGlobals && gpGlobals->pEdicts ? &gpGlobals->pEdicts[0] : nullptr;
  if (pWorldEdict && !pWorldEdict->IsFree())
    NetworkProp()->AttachEdict(pWorldEdict);
  World_ResetAnimationRegistries();
  CollisionProp()->SetSolid(SOLID_BSP);
  SetMoveType(MOVETYPE_NONE);
  m_bColdWorld = false;
  NetworkChanged(&m_bColdWorld);
  m_iTimeOfDay = 0;
  NetworkChanged(&m_iTimeOfDay);
}

void CWorld::NetworkChanged(const void *pField) {
  const ptrdiff_t offset = static_cast<const char *>(pField) - reinterpret_cast<const char *>(this);
  NetworkProp()->NetworkStateChanged(static_cast<unsigned short>(offset));
}

CWorld::~CWorld() {
  Editor_EndSession(false);
  World_FreeAnimationRegistries();
  World_ShutdownGameRules();
  if (g_WorldEntity == this)
    g_WorldEntity = nullptr;
}

// Three floats read from the text; only the components read change, and
// the field is flagged only when one of them differs.
void CWorld::SetWorldBound(Vector &bound, const char *szValue) {
  float v[3] = {bound.x, bound.y, bound.z};
  sscanf(szValue, "%f %f %f", &v[0], &v[1], &v[2]);
  if (v[0] != bound.x || v[1] != bound.y || v[2] != bound.z) {
    bound = Vector(v[0], v[1], v[2]);
    NetworkChanged(&bound);
  }
}

bool CWorld::KeyValue(const char *szKeyName, const char *szValue) {
  if (Q_stricmp(szKeyName, "skyname") == 0) {
    SetConVar("sv_skyname", szValue);
  } else if (Q_stricmp(szKeyName, "newunit") == 0) {
    if (Q_atoi(szValue))
      World_SetNewUnit();
  } else if (Q_stricmp(szKeyName, "world_mins") == 0) {
    SetWorldBound(m_WorldMins, szValue);
  } else if (Q_stricmp(szKeyName, "world_maxs") == 0) {
    SetWorldBound(m_WorldMaxs, szValue);
  } else if (Q_stricmp(szKeyName, "timeofday") == 0) {
    m_iTimeOfDay = Q_atoi(szValue);
    NetworkChanged(&m_iTimeOfDay);
  } else {
    return BaseClass::KeyValue(szKeyName, szValue);
  }
  return true;
}

void CWorld::Spawn() {
  SetLocalOrigin(vec3_origin);
  SetLocalAngles(QAngle(0, 0, 0));
  SetModelIndex(1);
  m_ModelName = AllocPooledString(modelinfo ? modelinfo->GetModelName(modelinfo->GetModel(1)) : "");
  DispatchUpdateTransmitState();
  AddFlag(0x1000000);
  World_ClearEventQueue();
  Precache();
  const char *pMapName = gpGlobals ? STRING(gpGlobals->mapname) : "";
  GlobalEntity_Add("is_console", pMapName, GLOBAL_OFF);
  GlobalEntity_Add("is_pc", pMapName, GLOBAL_ON);
}

void CWorld::Precache() {
  COM_TimestampedLog("CWorld::Precache - Start");
  g_WorldEntity = this;
  World_ResetPlayerState(); // game over, last spawn point
  SetConVar("g_Language", "0");
  SetConVar("sv_stepsize", "18");
  SetConVar("room_type", "0");

  World_InstallGameRules();
  // The rules' initialisation: each level start runs the skill cfg again.
  GameRules_RefreshSkillData(true);
  World_InitSoundEntityAndRegistries();
  CBaseEntity::SetAllowPrecache(true);

  COM_TimestampedLog("IGameSystem::LevelInitPreEntityAllSystems");
  IGameSystem::LevelInitPreEntityAllSystems(STRING(GetModelName()));

  COM_TimestampedLog("g_pGameRules->CreateStandardEntities()");
  World_CreateStandardEntities();
  COM_TimestampedLog("InitBodyQue()");
  World_InitBodyQue();
  COM_TimestampedLog("SENTENCEG_Init()");
  World_SentencesInit();
  COM_TimestampedLog("PrecacheStandardParticleSystems()");
  World_PrecacheStandardParticleSystems();
  COM_TimestampedLog("W_Precache()");
  COM_TimestampedLog("ClientPrecache()");
  World_ClientPrecache();
  COM_TimestampedLog("PrecacheTempEnts()");
  World_PrecacheTempEnts();

  COM_TimestampedLog("LightStyles");
  for (int i = 0; i < NUM_DEFAULT_LIGHTSTYLES; ++i)
    SetLightStyle(i, kDefaultLightStyles[i]);
  SetLightStyle(63, "a");

  COM_TimestampedLog("InitializeAINetworks");
  World_InitializeAINetworks();
  COM_TimestampedLog("LoadAllSchedules");
  World_LoadAllSchedules();
  COM_TimestampedLog("InitDefaultAIRelationships");
  World_InitDefaultAIRelationships();
  COM_TimestampedLog("InitInteractionSystem");
  COM_TimestampedLog("g_pGameRules->Precache");
  World_GameRulesPrecache();

  if (*STRING(m_iszChapterTitle)) {
    DevMsg(2, "Chapter title: %s\n", STRING(m_iszChapterTitle));
    World_ShowChapterTitle(STRING(m_iszChapterTitle));
    m_iszChapterTitle = NULL_STRING;
  }

  g_iszFuncBrushClassname = AllocPooledString("func_brush");

  if (*STRING(m_iszDetailSpriteMaterial)) {
    PrecacheMaterial(STRING(m_iszDetailSpriteMaterial));
    PrecacheMaterial("debug/debugspritewireframe");
  }
  COM_TimestampedLog("CWorld::Precache - Finish");
}

void CWorld::DecalTrace(trace_t *pTrace, const char *decalName) {
  const int index = World_DecalIndexForName(decalName);
  if (index < 0)
    return;
  CBroadcastRecipientFilter filter;
  if (pTrace->hitbox != 0)
    te->Decal(filter, 0.0f, &pTrace->endPos, &pTrace->startPos, 0, pTrace->hitbox, index);
  else
    te->WorldDecal(filter, 0.0f, &pTrace->endPos, index);
}
