// Stand-ins for the script bindings' neighbours (see scripting_seam.h).
#include "seams/scripting_seam.h"

namespace {
QueuedScriptEvent_t s_LastEvent;

void Remember(const char *pszTarget, CBaseEntity *pTarget, const char *pszAction, const char *pszValue,
              float flDelay, CBaseEntity *pActivator, CBaseEntity *pCaller) {
  const int nEvents = s_LastEvent.nEvents + 1;
  s_LastEvent = {pszTarget, pTarget, pszAction, pszValue, flDelay, pActivator, pCaller, nEvents};
}
} // namespace

void GameRules_RegisterScriptFunctions() {}
void ClientMessages_ShowMessageAll(const char *) {}
CBaseEntity *Scenes_CreateSceneEntity(const char *) { return nullptr; }
void DebugOverlay_Box(const Vector &, const Vector &, const Vector &, int, int, int, int, float) {}
void DebugOverlay_Line(const Vector &, const Vector &, int, int, int, bool, float) {}
void Animating_SetupScriptProp(CBaseEntity *, const char *, int) {}
void Achievements_RecordEvent(const char *, CBaseEntity *) {}

CBaseEntity *Players_CommandClient() { return nullptr; }
void EntityScripts_RunPrecache(CBaseEntity *) {}
CBaseEntity *EntityList_FindInSphere(CBaseEntity *, const Vector &, float) { return nullptr; }
CBaseEntity *EntityList_FindByTarget(CBaseEntity *, const char *) { return nullptr; }
CBaseEntity *EntityList_FindByNameNearest(const char *, const Vector &, float) { return nullptr; }
CBaseEntity *EntityList_FindByNameWithin(CBaseEntity *, const char *, const Vector &, float) {
  return nullptr;
}
CBaseEntity *EntityList_FindByClassnameNearest(const char *, const Vector &, float) { return nullptr; }
CBaseEntity *EntityList_FindByClassnameWithin(CBaseEntity *, const char *, const Vector &, float) {
  return nullptr;
}

void EventQueue_AddEvent(string_t iszTarget, const char *pszAction, const char *pszValue, float flDelay,
                         CBaseEntity *pActivator, CBaseEntity *pCaller, int) {
  Remember(STRING(iszTarget), nullptr, pszAction, pszValue, flDelay, pActivator, pCaller);
}
void EventQueue_AddEvent(CBaseEntity *pTarget, const char *pszAction, const char *pszValue, float flDelay,
                         CBaseEntity *pActivator, CBaseEntity *pCaller, int) {
  Remember("", pTarget, pszAction, pszValue, flDelay, pActivator, pCaller);
}
const QueuedScriptEvent_t &EventQueue_LastScriptEvent() { return s_LastEvent; }
