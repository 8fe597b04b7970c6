// Stand-ins for what the server's script bindings call in systems not built
// yet; each line names its owner. The event queue's stand-in keeps the last
// event asked for, so that the script side can be checked until the queue
// itself lands.
#pragma once

#include "string_t.h"

#include <string>

class CBaseEntity;
class Vector;

// Game rules: their own script functions (every rules class adds none).
void GameRules_RegisterScriptFunctions();
// Client messages: a HUD text message by name to every player.
void ClientMessages_ShowMessageAll(const char *pszMessage);
// Scenes: a scene entity playing the file; null when none is made.
CBaseEntity *Scenes_CreateSceneEntity(const char *pszScene);
// Debug overlay: a box and a line.
void DebugOverlay_Box(const Vector &origin, const Vector &mins, const Vector &maxs, int r, int g, int b,
                      int a, float flDuration);
void DebugOverlay_Line(const Vector &start, const Vector &end, int r, int g, int b, bool bNoDepthTest,
                       float flDuration);
// Animating entities: a created prop's model, playback rate 1 and a
// sequence for the activity.
void Animating_SetupScriptProp(CBaseEntity *pProp, const char *pszModel, int iActivity);
// Achievements: an event recorded for a player, or for none.
void Achievements_RecordEvent(const char *pszEvent, CBaseEntity *pPlayer);

// Players: the player whose command runs; null from the server console.
CBaseEntity *Players_CommandClient();
// Entity scripts: the entity's precache scripts ("DispatchPrecache").
void EntityScripts_RunPrecache(CBaseEntity *pEntity);
// Entity list searches that come with the base entity's searches: none found.
CBaseEntity *EntityList_FindInSphere(CBaseEntity *pStart, const Vector &center, float flRadius);
CBaseEntity *EntityList_FindByTarget(CBaseEntity *pStart, const char *pszTarget);
CBaseEntity *EntityList_FindByNameNearest(const char *pszName, const Vector &src, float flRadius);
CBaseEntity *EntityList_FindByNameWithin(CBaseEntity *pStart, const char *pszName, const Vector &src,
                                         float flRadius);
CBaseEntity *EntityList_FindByClassnameNearest(const char *pszName, const Vector &src, float flRadius);
CBaseEntity *EntityList_FindByClassnameWithin(CBaseEntity *pStart, const char *pszName, const Vector &src,
                                              float flRadius);

// Entity I/O: an event queued by target name, or for one target entity.
struct QueuedScriptEvent_t {
  std::string target; // the target's name; empty for an entity target
  CBaseEntity *pTarget = nullptr;
  std::string action;
  std::string value; // empty: an empty variant
  float flDelay = 0.0f;
  CBaseEntity *pActivator = nullptr;
  CBaseEntity *pCaller = nullptr;
  int nEvents = 0; // events asked for so far
};
void EventQueue_AddEvent(string_t iszTarget, const char *pszAction, const char *pszValue, float flDelay,
                         CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID);
void EventQueue_AddEvent(CBaseEntity *pTarget, const char *pszAction, const char *pszValue, float flDelay,
                         CBaseEntity *pActivator, CBaseEntity *pCaller, int outputID);
const QueuedScriptEvent_t &EventQueue_LastScriptEvent();
