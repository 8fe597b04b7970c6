// The global functions the server offers scripts, in registration order.
#include "scripting/scriptbinding.h"
#include "scripting/vscript_server.h"
#include "scripting/vscript_server_local.h"

#include "entity/baseentity.h"
#include "gameinterface/engineinterfaces.h"
#include "gameinterface/gameinterface.h"
#include "lifecycle/entitycreation.h"
#include "seams/baseentity_seam.h"
#include "seams/engine_server_seam.h"
#include "seams/scripting_seam.h"
#include "strings/gamestringpool.h"
#include "util/util_trace.h"

#include "basis0/dbg.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"
#include "eiface.h"
#include "globalvars.h"
#include "player/player.h"
#include "trace.h"
#include "util/util.h"

namespace {

ConVar loopsingleplayermaps("loopsingleplayermaps", "0", FCVAR_REPLICATED | FCVAR_CHEAT);

char s_szUniqueStringBuffer[512];

bool IsMultiplayer() { return gpGlobals && gpGlobals->maxClients > 1; }

void ShowMessageAll(const char *pszMessage) { ClientMessages_ShowMessageAll(pszMessage); }

void SendToConsole(const char *pszCommand) {
  CBaseEntity *pPlayer = nullptr;
  if (!IsMultiplayer())
    pPlayer = UTIL_PlayerByIndex(1);
  else if (!EngineServer_IsDedicatedServer())
    pPlayer = UTIL_PlayerByIndex(1); // the listen-server host
  if (!pPlayer || !engine) {
    DevMsg("Cannot execute \"%s\", no player\n", pszCommand);
    return;
  }
  engine->ClientCommand(pPlayer->edict(), "%s", pszCommand);
}

const char *GetMapName() { return gpGlobals ? STRING(gpGlobals->mapname) : ""; }
bool LoopSinglePlayerMaps() { return loopsingleplayermaps.GetBool(); }

float ScriptTraceLine(Vector vecStart, Vector vecEnd, HSCRIPT hIgnore) {
  trace_t tr;
  UTIL_TraceLine(vecStart, vecEnd, 0x2000B, ToEnt(hIgnore), 0, &tr);
  if (tr.fractionLeftSolid && tr.startSolid)
    return 1.0f - tr.fractionLeftSolid;
  return tr.fraction;
}

float Time() { return gpGlobals ? gpGlobals->curtime : 0.0f; }
float FrameTime() { return gpGlobals ? gpGlobals->frametime : 0.0f; }

void DoEntFire(const char *pszTarget, const char *pszAction, const char *pszValue, float delay,
               HSCRIPT hActivator, HSCRIPT hCaller) {
  const string_t iszTarget = AllocPooledString(pszTarget);
  if (!*pszAction)
    pszAction = "Use";
  // Servers with players on the net take no console commands from scripts.
  if (IsMultiplayer() && Q_stricmp(pszTarget, "point_servercommand") == 0)
    return;
  if (delay < 0)
    delay = 0;
  EventQueue_AddEvent(iszTarget, pszAction, pszValue, delay, ToEnt(hActivator), ToEnt(hCaller), 0);
}

void DoEntFireByInstanceHandle(HSCRIPT hTarget, const char *pszAction, const char *pszValue, float delay,
                               HSCRIPT hActivator, HSCRIPT hCaller) {
  CBaseEntity *pTarget = ToEnt(hTarget);
  if (!pTarget) {
    Warning("ScriptVM error: DoEntFire was passed an invalid entity instance.\n");
    return;
  }
  if (!*pszAction)
    pszAction = "Use";
  if (delay < 0)
    delay = 0;
  EventQueue_AddEvent(pTarget, pszAction, pszValue, delay, ToEnt(hActivator), ToEnt(hCaller), 0);
}

const char *DoUniqueString(const char *pszRoot) {
  s_szUniqueStringBuffer[0] = 0;
  if (g_pScriptVM)
    g_pScriptVM->MakeUniqueKey(pszRoot, s_szUniqueStringBuffer, sizeof(s_szUniqueStringBuffer));
  return s_szUniqueStringBuffer;
}

HSCRIPT ScriptCreateSceneEntity(const char *pszScene) {
  if (!ScriptEntityCreationAllowed())
    return nullptr;
  return ToHScript(Scenes_CreateSceneEntity(pszScene));
}

void DebugDrawBox(Vector origin, Vector mins, Vector maxs, int r, int g, int b, int a, float flDuration) {
  DebugOverlay_Box(origin, mins, maxs, r, g, b, a, flDuration);
}

void DebugDrawLine(Vector start, Vector end, int r, int g, int b, bool bNoDepthTest, float flDuration) {
  DebugOverlay_Line(start, end, r, g, b, bNoDepthTest, flDuration);
}

bool DoIncludeScript(const char *pszScript, HSCRIPT hScope) {
  if (!RunScriptFileInScope(pszScript, hScope, true)) {
    char message[512];
    Q_snprintf(message, sizeof(message), "Failed to include script \"%s\"",
               pszScript ? pszScript : "unknown");
    g_pScriptVM->RaiseScriptError(message);
    return false;
  }
  return true;
}

HSCRIPT CreateProp(const char *pszEntityName, Vector vOrigin, const char *pszModelName, int iAnim) {
  CBaseEntity *pProp = CreateEntityByName(pszEntityName);
  if (!pProp)
    return nullptr;
  pProp->SetAbsOrigin(vOrigin);
  Animating_SetupScriptProp(pProp, pszModelName, iAnim);
  return ToHScript(pProp);
}

void DoRecordAchievementEvent(const char *pszEvent, int iPlayerIndex) {
  if (iPlayerIndex < 0) {
    DevWarning("DoRecordAchievementEvent called with invalid player index (%s, %d)!\n", pszEvent,
               iPlayerIndex);
    return;
  }
  CBaseEntity *pPlayer = nullptr;
  if (iPlayerIndex > 0) {
    pPlayer = UTIL_PlayerByIndex(iPlayerIndex);
    if (!pPlayer) {
      DevWarning(
          "DoRecordAchievementEvent called with a player index that doesn't resolve to a player (%s, %d)!\n",
          pszEvent, iPlayerIndex);
      return;
    }
  }
  Achievements_RecordEvent(pszEvent, pPlayer);
}

int GetDeveloperLevel() {
  static ConVarRef developer("developer", true);
  return developer.IsValid() ? developer.GetInt() : 0;
}

ScriptFunctionBinding_t s_Functions[] = {
    ScriptBinding<&ShowMessageAll>("ShowMessage", "UTIL_ShowMessageAll",
                                   "Print a hud message on all clients"),
    ScriptBinding<&SendToConsole>("SendToConsole", "SendToConsole",
                                  "Send a string to the console as a command"),
    ScriptBinding<&GetMapName>("GetMapName", "GetMapName", "Get the name of the map."),
    ScriptBinding<&LoopSinglePlayerMaps>("LoopSinglePlayerMaps", "LoopSinglePlayerMaps",
                                         "Run the single player maps in a continuous loop."),
    ScriptBinding<&ScriptTraceLine>(
        "TraceLine", "ScriptTraceLine",
        "given 2 points & ent to ignore, return fraction along line that hits world or models"),
    ScriptBinding<&Time>("Time", "Time", "Get the current server time"),
    ScriptBinding<&FrameTime>("FrameTime", "FrameTime", "Get the time spent on the server in the last frame"),
    ScriptBinding<&DoEntFire>("DoEntFire", "DoEntFire", "#EntFire:Generate and entity i/o event"),
    ScriptBinding<&DoEntFireByInstanceHandle>(
        "EntFireByHandle", "DoEntFireByInstanceHandle",
        "Generate and entity i/o event. First parameter is an entity instance."),
    ScriptBinding<&DoUniqueString>(
        "DoUniqueString", "DoUniqueString",
        "#UniqueString:Generate a string guaranteed to be unique across the life of the script VM, with an "
        "optional root string. Useful for adding data to tables when not sure what keys are already in use "
        "in "
        "that table."),
    ScriptBinding<&ScriptCreateSceneEntity>("CreateSceneEntity", "ScriptCreateSceneEntity",
                                            "Create a scene entity to play the specified scene."),
    ScriptBinding<&DebugDrawBox>("DebugDrawBox", "NDebugOverlay::Box", "Draw a debug overlay box"),
    ScriptBinding<&DebugDrawLine>("DebugDrawLine", "NDebugOverlay::Line", "Draw a debug overlay line"),
    ScriptBinding<&DoIncludeScript>("DoIncludeScript", "DoIncludeScript", "Execute a script (internal)"),
    ScriptBinding<&CreateProp>("CreateProp", "CreateProp", "Create a physics prop"),
    ScriptBinding<&DoRecordAchievementEvent>("RecordAchievementEvent", "DoRecordAchievementEvent",
                                             "Records achievement event or progress"),
    ScriptBinding<&GetDeveloperLevel>("GetDeveloperLevel", "GetDeveloperLevel",
                                      "Gets the level of 'develoer'"),
};

} // namespace

void RegisterServerScriptFunctions(IScriptVM *pVM) {
  for (ScriptFunctionBinding_t &binding : s_Functions)
    pVM->AddGlobalFunction(&binding);
}
