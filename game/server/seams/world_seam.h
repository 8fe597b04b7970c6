// Stand-ins for what the world entity's construction, spawn and precache
// call in systems not built yet; each line names its owner. Each does
// nothing until its owner lands.
#pragma once

class CBaseEntity;
class IHandleEntity;

// Animation (activity and animation-event registries).
void World_ResetAnimationRegistries();
void World_FreeAnimationRegistries();
// Game rules: shut down and deleted; installed and initialised; their
// standard entities; their precache.
void World_ShutdownGameRules();
void World_InstallGameRules();
void World_CreateStandardEntities();
void World_GameRulesPrecache();
// Server interface: the new-unit flag (the save directory is cleared after
// the next level's client has loaded).
void World_SetNewUnit();
// Entity I/O: every pending input event dropped.
void World_ClearEventQueue();
// Players and game rules: the game-over flag cleared and the last spawn
// point forgotten.
void World_ResetPlayerState();
// Sound entity, activities and animation events refilled.
void World_InitSoundEntityAndRegistries();
// Server interface: the body queue marker entity.
void World_InitBodyQue();
// Sentences: the engine loads "scripts/sentences.txt" once.
void World_SentencesInit();
// Particle systems marked for precaching.
void World_PrecacheStandardParticleSystems();
// Server interface: the content every client needs.
void World_ClientPrecache();
// Temporary entities: each registered class precaches.
void World_PrecacheTempEnts();
// Navigation: the node-graph manager created and the graph loaded or built.
void World_InitializeAINetworks();
// NPC AI core: default schedules and relationships.
void World_LoadAllSchedules();
void World_InitDefaultAIRelationships();
// Effects: an "env_message" showing the chapter title once.
void World_ShowChapterTitle(const char *pszTitle);
// Effects: the decal emitter system's index of a decal name, negative when
// unknown.
int World_DecalIndexForName(const char *pszDecalName);
// Precache lists: a decal by name (the engine's index, negative when it has
// no such decal).
int World_PrecacheDecalName(const char *pszDecalName, bool bPreload);
// Engine static props: whether a traced handle entity is one.
bool World_IsStaticProp(IHandleEntity *pHandleEntity);
