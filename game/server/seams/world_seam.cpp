// Stand-ins for the world entity's neighbours (see world_seam.h).
#include "seams/world_seam.h"

void World_ResetAnimationRegistries() {}
void World_FreeAnimationRegistries() {}
void World_EndEditorSession() {}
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
void World_DecalTrace(trace_t *, const char *) {}
