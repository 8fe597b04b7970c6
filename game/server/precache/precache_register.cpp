// The precache handler and the game system that runs the precache lists
// around each level.
#include "precache/precache_register.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "gamesystems/igamesystem.h"
#include "seams/precache_seam.h"
#include "util/util.h"

#include "basis0/dbg.h"
#include "basis1/keyvalues.h"
#include "basis1/strtools.h"

#include <string>

namespace {

// The key names of a precache file, by type number.
constexpr const char *kTypeNames[PRECACHE_RESOURCE_TYPE_COUNT] = {
    "mgui_resource", "material",  "model",           "scriptsound",          "particle_system",    "entity",
    "decal",         "pmaterial", "dependency_file", "game_material_decals", "physics_gamesounds", "shared"};

// The resource-access-control kinds of the types that record their names.
constexpr int kListKindMaterial = 1;
constexpr int kListKindModel = 2;
constexpr int kListKindParticle = 3;
constexpr int kListKindSound = 4;
// The precache system's list kinds.
constexpr int kListKindGame = 1;
constexpr int kListKindShared = 4;

// The sound-name fields of a physics surface entry, by group.
struct SoundGroup {
  const char *name;
  int offsets[7];
  int count;
};
constexpr SoundGroup kSoundGroups[] = {{"BulletSounds", {60}, 1},
                                       {"StepSounds", {44, 46, 48, 50}, 4},
                                       {"PhysicsImpactSounds", {52, 54, 56, 58, 62, 64, 66}, 7}};

void AddToList(ResourceList_t hResourceList, int kind, const char *pName) {
  if (hResourceList != RESOURCE_LIST_INVALID)
    ResourceAccessControl_Add(hResourceList, kind, pName);
}

CPrecacheHandler s_PrecacheHandler;

class CPrecacheRegister final : public CAutoGameSystem {
public:
  CPrecacheRegister() : CAutoGameSystem("PrecacheRegister") {}
  void LevelInitPreEntity() override {
    COM_TimestampedLog("LevelInitPreEntity - PreCache - Start");
    PrecacheSystem_RunList(&s_PrecacheHandler, kListKindGame, nullptr, true, RESOURCE_LIST_INVALID);
    COM_TimestampedLog("LevelInitPreEntity - PreCache - Finish");
  }
  void LevelShutdownPostEntity() override {
    PrecacheSystem_UncacheAll(&s_PrecacheHandler);
    if (ResourceAccessControl_Exists())
      ResourceAccessControl_LevelEnd();
  }
};
CPrecacheRegister s_PrecacheRegister;

} // namespace

CPrecacheHandler *PrecacheHandler() { return &s_PrecacheHandler; }

void CPrecacheHandler::CacheResource(PrecacheResourceType_t type, const char *pName, bool bPrecache,
                                     ResourceList_t hResourceList, int *pIndex) {
  int dummy = 0;
  if (!pIndex)
    pIndex = &dummy;
  *pIndex = 0;
  if (!bPrecache)
    return;

  switch (type) {
  case PRECACHE_MATERIAL:
    *pIndex = Precache_Material(pName);
    AddToList(hResourceList, kListKindMaterial, pName);
    break;
  case PRECACHE_MODEL:
    *pIndex = CBaseEntity::PrecacheModel(pName);
    AddToList(hResourceList, kListKindModel, pName);
    break;
  case PRECACHE_GAMESOUND:
    *pIndex = Precache_ScriptSound(pName);
    AddToList(hResourceList, kListKindSound, pName);
    break;
  case PRECACHE_PARTICLE_SYSTEM:
    *pIndex = Precache_ParticleSystem(pName);
    AddToList(hResourceList, kListKindParticle, pName);
    break;
  case PRECACHE_ENTITY:
    UTIL_PrecacheOther(pName);
    break;
  case PRECACHE_DECAL:
    *pIndex = UTIL_PrecacheDecalName(pName, true);
    break;
  case PRECACHE_KV_DEP_FILE:
    ParsePrecacheFile(pName, bPrecache, hResourceList);
    break;
  case PRECACHE_PHYSICS_GAMESOUNDS:
    PrecachePhysicsSounds(pName, bPrecache, hResourceList);
    break;
  case PRECACHE_SHARED:
    PrecacheSystem_RunList(this, kListKindShared, pName, bPrecache, hResourceList);
    break;
  default: // the user-interface resources, particle materials and material decals
    break;
  }
}

void CPrecacheHandler::ParsePrecacheFile(const char *pPath, bool bPrecache, ResourceList_t hResourceList) {
  // A file that names itself, directly or through others, would recurse
  // without end: a file already being read is skipped.
  for (const std::string &open : m_OpenFiles)
    if (!Q_stricmp(open.c_str(), pPath)) {
      Warning("Precache file \"%s\" depends on itself; skipped.\n", pPath);
      return;
    }
  m_OpenFiles.push_back(pPath);
  ParseOpenFile(pPath, bPrecache, hResourceList);
  m_OpenFiles.pop_back();
}

void CPrecacheHandler::ParseOpenFile(const char *pPath, bool bPrecache, ResourceList_t hResourceList) {
  KeyValues *pTree = new KeyValues("ResourceFile");
  if (!filesystem || !pTree->LoadFromFile(filesystem, pPath, "GAME")) {
    Warning("Can't open %s for client precache info.", pPath);
    pTree->deleteThis();
    return;
  }
  for (KeyValues *pKey = pTree->GetFirstSubKey(); pKey; pKey = pKey->GetNextKey()) {
    const char *pType = pKey->GetName();
    const char *pValue = pKey->GetString();
    if (!pType || !pType[0] || !pValue || !pValue[0])
      continue;
    int type = 0;
    while (type < PRECACHE_RESOURCE_TYPE_COUNT && Q_stricmp(pType, kTypeNames[type]) != 0)
      ++type;
    if (type == PRECACHE_RESOURCE_TYPE_COUNT) {
      Warning("Error in precache file \"%s\":\n", pPath);
      Warning("\tUnknown resource type specified \"%s\", value \"%s\"\n", pType, pValue);
      continue;
    }
    CacheResource(PrecacheResourceType_t(type), pValue, bPrecache, hResourceList);
  }
  pTree->deleteThis();
}

void CPrecacheHandler::PrecachePhysicsSounds(const char *pGroup, bool bPrecache,
                                             ResourceList_t hResourceList) {
  if (!bPrecache)
    return;
  const SoundGroup *pSelected = nullptr;
  for (const SoundGroup &group : kSoundGroups)
    if (!Q_stricmp(pGroup, group.name))
      pSelected = &group;
  if (!pSelected)
    return;
  const int count = PhysicsSurfaceProps_Count();
  for (int surface = 0; surface < count; ++surface)
    for (int i = 0; i < pSelected->count; ++i) {
      const uint16_t index = PhysicsSurfaceProps_Field(surface, pSelected->offsets[i]);
      CacheResource(PRECACHE_GAMESOUND, PhysicsSurfaceProps_SoundName(index), bPrecache, hResourceList);
    }
}
