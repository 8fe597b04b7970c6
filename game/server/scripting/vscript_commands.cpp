// The script console commands.
#include "scripting/vscript_server.h"

#include "entity/baseentity.h"
#include "entitylist/entitylist.h"
#include "seams/scripting_seam.h"

#include "basis0/dbg.h"
#include "basis1/ccommand.h"
#include "basis1/convar.h"
#include "basis1/strtools.h"

#include <cstring>
#include <string>

namespace {

bool HaveVM() {
  if (g_pScriptVM)
    return true;
  Warning("Scripting disabled or no server running\n");
  return false;
}

// The entities an entity-command argument names for the issuing player:
// an entity index, else every entity by target name, else by class name.
template <class Fn> void ForEntitiesNamedByArgument(const char *pszArgument, Fn fn) {
  if (!Players_CommandClient())
    return; // the server console names no entities
  if (*pszArgument && Q_atoi(pszArgument) > 0) {
    if (CBaseEntity *pEntity = ToBaseEntity(gEntList.LookupEntityByIndex(Q_atoi(pszArgument))))
      fn(pEntity);
    return;
  }
  bool bFound = false;
  for (IHandleEntity *p = gEntList.FindEntityByCachedName(nullptr, pszArgument); p;
       p = gEntList.FindEntityByCachedName(p, pszArgument)) {
    fn(ToBaseEntity(p));
    bFound = true;
  }
  if (bFound)
    return;
  for (IHandleEntity *p = gEntList.FindEntityByCachedClassname(nullptr, pszArgument); p;
       p = gEntList.FindEntityByCachedClassname(p, pszArgument))
    fn(ToBaseEntity(p));
}

void ScriptReloadCode(const CCommand &args) {
  if (!*args[1]) {
    Warning("No script specified\n");
    return;
  }
  if (HaveVM())
    ReplaceClosuresFromFile(args[1], nullptr);
}

void ScriptReloadEntityCode(const CCommand &args) {
  if (!HaveVM())
    return;
  ForEntitiesNamedByArgument(args[1], [](CBaseEntity *pEntity) {
    if (!pEntity->m_ScriptScope.IsInitialized())
      return;
    // The file list is split at single spaces.
    const std::string files = STRING(pEntity->m_iszScriptvms);
    size_t start = 0;
    while (start <= files.size()) {
      const size_t end = files.find(' ', start);
      const std::string file =
          files.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!file.empty())
        ReplaceClosuresFromFile(file.c_str(), pEntity->m_ScriptScope.GetHandle());
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
  });
}

void ScriptReloadThink(const CCommand &args) {
  if (!HaveVM())
    return;
  ForEntitiesNamedByArgument(args[1], [](CBaseEntity *pEntity) {
    if (pEntity->m_ScriptScope.IsInitialized() && *STRING(pEntity->m_iszScriptThinkFunction))
      ReplaceClosuresFromFile(STRING(pEntity->m_iszScriptThinkFunction), pEntity->m_ScriptScope.GetHandle());
  });
}

void Script(const CCommand &args) {
  if (!*args[1]) {
    Warning("No function name specified\n");
    return;
  }
  if (!HaveVM())
    return;
  const char *pszCommand = args.GetCommandString();
  if (strlen(pszCommand) <= 6)
    return;
  const char *pszText = pszCommand + 6;
  while (*pszText == ' ')
    ++pszText;
  if (!*pszText)
    return;
  if (*pszText == '"') {
    // Only the quoted text runs; without its closing quote nothing does.
    const char *pszEnd = strchr(pszText + 1, '"');
    if (!pszEnd)
      return;
    const std::string quoted(pszText + 1, pszEnd);
    g_pScriptVM->RunScriptText(quoted.c_str(), true);
    return;
  }
  g_pScriptVM->RunScriptText(pszText, true);
}

void ScriptExecute(const CCommand &args) {
  if (!*args[1]) {
    Warning("No script specified\n");
    return;
  }
  if (HaveVM())
    RunScriptFileInScope(args[1], nullptr);
}

void ScriptDebug(const CCommand &) {
  if (HaveVM())
    g_pScriptVM->AttachDebugger();
}

void ScriptHelp(const CCommand &args) {
  if (!HaveVM())
    return;
  char text[512];
  Q_snprintf(text, sizeof(text), "PrintHelp( \"%s\" );", *args[1] ? args[1] : "*");
  g_pScriptVM->RunScriptText(text, true);
}

void ScriptDumpAll(const CCommand &) {
  if (HaveVM())
    g_pScriptVM->PrintState();
}

ConCommand
    script_reload_code("script_reload_code", ScriptReloadCode,
                       "Execute a scriptvm file, replacing existing functions with the functions in the run "
                       "script",
                       0);
ConCommand
    script_reload_entity_code("script_reload_entity_code", ScriptReloadEntityCode,
                              "Execute all of this entity's ScriptVMs, replacing existing functions with the "
                              "functions in the run scripts",
                              0);
ConCommand script_reload_think(
    "script_reload_think", ScriptReloadThink,
    "Execute an activation script, replacing existing functions with the functions in the "
    "run script",
    0);
ConCommand script("script", Script, "Run the text as a script", 0);
ConCommand script_execute("script_execute", ScriptExecute, "Run a scriptvm file", 0);
ConCommand script_debug("script_debug", ScriptDebug, "Connect the scriptvm VM to the script debugger", 0);
ConCommand script_help("script_help", ScriptHelp,
                       "Output help for script functions, optionally with a search string", 0);
ConCommand script_dump_all("script_dump_all", ScriptDumpAll, "Dump the state of the VM to the console", 0);

} // namespace
