// Stand-ins for the world entity's neighbours (see world_seam.h).
#include "seams/world_seam.h"

#include "gameinterface/engineinterfaces.h"

#include "eiface.h"

void World_ResetAnimationRegistries() {}
void World_FreeAnimationRegistries() {}
void World_ShutdownGameRules() {}
void World_InstallGameRules() {}
void World_CreateStandardEntities() {}
void World_GameRulesPrecache() {}
void World_SetNewUnit() {}
void World_ClearEventQueue() {}
void World_ResetPlayerState() {}
void World_InitSoundEntityAndRegistries() {}
void World_InitBodyQue() {}
void World_SentencesInit() {}
void World_PrecacheStandardParticleSystems() {}
void World_ClientPrecache() {}
void World_PrecacheTempEnts() {}
void World_InitializeAINetworks() {}
void World_LoadAllSchedules() {}
void World_InitDefaultAIRelationships() {}
void World_ShowChapterTitle(const char *) {}
int World_DecalIndexForName(const char *) { return -1; }
int World_PrecacheDecalName(const char *pszDecalName, bool bPreload) {
  return engine ? engine->PrecacheDecal(pszDecalName, bPreload) : -1;
}
bool World_IsStaticProp(IHandleEntity *) { return false; }
