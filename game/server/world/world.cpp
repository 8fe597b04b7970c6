#include "world/world.h"

#include "entityfactory/entityfactory.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "gameinterface/precache.h"
#include "gamesystems/igamesystem.h"
#include "seams/library_systems_seam.h"
#include "seams/world_seam.h"
#include "strings/gamestringpool.h"
#include "strings/globalstate.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "edict.h"
#include "eiface.h"
#include "globalvars.h"
#include "icvar.h"
#include "ivmodelinfo.h"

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
  m_iTimeOfDay = 0;
  NetworkChanged();
}

CWorld::~CWorld() {
  World_EndEditorSession();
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
    NetworkChanged();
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
    NetworkChanged();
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
  World_InitSoundEntityAndRegistries();
  SetPrecacheAllowed(true);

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

void CWorld::DecalTrace(trace_t *pTrace, const char *decalName) { World_DecalTrace(pTrace, decalName); }
